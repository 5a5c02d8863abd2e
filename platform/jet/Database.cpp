/*
 * Puts DAO's database calls on top of one shared Connection. Most calls first pass through
 * connection(), which raises when there is nothing open to work on, and several then do their work
 * inside the Connection's guarded(). SQL text goes through translateSql before SQLite sees it,
 * except for statements that DdlStatement takes over whole. The Connection holds the state that
 * outlives a call, such as the catalogue, counters and pending batch, so Execute has to tell it
 * what a statement may have made stale.
 */
#include "platform/jet/Database.h"

#include "platform/jet/Connection.h"
#include "platform/jet/Cursor.h"
#include "platform/jet/DdlStatement.h"
#include "platform/jet/EngineError.h"
#include "platform/jet/SqlTranslator.h"
#include "platform/jet/SqlWrite.h"
#include "platform/jet/Statement.h"

#include <sqlite3.h>

#include <QRegularExpression>

#include <optional>

namespace jet {

namespace {

const QString kSource = QStringLiteral("DAO.Database");

// A bare table or query name stands for all of its rows, as DAO takes it.
QString selectOf(const QString& sqlOrName) {
    // Matches one bracketed name or one run without spaces or brackets, with the blanks around it
    // dropped. Orders becomes SELECT * FROM [Orders] and [Order Details] keeps its own brackets,
    // while Order Details without them has a space, does not match and passes through as SQL.
    static const QRegularExpression bareName(QStringLiteral("^\\s*(\\[[^\\]]+\\]|[^\\s\\[\\]]+)\\s*$"));
    const auto match = bareName.match(sqlOrName);
    if (!match.hasMatch()) return sqlOrName;
    const QString name = match.captured(1);
    return QStringLiteral("SELECT * FROM ") + (name.startsWith(QLatin1Char('[')) ? name : u'[' + name + u']');
}

// Looks only at the leading keyword, in either case: "update t set n = 5" matches, "DELETE FROM t"
// does not.
bool mayRaiseValues(const QString& sql) {
    static const QRegularExpression write(QStringLiteral("^\\s*(INSERT|UPDATE)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    return write.match(sql).hasMatch();
}

bool changesSchema(const QString& sql) {
    static const QRegularExpression ddl(QStringLiteral("^\\s*(CREATE|DROP|ALTER)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    return ddl.match(sql).hasMatch();
}

}  // namespace

// A default-constructed handle has no Connection at all, so that is tested before checkOpen is
// asked. Callers may use the returned reference without a test of their own.
Connection& Database::connection() const {
    if (!connection_) error::raise(error::ObjectClosed, kSource);
    connection_->checkOpen(kSource);
    return *connection_;
}

bool Database::isOpen() const {
    return connection_ && connection_->isOpen();
}

QString Database::Name() const {
    return connection_ ? connection_->path() : QString();
}

std::optional<ChangeStamp> Database::changeStamp() const {
    return connection_ ? connection_->changeStamp() : std::nullopt;
}

void Database::Close() {
    // Not through connection(): a kept commit failure must not stop the file from being closed.
    if (!connection_ || !connection_->isOpen()) error::raise(error::ObjectClosed, kSource);
    // The pointer is kept, so every copy of this handle sees the same closed Connection and
    // isOpen() turns false for all of them.
    connection_->close();
}

long Database::Execute(const QString& sql) {
    Connection& c = connection();
    return c.guarded([&]() -> long {
        // Asked before translation, on the Jet text as given; such statements report 0 rows.
        if (DdlStatement::handles(sql)) {
            DdlStatement::run(c, sql);
            return 0;
        }
        const TranslatedSql translated = translateSql(sql);
        if (translated.kind == TranslatedSql::SetCounter) {
            // Enters guarded() a second time, inside the one already running, so guarded() has to
            // allow nesting.
            setAutoNumberSeed(translated.table, translated.column, translated.seed, translated.step);
            return 0;
        }
        // Built before beginRowWrite, so a statement refused here raises with no row write begun.
        SqlWrite write(c, sql, translated.sql);
        c.beginRowWrite();
        const long changed = write.run();
        if (changesSchema(sql)) {
            // Counters are kept by table, so those of each table dropped here are forgotten before
            // the schema change is announced.
            for (const QString& table : c.catalogue().dropOrphans()) c.forgetCounters(table);
            c.schemaChanged();
        }
        // A DELETE never lowers a counter (as in Jet), so only statements that can raise a column's
        // largest value make the counters look again.
        if (mayRaiseValues(sql)) c.forgetMaxima();
        c.rowWritten();
        return changed;
    });
}

Recordset Database::OpenRecordset(const QString& sql) {
    // Called only for its check; the record set gets the shared pointer itself and so keeps the
    // Connection alive after this handle is gone.
    connection();
    return Recordset(connection_, selectOf(sql));
}

QList<TableDef> Database::TableDefs() const {
    Connection& c = connection();
    QList<TableDef> tables;
    for (const QString& name : c.catalogue().tableNames()) {
        tables.append(TableDef::existing(connection_, name));
    }
    return tables;
}

TableDef Database::TableDefs(const QString& name) const {
    const auto table = connection().table(name);
    if (!table) error::raise(error::NotInCollection, kSource, name);
    // Passes on the catalogue's spelling of the name, not the caller's.
    return TableDef::existing(connection_, table->name);
}

// The new definition knows no Connection until AppendTableDef hands it one.
TableDef Database::CreateTableDef(const QString& name) const {
    connection();
    return TableDef::unappended(name);
}

void Database::AppendTableDef(TableDef& tableDef) {
    Connection& c = connection();
    c.guarded([&] { tableDef.appendTo(connection_); });
}

QStringList Database::QueryFieldNames(const QString& sqlOrName) const {
    Connection& c = connection();
    return c.guarded([&] {
        // Preparing is enough for SQLite to know the result columns; the statement is never
        // stepped, so no row is read.
        Statement statement(c.handle(), translateSql(selectOf(sqlOrName)).sql, kSource);
        QStringList names;
        const int count = sqlite3_column_count(statement.handle());
        for (int i = 0; i < count; ++i)
            names << Cursor::fieldName(sqlite3_column_name(statement.handle(), i));
        return names;
    });
}

void Database::setAutoNumberSeed(const QString& table, const QString& column, qint64 seed, qint64 step) {
    Connection& c = connection();
    c.guarded([&] {
        const auto info = c.table(table);
        if (!info) error::raise(error::TableNotFound, kSource, table);
        const int at = info->column(column);
        if (at < 0) error::raise(error::NotInCollection, kSource, column);
        // Uses the names as the table information spells them, so differently typed requests reach
        // the same counter.
        c.setAutoNumberSeed(info->name, info->columns[at].name, seed, step);
    });
}

void Database::inOneBatch(const std::function<void()>& work) {
    connection().inOneBatch(work);
}

void Database::Commit() {
    connection().commit();
}

// Not through connection(): the kept failure is the one to raise, after what can be committed is.
void Database::Settle() {
    if (!connection_ || !connection_->isOpen()) error::raise(error::ObjectClosed, kSource);
    connection_->settle();
}

}  // namespace jet
