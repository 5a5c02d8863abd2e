#pragma once

#include <QString>
#include <memory>

// One column setting of a grid layout. Valid and ValidAll: 1 shown, 0 offered but not shown,
// -1 not offered (Valid for a list of one property class, ValidAll for the list of all classes).
class cGridColumn {
public:
    static constexpr qint32 kDefaultAlign = 9;
    static constexpr qint32 kDefaultWidth = 1005;

    const QString& Key() const { return key_; }
    void setKey(const QString& value) { key_ = value; }
    qint32 Index() const { return index_; }
    void setIndex(qint32 value) { index_ = value; }
    const QString& Name() const { return name_; }
    void setName(const QString& value) { name_ = value; }
    qint32 Number() const { return number_; }
    void setNumber(qint32 value) { number_ = value; }
    qint32 Valid() const { return valid_; }
    void setValid(qint32 value) { valid_ = value; }
    qint32 ValidAll() const { return validAll_; }
    void setValidAll(qint32 value) { validAll_ = value; }
    qint32 Order() const { return order_; }
    void setOrder(qint32 value) { order_ = value; }
    qint32 Align() const { return align_; }
    void setAlign(qint32 value) { align_ = value; }
    qint32 Width() const { return width_; }
    void setWidth(qint32 value) { width_ = value; }
    // A sort or help column that a list needs although it does not show it; not stored.
    bool Hidden() const { return hidden_; }
    void setHidden(bool value) { hidden_ = value; }
    qint32 Action() const { return action_; }
    void setAction(qint32 value) { action_ = value; }

    // Valid, or ValidAll for the list of all classes.
    qint32 setting(bool ClassAll) const { return ClassAll ? validAll_ : valid_; }

private:
    QString key_;
    qint32 index_ = 0;
    QString name_;
    qint32 number_ = 0;
    qint32 valid_ = 0;
    qint32 validAll_ = 0;
    qint32 order_ = 0;
    qint32 align_ = kDefaultAlign;
    qint32 width_ = kDefaultWidth;
    bool hidden_ = false;
    qint32 action_ = 0;
};

using cGridColumnPtr = std::shared_ptr<cGridColumn>;
