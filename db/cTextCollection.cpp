/*
 * Keeps keys and texts in two parallel lists, where a shared index joins a key to its text, so
 * each change must touch both. Lookup by key is a linear scan; lookup by position goes straight to
 * the text.
 */
#include "db/cTextCollection.h"

#include "platform/vb/VbError.h"

namespace {

bool isNumber(const QVariant& v) {
    switch (v.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Double:
        case QMetaType::Float:
            return true;
        default:
            return false;
    }
}

}  // namespace

qsizetype cTextCollection::indexOf(const QString& key) const {
    for (qsizetype i = 0; i < keys_.size(); ++i) {
        if (keys_.at(i).compare(key, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

void cTextCollection::Add(const QString& key, const QString& text) {
    // Checked before either append, so a refused duplicate leaves both lists as they were.
    if (indexOf(key) >= 0) vb::raise(457);
    keys_.append(key);
    texts_.append(text);
}

void cTextCollection::Remove(const QString& key) {
    const qsizetype i = indexOf(key);
    if (i < 0) vb::raise(5);
    keys_.removeAt(i);
    texts_.removeAt(i);
}

QString cTextCollection::Item(const QString& key) const {
    const qsizetype i = indexOf(key);
    if (i < 0) vb::raise(5);
    return texts_.at(i);
}

QString cTextCollection::Item(const QVariant& keyOrPosition) const {
    // The type decides, not the content: the text "2" is a key, the integer 2 is the second entry.
    if (!isNumber(keyOrPosition)) return Item(keyOrPosition.toString());
    const qlonglong position = keyOrPosition.toLongLong();
    if (position < 1 || position > texts_.size()) vb::raise(5);
    return texts_.at(position - 1);
}
