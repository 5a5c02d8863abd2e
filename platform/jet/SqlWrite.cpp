/*
 * Runs one action statement and makes the rows it wrote match what a record set would have stored.
 * Preparing the SQL under an authorizer callback shows which table and columns it writes. For an
 * ordinary table the statement is then prepared again with a RETURNING clause, and columns_,
 * given_ and counters_ record how to treat the values that come back. run() collects those rows,
 * converts and checks them one by one, and updates a row again where SQLite holds something else.
 * With columns_ empty the statement simply runs.
 */
#include "platform/jet/SqlWrite.h"

#include "platform/jet/Catalogue.h"
#include "platform/jet/EngineError.h"
#include "platform/jet/SqlTokenizer.h"
#include "platform/jet/StoreRules.h"
#include "platform/jet/ValueConverter.h"
#include "platform/vb/Variant.h"
#include "platform/vb/VbError.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>

namespace jet {

namespace {

const QString kSource = QStringLiteral("DAO.Database");

// What SQLite reports, while preparing, that a statement writes.
struct Written {
    bool inserting = false;
    QString table;
    QStringList columns;  // UPDATE: the columns assigned
};

// Called by SQLite while it compiles the statement. Writes made by a trigger or in a database
// other than main are passed over, so they cannot replace the statement's own target. The result
// stays SQLITE_OK because another value would make SQLite refuse or alter the statement.
int noteWrites(void* data, int action, const char* table, const char* column, const char* database,
               const char* trigger) {
    auto* written = static_cast<Written*>(data);
    if (trigger || !database || qstrcmp(database, "main") != 0) return SQLITE_OK;
    if (action == SQLITE_INSERT) {
        written->inserting = true;
        written->table = QString::fromUtf8(table);
    } else if (action == SQLITE_UPDATE && column) {
        written->table = QString::fromUtf8(table);
        const QString name = QString::fromUtf8(column);
        // SQLite may report a column more than once; a duplicate here would put it twice into the
        // RETURNING list.
        if (!written->columns.contains(name)) written->columns << name;
    }
    return SQLITE_OK;
}

bool isName(const SqlToken& t) {
    return t.kind == SqlToken::Word || t.kind == SqlToken::Name;
}

// The columns an INSERT names ("INSERT INTO t (a, b) ..."); empty when it names none, which gives
// every column in order.
QStringList insertColumns(const QString& jetSql) {
    // The Jet text is read because the authorizer reports just the table for an INSERT, not its
    // column list.
    const QList<SqlToken> t = SqlTokenizer::tokenize(jetSql);
    int i = 0;
    if (i < t.size() && t[i].isWord("INSERT")) ++i;
    if (i < t.size() && t[i].isWord("INTO")) ++i;
    while (i < t.size() && (isName(t[i]) || t[i].isSymbol("."))) ++i;  // the table, maybe qualified
    // A parenthesis followed by SELECT opens a sub-query, not a column list.
    if (i + 1 >= t.size() || !t[i].isSymbol("(") || t[i + 1].isWord("SELECT")) return {};
    QStringList names;
    for (++i; i < t.size() && !t[i].isSymbol(")"); ++i) {
        if (!isName(t[i])) continue;
        // "(t.a, b)" gives a and b: the t is dropped because a dot follows it.
        if (i + 1 < t.size() && t[i + 1].isSymbol(".")) continue;  // "T.col": the column follows
        names << t[i].text;
    }
    return names;
}

bool isNullValue(const QVariant& value) {
    return !value.isValid() || vb::IsNull(value);
}

// Whether SQLite already holds the value exactly as the record-set path would have bound it.
bool storedAlike(const QVariant& written, const QVariant& stored) {
    // The converted value's type picks the case, then the type SQLite returned must fit it. An Int
    // 12 against a written 12.0 is not alike, so the row is written again as an integer.
    const int w = written.metaType().id();
    switch (stored.metaType().id()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            return isNullValue(written);
        case QMetaType::Bool:
            // Yes is held as -1, so a written 1 does not match True and gets rewritten, while 0
            // matches False.
            return (w == QMetaType::Int || w == QMetaType::LongLong) &&
                   written.toLongLong() == (stored.toBool() ? -1 : 0);
        case QMetaType::Int:
        case QMetaType::LongLong:
            return (w == QMetaType::Int || w == QMetaType::LongLong) &&
                   written.toLongLong() == stored.toLongLong();
        case QMetaType::Double:
        case QMetaType::Float:
            // A whole number in a Currency column: SQLite keeps 100.0 there as the integer 100 anyway.
            return (w == QMetaType::Double || w == QMetaType::Int || w == QMetaType::LongLong) &&
                   written.toDouble() == stored.toDouble();
        case QMetaType::QDateTime:
            return w == QMetaType::QString &&
                   written.toString() == ValueConverter::storedDate(stored.toDateTime());
        case QMetaType::QString:
            return w == QMetaType::QString && written.toString() == stored.toString();
        default:
            // A type not listed counts as different, which costs one more UPDATE but cannot leave
            // an unconverted value behind.
            return false;
    }
}

}  // namespace

SqlWrite::SqlWrite(Connection& connection, const QString& jetSql, const QString& sqliteSql)
    : connection_(connection) {
    findTarget(sqliteSql);
    // This must come before prepareReturning(), whose RETURNING clause gives an INSERT or UPDATE
    // result columns too.
    if (sqlite3_column_count(statement_->handle()) > 0) error::raise(error::SelectNotExecutable, kSource);
    if (!targetName_.isEmpty() && !Catalogue::isCatalogueTable(targetName_))
        table_ = connection_.table(targetName_);
    if (table_) prepareReturning(jetSql, sqliteSql);
}

void SqlWrite::findTarget(const QString& sqliteSql) {
    Written written;
    sqlite3* db = connection_.handle();
    // The callback holds a pointer to a local variable, and SQLite may call it again when it
    // re-prepares a statement. It is therefore removed on both the normal and the failing path
    // before written goes away.
    sqlite3_set_authorizer(db, noteWrites, &written);
    try {
        statement_ = std::make_unique<Statement>(db, sqliteSql, kSource);
    } catch (...) {
        sqlite3_set_authorizer(db, nullptr, nullptr);
        throw;
    }
    sqlite3_set_authorizer(db, nullptr, nullptr);
    inserting_ = written.inserting;
    targetName_ = written.table;
    setColumns_ = written.columns;
}

void SqlWrite::prepareReturning(const QString& jetSql, const QString& sqliteSql) {
    const int count = int(table_->columns.size());
    given_.assign(count, 0);
    counters_.assign(count, nullptr);
    inPrimaryKey_ = StoreRules::primaryKeyColumns(*table_);
    // An INSERT reads back the whole row so that defaults and autonumbers can be filled in. For a
    // table (id, name, price) and "INSERT INTO t (name)", columns_ is 0, 1, 2 and given_ is 0, 1,
    // 0. An UPDATE reads back just the columns it sets, all marked as given.
    if (inserting_) {
        const QStringList named = insertColumns(jetSql);
        for (int c = 0; c < count; ++c) {
            columns_.push_back(c);
            given_[c] = named.isEmpty() ? 1 : 0;
        }
        for (const QString& name : named) {
            const int at = table_->column(name);
            if (at < 0) error::raise(error::TooFewParameters, kSource, name);
            given_[at] = 1;
        }
    } else {
        for (const QString& name : std::as_const(setColumns_)) {
            const int at = table_->column(name);
            if (at < 0) error::raise(error::TooFewParameters, kSource, name);
            // An autonumber is the engine's to give, never an UPDATE's to change.
            if (table_->columns[at].isAutoNumber()) error::raise(error::FieldNotUpdatable, kSource, name);
            columns_.push_back(at);
            given_[at] = 1;
        }
    }
    QStringList names;
    for (int c : columns_) {
        const ColumnInfo& column = table_->columns[c];
        names << quoteName(column.name);
        if (column.isAutoNumber()) counters_[c] = connection_.autoNumber(table_->name, column.name);
    }
    // With nothing to read back, the statement from findTarget() stays and run() takes the plain
    // path.
    if (names.isEmpty()) return;
    // A closing semicolon would end the statement ahead of the appended RETURNING.
    QString sql = sqliteSql.trimmed();
    while (sql.endsWith(QLatin1Char(';'))) sql.chop(1);
    // The rowid comes first, so the value for columns_[k] is in result column k + 1.
    statement_ = std::make_unique<Statement>(
        connection_.handle(), sql + QStringLiteral(" RETURNING rowid, ") + names.join(QStringLiteral(", ")),
        kSource);
}

long SqlWrite::run() {
    return columns_.empty() ? runPlainly() : runHeldToRules();
}

long SqlWrite::runPlainly() {
    sqlite3* db = connection_.handle();
    // The difference of the running totals is used because sqlite3_changes keeps the count of an
    // earlier INSERT, UPDATE or DELETE when this statement is of another kind.
    const qint64 before = sqlite3_total_changes64(db);
    statement_->run();
    return long(sqlite3_total_changes64(db) - before);
}

long SqlWrite::runHeldToRules() {
    sqlite3* db = connection_.handle();
    long changed = 0;
    connection_.atomically([&] {
        const qint64 before = sqlite3_total_changes64(db);
        std::vector<Row> rows;
        // The rows are gathered completely and the statement reset before apply() updates the same
        // table, so no row is read back after a rewrite.
        while (statement_->step()) {
            Row row;
            row.rowid = statement_->integer(0);
            row.values.reserve(columns_.size());
            for (size_t k = 0; k < columns_.size(); ++k) row.values.push_back(statement_->value(int(k) + 1));
            rows.push_back(std::move(row));
        }
        statement_->reset();
        // Counted before the rewrites: three rows inserted and two of them rewritten still give 3.
        changed = long(sqlite3_total_changes64(db) - before);
        // The counters look again: the statement may have stored values of its own in them.
        connection_.forgetMaxima();
        for (Row& row : rows) apply(row);
    });
    return changed;
}

// Converts and checks each value the statement set, and writes the row again where SQLite holds a
// value other than the one the record-set path would have stored.
void SqlWrite::apply(Row& row) {
    bool differs = false;
    for (size_t k = 0; k < columns_.size(); ++k) {
        const int c = columns_[k];
        QVariant stored;
        try {
            stored = storedValue(c, row.values[k], given_[c] != 0);
            // The check looks at the converted value, since conversion or a default may be what
            // makes it Null or empty.
            StoreRules::check(table_->columns[c], stored, inPrimaryKey_[c] != 0, kSource);
        } catch (const vb::VbError& error) {
            // raiseAt() does not return. In the key it names, columns before k are already
            // converted, while later ones are still as the statement gave them.
            StoreRules::raiseAt(error, *table_, c, [&](int column) { return rowValue(row, column); });
        }
        // The comparison needs the value SQLite returned, so it comes before the next line
        // overwrites it.
        if (!storedAlike(row.values[k], stored)) differs = true;
        row.values[k] = stored;
    }
    if (differs) rewrite(row);
}

// A value of a row the statement wrote, to name it: as the statement gave it, or as the row holds it.
QVariant SqlWrite::rowValue(const Row& row, int column) const {
    // Row values stand in the order of columns_, so the position found there indexes them. A key
    // column that an UPDATE did not set is read from the table by rowid instead.
    const auto at = std::find(columns_.cbegin(), columns_.cend(), column);
    if (at != columns_.cend()) return row.values[std::size_t(at - columns_.cbegin())];
    return StoreRules::storedValue(connection_.handle(), *table_, column, row.rowid);
}

QVariant SqlWrite::storedValue(int column, const QVariant& written, bool given) {
    const ColumnInfo& info = table_->columns[column];
    if (const auto& counter = counters_[column]) {
        // An autonumber that is left out or given as Null takes the next number; one above
        // 2147483647 raises Overflow, as it is stored as a 32-bit integer.
        if (!given || isNullValue(written)) {
            const qint64 id = connection_.takeAutoNumber(*counter);
            if (id > std::numeric_limits<qint32>::max()) error::raise(error::Overflow, kSource);
            return QVariant(int(id));
        }
        const QVariant stored = ValueConverter::toColumn(info, written);
        // The counter is told of a number it did not hand out itself.
        connection_.noteAutoNumber(*counter, stored.toLongLong());
        return stored;
    }
    // Reached for an INSERT only, as an UPDATE marks its columns as given. Whatever SQLite put in
    // the column is ignored in favour of the default.
    if (!given) return StoreRules::defaultFor(info);
    return ValueConverter::toColumn(info, written);
}

void SqlWrite::rewrite(const Row& row) {
    // Built for the first row that differs and reused for the rest. It sets all of columns_, so
    // its text does not depend on which value differed.
    if (!rewrite_) {
        QStringList assignments;
        for (int c : columns_) assignments << quoteName(table_->columns[c].name) + QStringLiteral(" = ?");
        rewrite_ = std::make_unique<Statement>(connection_.handle(),
                                               QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                                   .arg(quoteName(table_->name), assignments.join(", ")),
                                               kSource);
    }
    // SQLite refuses new bindings on a statement that has been stepped and not reset.
    rewrite_->reset();
    for (size_t k = 0; k < columns_.size(); ++k)
        ValueConverter::bind(rewrite_->handle(), int(k) + 1, row.values[k]);
    // The rowid follows the values: with three columns it is parameter 4.
    rewrite_->bind(int(columns_.size()) + 1, row.rowid);
    rewrite_->run();
}

}  // namespace jet
