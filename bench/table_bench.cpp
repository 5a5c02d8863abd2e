// The engine's fixed cost per table, as a conversion pays it: in a database that already holds many
// tables, each new table is made through a table definition (a primary key and a second index), the
// table list is read to see that it is there, its definition is read back and a record set is
// opened on it. The baseline does the same through SQLite directly (the CREATE statements, a look
// at sqlite_master, the table's column list, a prepared SELECT), in the same run; the ratio is the
// engine's overhead per table.
// Usage: table_bench [tables] [existing tables]
#include "platform/jet/DataType.h"
#include "platform/jet/Database.h"
#include "platform/jet/DbEngine.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/TableDef.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kColumns = 20;

QString columnName(int i) {
    return QStringLiteral("列%1").arg(i);
}

void makeEngineTable(jet::Database& db, const QString& name) {
    jet::TableDef td = db.CreateTableDef(name);
    jet::Field id = td.CreateField(QStringLiteral("ID"), jet::dbLong);
    id.setAttributes(jet::dbAutoIncrField);
    td.AppendField(id);
    for (int i = 1; i < kColumns; ++i)
        td.AppendField(td.CreateField(columnName(i), i % 2 ? jet::dbText : jet::dbLong, i % 2 ? 50 : 0));
    jet::Index primary = td.CreateIndex(QStringLiteral("PrimaryKey"));
    primary.AppendField(primary.CreateField(QStringLiteral("ID")));
    primary.setPrimary(true);
    td.AppendIndex(primary);
    jet::Index second = td.CreateIndex(QStringLiteral("ByFirst"));
    second.AppendField(second.CreateField(columnName(1)));
    td.AppendIndex(second);
    db.AppendTableDef(td);
}

double engineTables(jet::Database& db, int from, int count) {
    QElapsedTimer timer;
    timer.start();
    long found = 0;
    for (int n = from; n < from + count; ++n) {
        const QString name = QStringLiteral("表%1").arg(n);
        makeEngineTable(db, name);
        for (const jet::TableDef& td : db.TableDefs()) found += td.Name() == name;
        found += db.TableDefs(name).Fields().size();
        jet::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM [%1]").arg(name));
        rs.Close();
    }
    db.Commit();
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (found != long(count) * (kColumns + 1)) std::printf("engine: %ld tables and fields found\n", found);
    return seconds;
}

void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

void run(sqlite3* db, const QString& sql) {
    check(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), db);
}

// Steps the statement to its end; the rows it gave.
long rowsOf(sqlite3* db, const QString& sql) {
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr), db);
    long rows = 0;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) ++rows;
    check(rc, db);
    sqlite3_finalize(st);
    return rows;
}

void makeRawTable(sqlite3* db, const QString& name) {
    QStringList defs{QStringLiteral("ID INTEGER")};
    for (int i = 1; i < kColumns; ++i)
        defs << QStringLiteral("\"%1\" %2").arg(columnName(i), i % 2 ? "VARCHAR(50)" : "INTEGER");
    run(db, QStringLiteral("CREATE TABLE \"%1\" (%2)").arg(name, defs.join(',')));
    run(db, QStringLiteral("CREATE UNIQUE INDEX \"%1$PrimaryKey\" ON \"%1\" (ID)").arg(name));
    run(db, QStringLiteral("CREATE INDEX \"%1$ByFirst\" ON \"%1\" (\"%2\")").arg(name, columnName(1)));
}

double rawTables(sqlite3* db, int from, int count) {
    QElapsedTimer timer;
    timer.start();
    long found = 0;
    run(db, QStringLiteral("BEGIN"));
    for (int n = from; n < from + count; ++n) {
        const QString name = QStringLiteral("表%1").arg(n);
        makeRawTable(db, name);
        found += rowsOf(
            db,
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = '%1'").arg(name));
        found += rowsOf(db, QStringLiteral("SELECT name, type FROM pragma_table_info('%1')").arg(name));
        sqlite3_stmt* st = nullptr;
        check(sqlite3_prepare_v2(db, QStringLiteral("SELECT * FROM \"%1\"").arg(name).toUtf8().constData(),
                                 -1, &st, nullptr),
              db);
        check(sqlite3_step(st), db);
        sqlite3_finalize(st);
    }
    run(db, QStringLiteral("COMMIT"));
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (found != long(count) * (kColumns + 1)) std::printf("raw: %ld tables and fields found\n", found);
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int tables = argc > 1 ? std::atoi(argv[1]) : 200;
    const int existing = argc > 2 ? std::atoi(argv[2]) : 150;
    QTemporaryDir dir;

    const QString enginePath =
        QStringLiteral("Z:") + QDir::toNativeSeparators(dir.filePath("engine.mdb")).replace('/', '\\');
    jet::Database db = jet::CreateDatabase(enginePath, QString());
    for (int n = 0; n < existing; ++n) makeEngineTable(db, QStringLiteral("既存%1").arg(n));
    db.Commit();
    sqlite3* raw = nullptr;
    check(sqlite3_open(dir.filePath("raw.db").toUtf8().constData(), &raw), raw);
    run(raw, QStringLiteral("BEGIN"));
    for (int n = 0; n < existing; ++n) makeRawTable(raw, QStringLiteral("既存%1").arg(n));
    run(raw, QStringLiteral("COMMIT"));

    // Alternated in halves, so that a change of the machine's load falls on both.
    const int half = tables / 2;
    double engineSeconds = engineTables(db, 0, half);
    double rawSeconds = rawTables(raw, 0, half);
    rawSeconds += rawTables(raw, half, tables - half);
    engineSeconds += engineTables(db, half, tables - half);
    db.Close();
    sqlite3_close(raw);

    std::printf("tables: %d made beside %d, %d columns and two indexes each\n", tables, existing, kColumns);
    std::printf("per table: engine %.3f ms, raw SQLite %.3f ms, ratio %.2f\n", engineSeconds * 1e3 / tables,
                rawSeconds * 1e3 / tables, engineSeconds / rawSeconds);
    return 0;
}
