/*
 * Holds a number as a sign, a digit string and a power of ten, so that rounding and splitting work
 * on decimal characters, not on binary fractions. Values come in through of or ofInteger and leave
 * in one normal form, which integerPart and fractionPart pad out again with zeros.
 */
#include "platform/vb/DecimalDigits.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace vb {

namespace {

// The exponent belongs to the first digit, so chopping zeros leaves it alone: 1200 is "12" with
// exponent 3. Zero loses its sign, so -0.4 rounded to 0 places is plain "0".
DecimalDigits normalized(DecimalDigits d) {
    while (d.digits.size() > 1 && d.digits.endsWith(QLatin1Char('0'))) d.digits.chop(1);
    if (d.digits == QLatin1String("0")) {
        d.negative = false;
        d.exponent = 0;
    }
    return d;
}

}  // namespace

DecimalDigits DecimalDigits::of(double value, int significant) {
    DecimalDigits d;
    if (value == 0 || !std::isfinite(value)) {
        d.digits = QStringLiteral("0");
        return d;
    }
    // "d.ddde+XX", whatever the process locale says the decimal point is.
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer - 1, std::fabs(value),
                                       std::chars_format::scientific, significant - 1);
    *written.ptr = '\0';
    const char* e = std::strchr(buffer, 'e');
    d.negative = value < 0;
    d.digits = QString::fromLatin1(buffer, e - buffer).remove(QLatin1Char('.'));
    d.exponent = std::atoi(e + 1);
    return normalized(d);
}

DecimalDigits DecimalDigits::ofInteger(qint64 value) {
    DecimalDigits d;
    d.negative = value < 0;
    // Cutting the sign from the text avoids negating the smallest qint64, which would overflow.
    d.digits = QString::number(value).remove(QLatin1Char('-'));
    d.exponent = int(d.digits.size()) - 1;
    return normalized(d);
}

DecimalDigits DecimalDigits::roundedTo(int decimals) const {
    // The count of digits that stay: 12.345 to 2 places keeps 4, and the 5 after them rounds up to
    // 12.35. With 0 kept the first digit still decides: 0.07 to 1 place gives 0.1.
    const qsizetype keep = qsizetype(exponent) + 1 + decimals;
    if (keep >= digits.size()) return *this;
    DecimalDigits r = *this;
    if (keep < 0) {
        r.digits = QStringLiteral("0");
        return normalized(r);
    }
    const bool up = digits.at(keep) >= QLatin1Char('5');
    r.digits = digits.left(keep);
    if (up) {
        qsizetype i = r.digits.size() - 1;
        while (i >= 0 && r.digits.at(i) == QLatin1Char('9')) r.digits[i--] = QLatin1Char('0');
        if (i >= 0) {
            r.digits[i] = QChar(r.digits.at(i).unicode() + 1);
        } else {
            // The carry ran past the first digit: 99.96 to 1 place goes from "999" to "000", then
            // "1000" with exponent 2.
            r.digits.prepend(QLatin1Char('1'));
            ++r.exponent;
        }
    }
    if (r.digits.isEmpty()) r.digits = QStringLiteral("0");
    return normalized(r);
}

QString DecimalDigits::integerPart() const {
    if (exponent < 0 || isZero()) return QStringLiteral("0");
    QString part = digits.left(exponent + 1);
    return part.leftJustified(exponent + 1, QLatin1Char('0'));
}

QString DecimalDigits::fractionPart(int decimals) const {
    QString fraction;
    for (int place = 1; place <= decimals; ++place) {
        // Negative for zeros right after the point: in 0.05 (exponent -2) place 1 is index -1 and
        // place 2 is the 5.
        const qsizetype index = qsizetype(exponent) + place;  // digit of 10^-place
        fraction += index >= 0 && index < digits.size() && !isZero() ? digits.at(index) : QLatin1Char('0');
    }
    return fraction;
}

}  // namespace vb
