#include "platform/vb/Conversion.h"

#include "platform/vb/DecimalDigits.h"
#include "platform/vb/Era.h"
#include "platform/vb/Variant.h"
#include "platform/vb/VbError.h"

#include <QRegularExpression>
#include <QVarLengthArray>
#include <algorithm>
#include <cfloat>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

namespace vb {

namespace {

constexpr int kDoubleDigits = 15;
constexpr int kSingleDigits = 7;
constexpr double kMillisecondsPerDay = 86400000.0;

QString numberText(double value, int significant) {
    const DecimalDigits d = DecimalDigits::of(value, significant);
    if (d.isZero()) return QStringLiteral("0");
    QString text = d.negative ? QStringLiteral("-") : QString();
    if (d.exponent < -4 || d.exponent >= significant) {
        text += d.digits.at(0);
        if (d.digits.size() > 1) text += QLatin1Char('.') + d.digits.mid(1);
        text += QStringLiteral("E%1%2")
                    .arg(d.exponent < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                    .arg(std::abs(d.exponent), 2, 10, QLatin1Char('0'));
        return text;
    }
    text += d.integerPart();
    const qsizetype decimals = d.digits.size() - (qsizetype(d.exponent) + 1);
    if (decimals > 0) text += QLatin1Char('.') + d.fractionPart(int(decimals));
    return text;
}

QString dateText(const QDateTime& value) {
    const QTime time = value.time();
    const bool hasTime = time.isValid() && time.msecsSinceStartOfDay() != 0;
    const QString timeText = hasTime ? time.toString(QStringLiteral("H:mm:ss")) : QString();
    if (value.date() == SerialZeroDate() && hasTime) return timeText;
    const QString day = value.date().toString(QStringLiteral("yyyy/MM/dd"));
    return hasTime ? day + QLatin1Char(' ') + timeText : day;
}

// An integer written after &H or &O: up to 16 bits it is an Integer (so &HFFFF is -1) unless a trailing
// "&" makes it a Long; beyond 32 bits it overflows.
double radixValue(const QString& digits, int base, bool asLong) {
    if (digits.isEmpty()) return 0;
    bool ok = false;
    const qulonglong u = digits.toULongLong(&ok, base);
    if (!ok || u > 0xFFFFFFFFull) raise(6);
    if (!asLong && u <= 0xFFFF) return qint16(quint16(u));
    return qint32(quint32(u));
}

bool isRadixDigit(QChar c, int base) {
    return base == 16 ? QStringLiteral("0123456789abcdefABCDEF").contains(c)
                      : c >= QLatin1Char('0') && c <= QLatin1Char('7');
}

// Read in the C locale: Qt sets the user's locale at start, and a comma locale would stop at the point.
double decimalValue(const char* number) {
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
    const double value = strtod_l(number, nullptr, cLocale);
    if (!std::isfinite(value)) raise(6);
    return value;
}

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// Up to this many digits a whole number is an exact double (10^15 < 2^53).
constexpr int kExactDigits = 15;

// digits x 10^power when both factors are exact doubles, so that the one rounding of the product or
// quotient is the rounding strtod gives the same decimal; otherwise none.
std::optional<double> scaled(double digits, int power) {
    if (power < -22 || power > 22) return std::nullopt;
    return power >= 0 ? digits * kPowersOfTen[power] : digits / kPowersOfTen[-power];
}

// The number a double's text reads back as: the value rounded to the `significant` digits it is shown
// with. Zero, infinities and NaN show as "0".
double shownNumber(double value, int significant) {
    if (value == 0 || !std::isfinite(value)) return 0;
    const double magnitude = std::fabs(value);
    if (magnitude < kPowersOfTen[significant] && magnitude == std::trunc(magnitude)) return value;
    char buffer[64];
    // A normal double whose shortest exact text has no more digits than are shown is that text, and
    // reads back as itself: it lies nearer to that text than half a step of the shown digits.
    if (significant == kDoubleDigits) {
        // Most stored numbers have a few decimal places: when the nearest double to digits / 10^places
        // is the value, that decimal of at most `significant` digits is a text of it, and so is one
        // as short as the shortest. Tried before writing the digits out.
        for (int places = 1; places <= 4; ++places) {
            const double digits = std::nearbyint(magnitude * kPowersOfTen[places]);
            if (digits < kPowersOfTen[significant] && digits / kPowersOfTen[places] == magnitude)
                return value;
        }
    }
    if (significant == kDoubleDigits && magnitude >= DBL_MIN) {
        const auto shortest =
            std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
        const char* e = std::find(buffer, shortest.ptr, 'e');
        if (e - buffer <= significant + 1) return value;  // digits and the point
    }
    // "d.ddde+XX", the digits the text shows.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer - 1, magnitude,
                                       std::chars_format::scientific, significant - 1);
    *written.ptr = '\0';
    quint64 digits = 0;
    const char* p = buffer;
    for (; *p != 'e'; ++p) {
        if (*p != '.') digits = digits * 10 + quint64(*p - '0');
    }
    const int power = std::atoi(p + 1) - (significant - 1);
    const auto quick = scaled(double(digits), power);
    const double result = quick ? *quick : decimalValue(buffer);
    return value < 0 ? -result : result;
}

// Reads Val's text left to right, passing over blanks, tabs and line feeds wherever they stand.
class ValScanner {
public:
    explicit ValScanner(QStringView text) : at_(text.utf16()), end_(at_ + text.size()) {}

    // 16 or 8 after "&H" or "&O" (the letter in either case), else 0 with nothing read.
    int radix() {
        const char16_t* start = at_;
        if (take(u'&')) {
            if (take(u'H') || take(u'h')) return 16;
            if (take(u'O') || take(u'o')) return 8;
        }
        at_ = start;
        return 0;
    }

    // The digits after the prefix: up to 16 bits an Integer (so &HFFFF is -1) unless a trailing "&"
    // makes it a Long; beyond 32 bits an overflow.
    double radixNumber(int base) {
        quint64 value = 0;
        bool any = false;
        for (int digit; (digit = radixDigit(peek(), base)) >= 0; ++at_) {
            value = value * quint64(base) + quint64(digit);
            if (value > 0xFFFFFFFFull) raise(6);
            any = true;
        }
        if (!any) return 0;
        const bool asLong = peek() == u'&';
        if (!asLong && value <= 0xFFFF) return qint16(quint16(value));
        return qint32(quint32(value));
    }

    // An optional sign, digits, a point and more digits, then an exponent with E or D when digits follow.
    double decimalNumber() {
        Reading r;
        r.negative = peek() == u'-';
        if (r.negative || peek() == u'+') ++at_;
        readDigits(r.whole);
        if (take(u'.')) readDigits(r.fraction);
        if (r.whole.isEmpty() && r.fraction.isEmpty()) return 0;
        readExponent(r);
        return r.value();
    }

private:
    // The digits of a decimal reading, without the blanks between them.
    struct Reading {
        bool negative = false;
        QVarLengthArray<char, 32> whole, fraction, exponent;  // exponent with its sign, if any

        double value() const {
            if (const auto quick = exactQuotient()) return negative ? -*quick : *quick;
            QVarLengthArray<char, 80> text;
            if (negative) text.append('-');
            text.append(whole.constData(), whole.size());
            text.append('.');
            text.append(fraction.constData(), fraction.size());
            if (!exponent.isEmpty()) {
                text.append('e');
                text.append(exponent.constData(), exponent.size());
            }
            text.append('\0');
            return decimalValue(text.constData());
        }

        // The value as digits times a power of ten when both are exact doubles: one rounding, as
        // strtod rounds the same text.
        std::optional<double> exactQuotient() const {
            quint64 digits = 0;
            int significant = 0;
            for (const auto* part : {&whole, &fraction}) {
                for (char c : *part) {
                    if (significant == 0 && c == '0') continue;
                    if (++significant > kExactDigits) return std::nullopt;
                    digits = digits * 10 + quint64(c - '0');
                }
            }
            if (significant == 0) return 0.0;
            int power = -int(fraction.size());
            if (!exponent.isEmpty()) {
                const bool minus = exponent.front() == '-';
                int e = 0;
                for (char c : exponent) {
                    if (c == '-' || c == '+') continue;
                    if (e > 1000) return std::nullopt;
                    e = e * 10 + (c - '0');
                }
                power += minus ? -e : e;
            }
            return scaled(double(digits), power);
        }
    };

    char16_t peek() {
        while (at_ < end_ && (*at_ == u' ' || *at_ == u'\t' || *at_ == u'\n')) ++at_;
        return at_ < end_ ? *at_ : char16_t(0);
    }

    bool take(char16_t c) {
        if (peek() != c) return false;
        ++at_;
        return true;
    }

    static bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

    static int radixDigit(char16_t c, int base) {
        if (isDigit(c)) return c - u'0' < base ? int(c - u'0') : -1;
        if (base != 16) return -1;
        if (c >= u'a' && c <= u'f') return c - u'a' + 10;
        if (c >= u'A' && c <= u'F') return c - u'A' + 10;
        return -1;
    }

    template <typename Digits>
    void readDigits(Digits& into) {
        for (char16_t c; isDigit(c = peek()); ++at_) into.append(char(c));
    }

    // The exponent counts only with a digit after the letter and sign; otherwise nothing is read.
    void readExponent(Reading& r) {
        const char16_t letter = peek();
        if (letter != u'E' && letter != u'e' && letter != u'D' && letter != u'd') return;
        const char16_t* start = at_++;
        const char16_t sign = peek();
        if (sign == u'+' || sign == u'-') {
            r.exponent.append(char(sign));
            ++at_;
        }
        readDigits(r.exponent);
        if (r.exponent.isEmpty() || !isDigit(char16_t(r.exponent.back()))) {
            r.exponent.clear();
            at_ = start;
        }
    }

    const char16_t* at_;
    const char16_t* end_;
};

// The whole text as a number by the rules of IsNumeric, or none.
std::optional<double> strictNumber(const QString& text) {
    static const QRegularExpression decimal(
        QStringLiteral(R"(^[ \t]*([+-]?)(\d[\d,]*(?:\.\d*)?|\.\d+)(?:[EeDd]([+-]?\d+))?[ \t]*$)"));
    static const QRegularExpression radix(QStringLiteral(R"(^[ \t]*&([HhOo])([0-9A-Fa-f]+)(&?)[ \t]*$)"));
    if (const auto m = radix.match(text); m.hasMatch()) {
        const int base = m.captured(1).toUpper() == QLatin1String("H") ? 16 : 8;
        const QString digits = m.captured(2);
        for (QChar c : digits) {
            if (!isRadixDigit(c, base)) return std::nullopt;
        }
        return radixValue(digits, base, !m.captured(3).isEmpty());
    }
    const auto m = decimal.match(text);
    if (!m.hasMatch()) return std::nullopt;
    QString number = m.captured(1) + m.captured(2).remove(QLatin1Char(','));
    if (m.capturedLength(3)) number += QLatin1Char('e') + m.captured(3);
    return decimalValue(number.toLatin1().constData());
}

bool isDateType(const QVariant& value) {
    const int id = value.typeId();
    return id == QMetaType::QDateTime || id == QMetaType::QDate || id == QMetaType::QTime;
}

QDateTime dateOf(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::QDate:
            return ZoneFree(value.toDate());
        case QMetaType::QTime:
            return ZoneFree(SerialZeroDate(), value.toTime());
        default:
            return ZoneFree(value.toDateTime());
    }
}

template <typename Int>
Int roundedInteger(const QVariant& value) {
    const double rounded = std::nearbyint(CDbl(value));  // the default rounding mode takes halves to even
    if (!(rounded >= double(std::numeric_limits<Int>::min()) &&
          rounded <= double(std::numeric_limits<Int>::max())))
        raise(6);
    return Int(rounded);
}

}  // namespace

QString Text(const QVariant& value) {
    if (IsEmpty(value) || IsNull(value)) return QString();
    if (isDateType(value)) return dateText(dateOf(value));
    switch (value.typeId()) {
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case QMetaType::Double:
            return numberText(value.toDouble(), kDoubleDigits);
        case QMetaType::Float:
            return numberText(double(value.toFloat()), kSingleDigits);
        default:
            return value.toString();
    }
}

double Val(const QString& text) {
    ValScanner scan(text);
    if (const int base = scan.radix()) return scan.radixNumber(base);
    return scan.decimalNumber();
}

double ValOfDouble(double value) {
    return shownNumber(value, kDoubleDigits);
}

double ValOf(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
        case QMetaType::Bool:  // "True" and "False" start with no number
            return 0;
        case QMetaType::Double:
            return ValOfDouble(*static_cast<const double*>(value.constData()));
        case QMetaType::Float:
            return shownNumber(double(value.toFloat()), kSingleDigits);
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return value.toDouble();  // every digit is shown, and reading them back rounds the same way
        case QMetaType::QString:
            return Val(*static_cast<const QString*>(value.constData()));
        default:
            return Val(Text(value));
    }
}

bool IsNumeric(const QVariant& value) {
    if (IsEmpty(value)) return true;
    if (IsNull(value) || isDateType(value)) return false;
    if (value.typeId() == QMetaType::QString) {
        try {
            return strictNumber(value.toString()).has_value();
        } catch (const VbError&) {
            return false;  // a number too large still is no number to VB
        }
    }
    return value.typeId() == QMetaType::Bool || value.canConvert<double>();
}

double CDbl(const QVariant& value) {
    if (IsEmpty(value)) return 0;
    if (IsNull(value)) raise(13);
    if (isDateType(value)) return DateToSerial(dateOf(value));
    switch (value.typeId()) {
        case QMetaType::Bool:
            return value.toBool() ? -1 : 0;
        case QMetaType::QString:
            if (auto number = strictNumber(value.toString())) return *number;
            raise(13);
        default: {
            bool ok = false;
            const double number = value.toDouble(&ok);
            if (!ok) raise(13);
            return number;
        }
    }
}

qint16 CInt(const QVariant& value) {
    return roundedInteger<qint16>(value);
}

qint32 CLng(const QVariant& value) {
    return roundedInteger<qint32>(value);
}

bool IsDate(const QVariant& value) {
    if (isDateType(value)) return dateOf(value).isValid();
    return value.typeId() == QMetaType::QString && ReadDate(value.toString()).has_value();
}

QDateTime CDate(const QVariant& value) {
    if (isDateType(value)) return dateOf(value);
    if (value.typeId() == QMetaType::QString) {
        if (auto date = ReadDate(value.toString())) return *date;
    }
    return SerialToDate(CDbl(value));
}

QDateTime ZoneFree(QDate date, QTime time) {
    return QDateTime(date, time, Qt::UTC);
}

QDateTime ZoneFree(const QDateTime& value) {
    if (value.timeSpec() == Qt::UTC || !value.isValid()) return value;
    return ZoneFree(value.date(), value.time());
}

QDate SerialZeroDate() {
    return QDate(1899, 12, 30);
}

double DateToSerial(const QDateTime& date) {
    const double days = double(SerialZeroDate().daysTo(date.date()));
    const double fraction = date.time().msecsSinceStartOfDay() / kMillisecondsPerDay;
    // A date before the zero day keeps its time as a positive fraction: -1.25 is 1899/12/29 6:00.
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime SerialToDate(double serial) {
    if (!std::isfinite(serial)) raise(6);
    double days = std::trunc(serial);
    qint64 ms = std::llround(std::fabs(serial - days) * kMillisecondsPerDay);
    if (ms >= qint64(kMillisecondsPerDay)) {
        ms -= qint64(kMillisecondsPerDay);
        days += 1;
    }
    const QDate date = SerialZeroDate().addDays(qint64(days));
    if (!date.isValid()) raise(6);
    return ZoneFree(date, QTime::fromMSecsSinceStartOfDay(int(ms)));
}

}  // namespace vb
