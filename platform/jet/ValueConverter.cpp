/*
 * Carries values between Variants and SQLite under Jet's rules. On the way in, toColumn turns a
 * value into the column's own type or raises an error, and bind hands that result to a prepared
 * statement, so bind expects toColumn's output, not raw input. On the way out, read chooses the
 * Variant type by column type and falls back on SQLite's storage class. Dates are written in one
 * fixed text form, which dateFromStored reads by position. Nothing is remembered between calls:
 * the only statics are constants.
 */
#include "platform/jet/ValueConverter.h"

#include "platform/jet/DataType.h"
#include "platform/jet/EngineError.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Variant.h"

#include <sqlite3.h>

#include <QRegularExpression>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

namespace jet {

namespace {

const QString kSource = QStringLiteral("DAO.Field");
// Day zero of the serial dates: serial 1 is 1899-12-31, and a time without a date is placed on
// this day.
const QDate kSerialZero(1899, 12, 30);

[[noreturn]] void conversionError() {
    error::raise(error::ConversionError, kSource);
}
[[noreturn]] void overflow() {
    error::raise(error::Overflow, kSource);
}

bool isNumberType(int id) {
    switch (id) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Double:
        case QMetaType::Float:
            return true;
        default:
            return false;
    }
}

// The numeric reading of a text as Jet takes it: blanks around, a sign, digits with optional
// thousands commas, a decimal point and an exponent. Anything else is no number.
std::optional<double> numberFromText(const QString& text) {
    // Every part is optional here, so the pattern also matches a blank text or a lone sign; the
    // test on digits and fraction below turns those away.
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*([+-]?)(\\d[\\d,]*)?(\\.\\d*)?([eEdD][+-]?\\d+)?\\s*$"));
    const auto match = pattern.match(text);
    if (!match.hasMatch()) return std::nullopt;
    QString digits = match.captured(2);
    QString fraction = match.captured(3);
    // A fraction of one character is just the point, so "." and "e5" are no numbers while ".5" is.
    if (digits.isEmpty() && fraction.size() <= 1) return std::nullopt;
    QString exponent = match.captured(4);
    if (!exponent.isEmpty()) exponent[0] = QLatin1Char('e');
    bool ok = false;
    // Commas are dropped wherever they stand among the digits, with no check of grouping:
    // "1,234.5" and "12,34.5" both read as 1234.5.
    double value = (match.captured(1) + digits.remove(QLatin1Char(',')) + fraction + exponent).toDouble(&ok);
    if (!ok) return std::nullopt;
    return value;
}

// Takes the count of digits written, not just the value: "29" is 2029 and "30" is 1930, but "0029"
// stays the year 29, which toColumn then refuses.
int fullYear(int year, int digits) {
    if (digits > 2) return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

// Reads year, month, day in that order with an optional time, or a time alone. Text that has the
// shape of a date but names no real day, such as 2024/2/30, gives nothing.
std::optional<QDateTime> dateFromText(const QString& text) {
    static const QRegularExpression datePattern(
        QStringLiteral("^\\s*(\\d{1,4})\\s*(?:[/.-]|年)\\s*(\\d{1,2})\\s*(?:[/.-]|月)\\s*(\\d{1,2})\\s*日?"
                       "(?:[ T]+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?\\s*$"));
    static const QRegularExpression timePattern(
        QStringLiteral("^\\s*(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*$"));
    if (const auto m = datePattern.match(text); m.hasMatch()) {
        const QDate date(fullYear(m.captured(1).toInt(), m.captured(1).size()), m.captured(2).toInt(),
                         m.captured(3).toInt());
        // Groups that did not take part are empty and convert to 0, so a date alone falls at
        // midnight and missing seconds are zero.
        const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        if (!date.isValid() || !time.isValid()) return std::nullopt;
        return vb::ZoneFree(date, time);
    }
    if (const auto m = timePattern.match(text); m.hasMatch()) {
        const QTime time(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (!time.isValid()) return std::nullopt;
        return vb::ZoneFree(kSerialZero, time);
    }
    return std::nullopt;
}

// Any Variant as a double the way Jet reads it for a numeric column.
double numberOf(const QVariant& value) {
    // The Variant's type decides the reading, and Bool comes first because True counts as -1. A
    // text must be a number in full; a text that is a date, or a type not handled here, ends in
    // the conversion error.
    const int id = value.metaType().id();
    if (id == QMetaType::Bool) return value.toBool() ? -1.0 : 0.0;
    if (isNumberType(id)) return value.toDouble();
    if (id == QMetaType::QDateTime || id == QMetaType::QDate || id == QMetaType::QTime) {
        return ValueConverter::serialFromDate(value.toDateTime());
    }
    if (id == QMetaType::QString) {
        if (auto number = numberFromText(value.toString())) return *number;
    }
    conversionError();
}

// Rounds halves to even, so 2.5 gives 2 and 3.5 gives 4, then checks the range.
qint64 wholeNumber(double number, qint64 low, qint64 high) {
    // Rejects far values before the cast, since converting a double that qint64 cannot hold is
    // undefined. The half on each side lets through numbers that may still round into range.
    if (!std::isfinite(number) || number < double(low) - 0.5 || number > double(high) + 0.5) overflow();
    const auto whole =
        static_cast<qint64>(std::nearbyint(number));  // the default rounding mode halves to even
    // Needed after rounding as well: for a Byte, 255.5 passes the first test but rounds to 256,
    // while -0.5 rounds to 0 and is accepted.
    if (whole < low || whole > high) overflow();
    return whole;
}

// Common integer types are compared directly, without a detour through double; other values go
// through numberOf and are rounded.
qint64 wholeNumber(const QVariant& value, qint64 low, qint64 high) {
    const int id = value.metaType().id();
    if (id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::Short ||
        id == QMetaType::UChar || id == QMetaType::Long) {
        const qint64 whole = value.toLongLong();
        if (whole < low || whole > high) overflow();
        return whole;
    }
    return wholeNumber(numberOf(value), low, high);
}

// A number as a numeric column stores it; nothing for a column of another type.
std::optional<QVariant> numberToColumn(int type, double number) {
    // Types covered by storedNumber are settled there, so both routes share one set of ranges and
    // roundings; only Yes/No and Single are added here.
    if (const auto stored = ValueConverter::storedNumber(type, number))
        return stored->whole ? QVariant(int(stored->value)) : QVariant(stored->value);
    switch (type) {
        case dbBoolean:
            return QVariant(number != 0.0);
        case dbSingle:
            // Checked while still a double, because a value beyond FLT_MAX has no finite float to
            // be narrowed to.
            if (!std::isfinite(number) || std::fabs(number) > FLT_MAX) overflow();
            return QVariant(float(number));
        default:
            return std::nullopt;
    }
}

// Words are tried before numbers, trimmed and in any case. Other text must be numeric: "0" is
// False, "2" is True, and "maybe" raises the conversion error.
bool booleanOf(const QVariant& value) {
    const int id = value.metaType().id();
    if (id == QMetaType::Bool) return value.toBool();
    if (id == QMetaType::QString) {
        static const QStringList yes = {QStringLiteral("true"), QStringLiteral("yes"), QStringLiteral("on")};
        static const QStringList no = {QStringLiteral("false"), QStringLiteral("no"), QStringLiteral("off")};
        const QString word = value.toString().trimmed().toLower();
        if (yes.contains(word)) return true;
        if (no.contains(word)) return false;
    }
    return numberOf(value) != 0.0;
}

QDateTime dateOf(const QVariant& value) {
    const int id = value.metaType().id();
    // The type has just been tested, so the stored object can be read in place.
    if (id == QMetaType::QDateTime) return vb::ZoneFree(*static_cast<const QDateTime*>(value.constData()));
    if (id == QMetaType::QDate) return vb::ZoneFree(value.toDate());
    if (id == QMetaType::QTime) return vb::ZoneFree(kSerialZero, value.toTime());
    if (id == QMetaType::QString) {
        // A date is tried before a number. "2024.1.5" has three parts and is a date; "1.5" has
        // two, so it is the serial for 1899-12-31 12:00.
        if (auto date = dateFromText(value.toString())) return *date;
        if (auto number = numberFromText(value.toString())) return ValueConverter::dateFromSerial(*number);
        conversionError();
    }
    return ValueConverter::dateFromSerial(numberOf(value));
}

// Length is counted in UTF-16 units, so a character stored as a surrogate pair counts twice.
void checkFits(const ColumnInfo& column, const QString& text) {
    if (!ValueConverter::fits(column, text.size())) error::raise(error::FieldTooSmall, kSource);
}

QString doubleText(double value) {
    // Below 1e15 a whole double is printed as an integer, which keeps an exponent out: 100000
    // stays "100000". From there on, 1e15 comes out as "1E+15".
    if (value == std::floor(value) && std::fabs(value) < 1e15) return QString::number(qint64(value));
    QString text = QString::number(value, 'g', 15);
    return text.toUpper();
}

// Does no checking: p must point at two readable characters, and the result has meaning only when
// both are ASCII digits.
int twoDigits(const char* p) {
    return (p[0] - '0') * 10 + (p[1] - '0');
}

}  // namespace

// Reads the usual form by fixed positions, avoiding a regular expression for each row. It reports
// failure by an invalid date and raises no error, so read can fall back on the raw text.
QDateTime ValueConverter::dateFromStored(std::string_view text) {
    // "yyyy-MM-dd HH:mm:ss", the only form this layer writes.
    const char* p = text.data();
    // The length is tested first, which keeps every fixed offset below inside the text.
    if (text.size() == 19 && p[4] == '-' && p[7] == '-' && p[13] == ':') {
        const int year = twoDigits(p) * 100 + twoDigits(p + 2);
        const QDate date(year, twoDigits(p + 5), twoDigits(p + 8));
        const int hour = twoDigits(p + 11);
        const int minute = twoDigits(p + 14);
        const int second = twoDigits(p + 17);
        // The end of a day, as another program may store it, is the next day's midnight.
        if (hour == 24 && minute == 0 && second == 0) return vb::ZoneFree(date.addDays(1));
        const QTime time(hour, minute, second);
        // A time that is none reads as no date, never as the day's midnight.
        if (!date.isValid() || !time.isValid()) return QDateTime();
        return vb::ZoneFree(date, time);
    }
    // Other layouts, such as "2024/1/5" or "9:30", get the looser reading used for entered text.
    if (auto date = dateFromText(QString::fromUtf8(p, qsizetype(text.size())))) return *date;
    return QDateTime();
}

// A date reads without a zone, so the form this layer writes, of a day and time that exist, is
// written out again as it was read.
bool ValueConverter::isPlainStoredDate(std::string_view text) {
    // Here d stands for any digit and every other character for itself; the array's closing zero
    // is not part of the length.
    static constexpr char kForm[] = "dddd-dd-dd dd:dd:dd";
    if (text.size() != sizeof kForm - 1) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (kForm[i] == 'd' ? c < '0' || c > '9' : c != kForm[i]) return false;
    }
    const char* p = text.data();
    const int year = twoDigits(p) * 100 + twoDigits(p + 2);
    // Year 100 is the lower limit toColumn sets, and four digits cannot exceed its upper one.
    // "24:00:00" fails the time test, rightly, as it would be written back as the next day.
    return year >= 100 && QDate::isValid(year, twoDigits(p + 5), twoDigits(p + 8)) &&
           QTime::isValid(twoDigits(p + 11), twoDigits(p + 14), twoDigits(p + 17));
}

bool ValueConverter::fits(const ColumnInfo& column, qsizetype units) {
    return units <= mostUnits(column);
}

qsizetype ValueConverter::mostUnits(const ColumnInfo& column) {
    // The largest possible length makes fits true for every type but Text, Memo included.
    if (column.type != dbText) return std::numeric_limits<qsizetype>::max();
    return column.size > 0 ? column.size : 255;
}

// Checks and counts in one pass over the bytes. One character gives one unit, since those needing
// two are refused: an ASCII letter followed by a three-byte character is 4 bytes and 2 units.
qsizetype ValueConverter::plainUtf8Units(std::string_view utf8) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* end = p + utf8.size();
    // QString::fromUtf8 drops a leading byte-order mark, so such a text would come back three
    // bytes shorter.
    if (utf8.size() >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) return -1;
    qsizetype units = 0;
    while (p < end) {
        const unsigned char lead = *p;
        if (lead < 0x80) {
            // Most stored texts are mostly ASCII: pass eight such bytes at a time. Only an ASCII byte
            // tries it, so a run of wider characters does not pay for it at each one.
            if (end - p >= 8) {
                std::uint64_t word;
                // Copied rather than read through a cast pointer, because p may stand at any
                // alignment.
                std::memcpy(&word, p, sizeof word);
                // Each byte of the mask picks a top bit, so zero means that all eight bytes are
                // ASCII.
                if ((word & 0x8080808080808080ULL) == 0) {
                    p += 8;
                    units += 8;
                    // The batch has already counted its units, so it must skip the increment at
                    // the foot of the loop.
                    continue;
                }
            }
            ++p;
        } else if ((lead & 0xF0) == 0xE0) {
            // Japanese text runs of three-byte characters: two of them tested at once where eight bytes
            // can be read. The low nibble of each lead and the 0x20 bit of its first trail byte tell
            // an overlong form (E0 80-9F) and a surrogate (ED A0-BF).
            if (end - p >= 8) {
                std::uint64_t word;
                std::memcpy(&word, p, sizeof word);
                // The mask relies on little-endian order, with the first lead byte lowest. It
                // checks two leads of the form Ex and their four trail bytes; the top two bytes of
                // the word are read but ignored.
                if ((word & 0xC0C0F0C0C0F0ULL) == 0x8080E08080E0ULL) {
                    // For E3 81 82 this gives 0x0003, which is accepted. E0 followed by 80-9F
                    // gives 0, and ED followed by A0-BF gives 0x200D, the two refused patterns.
                    const unsigned first = unsigned(word) & 0x200F;
                    // Shifting by 24 bits brings the second character's lead to the lowest byte,
                    // so the same mask serves.
                    const unsigned second = unsigned(word >> 24) & 0x200F;
                    if (first == 0 || first == 0x200D || second == 0 || second == 0x200D) return -1;
                    p += 6;
                    units += 2;
                    continue;
                }
            }
            // Three bytes, the usual case of a non-ASCII character here: both trail bytes tested at once.
            if (end - p < 3) return -1;
            std::uint16_t trail;
            std::memcpy(&trail, p + 1, sizeof trail);
            // Both bytes get the same test, so the byte order of the two does not matter here.
            if ((trail & 0xC0C0) != 0x8080) return -1;
            if (lead == 0xE0 && p[1] < 0xA0) return -1;   // overlong
            if (lead == 0xED && p[1] >= 0xA0) return -1;  // a surrogate
            p += 3;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            if (end - p < 2 || (p[1] & 0xC0) != 0x80) return -1;
            p += 2;
        } else {
            // Left over are stray trail bytes, C0, C1 and leads from F0 up; the valid four-byte
            // forms among these would need a surrogate pair.
            return -1;
        }
        ++units;
    }
    return units;
}

namespace {

constexpr std::size_t kStoredDateRoom = 32;

// Fills from the right and pads with zeros: 7 in two places is "07". Digits beyond count are lost,
// so the caller must know that the value fits.
void putDigits(char* at, int value, int count) {
    for (int i = count - 1; i >= 0; --i, value /= 10) at[i] = char('0' + value % 10);
}

// The stored form of a date into out, which has kStoredDateRoom bytes; its length. Every date a
// column accepts has a four-digit year and is written digit by digit; any other goes the long way.
int storedDateInto(const QDateTime& value, char* out) {
    const QDate d = value.date();
    const QTime t = value.time();
    // putDigits can write neither a sign nor a fifth digit, so such years, and times that are
    // none, are left to snprintf.
    if (d.year() < 0 || d.year() > 9999 || !t.isValid()) {
        const int size = std::snprintf(out, kStoredDateRoom, "%04d-%02d-%02d %02d:%02d:%02d", d.year(),
                                       d.month(), d.day(), t.hour(), t.minute(), t.second());
        // snprintf returns the length it wanted, which may exceed the room; the cap keeps callers
        // within the characters really written.
        return std::min(size, int(kStoredDateRoom) - 1);
    }
    putDigits(out, d.year(), 4);
    out[4] = '-';
    putDigits(out + 5, d.month(), 2);
    out[7] = '-';
    putDigits(out + 8, d.day(), 2);
    out[10] = ' ';
    putDigits(out + 11, t.hour(), 2);
    out[13] = ':';
    putDigits(out + 14, t.minute(), 2);
    out[16] = ':';
    putDigits(out + 17, t.second(), 2);
    // This path writes no closing zero, so callers must use the returned length.
    return 19;
}

}  // namespace

QString ValueConverter::storedDate(const QDateTime& value) {
    char buffer[kStoredDateRoom];
    // The buffer is filled while the arguments are evaluated, hence before fromLatin1 reads it.
    return QString::fromLatin1(buffer, storedDateInto(value, buffer));
}

// The whole part counts days and the fraction runs forward in the day even for negative serials:
// -1.25 is 1899-12-29 at 06:00, not 18:00 on the day before.
QDateTime ValueConverter::dateFromSerial(double serial) {
    // The upper bound is exclusive, so a time on the last day, such as 2958465.5, is still
    // accepted.
    if (!std::isfinite(serial) || serial < -657434.0 || serial >= 2958466.0) overflow();
    const double days = std::trunc(serial);
    // Rounding to whole seconds can reach 86400, as for 0.999999; addSecs then carries it into the
    // next day.
    const qint64 seconds = std::llround(std::fabs(serial - days) * 86400.0);
    return vb::ZoneFree(kSerialZero.addDays(qint64(days))).addSecs(seconds);
}

// The inverse of dateFromSerial: before day zero the fraction is subtracted, so 1899-12-29 06:00
// gives -1 - 0.25 = -1.25.
double ValueConverter::serialFromDate(const QDateTime& value) {
    const double days = double(kSerialZero.daysTo(value.date()));
    const double fraction = value.time().msecsSinceStartOfDay() / 86400000.0;
    return days < 0 ? days - fraction : days + fraction;
}

QString ValueConverter::text(const QVariant& value) {
    const int id = value.metaType().id();
    switch (id) {
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case QMetaType::Double:
        case QMetaType::Float:
            return doubleText(value.toDouble());
        case QMetaType::QDate:
            return value.toDate().toString(QStringLiteral("yyyy/MM/dd"));
        case QMetaType::QTime:
            return value.toTime().toString(QStringLiteral("H:mm:ss"));
        case QMetaType::QDateTime: {
            const QDateTime dt = value.toDateTime();
            // Tested before midnight is, so day zero at midnight prints as "0:00:00" and not as a
            // date.
            if (dt.date() == kSerialZero) return dt.time().toString(QStringLiteral("H:mm:ss"));
            if (dt.time() == QTime(0, 0)) return dt.date().toString(QStringLiteral("yyyy/MM/dd"));
            return dt.toString(QStringLiteral("yyyy/MM/dd H:mm:ss"));
        }
        default:
            return value.toString();
    }
}

// Yields the exact type that bind and read work with: int for the three whole-number types, double
// for Currency and Double, float for Single. Column size matters only for text.
QVariant ValueConverter::toColumn(const ColumnInfo& column, const QVariant& value) {
    if (!value.isValid() || vb::IsNull(value)) {
        // A Yes/No column has no Null; read applies the same rule on the way out.
        return column.type == dbBoolean ? QVariant(false) : vb::Null();
    }
    switch (column.type) {
        case dbBoolean:
            return QVariant(booleanOf(value));
        case dbByte:
            return QVariant(int(wholeNumber(value, 0, 255)));
        case dbInteger:
            return QVariant(int(wholeNumber(value, -32768, 32767)));
        case dbLong:
            return QVariant(int(
                wholeNumber(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max())));
        case dbCurrency:
        case dbSingle:
        case dbDouble:
            // The dereference holds because numberToColumn either returns a value for these three
            // types or raises an error.
            return *numberToColumn(column.type, numberOf(value));
        case dbDate: {
            const QDateTime date = dateOf(value);
            // The limits keep the stored year at four digits, on which both the fixed-position
            // reading and the sorting of dates as text depend.
            if (!date.isValid() || date.date().year() < 100 || date.date().year() > 9999) conversionError();
            return QVariant(date);
        }
        case dbText:
        case dbMemo: {
            // A text is stored as it is: hand the value on rather than copying it.
            if (value.metaType().id() == QMetaType::QString) {
                checkFits(column, *static_cast<const QString*>(value.constData()));
                return value;
            }
            // The class name is needed: the local variable text already hides the method of that
            // name.
            QString text = ValueConverter::text(value);
            checkFits(column, text);
            return QVariant(std::move(text));
        }
        default:
            return value;
    }
}

// An empty result means that the type is not handled here, not that the number is bad; a bad
// number raises an error.
std::optional<ValueConverter::StoredNumber> ValueConverter::storedNumber(int type, double number) {
    switch (type) {
        case dbByte:
            return StoredNumber{double(wholeNumber(number, 0, 255)), true};
        case dbInteger:
            return StoredNumber{double(wholeNumber(number, -32768, 32767)), true};
        case dbLong:
            return StoredNumber{double(wholeNumber(number, std::numeric_limits<qint32>::min(),
                                                   std::numeric_limits<qint32>::max())),
                                true};
        case dbCurrency:
            if (!std::isfinite(number) || std::fabs(number) > 922337203685477.5807) overflow();
            // Scales, rounds and scales back: 1.23456 becomes 12345.6, then 12346, then 1.2346.
            // Exact halves go to the even digit, so 2.03125 gives 2.0312.
            return StoredNumber{std::nearbyint(number * 10000.0) / 10000.0, false};
        case dbDouble:
            if (!std::isfinite(number)) overflow();
            return StoredNumber{number, false};
        default:
            return std::nullopt;
    }
}

QVariant ValueConverter::toColumn(const ColumnInfo& column, double number) {
    if (auto stored = numberToColumn(column.type, number)) return *std::move(stored);
    return toColumn(column, QVariant(number));
}

// Chooses by the Variant's type alone and knows nothing of the column, so the value must have been
// through toColumn first.
void ValueConverter::bind(sqlite3_stmt* stmt, int position, const QVariant& stored) {
    switch (stored.metaType().id()) {
        case QMetaType::Bool:
            sqlite3_bind_int(stmt, position, stored.toBool() ? -1 : 0);
            break;
        case QMetaType::Int:
            sqlite3_bind_int(stmt, position, stored.toInt());
            break;
        case QMetaType::LongLong:
            sqlite3_bind_int64(stmt, position, stored.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            sqlite3_bind_double(stmt, position, stored.toDouble());
            break;
        case QMetaType::QDateTime: {
            const QByteArray text = storedDate(stored.toDateTime()).toLatin1();
            // The byte array dies at the end of this block, before the statement is stepped, so
            // SQLite has to take its own copy.
            sqlite3_bind_text(stmt, position, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QString: {
            // constData, not utf16: that may make the string anew.
            const QString& text = *static_cast<const QString*>(stored.constData());
            // SQLite binds a null pointer as NULL; the literal makes sure that a null QString is
            // stored as an empty text instead.
            const void* units = text.isNull() ? static_cast<const void*>(u"") : text.constData();
            // The length is in bytes, two to a unit. No copy is made, so the Variant must live
            // unchanged until the step.
            sqlite3_bind_text16(stmt, position, units, int(text.size() * 2), SQLITE_STATIC);
            break;
        }
        default:
            // Null values end here, and so does a type without a case above; a new stored type
            // therefore needs its own case.
            sqlite3_bind_null(stmt, position);
            break;
    }
}

namespace {

// UTF-8 of a text without a surrogate; false for one with a surrogate, which stays with SQLite's
// own conversion so that such a text stores as it always did.
bool utf8Into(const QString& text, std::string& out) {
    const qsizetype size = text.size();
    // Three bytes per unit is the worst case once surrogates are refused, so the loop can write
    // without checking for room.
    out.resize(std::size_t(size) * 3);
    const char16_t* from = reinterpret_cast<const char16_t*>(text.constData());
    char* to = out.data();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = from[i];
        if (c < 0x80) {
            *to++ = char(c);
        } else if (c < 0x800) {
            *to++ = char(0xC0 | (c >> 6));
            *to++ = char(0x80 | (c & 0x3F));
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // The buffer is left at full size and partly written; the caller must ignore it when
            // the result is false.
            return false;
        } else {
            *to++ = char(0xE0 | (c >> 12));
            *to++ = char(0x80 | ((c >> 6) & 0x3F));
            *to++ = char(0x80 | (c & 0x3F));
        }
    }
    // Cuts the buffer to what was written; a string keeps its capacity when shrunk, so later rows
    // can reuse it.
    out.resize(std::size_t(to - out.data()));
    return true;
}

}  // namespace

bool ValueConverter::boundUtf8(const QVariant& stored, std::string& out) {
    const int id = stored.metaType().id();
    if (id == QMetaType::QString) return utf8Into(*static_cast<const QString*>(stored.constData()), out);
    if (id != QMetaType::QDateTime) return false;
    out.resize(kStoredDateRoom);
    // The inner call writes into the full room first; only then does the outer resize cut the
    // string to the returned length.
    out.resize(std::size_t(storedDateInto(*static_cast<const QDateTime*>(stored.constData()), out.data())));
    return true;
}

void ValueConverter::bind(sqlite3_stmt* stmt, int position, const QVariant& stored, std::string& buffer) {
    if (boundUtf8(stored, buffer)) {
        // A string's data pointer is not null even when empty, so an empty text is not mistaken
        // for NULL.
        sqlite3_bind_text(stmt, position, buffer.data(), int(buffer.size()), SQLITE_STATIC);
        return;
    }
    // Numbers, Null and texts with a surrogate arrive here; whatever boundUtf8 left in the buffer
    // is not used.
    bind(stmt, position, stored);
}

QVariant ValueConverter::read(sqlite3_stmt* stmt, int column, int type) {
    // The column looked up once and its value read directly: each column call checks and locks anew.
    sqlite3_value* value = sqlite3_column_value(stmt, column);
    const int storage = sqlite3_value_type(value);
    // Settled before the type is looked at, so the cases below can count on a value being present.
    if (storage == SQLITE_NULL) return type == dbBoolean ? QVariant(false) : vb::Null();
    switch (type) {
        case dbBoolean:
            return QVariant(sqlite3_value_int64(value) != 0);
        case dbByte:
        case dbInteger:
        case dbLong:
            // A whole-number column holding something else, such as a REAL or a text, breaks out
            // and is returned by its storage class, without rounding or an error.
            if (storage == SQLITE_INTEGER) return QVariant(sqlite3_value_int(value));
            break;
        case dbSingle:
            return QVariant(float(sqlite3_value_double(value)));
        case dbCurrency:
        case dbDouble:
            return QVariant(sqlite3_value_double(value));
        case dbDate:
            if (storage == SQLITE_TEXT) {
                const char* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
                const QDateTime date =
                    dateFromStored(std::string_view(text, size_t(sqlite3_value_bytes(value))));
                // A text that reads as no date leaves the switch and is returned as a string, so
                // the caller still sees what is stored.
                if (date.isValid()) return QVariant(date);
            } else {
                // A number in a Date column is taken as a serial, and one out of range raises the
                // overflow error.
                return QVariant(dateFromSerial(sqlite3_value_double(value)));
            }
            break;
        case dbText:
        case dbMemo: {
            const char* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
            // The byte count is asked for after the text, because fetching the text may convert
            // the value and change its length.
            return QVariant(QString::fromUtf8(text, sqlite3_value_bytes(value)));
        }
        default:
            break;
    }
    // Reached by computed columns and by values that did not suit their column's type; here only
    // the storage class counts.
    switch (storage) {
        case SQLITE_INTEGER: {
            const qint64 number = sqlite3_value_int64(value);
            // A value that fits 32 bits comes back as int, the type a Long column gives; a larger
            // one, such as 3000000000, stays 64-bit.
            if (number >= std::numeric_limits<qint32>::min() &&
                number <= std::numeric_limits<qint32>::max()) {
                return QVariant(int(number));
            }
            return QVariant(number);
        }
        case SQLITE_FLOAT:
            return QVariant(sqlite3_value_double(value));
        case SQLITE_TEXT: {
            const char* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
            return QVariant(QString::fromUtf8(text, sqlite3_value_bytes(value)));
        }
        default:
            return QVariant(
                QByteArray(static_cast<const char*>(sqlite3_value_blob(value)), sqlite3_value_bytes(value)));
    }
}

}  // namespace jet
