#pragma once

#include <QString>

struct sqlite3;

namespace jet {

// The engine's errors: vb::VbError with Jet's numbers and our Japanese texts. A name (table, column,
// file) may appear in a text; a value, a password or a connect text never does.
namespace error {

constexpr long Overflow = 6;
constexpr long ReservedError = 3000;
constexpr long UpdateWithoutAddNew = 3020;
constexpr long NoCurrentRecord = 3021;
constexpr long DuplicateKey = 3022;
constexpr long FileNotFound = 3024;
constexpr long DiskFull = 3026;
constexpr long ReadOnly = 3027;
constexpr long NotValidPassword = 3031;
constexpr long DiskError = 3043;
constexpr long NullInIndex = 3058;
constexpr long TooFewParameters = 3061;
constexpr long SelectNotExecutable = 3065;
constexpr long SyntaxError = 3075;
constexpr long TableNotFound = 3078;
constexpr long CharactersAfterEnd = 3142;
constexpr long TableExists = 3010;
constexpr long FieldExists = 3191;
constexpr long FieldTooSmall = 3163;
constexpr long FieldNotUpdatable = 3164;
constexpr long RecordDeleted = 3167;
constexpr long DatabaseExists = 3204;
constexpr long InvalidOperation = 3219;
constexpr long Locked = 3260;
constexpr long NotInCollection = 3265;
constexpr long PrimaryKeyExists = 3283;
constexpr long PropertyNotFound = 3270;
constexpr long FieldRequired = 3314;
constexpr long ZeroLengthNotAllowed = 3315;
constexpr long UnrecognizedFormat = 3343;
constexpr long AlreadyInCollection = 3367;
constexpr long ObjectClosed = 3420;
constexpr long ConversionError = 3421;

QString description(long number, const QString& name = QString());

// Throws vb::VbError with the number, our description and the source ("DAO.Recordset" and so on).
[[noreturn]] void raise(long number, const QString& source, const QString& name = QString());

// Throws 3027 naming the database file that cannot be written.
[[noreturn]] void raiseReadOnly(const QString& source, const QString& file);

// Throws the Jet error that stands for SQLite's last error on the handle.
[[noreturn]] void raiseSqlite(sqlite3* db, int rc, const QString& source);

}  // namespace error
}  // namespace jet
