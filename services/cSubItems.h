#pragma once

#include "services/ItemList.h"
#include "services/cSubItem.h"

// An ordered, optionally keyed list of entries.
class cSubItems : public ItemList<cSubItem> {
public:
    cSubItems() : ItemList("cSubItems") {}
};

using cSubItemsPtr = std::shared_ptr<cSubItems>;
