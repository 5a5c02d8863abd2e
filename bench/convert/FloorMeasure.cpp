#include "bench/convert/FloorMeasure.h"

#include <sqlite3.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <memory>
#include <stdexcept>

namespace {

struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct Finalizer {
    void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using Db = std::unique_ptr<sqlite3, Closer>;
using Stmt = std::unique_ptr<sqlite3_stmt, Finalizer>;

[[noreturn]] void fail(sqlite3* db, const QString& what) {
    throw std::runtime_error(
        (what + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db))).toStdString());
}

Db open(const QString& path, int flags) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, flags, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) fail(raw, QStringLiteral("cannot open ") + path);
    return db;
}

Stmt prepare(sqlite3* db, const QString& sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        fail(db, sql);
    }
    return Stmt(raw);
}

void exec(sqlite3* db, const QString& sql) {
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) fail(db, sql);
}

QString quoted(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(u'"', QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The engine's text collation, which the old tables declare; a plain read never compares with it.
int byteOrder(void*, int leftSize, const void* left, int rightSize, const void* right) {
    const int order = std::memcmp(left, right, std::size_t(std::min(leftSize, rightSize)));
    return order != 0 ? order : leftSize - rightSize;
}

void anyCollation(void*, sqlite3* db, int encoding, const char* name) {
    sqlite3_create_collation(db, name, encoding, nullptr, byteOrder);
}

// User tables: the engine's own catalogue is not data the conversion moves.
QStringList dataTables(sqlite3* db) {
    Stmt st =
        prepare(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                   "'sqlite\\_%' ESCAPE '\\' AND name NOT LIKE 'MSysJet%' ORDER BY name"));
    QStringList names;
    while (sqlite3_step(st.get()) == SQLITE_ROW)
        names.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0))));
    return names;
}

// Creates the table in the target with the source's column names and declared types and copies its
// rows; returns their count.
qint64 copyTable(sqlite3* source, sqlite3* target, const QString& sourceTable, const QString& targetTable) {
    Stmt info = prepare(source, QStringLiteral("PRAGMA table_info(%1)").arg(quoted(sourceTable)));
    QStringList definitions, marks;
    while (sqlite3_step(info.get()) == SQLITE_ROW) {
        definitions.append(
            quoted(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 1)))) +
            QLatin1Char(' ') +
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 2))));
        marks.append(QStringLiteral("?"));
    }
    exec(target, QStringLiteral("CREATE TABLE %1 (%2)")
                     .arg(quoted(targetTable), definitions.join(QStringLiteral(", "))));
    Stmt read = prepare(source, QStringLiteral("SELECT * FROM ") + quoted(sourceTable));
    Stmt insert = prepare(target, QStringLiteral("INSERT INTO %1 VALUES (%2)")
                                      .arg(quoted(targetTable), marks.join(QStringLiteral(", "))));
    const int columns = sqlite3_column_count(read.get());
    qint64 rows = 0;
    int rc;
    while ((rc = sqlite3_step(read.get())) == SQLITE_ROW) {
        for (int i = 0; i < columns; ++i)
            sqlite3_bind_value(insert.get(), i + 1, sqlite3_column_value(read.get(), i));
        if (sqlite3_step(insert.get()) != SQLITE_DONE)
            fail(target, QStringLiteral("insert into ") + targetTable);
        sqlite3_reset(insert.get());
        ++rows;
    }
    if (rc != SQLITE_DONE) fail(source, QStringLiteral("read ") + sourceTable);
    return rows;
}

}  // namespace

FloorMeasure::Copy FloorMeasure::copy(const QString& sourceFolder, const QStringList& entries,
                                      const QString& targetFolder) {
    Copy result;
    QDir().mkpath(targetFolder);
    QStringList arguments{QStringLiteral("-a")};
    for (const QString& entry : entries) arguments.append(QDir(sourceFolder).filePath(entry));
    arguments.append(targetFolder + QLatin1Char('/'));
    QElapsedTimer timer;
    timer.start();
    QProcess cp;
    cp.start(QStringLiteral("cp"), arguments);
    if (!cp.waitForFinished(-1) || cp.exitStatus() != QProcess::NormalExit || cp.exitCode() != 0)
        throw std::runtime_error("cp -a failed: " + cp.readAllStandardError().toStdString());
    result.nanoseconds = timer.nsecsElapsed();
    QDirIterator it(targetFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        ++result.files;
        result.bytes += QFileInfo(it.next()).size();
    }
    return result;
}

FloorMeasure::Load FloorMeasure::load(const QStringList& databases, const QString& target) {
    if (QFileInfo::exists(target))
        throw std::runtime_error("the load target exists: " + target.toStdString());
    Load result;
    QElapsedTimer timer;
    timer.start();
    Db out = open(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    exec(out.get(), QStringLiteral("BEGIN"));
    for (int n = 0; n < databases.size(); ++n) {
        Db in = open(databases[n], SQLITE_OPEN_READONLY);
        sqlite3_collation_needed(in.get(), nullptr, anyCollation);
        for (const QString& table : dataTables(in.get())) {
            // Both databases have tables of the same name; each keeps its own.
            result.rows += copyTable(in.get(), out.get(), table, QStringLiteral("db%1_").arg(n) + table);
            ++result.tables;
        }
    }
    exec(out.get(), QStringLiteral("COMMIT"));
    out.reset();
    result.nanoseconds = timer.nsecsElapsed();
    return result;
}
