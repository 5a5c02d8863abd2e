/*
 * Makes the entry list on demand, also after a null one was set.
 */
#include "services/cGroupItem.h"

const ::cSubItemsPtr& cGroupItem::cSubItemsPtr() {
    if (!subItems_) subItems_ = std::make_shared<::cSubItems>();
    return subItems_;
}

::cSubItems& cGroupItem::cSubItems() {
    return *cSubItemsPtr();
}
