#pragma once

#include "services/cGroupItems.h"

// Holds one group list, created on the first read.
class cItemStruct {
public:
    ::cGroupItems& cGroupItems();
    void setcGroupItems(::cGroupItemsPtr list) { groups_ = std::move(list); }

private:
    ::cGroupItemsPtr groups_;
};
