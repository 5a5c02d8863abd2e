#pragma once

#include "services/ItemStore.h"

#include <QString>
#include <QVariant>

#include <memory>

// The fields shared by a group and an entry of the two-level item lists. An item made by a list keeps
// its name in the list's store; the fields most items never set live apart, so that an entry of a
// list of many thousand files stays a few dozen bytes.
class ItemBase {
public:
    ItemBase() = default;
    ItemBase(const ItemBase&) = delete;
    ItemBase& operator=(const ItemBase&) = delete;

    bool Flags() const { return flags_; }
    void setFlags(bool value) { flags_ = value; }
    bool Visible() const { return visible_; }
    void setVisible(bool value) { visible_ = value; }
    QVariant Value() const;
    void setValue(const QVariant& value);
    qint32 Using() const { return rare_ ? rare_->using_ : 0; }
    void setUsing(qint32 value) { rare().using_ = value; }
    qint32 Order() const { return rare_ ? rare_->order : 0; }
    void setOrder(qint32 value) {
        if (value != Order()) rare().order = value;
    }
    qint32 Number() const { return rare_ ? rare_->number : 0; }
    void setNumber(qint32 value) {
        if (value != Number()) rare().number = value;
    }
    QString Name() const;
    void setName(const QString& value);
    // The part of the name before its last backslash (empty without one), without building the name.
    QStringView FolderOfName() const;
    const QString& Key() const { return rare_ ? rare_->key : none(); }
    void setKey(const QString& value);
    qint32 Index() const { return index_; }
    void setIndex(qint32 value) { index_ = value; }
    qint32 Action() const { return action_; }
    void setAction(qint32 value) { action_ = value; }
    QString Tag() const;
    void setTag(const QString& value);

    // The store of the list that made the item; set once by the list.
    void setStore(ItemStore* store) { store_ = store; }
    // Whether the list still holds the item (and is told of changes to its key and name).
    void setHeld(bool value) { held_ = value; }

protected:
    static const QString& none();
    qint32 attrib_ = 0;  // of an entry; here, where it packs with the fields around it

    struct Rare {
        QString key;
        QString tag;   // of an item no list made
        QString name;  // of an item no list made
        QVariant value;
        QString beforeName;
        qint32 using_ = 0;
        qint32 order = 0;
        qint32 number = 0;
    };
    Rare& rare();
    const Rare* rareOrNone() const { return rare_.get(); }

private:
    // How Value is held: the value of a new item, a number, or in Rare.
    enum class Held : quint8 { Initial, LongLong, Int, Rare };
    void changed();

    ItemStore::Name name() const { return {nameFolder_, nameOffset_, nameLength_, nameNarrow_}; }
    void setStoredName(const ItemStore::Name& name);

    // The tag of an item a list made, in the list's store (0: none): a list of matched files tags
    // every entry, and a tag held apart would cost more than the entry.
    ItemStore::TagId tag_ = 0;
    ItemStore* store_ = nullptr;
    std::unique_ptr<Rare> rare_;
    // The value when held as a number: a file's size fits in 32 bits but for files of 2 GB and
    // more, whose size goes to Rare.
    qint32 number_ = 0;
    qint32 index_ = 0;
    // The name in the store, its length sharing a word with the small fields: an entry of a list of
    // many thousand files then fits in six words.
    quint32 nameFolder_ = 0;
    quint32 nameOffset_ = 0;
    quint32 nameLength_ : 26 = 0;
    bool nameNarrow_ : 1 = false;
    Held value_ : 2 = Held::Initial;
    bool flags_ : 1 = false;
    bool visible_ : 1 = false;
    bool held_ : 1 = false;
    qint32 action_ = 0;
};
