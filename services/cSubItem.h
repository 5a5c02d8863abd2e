/*
 * Adds accessors to ItemBase for a number and a name that are both stored in the base.
 */
#pragma once

#include "services/ItemBase.h"

#include <memory>

// An entry of a two-level item list.
class cSubItem : public ItemBase {
public:
    qint32 attrib() const { return attrib_; }
    void setAttrib(qint32 value) { attrib_ = value; }
    // Falls back to none() when rareOrNone() is null, so reading does not go through rare().
    const QString& BeforeName() const { return rareOrNone() ? rareOrNone()->beforeName : none(); }
    void setBeforeName(const QString& value) { rare().beforeName = value; }
};

using cSubItemPtr = std::shared_ptr<cSubItem>;
