#include "platform/vb/Conversion.h"

#include "platform/vb/DecimalDigits.h"
#include "platform/vb/Era.h"
#include "platform/vb/Variant.h"
#include "platform/vb/VbError.h"

#include <QRegularExpression>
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

// The radix of a "&H" or "&O" prefix at the start of `text`, or 0.
int radixOf(const QString& text) {
    if (text.size() < 2 || text.at(0) != QLatin1Char('&')) return 0;
    const QChar letter = text.at(1).toUpper();
    return letter == QLatin1Char('H') ? 16 : letter == QLatin1Char('O') ? 8 : 0;
}

bool isRadixDigit(QChar c, int base) {
    return base == 16 ? QStringLiteral("0123456789abcdefABCDEF").contains(c)
                      : c >= QLatin1Char('0') && c <= QLatin1Char('7');
}

// Read in the C locale: Qt sets the user's locale at start, and a comma locale would stop at the point.
double decimalValue(const QByteArray& number) {
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
    const double value = strtod_l(number.constData(), nullptr, cLocale);
    if (!std::isfinite(value)) raise(6);
    return value;
}

double valRadix(const QString& text, int base) {
    qsizetype end = 2;
    while (end < text.size() && isRadixDigit(text.at(end), base)) ++end;
    const bool asLong = end < text.size() && text.at(end) == QLatin1Char('&');
    return radixValue(text.mid(2, end - 2), base, asLong);
}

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
    return decimalValue(number.toLatin1());
}

bool isDateType(const QVariant& value) {
    const int id = value.typeId();
    return id == QMetaType::QDateTime || id == QMetaType::QDate || id == QMetaType::QTime;
}

QDateTime dateOf(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::QDate:
            return QDateTime(value.toDate(), QTime(0, 0));
        case QMetaType::QTime:
            return QDateTime(SerialZeroDate(), value.toTime());
        default:
            return value.toDateTime();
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
    QString t = text;
    t.remove(QLatin1Char(' ')).remove(QLatin1Char('\t')).remove(QLatin1Char('\n'));
    if (const int base = radixOf(t)) return valRadix(t, base);
    static const QRegularExpression number(
        QStringLiteral(R"(^([+-]?)(\d*)(?:\.(\d*))?(?:[EeDd]([+-]?\d+))?)"));
    const auto m = number.match(t);
    if (m.capturedLength(2) + m.capturedLength(3) == 0) return 0;
    QString reading = m.captured(1) + m.captured(2) + QLatin1Char('.') + m.captured(3);
    if (m.capturedLength(4)) reading += QLatin1Char('e') + m.captured(4);
    return decimalValue(reading.toLatin1());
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
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(ms)));
}

}  // namespace vb
