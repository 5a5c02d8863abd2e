#pragma once

#include "services/ItemList.h"
#include "services/cGroupItem.h"

// An ordered, optionally keyed list of groups.
class cGroupItems : public ItemList<cGroupItem> {
public:
    cGroupItems() : ItemList("cGroupItems") {}

    // In a list of files grouped by folder (the processed-file lists): the entry of the path, found
    // without regard to case, or none.
    cSubItemPtr FindFile(const QString& path) const;
};

using cGroupItemsPtr = std::shared_ptr<cGroupItems>;
