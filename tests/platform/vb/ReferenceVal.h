/*
 * Reads a number in two ways after dropping blanks: texts that begin with &H or &O go through the
 * radix functions, others through the regular expression and strtod_l. Both ways raise error 6 on
 * overflow.
 */
#pragma once

// The regular-expression reading of Val that the hand-written scanner replaced, kept only to compare
// the two (tests and bench/value_bench). ReferenceValOf is Val of the value's text, written out first.

#include "platform/vb/Conversion.h"
#include "platform/vb/VbError.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QVariant>
#include <clocale>
#include <cmath>
#include <cstdlib>

namespace reference {

// Up to FFFF without a closing & the value wraps to signed 16 bits, otherwise to signed 32: 8000
// in base 16 is -32768, or 32768 as a Long. Digits too many for 64 bits fail the conversion and
// raise 6 as well.
inline double radixValue(const QString& digits, int base, bool asLong) {
    if (digits.isEmpty()) return 0;
    bool ok = false;
    const qulonglong u = digits.toULongLong(&ok, base);
    if (!ok || u > 0xFFFFFFFFull) vb::raise(6);
    if (!asLong && u <= 0xFFFF) return qint16(quint16(u));
    return qint32(quint32(u));
}

// Gives 0 when the text has no radix prefix, which callers use as false.
inline int radixOf(const QString& text) {
    if (text.size() < 2 || text.at(0) != QLatin1Char('&')) return 0;
    const QChar letter = text.at(1).toUpper();
    return letter == QLatin1Char('H') ? 16 : letter == QLatin1Char('O') ? 8 : 0;
}

inline bool isRadixDigit(QChar c, int base) {
    return base == 16 ? QStringLiteral("0123456789abcdefABCDEF").contains(c)
                      : c >= QLatin1Char('0') && c <= QLatin1Char('7');
}

inline double decimalValue(const QByteArray& number) {
    // Made once and kept, so that the point is the decimal sign whatever locale the process has
    // set.
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
    const double value = strtod_l(number.constData(), nullptr, cLocale);
    if (!std::isfinite(value)) vb::raise(6);
    return value;
}

inline double valRadix(const QString& text, int base) {
    qsizetype end = 2;
    while (end < text.size() && isRadixDigit(text.at(end), base)) ++end;
    const bool asLong = end < text.size() && text.at(end) == QLatin1Char('&');
    return radixValue(text.mid(2, end - 2), base, asLong);
}

inline double Val(const QString& text) {
    QString t = text;
    t.remove(QLatin1Char(' ')).remove(QLatin1Char('\t')).remove(QLatin1Char('\n'));
    if (const int base = radixOf(t)) return valRadix(t, base);
    // Every part is optional, so this matches even a text without a number; the digit count below
    // tells the two apart.
    static const QRegularExpression number(
        QStringLiteral(R"(^([+-]?)(\d*)(?:\.(\d*))?(?:[EeDd]([+-]?\d+))?)"));
    const auto m = number.match(t);
    if (m.capturedLength(2) + m.capturedLength(3) == 0) return 0;
    // Rebuilt with a point and an e because strtod does not know D as an exponent letter: "1D2"
    // becomes "1.e2".
    QString reading = m.captured(1) + m.captured(2) + QLatin1Char('.') + m.captured(3);
    if (m.capturedLength(4)) reading += QLatin1Char('e') + m.captured(4);
    return decimalValue(reading.toLatin1());
}

inline double ValOf(const QVariant& value) {
    return Val(vb::Text(value));
}

}  // namespace reference
