#pragma once

#include "layout/GridCollection.h"
#include "layout/cGridGroup.h"

#include <QString>
#include <memory>

// The grid layouts held in memory, each under its layout key.
class cGridGroups : public GridCollection<cGridGroup> {
public:
    cGridGroups() : GridCollection("cGridGroups") {}

    // A new layout numbered from the running counter; a non-empty key is also its collection key.
    cGridGroupPtr Add(const QString& Key);
};

using cGridGroupsPtr = std::shared_ptr<cGridGroups>;
