#pragma once

#include "services/ItemBase.h"

#include <memory>

// An entry of a two-level item list.
class cSubItem : public ItemBase {
public:
    qint32 attrib() const { return attrib_; }
    void setAttrib(qint32 value) { attrib_ = value; }
    const QString& BeforeName() const { return beforeName_; }
    void setBeforeName(const QString& value) { beforeName_ = value; }

private:
    qint32 attrib_ = 0;
    QString beforeName_;
};

using cSubItemPtr = std::shared_ptr<cSubItem>;
