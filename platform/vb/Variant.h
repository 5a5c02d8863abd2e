#pragma once

#include <QVariant>

namespace vb {

// VB's Variant is a QVariant: Empty is an invalid QVariant, Null a QVariant holding std::nullptr_t.
// Qt's own isNull() does not tell the two apart (and calls a null QString null), so use these.
inline QVariant Empty() {
    return QVariant();
}
inline QVariant Null() {
    return QVariant::fromValue(nullptr);
}
inline bool IsEmpty(const QVariant& v) {
    return !v.isValid();
}
inline bool IsNull(const QVariant& v) {
    return v.metaType().id() == QMetaType::Nullptr;
}

}  // namespace vb
