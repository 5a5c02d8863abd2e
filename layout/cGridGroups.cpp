/*
 * Creates a layout, numbers and keys it, then appends it.
 */
#include "layout/cGridGroups.h"

cGridGroupPtr cGridGroups::Add(const QString& Key) {
    auto group = std::make_shared<cGridGroup>();
    group->setIndex(nextCounter());
    if (!Key.isEmpty()) group->setKey(Key);
    append(group, Key);
    return group;
}
