#pragma once

#include "services/ItemList.h"
#include "services/cGroupItem.h"

// An ordered, optionally keyed list of groups.
class cGroupItems : public ItemList<cGroupItem> {
public:
    cGroupItems() : ItemList("cGroupItems") {}
};

using cGroupItemsPtr = std::shared_ptr<cGroupItems>;
