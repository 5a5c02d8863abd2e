#pragma once

#include <QString>
#include <QVariant>

#include <memory>

class ItemOwner;

// The fields shared by a group and an entry of the two-level item lists.
class ItemBase {
public:
    ItemBase() = default;
    ItemBase(const ItemBase&) = delete;
    ItemBase& operator=(const ItemBase&) = delete;

    bool Flags() const { return flags_; }
    void setFlags(bool value) { flags_ = value; }
    bool Visible() const { return visible_; }
    void setVisible(bool value) { visible_ = value; }
    const QVariant& Value() const { return value_; }
    void setValue(const QVariant& value) { value_ = value; }
    qint32 Using() const { return using_; }
    void setUsing(qint32 value) { using_ = value; }
    qint32 Order() const { return order_; }
    void setOrder(qint32 value) { order_ = value; }
    qint32 Number() const { return number_; }
    void setNumber(qint32 value) { number_ = value; }
    const QString& Name() const { return name_; }
    void setName(const QString& value);
    const QString& Key() const { return rare_ ? rare_->key : none(); }
    void setKey(const QString& value);
    qint32 Index() const { return index_; }
    void setIndex(qint32 value) { index_ = value; }
    qint32 Action() const { return action_; }
    void setAction(qint32 value) { action_ = value; }
    const QString& Tag() const { return rare_ ? rare_->tag : none(); }
    void setTag(const QString& value) { rare().tag = value; }

    // The list that holds the item; set and cleared by the list.
    void setOwner(ItemOwner* owner) { owner_ = owner; }

protected:
    static const QString& none();

private:
    // The fields most items never set (a listed file has neither key nor tag), held apart so that
    // a list of many thousand files does not carry them per file.
    struct Rare {
        QString key;
        QString tag;
    };
    Rare& rare();

    bool flags_ = false;
    bool visible_ = false;
    QVariant value_ = QString("");
    qint32 using_ = 0;
    qint32 order_ = 0;
    qint32 number_ = 0;
    QString name_;
    qint32 index_ = 0;
    qint32 action_ = 0;
    std::unique_ptr<Rare> rare_;
    ItemOwner* owner_ = nullptr;
};
