/*
 * Describes the tables of an SQLite file in Jet terms, keeping what SQLite cannot express in side
 * tables named MSysJet. Reading starts in listing(), which caches the table names, and goes on in
 * describe(), which lays the kept rows over SQLite's own columns and falls back to declared types
 * and SQLite's indexes. Writing changes the real table first and its kept rows afterwards.
 * ensure() or describeMissing() has to provide the side tables before the rest is used. Cached
 * knowledge is tied to SQLite's version counters, and a rollback needs forgetSchema().
 */
#include "platform/jet/Catalogue.h"

#include "platform/jet/DataType.h"
#include "platform/jet/EngineError.h"
#include "platform/jet/Statement.h"
#include "platform/jet/ValueConverter.h"

#include <sqlite3.h>

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace jet {

namespace {

const QString kSource = QStringLiteral("DAO.Database");

// The order must be that of kCatalogueTables, because describeMissing pairs the two by index. It
// also replaces the opening words of each statement, so these must stay exactly "CREATE TABLE IF
// NOT EXISTS ".
const char* const kCatalogueSql[] = {
    "CREATE TABLE IF NOT EXISTS MSysJetTables(name TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,"
    " seq INTEGER NOT NULL, attributes INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS MSysJetColumns(tbl TEXT NOT NULL COLLATE NOCASE, name TEXT NOT NULL COLLATE "
    "NOCASE,"
    " type INTEGER, size INTEGER, attributes INTEGER, default_value TEXT, allow_zero_length INTEGER,"
    " required INTEGER, next_value INTEGER, step INTEGER, PRIMARY KEY(tbl, name))",
    "CREATE TABLE IF NOT EXISTS MSysJetProperties(tbl TEXT NOT NULL COLLATE NOCASE, col TEXT NOT NULL "
    "COLLATE NOCASE,"
    " name TEXT NOT NULL COLLATE NOCASE, seq INTEGER, type INTEGER, value, PRIMARY KEY(tbl, col, name))",
    "CREATE TABLE IF NOT EXISTS MSysJetIndexes(tbl TEXT NOT NULL COLLATE NOCASE, name TEXT NOT NULL COLLATE "
    "NOCASE,"
    " seq INTEGER, primary_key INTEGER, is_unique INTEGER, fields TEXT, PRIMARY KEY(tbl, name))",
    "CREATE TABLE IF NOT EXISTS MSysJetDatabase(key TEXT NOT NULL PRIMARY KEY, value TEXT)",
};

const QStringList kCatalogueTables = {QStringLiteral("MSysJetTables"), QStringLiteral("MSysJetColumns"),
                                      QStringLiteral("MSysJetProperties"), QStringLiteral("MSysJetIndexes"),
                                      QStringLiteral("MSysJetDatabase")};

// A missing key and an empty value both come back as empty text.
QString setting(sqlite3* db, const QString& key) {
    Statement st(db, QStringLiteral("SELECT value FROM MSysJetDatabase WHERE key = ?"), kSource);
    st.bind(1, key);
    return st.step() ? st.text(0) : QString();
}

// The key is the primary key of its table, so an earlier value is replaced and not doubled.
void putSetting(sqlite3* db, const QString& key, const QString& value) {
    Statement st(db, QStringLiteral("INSERT OR REPLACE INTO MSysJetDatabase(key, value) VALUES(?, ?)"),
                 kSource);
    st.bind(1, key).bind(2, value).run();
}

// Salt and password are joined as text, hashed as UTF-8 and written as hex. Changing any of these
// steps would make the hashes already stored in files stop matching.
QString passwordHash(const QString& salt, const QString& password) {
    return QString::fromLatin1(
        QCryptographicHash::hash((salt + password).toUtf8(), QCryptographicHash::Sha256).toHex());
}

struct DeclaredType {
    const char* word;
    int type;
};

// Declared SQLite types and the Jet types they stand for, for tables the catalogue does not know.
const DeclaredType kDeclaredTypes[] = {
    {"BOOLEAN", dbBoolean},   {"YESNO", dbBoolean},    {"BIT", dbBoolean},   {"TINYINT", dbByte},
    {"BYTE", dbByte},         {"SMALLINT", dbInteger}, {"SHORT", dbInteger}, {"COUNTER", dbLong},
    {"CURRENCY", dbCurrency}, {"MONEY", dbCurrency},   {"SINGLE", dbSingle}, {"REAL", dbSingle},
    {"DOUBLE", dbDouble},     {"FLOAT", dbDouble},     {"DATETIME", dbDate}, {"DATE", dbDate},
    {"VARCHAR", dbText},      {"CHAR", dbText},        {"MEMO", dbMemo},     {"LONGTEXT", dbMemo},
    {"INT", dbLong},          {"LONG", dbLong},        {"TEXT", dbMemo},     {"NUMERIC", dbDouble},
};

ColumnInfo columnFromDeclaration(const QString& name, const QString& declared) {
    ColumnInfo column;
    column.name = name;
    column.allowZeroLength = true;
    const QString upper = declared.toUpper();
    // A type that no entry covers, or a column declared without one, is taken as a memo.
    column.type = dbMemo;
    for (const auto& entry : kDeclaredTypes) {
        // The first matching prefix wins, so LONGTEXT has to stand before LONG in the table.
        // Prefixes also catch longer words: INTEGER is found through INT.
        if (upper.startsWith(QLatin1String(entry.word))) {
            column.type = entry.type;
            break;
        }
    }
    static const QRegularExpression size(QStringLiteral("\\((\\d+)\\)"));
    // A length turns a memo into sized text: TEXT(50) becomes dbText of size 50, while NUMERIC(10)
    // stays dbDouble and its number is ignored.
    if (const auto m = size.match(upper); m.hasMatch() && (column.type == dbText || column.type == dbMemo)) {
        column.type = dbText;
        column.size = m.captured(1).toInt();
    }
    if (upper.startsWith(QLatin1String("COUNTER"))) column.attributes = dbAutoIncrField;
    return column;
}

// Reads with the file held once for all the statements of a description, not once per statement;
// inside a transaction already open it adds nothing.
class OneRead {
public:
    // Autocommit is off inside an open transaction; db_ then stays null, and the destructor does
    // not commit what the caller began.
    explicit OneRead(sqlite3* db) : db_(sqlite3_get_autocommit(db) ? db : nullptr) {
        // When BEGIN fails the statements still run, each with a read of its own, and there is
        // nothing to commit.
        if (db_ && sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) db_ = nullptr;
    }
    ~OneRead() {
        if (db_) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    }
    OneRead(const OneRead&) = delete;
    OneRead& operator=(const OneRead&) = delete;

private:
    sqlite3* db_;
};

// SQLite index names are unique in the whole database and not per table, so the table's name goes
// in front: index ById of Orders becomes "Orders$ById". sqliteIndexes takes the prefix off again.
QString sqliteIndexName(const QString& table, const QString& index) {
    return table + QLatin1Char('$') + index;
}

}  // namespace

void Catalogue::ensure() {
    for (const char* sql : kCatalogueSql) Statement(db_, QString::fromLatin1(sql), kSource).run();
}

// Puts empty temporary tables in place of the side tables the file lacks, so that queries naming
// them work without the file being changed. To be called once on a connection, because the
// rewritten statement no longer has IF NOT EXISTS.
void Catalogue::describeMissing() {
    Statement present(
        db_, QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = ?"), kSource);
    for (int i = 0; i < kCatalogueTables.size(); ++i) {
        present.bind(1, kCatalogueTables[i]);
        const bool found = present.step();
        // A statement must be reset before it can be bound again, and this also ends its read
        // before the table is made.
        present.reset();
        if (found) continue;
        QString sql = QString::fromLatin1(kCatalogueSql[i]);
        sql.replace(QLatin1String("CREATE TABLE IF NOT EXISTS "), QLatin1String("CREATE TEMP TABLE "));
        Statement(db_, sql, kSource).run();
    }
}

Catalogue::Catalogue(sqlite3* db) : db_(db), kept_(db, kSource) {}

void Catalogue::close() {
    kept_.clear();
    forgetSchema();
}

// A rollback can bring back an earlier schema and its kept rows, so neither the list nor the
// finding that no orphans exist may outlive it.
void Catalogue::forgetSchema() {
    wholeAt_.reset();
    listing_.reset();
}

// SQLite moves this number with every schema change, whichever connection makes it; -1 means that
// no row came.
qint64 Catalogue::schemaVersion() const {
    auto st = kept_.take(QStringLiteral("PRAGMA schema_version"));
    return st->step() ? st->integer(0) : -1;
}

// This number moves only when another connection commits. Changes made through this one leave it
// alone, so it must not be relied on to notice them.
qint64 Catalogue::dataVersion() const {
    auto st = kept_.take(QStringLiteral("PRAGMA data_version"));
    return st->step() ? st->integer(0) : -1;
}

// The first call only records the version and answers false. A change is reported once, as each
// call stores the version it saw.
bool Catalogue::changedElsewhere() {
    const qint64 version = dataVersion();
    const bool changed = seenData_ && *seenData_ != version;
    seenData_ = version;
    return changed;
}

// Folds only A to Z, as SQLite's NOCASE does, so that map lookups and SQL comparisons agree:
// "ORDERS" finds "Orders", but "Ä" and "ä" stay different.
QString Catalogue::folded(const QString& name) {
    QString folded = name;
    for (QChar& c : folded) {
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + ('a' - 'A'));
    }
    return folded;
}

bool Catalogue::isCatalogueTable(const QString& name) {
    return kCatalogueTables.contains(name, Qt::CaseInsensitive);
}

bool Catalogue::hasPassword() const {
    return !setting(db_, QStringLiteral("PasswordHash")).isEmpty();
}

bool Catalogue::passwordMatches(const QString& password) const {
    const QString stored = setting(db_, QStringLiteral("PasswordHash"));
    // With no hash stored, any password matches.
    if (stored.isEmpty()) return true;
    const QString computed = passwordHash(setting(db_, QStringLiteral("PasswordSalt")), password);
    // Compare all of it so that the time does not tell where the texts part.
    int difference = int(stored.size() ^ computed.size());
    // Different lengths already make the difference non-zero (64 and 60 give 124), so it is enough
    // to run over the shorter text.
    for (int i = 0; i < qMin(stored.size(), computed.size()); ++i)
        difference |= stored[i].unicode() ^ computed[i].unicode();
    return difference == 0;
}

void Catalogue::setPassword(const QString& password) {
    // An empty password removes both hash and salt, after which hasPassword answers false.
    if (password.isEmpty()) {
        Statement(db_,
                  QStringLiteral("DELETE FROM MSysJetDatabase WHERE key IN ('PasswordHash', 'PasswordSalt')"),
                  kSource)
            .run();
        return;
    }
    // The 16 bytes are filled as four 32-bit numbers and become 32 hex digits. It is this hex
    // text, not the raw bytes, that is hashed and stored, and passwordMatches reads the same text
    // back.
    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), salt.size() / 4);
    const QString saltText = QString::fromLatin1(salt.toHex());
    putSetting(db_, QStringLiteral("PasswordSalt"), saltText);
    putSetting(db_, QStringLiteral("PasswordHash"), passwordHash(saltText, password));
}

QStringList Catalogue::tableNames() const {
    return listing().names;
}

const Catalogue::Listing& Catalogue::listing() const {
    // Tables the catalogue knows come in their creation order; tables made by plain SQL follow in
    // SQLite's own order; the catalogue's tables come last.
    // The list stays good while the schema does: every table made, dropped or renamed, by any
    // connection, moves the file's schema version, and a table's attributes change only with
    // another connection's commit (the data version) or this one's own table made; a rollback of
    // this connection's own forgets it.
    const std::pair<qint64, qint64> version{schemaVersion(), dataVersion()};
    if (listing_ && listing_->version == version) return *listing_;
    // t.name stands on the left on purpose: SQLite takes the collation of the left column, here
    // NOCASE. The other way round, a row whose name differs in case would not be found. The left
    // join keeps tables that have no row.
    auto st = kept_.take(QStringLiteral(
        "SELECT m.name, t.attributes FROM sqlite_master m LEFT JOIN MSysJetTables t ON t.name = m.name"
        " WHERE m.type = 'table' ORDER BY t.seq IS NULL, t.seq, m.rowid"));
    Listing fresh;
    // The versions were read before the names. If another connection commits in between, a newer
    // list carries an older version and the next call simply reads it again.
    fresh.version = version;
    QStringList system;
    while (st->step()) {
        const QString name = st->text(0);
        const bool catalogue = isCatalogueTable(name);
        // A table without a row has no attributes, except that the side tables count as system
        // objects.
        const long attributes = st->isNull(1) ? (catalogue ? dbSystemObject : 0) : long(st->integer(1));
        fresh.byName.insert(folded(name), {name, attributes});
        // SQLite's internal tables can be looked up through byName but do not appear among the
        // names.
        if (name.startsWith(QLatin1String("sqlite_"))) continue;
        (catalogue ? system : fresh.names).append(name);
    }
    fresh.names += system;
    // The reference handed out is good only until the list is read anew or forgetSchema drops it.
    listing_ = std::move(fresh);
    return *listing_;
}

// The cached listing holds tables only, so views are asked of the file each time.
bool Catalogue::isView(const QString& name) const {
    auto st = kept_.take(
        QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'view' AND name = ? COLLATE NOCASE"));
    st->bind(1, name);
    return st->step();
}

std::optional<TableInfo> Catalogue::table(const QString& name) const {
    // One read spans the list and the description, so another connection's commit cannot fall
    // between them and pair old names with new columns.
    const OneRead read(db_);
    const Listing& tables = listing();
    const auto found = tables.byName.constFind(folded(name));
    if (found == tables.byName.constEnd()) return std::nullopt;
    TableInfo info;
    // The name is taken as the file spells it, not as the caller did.
    info.name = found->first;
    info.attributes = found->second;
    describe(info);
    return info;
}

// Expects info.name to be set and its lists to be empty: declared, kept and the positions in the
// map all count from the first entry of info.columns.
void Catalogue::describe(TableInfo& info) const {
    // The columns SQLite has, in their order, then what the catalogue keeps of each: two plain
    // reads cost less than one joined (and less again to prepare anew after the schema changed).
    // A column the catalogue keeps nothing of is described from its declared type.
    QStringList declared;
    {
        auto columns = kept_.take(QStringLiteral("SELECT name, type FROM pragma_table_info(?) ORDER BY cid"));
        columns->bind(1, info.name);
        while (columns->step()) {
            info.columns.append(ColumnInfo{});
            info.columns.back().name = columns->text(0);
            declared.append(columns->text(1));
        }
    }
    // The kept rows come in no set order, so each finds its column by folded name.
    QHash<QString, int> at;
    for (int i = 0; i < info.columns.size(); ++i) at.insert(folded(info.columns[i].name), i);
    std::vector<char> kept(info.columns.size(), 0);
    {
        auto rows = kept_.take(
            QStringLiteral("SELECT name, type, size, attributes, default_value, allow_zero_length, required"
                           " FROM MSysJetColumns WHERE tbl = ?"));
        rows->bind(1, info.name);
        while (rows->step()) {
            const auto position = at.constFind(folded(rows->text(0)));
            // A row for a column that SQLite no longer has is passed over. So is a row with a null
            // type: ensureColumnRow made it, for example to hold a counter, and it says nothing
            // about the column itself.
            if (position == at.constEnd() || rows->isNull(1)) continue;
            ColumnInfo& column = info.columns[*position];
            column.type = int(rows->integer(1));
            column.size = int(rows->integer(2));
            column.attributes = rows->integer(3);
            column.defaultValue = rows->text(4);
            column.allowZeroLength = rows->integer(5) != 0;
            column.required = rows->integer(6) != 0;
            kept[*position] = 1;
        }
    }
    for (int i = 0; i < info.columns.size(); ++i) {
        // This replaces the whole ColumnInfo, so it has to come before the properties are added;
        // afterwards it would wipe them.
        if (!kept[i]) info.columns[i] = columnFromDeclaration(info.columns[i].name, declared[i]);
    }

    {
        auto properties = kept_.take(QStringLiteral(
            "SELECT col, name, type, value FROM MSysJetProperties WHERE tbl = ? ORDER BY seq"));
        properties->bind(1, info.name);
        while (properties->step()) {
            const int column = info.column(properties->text(0));
            // Properties of a column that is not in the table are left out.
            if (column < 0) continue;
            const int type = int(properties->integer(2));
            // The value is converted by its kept type, which is why the type is read first.
            info.columns[column].properties.append(
                {properties->text(1), type, ValueConverter::read(properties->handle(), 3, type)});
        }
    }
    {
        auto indexes = kept_.take(
            QStringLiteral("SELECT name, primary_key, is_unique, fields FROM MSysJetIndexes WHERE tbl = ?"
                           " ORDER BY seq"));
        indexes->bind(1, info.name);
        while (indexes->step()) {
            // The field list is one text parted by semicolons: "Id;Name" gives the two fields Id
            // and Name.
            info.indexes.append({indexes->text(0),
                                 indexes->text(3).split(QLatin1Char(';'), Qt::SkipEmptyParts),
                                 indexes->integer(1) != 0, indexes->integer(2) != 0});
        }
    }
    // SQLite's own indexes are used only when the catalogue has none for the table; the two lists
    // are not mixed.
    if (info.indexes.isEmpty()) info.indexes = sqliteIndexes(info.name);
}

QList<IndexInfo> Catalogue::sqliteIndexes(const QString& table) const {
    QList<IndexInfo> found;
    // CROSS JOIN keeps the table's few indexes as the outer loop: the other way round asks for the
    // index list of the table once per object of the whole schema.
    auto keptList =
        kept_.take(QStringLiteral("SELECT l.name, l.\"unique\", l.origin FROM pragma_index_list(?) l"
                                  " CROSS JOIN sqlite_master m ON m.name = l.name ORDER BY m.rowid"));
    Statement& list = *keptList;
    list.bind(1, table);
    auto keptColumns = kept_.take(QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"));
    Statement& columns = *keptColumns;
    // Undoes sqliteIndexName, so "Orders$ById" is reported as "ById". An index made by plain SQL
    // without the prefix keeps its full name.
    const QString ownPrefix = table + QLatin1Char('$');
    while (list.step()) {
        IndexInfo index;
        const QString name = list.text(0);
        index.primary = list.text(2) == QLatin1String("pk");
        index.unique = list.integer(1) != 0;
        // The index behind a primary key bears a name SQLite made up, so it is reported under a
        // fixed one.
        index.name = index.primary                                     ? QStringLiteral("PrimaryKey")
                     : name.startsWith(ownPrefix, Qt::CaseInsensitive) ? name.mid(ownPrefix.size())
                                                                       : name;
        columns.bind(1, name);
        while (columns.step()) index.fields << columns.text(0);
        // The same statement serves the next index and must be reset before it is bound again.
        columns.reset();
        found.append(index);
    }
    // An INTEGER PRIMARY KEY is the rowid itself and has no index of its own.
    if (std::none_of(found.cbegin(), found.cend(), [](const IndexInfo& i) { return i.primary; })) {
        auto key =
            kept_.take(QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk"));
        key->bind(1, table);
        // The fields come in key order, since pk holds each column's position in the key, counted
        // from 1.
        IndexInfo primary{QStringLiteral("PrimaryKey"), {}, true, true};
        while (key->step()) primary.fields << key->text(0);
        // No fields means the table has no primary key at all, and nothing is added. Otherwise the
        // key goes first in the list.
        if (!primary.fields.isEmpty()) found.prepend(primary);
    }
    return found;
}

// The inverse of columnFromDeclaration for the types named here: should the kept rows be missing,
// SMALLINT is read back as dbInteger and VARCHAR(50) as dbText of size 50. A new type needs an
// entry on both sides.
QString Catalogue::declaredType(const ColumnInfo& column) {
    switch (column.type) {
        case dbBoolean:
            return QStringLiteral("BOOLEAN");
        case dbByte:
            return QStringLiteral("TINYINT");
        case dbInteger:
            return QStringLiteral("SMALLINT");
        case dbLong:
            return QStringLiteral("INTEGER");
        case dbCurrency:
            return QStringLiteral("CURRENCY");
        case dbSingle:
            return QStringLiteral("REAL");
        case dbDouble:
            return QStringLiteral("DOUBLE");
        case dbDate:
            return QStringLiteral("DATETIME");
        case dbText:
            // A size of 0 or less becomes 255. JETTEXT is not built into SQLite, so the connection
            // must have registered this collation before the statement runs.
            return QStringLiteral("VARCHAR(%1) COLLATE JETTEXT").arg(column.size > 0 ? column.size : 255);
        default:
            return QStringLiteral("TEXT COLLATE JETTEXT");
    }
}

// Leftover rows have to go first, since a row of the same name in MSysJetTables would break the
// primary key on insert. The table, its rows and its indexes are then made by separate statements,
// which only a transaction of the caller's turns into one step.
void Catalogue::createTable(const TableInfo& table) {
    // Rows of a table of that name dropped behind the catalogue's back. None can have appeared
    // while the schema stayed as it was when the catalogue was last found whole.
    if (!wholeAt_ || *wholeAt_ != schemaVersion()) dropOrphans();
    QStringList definitions;
    for (const ColumnInfo& column : table.columns)
        definitions << quoteName(column.name) + ' ' + declaredType(column);
    Statement(db_, QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteName(table.name), definitions.join(", ")),
              kSource)
        .run();
    // MAX over an empty table still yields one row, with null, so the first table gets number 1.
    // With 1 and 4 present the next gets 5, and gaps are not filled.
    kept_
        .take(QStringLiteral("INSERT INTO MSysJetTables(name, seq, attributes)"
                             " SELECT ?, COALESCE(MAX(seq), 0) + 1, ? FROM MSysJetTables"))
        ->bind(1, table.name)
        .bind(2, qint64(table.attributes))
        .run();
    // The SQLite column exists already, so only its kept row and properties are written.
    for (const ColumnInfo& column : table.columns) insertColumn(table.name, column);
    for (const IndexInfo& index : table.indexes) addIndex(table.name, index);
    // A table made leaves no orphan behind.
    wholeAt_ = schemaVersion();
}

QStringList Catalogue::dropOrphans() {
    // Compared with the NOCASE columns on the left of NOT IN, so a table whose name differs only
    // in case still counts as live.
    const QString live = QStringLiteral("(SELECT name FROM sqlite_master WHERE type = 'table')");
    QStringList dropped;
    {
        // The names are collected before the deletes below, which would leave nothing to report.
        // Only tables with leftover column rows are returned; leftovers of other kinds are deleted
        // without being named.
        auto orphans =
            kept_.take(QStringLiteral("SELECT DISTINCT tbl FROM MSysJetColumns WHERE tbl NOT IN ") + live);
        while (orphans->step()) dropped << orphans->text(0);
    }
    for (const QString& sql : {QStringLiteral("DELETE FROM MSysJetColumns WHERE tbl NOT IN "),
                               QStringLiteral("DELETE FROM MSysJetProperties WHERE tbl NOT IN "),
                               QStringLiteral("DELETE FROM MSysJetIndexes WHERE tbl NOT IN "),
                               QStringLiteral("DELETE FROM MSysJetTables WHERE name NOT IN ")}) {
        kept_.take(sql + live)->run();
    }
    // Deleting rows does not move the schema version, so this finding holds until a table or
    // another schema object changes.
    wholeAt_ = schemaVersion();
    return dropped;
}

// The new column moves the schema version but not wholeAt_, so the next createTable looks for
// orphans again.
void Catalogue::addColumn(const QString& table, const ColumnInfo& column) {
    Statement(db_,
              QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                  .arg(quoteName(table), quoteName(column.name), declaredType(column)),
              kSource)
        .run();
    insertColumn(table, column);
}

// REPLACE discards an earlier row of that name together with its next_value and step, so a column
// made anew does not inherit an old counter. updateColumn then fills in the remaining fields and
// the properties.
void Catalogue::insertColumn(const QString& table, const ColumnInfo& column) {
    kept_
        .take(QStringLiteral("INSERT OR REPLACE INTO MSysJetColumns(tbl, name, type, size, attributes)"
                             " VALUES(?, ?, ?, ?, ?)"))
        ->bind(1, table)
        .bind(2, column.name)
        .bind(3, qint64(column.type))
        .bind(4, qint64(column.size))
        .bind(5, qint64(column.attributes))
        .run();
    updateColumn(table, column);
}

void Catalogue::updateColumn(const QString& table, const ColumnInfo& column) {
    // An UPDATE of a missing row changes nothing and reports nothing, so the row is made first.
    // Being an UPDATE, it leaves the column's counter as it was.
    ensureColumnRow(table, column.name);
    kept_
        .take(
            QStringLiteral("UPDATE MSysJetColumns SET type = ?, size = ?, attributes = ?, default_value = ?,"
                           " allow_zero_length = ?, required = ? WHERE tbl = ? AND name = ?"))
        ->bind(1, qint64(column.type))
        .bind(2, qint64(column.size))
        .bind(3, qint64(column.attributes))
        .bind(4, column.defaultValue)
        .bind(5, qint64(column.allowZeroLength))
        .bind(6, qint64(column.required))
        .bind(7, table)
        .bind(8, column.name)
        .run();
    writeProperties(table, column);
}

void Catalogue::writeProperties(const QString& table, const ColumnInfo& column) {
    // The properties are replaced as a whole, so one taken out of the list also disappears from
    // the file. An empty list therefore just clears them.
    kept_.take(QStringLiteral("DELETE FROM MSysJetProperties WHERE tbl = ? AND col = ?"))
        ->bind(1, table)
        .bind(2, column.name)
        .run();
    if (column.properties.isEmpty()) return;
    auto kept =
        kept_.take(QStringLiteral("INSERT INTO MSysJetProperties(tbl, col, name, seq, type, value)"
                                  " VALUES(?, ?, ?, ?, ?, ?)"));
    Statement& insert = *kept;
    for (int i = 0; i < column.properties.size(); ++i) {
        const ColumnInfo::Property& property = column.properties[i];
        // The position in the list is kept as seq, by which describe puts them back in order.
        insert.bind(1, table).bind(2, column.name).bind(3, property.name).bind(4, qint64(i));
        insert.bind(5, qint64(property.type)).bindVariant(6, property.value).run();
        // Reset after each row, as a statement that has run cannot be bound again before.
        insert.reset();
    }
}

void Catalogue::addIndex(const QString& table, const IndexInfo& index) {
    QStringList fields;
    for (const QString& field : index.fields) fields << quoteName(field);
    // A primary index counts as unique even when its own flag is not set, both in SQLite and in
    // the kept row.
    const bool unique = index.primary || index.unique;
    // SQLite sees only a unique index here; that it is the primary one is known solely from the
    // kept row below.
    Statement(db_,
              QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                  .arg(unique ? QStringLiteral("UNIQUE ") : QString(),
                       quoteName(sqliteIndexName(table, index.name)), quoteName(table), fields.join(", ")),
              kSource)
        .run();
    // Numbers run per table, starting from 1. The fields are joined with the semicolon that
    // describe splits at.
    kept_
        .take(QStringLiteral(
            "INSERT INTO MSysJetIndexes(tbl, name, seq, primary_key, is_unique, fields)"
            " SELECT ?, ?, COALESCE(MAX(seq), 0) + 1, ?, ?, ? FROM MSysJetIndexes WHERE tbl = ?"))
        ->bind(1, table)
        .bind(2, index.name)
        .bind(3, qint64(index.primary))
        .bind(4, qint64(unique))
        .bind(5, index.fields.join(QLatin1Char(';')))
        .bind(6, table)
        .run();
}

Catalogue::Counter Catalogue::counter(const QString& table, const QString& column) const {
    auto st =
        kept_.take(QStringLiteral("SELECT next_value, step FROM MSysJetColumns WHERE tbl = ? AND name = ?"));
    st->bind(1, table).bind(2, column);
    Counter counter;
    // With no row, or one whose next value is null, the caller gets Counter's defaults. A kept
    // counter without a step counts by 1.
    if (st->step() && !st->isNull(0)) {
        counter.next = st->integer(0);
        counter.step = st->isNull(1) ? 1 : st->integer(1);
    }
    return counter;
}

// A table made by plain SQL has no rows of its own until something about a column is kept.
void Catalogue::ensureColumnRow(const QString& table, const QString& column) {
    kept_.take(QStringLiteral("INSERT OR IGNORE INTO MSysJetColumns(tbl, name) VALUES(?, ?)"))
        ->bind(1, table)
        .bind(2, column)
        .run();
}

void Catalogue::setCounter(const QString& table, const QString& column, const Counter& counter) {
    // For a table made by plain SQL this makes a row whose type stays null, which describe
    // ignores, so keeping a counter does not change how the column is described.
    ensureColumnRow(table, column);
    kept_
        .take(QStringLiteral("UPDATE MSysJetColumns SET next_value = ?, step = ? WHERE tbl = ? AND name = ?"))
        ->bind(1, counter.next)
        .bind(2, counter.step)
        .bind(3, table)
        .bind(4, column)
        .run();
}

}  // namespace jet
