#include "services/ItemBase.h"

#include "services/ItemOwner.h"

#include "platform/vb/VbError.h"

// An entry of a list of many thousand files: six words, its fields packed without padding.
static_assert(sizeof(ItemBase) <= 48);

namespace {
constexpr quint32 kLongestLeaf = (1u << 26) - 1;  // what the name's length field holds
}

QVariant ItemBase::Value() const {
    switch (value_) {
        case Held::Initial:
            return QString("");
        case Held::LongLong:
            return QVariant(qlonglong(number_));
        case Held::Int:
            return QVariant(int(number_));
        case Held::Rare:
            break;
    }
    return rare_->value;
}

void ItemBase::setValue(const QVariant& value) {
    // A file's size is a number: held in place, without a variant per file.
    if (!value.isNull() && value.typeId() == QMetaType::LongLong &&
        value.toLongLong() == qint32(value.toLongLong())) {
        number_ = qint32(value.toLongLong());
        value_ = Held::LongLong;
    } else if (!value.isNull() && value.typeId() == QMetaType::Int) {
        number_ = value.toInt();
        value_ = Held::Int;
    } else {
        rare().value = value;
        value_ = Held::Rare;
        return;
    }
    if (rare_) rare_->value.clear();
}

QString ItemBase::Name() const {
    if (!store_) return rare_ ? rare_->name : none();
    return store_->text(name());
}

QStringView ItemBase::FolderOfName() const {
    if (store_) return store_->folderOf(name());
    const QString& name = rare_ ? rare_->name : none();
    const qsizetype slash = name.lastIndexOf(u'\\');
    return slash < 0 ? QStringView() : QStringView(name).left(slash);
}

void ItemBase::setName(const QString& value) {
    if (store_) {
        // A tag held as the end of the name keeps its text.
        const QString tag = tag_ ? Tag() : QString();
        setStoredName(store_->add(value));
        if (tag_) tag_ = store_->addTag(tag, name());
    } else
        rare().name = value;
    changed();
}

void ItemBase::setStoredName(const ItemStore::Name& name) {
    // A last part this long (an eighth of a gigabyte) is beyond what a list could hold anyway.
    if (name.length > kLongestLeaf) vb::raise(7, "ItemBase");
    nameFolder_ = name.folder;
    nameOffset_ = name.offset;
    nameLength_ = name.length;
    nameNarrow_ = name.narrow;
}

QString ItemBase::Tag() const {
    if (!store_) return rare_ ? rare_->tag : none();
    return store_->tagText(tag_, name());
}

void ItemBase::setTag(const QString& value) {
    if (store_)
        tag_ = store_->addTag(value, name());
    else
        rare().tag = value;
}

void ItemBase::setKey(const QString& value) {
    rare().key = value;
    changed();
}

void ItemBase::changed() {
    if (held_ && store_ && store_->owner) store_->owner->itemFieldChanged();
}

const QString& ItemBase::none() {
    static const QString kNone;
    return kNone;
}

ItemBase::Rare& ItemBase::rare() {
    if (!rare_) rare_ = std::make_unique<Rare>();
    return *rare_;
}
