/*
 * Creates the column collection when none is held, even after setColumns(nullptr).
 */
#include "layout/cGridGroup.h"

cGridColumns& cGridGroup::Columns() {
    if (!columns_) columns_ = std::make_shared<cGridColumns>();
    return *columns_;
}
