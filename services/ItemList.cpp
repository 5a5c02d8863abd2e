/*
 * Two text helpers: one cuts ordinary blanks from both ends and leaves tabs and line breaks, the
 * other turns a variant into text.
 */
#include "services/ItemList.h"

namespace itemlist_detail {

// VB's Trim: the ordinary blank only.
QString trimBlanks(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ') ++first;
    while (last > first && text[last - 1] == u' ') --last;
    // For blanks alone first reaches last, so the result is empty.
    return text.mid(first, last - first);
}

QString textOf(const QVariant& value) {
    if (!value.isValid() || value.typeId() == QMetaType::Nullptr) return QString();
    return value.toString();
}

}  // namespace itemlist_detail
