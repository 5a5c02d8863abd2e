#pragma once

#include "services/ItemBase.h"

#include <memory>

// An entry of a two-level item list.
class cSubItem : public ItemBase {
public:
    qint32 attrib() const { return attrib_; }
    void setAttrib(qint32 value) { attrib_ = value; }
    const QString& BeforeName() const { return beforeName_ ? *beforeName_ : none(); }
    void setBeforeName(const QString& value) {
        if (!beforeName_) beforeName_ = std::make_unique<QString>();
        *beforeName_ = value;
    }

private:
    qint32 attrib_ = 0;
    std::unique_ptr<QString> beforeName_;  // set on few entries
};

using cSubItemPtr = std::shared_ptr<cSubItem>;
