#pragma once

#include "platform/jet/ColumnInfo.h"

#include <QDateTime>
#include <QVariant>

#include <optional>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace jet {

// Jet's value rules between a Variant and a column.
//
// Storage in SQLite, which the SQL translator's literals must match:
//   Yes/No      INTEGER -1 (True) or 0 (False); a Null stores False
//   Byte, Integer, Long   INTEGER
//   Currency, Single, Double   REAL (Currency rounded to 4 decimals)
//   Date/Time   TEXT "yyyy-MM-dd HH:mm:ss" (always with the time; a time alone is on 1899-12-30),
//               so dates sort and compare as text: #2024/01/05# is '2024-01-05 00:00:00';
//               read as a date in no zone (vb::ZoneFree), never through local time
//   Text, Memo  TEXT, columns declared COLLATE NOCASE
class ValueConverter {
public:
    // The value as the column stores it, or vb::VbError 3421 (conversion), 3163 (too long) or 6
    // (overflow). Null, Empty and, for a column other than Text or Memo, an empty or blank text give
    // Null (False for Yes/No). Required and zero-length rules are checked at Update, not here.
    static QVariant toColumn(const ColumnInfo& column, const QVariant& value);
    // The same for a number held as a double, without a Variant on the way in.
    static QVariant toColumn(const ColumnInfo& column, double number);
    // A number as a whole-number (Byte, Integer, Long), Currency or Double column stores it, with
    // toColumn's errors, without a Variant on the way out; nothing for a column of another type.
    struct StoredNumber {
        double value;
        bool whole;  // stored and read back as a 32-bit integer
    };
    static std::optional<StoredNumber> storedNumber(int type, double number);

    // Binds a value produced by toColumn. The text stays owned by the caller until the step.
    static void bind(sqlite3_stmt* stmt, int position, const QVariant& stored);
    // The same, with a text or date given to SQLite as UTF-8 written into the caller's buffer, which must
    // stay untouched until the step: the database's own encoding, so SQLite need not convert it
    // into memory of its own per value. A buffer kept from row to row allocates nothing.
    static void bind(sqlite3_stmt* stmt, int position, const QVariant& stored, std::string& buffer);
    // The UTF-8 that bind with a buffer hands SQLite for a value made by toColumn: a date's stored
    // text, or a text without a surrogate; false for any other value, which bind binds as it is.
    static bool boundUtf8(const QVariant& stored, std::string& out);

    // Whether a text of this many UTF-16 units fits the column: no more than mostUnits.
    static bool fits(const ColumnInfo& column, qsizetype units);
    // The most UTF-16 units a column's text holds: a Text column's size, 255 when unset; no limit for
    // any other column.
    static qsizetype mostUnits(const ColumnInfo& column);
    // The UTF-16 length of a UTF-8 text that turns into a QString and back byte for byte: well-formed,
    // no byte-order mark in front, nothing outside the Basic Multilingual Plane. -1 for any other.
    static qsizetype plainUtf8Units(std::string_view utf8);

    // Reads a result column as a Variant of the Jet type (0 for a computed column: by storage class).
    static QVariant read(sqlite3_stmt* stmt, int column, int type);

    static QString storedDate(const QDateTime& value);
    // A Date column's stored text as the date it reads as; invalid when it reads as none (a time
    // that is none included). "24:00:00" is the next day's midnight.
    static QDateTime dateFromStored(std::string_view text);
    // Whether a stored date reads back, and is written out again, as the same text: the form this
    // layer writes, digit for digit, of a day and time that exist, with a year a Date column takes.
    static bool isPlainStoredDate(std::string_view text);
    static QDateTime dateFromSerial(double serial);
    static double serialFromDate(const QDateTime& value);
    // VB's text form of a value (CStr): dates as "yyyy/MM/dd H:mm:ss", True as "True".
    static QString text(const QVariant& value);
};

}  // namespace jet
