#pragma once

#include "platform/jet/StatementCache.h"
#include "platform/jet/TableInfo.h"

#include <QHash>
#include <QStringList>

#include <optional>
#include <utility>

struct sqlite3;

namespace jet {

// The hidden tables beside the data: per table its creation order, per column what Jet knows of it
// (type, size, attributes, default, zero-length and required flags, custom properties, counter),
// per index its fields and flags, and the database's password hash. A table that SQLite has but the
// catalogue lacks is described from its declared column types.
class Catalogue {
public:
    explicit Catalogue(sqlite3* db);

    // Lets go of the statements kept prepared; the connection is closing.
    void close();
    // Forgets what it knows of the schema; the connection rolled back what it had changed.
    void forgetSchema();

    void ensure();  // creates the catalogue tables where missing
    // For a file that must not change: the catalogue tables it lacks are made empty in the
    // connection's temporary schema, so that its tables are described from what SQLite has.
    void describeMissing();
    static bool isCatalogueTable(const QString& name);

    bool hasPassword() const;
    bool passwordMatches(const QString& password) const;
    void setPassword(const QString& password);  // empty: none

    // User tables in creation order, then the catalogue's own tables.
    QStringList tableNames() const;
    // True when another connection committed to the file since the last call (SQLite's
    // data_version): what was read of its tables before may be stale.
    bool changedElsewhere();
    // The table's description, or nothing when no table has that name (a view is no table).
    std::optional<TableInfo> table(const QString& name) const;
    // A name as SQLite finds a table by it (NOCASE folds ASCII letters only).
    static QString folded(const QString& name);
    bool isView(const QString& name) const;

    void createTable(const TableInfo& table);
    // Forgets what it kept about tables dropped through plain SQL; returns their names.
    QStringList dropOrphans();
    void addColumn(const QString& table, const ColumnInfo& column);
    void updateColumn(const QString& table, const ColumnInfo& column);
    void addIndex(const QString& table, const IndexInfo& index);

    struct Counter {
        qint64 next = 0;  // 0: never set
        qint64 step = 1;
    };
    Counter counter(const QString& table, const QString& column) const;
    void setCounter(const QString& table, const QString& column, const Counter& counter);

    static QString declaredType(const ColumnInfo& column);

private:
    // The file's tables as last listed, with their attributes, kept while the schema and the file
    // stay as they were then.
    struct Listing {
        std::pair<qint64, qint64> version;  // schema version, data version
        QStringList names;
        QHash<QString, std::pair<QString, long>> byName;  // folded as NOCASE does: name, attributes
    };
    const Listing& listing() const;
    // Reads the catalogue's rows of a table SQLite has (under its stored name) into info.
    void describe(TableInfo& info) const;
    qint64 dataVersion() const;
    // The indexes SQLite has on a table the catalogue keeps none for, a rowid primary key included.
    QList<IndexInfo> sqliteIndexes(const QString& table) const;
    void insertColumn(const QString& table, const ColumnInfo& column);
    void ensureColumnRow(const QString& table, const QString& column);
    void writeProperties(const QString& table, const ColumnInfo& column);
    // Moves with every change of the schema by any connection (SQLite's schema cookie).
    qint64 schemaVersion() const;

    sqlite3* db_;
    mutable StatementCache kept_;
    // The schema version at which no catalogue row was left of a dropped table.
    std::optional<qint64> wholeAt_;
    mutable std::optional<Listing> listing_;
    std::optional<qint64> seenData_;
};

}  // namespace jet
