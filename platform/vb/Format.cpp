/*
 * Formats a value by a pattern, and the pattern, not the type of the value, decides how the value
 * is read. A number pattern turns it into DecimalDigits, which are rounded once and laid out by
 * counting placeholders; a date pattern turns it into a date, whose parts replace the runs of date
 * letters. A value that cannot be read that way, or a pattern of neither kind, falls back to Text.
 */
#include "platform/vb/Format.h"

#include "platform/vb/Conversion.h"
#include "platform/vb/DecimalDigits.h"
#include "platform/vb/Era.h"
#include "platform/vb/Variant.h"

#include <QDateTime>
#include <optional>

namespace vb {

namespace {

constexpr QLatin1StringView kDateLetters("ymdhns");

bool isDateLetter(QChar c) {
    return kDateLetters.contains(c.toLower());
}

// Calls `literal` for each literal character and `token` for each run of one date letter.
template <typename Literal, typename Token>
void scanPattern(const QString& pattern, Literal literal, Token token) {
    // A backslash makes the next character literal, and as the last character it stands for
    // itself. Quotes are dropped and their content is literal; an unclosed quote runs to the end
    // of the pattern.
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            literal(pattern.at(++i));
        } else if (c == QLatin1Char('"')) {
            while (++i < pattern.size() && pattern.at(i) != QLatin1Char('"')) literal(pattern.at(i));
        } else if (isDateLetter(c)) {
            qsizetype end = i;
            while (end < pattern.size() && pattern.at(end).toLower() == c.toLower()) ++end;
            token(c.toLower(), int(end - i));
            // The loop's own ++i then lands on the first character after the run.
            i = end - 1;
        } else {
            literal(c);
        }
    }
}

// Uses the same scan as formatDate, so a letter that is quoted or escaped does not make a date
// pattern.
bool isDatePattern(const QString& pattern) {
    bool found = false;
    scanPattern(
        pattern, [](QChar) {}, [&](QChar, int) { found = true; });
    return found;
}

bool isNumberPattern(const QString& pattern) {
    for (QChar c : pattern) {
        if (!QLatin1StringView("#0,.").contains(c)) return false;
    }
    // A pattern of only commas and points has no place for a digit and is no number pattern.
    return pattern.contains(QLatin1Char('#')) || pattern.contains(QLatin1Char('0'));
}

QString padded(int number, int count) {
    return QStringLiteral("%1").arg(number, count, 10, QLatin1Char('0'));
}

QString dateToken(const QDateTime& when, QChar letter, int count, bool afterHour) {
    const QDate d = when.date();
    const QTime t = when.time();
    const int width = count >= 2 ? 2 : 1;
    switch (letter.unicode()) {
        case 'y':
            return count == 4 ? padded(d.year(), 4) : count == 2 ? padded(d.year() % 100, 2) : QString();
        case 'm':
            // An "m" run means minutes when the last run before it was hours: in "yyyy/mm/dd
            // hh:mm" the first is the month, the second the minutes.
            return afterHour ? padded(t.minute(), width) : padded(d.month(), width);
        case 'd':
            return padded(d.day(), width);
        case 'h':
            return padded(t.hour(), width);
        case 'n':
            return padded(t.minute(), width);
        case 's':
            return padded(t.second(), width);
    }
    return QString();
}

QString formatDate(const QDateTime& when, const QString& pattern) {
    QString out;
    bool afterHour = false;
    scanPattern(
        pattern, [&](QChar c) { out += c; },
        [&](QChar letter, int count) {
            // Longer runs, such as "mmm", are put out as letters, in lower case since scanPattern
            // lowers them.
            const bool supported = count <= 2 || (letter == QLatin1Char('y') && count == 4);
            out += supported ? dateToken(when, letter, count, afterHour) : QString(count, letter);
            // Literals do not reset this, so the colon in "h:m" keeps the link; any other letter
            // run ends it.
            afterHour = letter == QLatin1Char('h');
        });
    return out;
}

QString grouped(const QString& digits) {
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes wherever a multiple of three digits remains: 1234567 gets one before the 2
        // and one before the 5.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += QLatin1Char(',');
        out += digits.at(i);
    }
    return out;
}

QString formatNumber(const DecimalDigits& value, const QString& pattern) {
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? pattern : pattern.left(point);
    const QString fraction = point < 0 ? QString() : pattern.mid(point + 1);
    // Only the count of each placeholder matters, not its position: "#,##0.00" needs 1 whole digit
    // and exactly 2 decimals, so 1234.5 gives 1,234.50.
    const int minWhole = int(whole.count(QLatin1Char('0')));
    const int minDecimals = int(fraction.count(QLatin1Char('0')));
    const int maxDecimals = minDecimals + int(fraction.count(QLatin1Char('#')));

    // Rounding comes before the split so that a carry reaches the whole part: 9.996 under "0.00"
    // is 10.00.
    const DecimalDigits d = value.roundedTo(maxDecimals);
    QString digits = d.integerPart();
    // Without a "0" before the point a zero whole part is left out: 0.5 under "#.##" is ".5".
    if (digits == QLatin1String("0") && minWhole == 0) digits.clear();
    digits = digits.rightJustified(minWhole, QLatin1Char('0'));
    QString decimals = d.fractionPart(maxDecimals);
    while (decimals.size() > minDecimals && decimals.endsWith(QLatin1Char('0'))) decimals.chop(1);

    QString out = d.negative ? QStringLiteral("-") : QString();  // a value rounded to zero shows no sign
    // Grouping follows the padding, so filled-in zeros are grouped too: 5 under "0,000" is 0,005.
    out += whole.contains(QLatin1Char(',')) ? grouped(digits) : digits;
    if (point >= 0) out += QLatin1Char('.') + decimals;
    return out;
}

// The value as a date for a date pattern: dates, date texts and numbers; none for other texts.
std::optional<QDateTime> asDate(const QVariant& value) {
    // A text is tried as a date first, then as a serial number: "2" is 1900/01/01. The check with
    // IsNumeric keeps CDate from raising error 13 for other texts.
    if (value.typeId() == QMetaType::QString) {
        if (auto date = ReadDate(value.toString())) return date;
        if (!IsNumeric(value)) return std::nullopt;
    }
    return CDate(value);
}

// Each type listed fits in a qint64, which asNumber relies on. A Boolean is not listed and goes
// through CDbl, so True formats as -1.
bool isIntegerType(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
            return true;
        default:
            return false;
    }
}

// Whole numbers keep every digit (a byte total beyond 15 digits stays exact); others go through Double.
std::optional<DecimalDigits> asNumber(const QVariant& value) {
    if (isIntegerType(value)) return DecimalDigits::ofInteger(value.toLongLong());
    if (IsNumeric(value)) return DecimalDigits::of(CDbl(value));
    // IsNumeric refuses dates and date texts, so they arrive here and become serial numbers:
    // "10:30" is 0.4375, or 0.44 under "0.00".
    if (IsDate(value)) return DecimalDigits::of(DateToSerial(CDate(value)));
    return std::nullopt;
}

}  // namespace

QString Format(const QVariant& value, const QString& pattern) {
    if (IsNull(value)) return QString();
    if (pattern.isEmpty()) return Text(value);
    // No pattern passes both tests, as a number pattern can hold no letters.
    if (isNumberPattern(pattern)) {
        const auto number = asNumber(value);
        return number ? formatNumber(*number, pattern) : Text(value);
    }
    if (isDatePattern(pattern)) {
        const auto date = asDate(value);
        return date ? formatDate(*date, pattern) : Text(value);
    }
    return Text(value);
}

}  // namespace vb
