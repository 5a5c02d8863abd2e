/*
 * Runs one CREATE TABLE or CREATE INDEX against an open connection. DdlReader parses the text, the
 * result is checked against the connection's current tables, and the parsed form is converted to
 * catalogue records. The catalogue is then changed inside Connection::atomically, and the
 * connection is told of the new schema afterwards.
 */
#include "platform/jet/DdlStatement.h"

#include "platform/jet/DataType.h"
#include "platform/jet/DdlReader.h"
#include "platform/jet/EngineError.h"

#include <QRegularExpression>

namespace jet {

namespace {

const QString kSource = QStringLiteral("DAO.Database");

bool isText(int type) {
    return type == dbText || type == dbMemo;
}

ColumnInfo columnOf(const DdlColumn& c) {
    ColumnInfo column;
    column.name = c.name;
    column.type = c.jetType;
    // Only text columns carry a size here: TEXT(50) gives 50, while a LONG, which the reader gives
    // size 4, gets 0.
    column.size = c.jetType == dbText ? (c.size > 0 ? c.size : 255) : 0;
    column.attributes = c.autoIncrement ? dbAutoIncrField : 0;
    column.defaultValue = c.defaultValue;
    column.allowZeroLength = isText(c.jetType) && c.allowZeroLength;
    column.required = c.required;
    if (c.unicodeCompression)
        column.properties.append({QStringLiteral("UnicodeCompression"), dbBoolean, true});
    return column;
}

// A primary key is recorded as unique even if only its primary flag is set.
IndexInfo indexOf(const DdlIndex& i) {
    return {i.name, i.fields, i.primary, i.unique || i.primary};
}

void createTable(Connection& connection, const DdlTable& table) {
    if (connection.table(table.name)) error::raise(error::TableExists, kSource, table.name);
    TableInfo info;
    info.name = table.name;
    for (const DdlColumn& c : table.columns) info.columns.append(columnOf(c));
    for (const DdlIndex& i : table.indexes) info.indexes.append(indexOf(i));
    connection.atomically([&] { connection.catalogue().createTable(info); });
    connection.schemaChanged(info.name);
    connection.forgetCounters(info.name);
    // Seeds are set once the table exists, and only where they differ from the default of 1 and 1;
    // COUNTER(1, 5) qualifies through its step.
    for (const DdlColumn& c : table.columns) {
        if (c.autoIncrement && (c.seed != 1 || c.step != 1))
            connection.setAutoNumberSeed(info.name, c.name, c.seed, c.step);
    }
}

void createIndex(Connection& connection, const DdlTableIndex& entry) {
    const auto table = connection.table(entry.table);
    if (!table) error::raise(error::TableNotFound, kSource, entry.table);
    if (table->index(entry.index.name) >= 0)
        error::raise(error::AlreadyInCollection, kSource, entry.index.name);
    // The checks on fields and primary key come before the atomic step, so a refused index leaves
    // the catalogue untouched.
    for (const QString& field : entry.index.fields) {
        if (table->column(field) < 0) error::raise(error::NotInCollection, kSource, field);
    }
    if (entry.index.primary) {
        for (const IndexInfo& existing : table->indexes) {
            if (existing.primary) error::raise(error::PrimaryKeyExists, kSource);
        }
    }
    const IndexInfo info = indexOf(entry.index);
    connection.atomically([&] { connection.catalogue().addIndex(table->name, info); });
    connection.schemaChanged(table->name);
}

}  // namespace

// Looks only at the opening words, so a match does not promise valid syntax. CREATE VIEW does not
// match.
bool DdlStatement::handles(const QString& jetSql) {
    static const QRegularExpression create(QStringLiteral("^\\s*CREATE\\s+(TABLE|INDEX|UNIQUE\\s+INDEX)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    return create.match(jetSql).hasMatch();
}

void DdlStatement::run(Connection& connection, const QString& jetSql) {
    const DdlScript script = DdlReader::read(jetSql);
    // Exactly one table or index is allowed; two statements, a view or a text without statements
    // raise 3142. A trailing ";" does no harm, since the reader drops empty statements.
    if (script.tables.size() + script.extraIndexes.size() != 1 || !script.views.isEmpty())
        error::raise(error::CharactersAfterEnd, kSource);
    if (!script.tables.isEmpty()) {
        createTable(connection, script.tables.first());
    } else {
        createIndex(connection, script.extraIndexes.first());
    }
}

}  // namespace jet
