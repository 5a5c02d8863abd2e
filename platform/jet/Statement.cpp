/*
 * Wraps a prepared SQLite statement from compiling to finalizing and turns SQLite's failures into
 * engine errors. A caller binds values, steps through the rows and reads their columns, then calls
 * reset() before binding again. The object owns stmt_ alone: moving hands it over and leaves null
 * behind, which sqlite3_finalize accepts.
 */
#include "platform/jet/Statement.h"

#include "platform/jet/EngineError.h"
#include "platform/jet/RowLane.h"
#include "platform/jet/ValueConverter.h"
#include "platform/vb/Variant.h"

#include <sqlite3.h>

namespace jet {

Statement::Statement(sqlite3* db, const QString& sql, const QString& source) : db_(db), source_(source) {
    RowLane::settle(db);
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) {
        // The destructor does not run for an object whose constructor throws, so the handle is
        // released here.
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        error::raiseSqlite(db, rc, source_);
    }
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

Statement::Statement(Statement&& other) noexcept
    : db_(other.db_), stmt_(std::exchange(other.stmt_, nullptr)), source_(std::move(other.source_)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        db_ = other.db_;
        stmt_ = std::exchange(other.stmt_, nullptr);
        source_ = std::move(other.source_);
    }
    return *this;
}

Statement& Statement::bind(int position, const QString& text) {
    // The length is in bytes, two per UTF-16 unit: "abc" passes 6. SQLITE_TRANSIENT makes SQLite
    // copy the text, so the caller's string may go away.
    sqlite3_bind_text16(stmt_, position, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::bind(int position, qint64 number) {
    sqlite3_bind_int64(stmt_, position, number);
    return *this;
}

Statement& Statement::bindVariant(int position, const QVariant& value) {
    if (!value.isValid() || vb::IsNull(value)) {
        sqlite3_bind_null(stmt_, position);
    } else if (value.metaType().id() == QMetaType::QString) {
        bind(position, value.toString());
    } else {
        ValueConverter::bind(stmt_, position, value);
    }
    return *this;
}

bool Statement::step() {
    RowLane::settle(db_);
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    try {
        error::raiseSqlite(db_, rc, source_);
    } catch (...) {
        // The reset follows the raise, so the error is reported before the statement is touched,
        // and a failed statement does not stay active.
        sqlite3_reset(stmt_);
        throw;
    }
}

int Statement::run() {
    while (step()) {
    }
    return sqlite3_changes(db_);
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    // sqlite3_reset keeps the bindings; clearing them makes a parameter not bound next time Null
    // instead of its old value.
    sqlite3_clear_bindings(stmt_);
}

QString Statement::text(int column) const {
    const void* text = sqlite3_column_text16(stmt_, column);
    // Null gives a null QString, empty text an empty one. The byte count is halved to get UTF-16
    // units.
    return text ? QString(static_cast<const QChar*>(text), sqlite3_column_bytes16(stmt_, column) / 2)
                : QString();
}

qint64 Statement::integer(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

QVariant Statement::value(int column) const {
    return ValueConverter::read(stmt_, column, 0);
}

QString quoteName(const QString& name) {
    QString quoted = name;
    // An inner quote is doubled, so a"b becomes "a""b" and cannot end the name early.
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace jet
