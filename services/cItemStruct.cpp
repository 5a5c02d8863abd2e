/*
 * Makes the group list on demand, also after a null one was set.
 */
#include "services/cItemStruct.h"

::cGroupItems& cItemStruct::cGroupItems() {
    if (!groups_) groups_ = std::make_shared<::cGroupItems>();
    return *groups_;
}
