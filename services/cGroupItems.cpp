/*
 * Looks up a file in two steps: its folder's group, then its entry.
 */
#include "services/cGroupItems.h"

#include "services/mShlwVB.h"

cSubItemPtr cGroupItems::FindFile(const QString& path) const {
    const cGroupItemPtr group = FindItem(1, FindPathName(path, false), 1);
    return group ? group->cSubItems().FindItem(1, path, 1) : nullptr;
}
