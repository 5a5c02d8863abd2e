#pragma once

#include "services/ItemBase.h"
#include "services/cSubItems.h"

#include <memory>

// A group of a two-level item list: the common fields and its own entry list.
class cGroupItem : public ItemBase {
public:
    // The group's entries, created empty on the first read.
    ::cSubItems& cSubItems();
    const ::cSubItemsPtr& cSubItemsPtr();
    void setcSubItems(::cSubItemsPtr list) { subItems_ = std::move(list); }

private:
    ::cSubItemsPtr subItems_;
};

using cGroupItemPtr = std::shared_ptr<cGroupItem>;
