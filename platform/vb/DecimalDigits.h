#pragma once

#include <QString>

namespace vb {

// A double as VB shows it: at most `significant` decimal digits, so 0.1 + 0.2 reads 0.3.
// The value is 0.d1d2d3... x 10^(exponent + 1), that is d1 is the digit of 10^exponent.
struct DecimalDigits {
    bool negative = false;
    QString digits;  // no trailing zeros; "0" for zero
    int exponent = 0;

    static DecimalDigits of(double value, int significant = 15);
    // Every digit of an integer, however long.
    static DecimalDigits ofInteger(qint64 value);
    bool isZero() const { return digits == QLatin1String("0"); }
    // Rounded to `decimals` places after the point, halves away from zero.
    DecimalDigits roundedTo(int decimals) const;
    // The digits before the point ("0" when there are none) and the first `decimals` after it.
    QString integerPart() const;
    QString fractionPart(int decimals) const;
};

}  // namespace vb
