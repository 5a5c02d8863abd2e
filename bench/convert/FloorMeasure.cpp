/*
 * Times plain ways of moving files and table rows, as lower marks to hold a fuller run against.
 * Files are copied either by a cp process or by system calls in this process, and a file system
 * can be synced on its own. Rows go either into one fresh database in a single transaction, or
 * into existing databases with durable commits in batches. Each measurement returns its
 * nanoseconds, the copies and loads with counts beside them. A failed SQLite call or system call
 * that is checked throws std::runtime_error, which leaves the target as far as it got.
 */
#include "bench/convert/FloorMeasure.h"

#include "platform/jet/SqlFunctions.h"

#include <sqlite3.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

// The _v2 close lets a connection outlive its handle until its last statement is finalized, so the
// order in which Db and Stmt objects end does not matter.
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

// SQLite usually hands out a connection even when opening fails. It is put under its owner before
// the check, so that fail can still read the message and the throw then closes it.
Db open(const QString& path, int flags) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, flags, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) fail(raw, QStringLiteral("cannot open ") + path);
    return db;
}

// Compiles the first statement of the text only; several statements in one text have to go through
// exec.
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

// A quote inside the name is doubled: a"b becomes "a""b". Names with blanks or SQL keywords work
// this way too.
QString quoted(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(u'"', QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The engine's text collation, which the old tables declare; a plain read never compares with it.
int byteOrder(void*, int leftSize, const void* left, int rightSize, const void* right) {
    // When the shared length is equal the shorter text comes first: "ab" against "abc" gives 2 - 3
    // = -1.
    const int order = std::memcmp(left, right, std::size_t(std::min(leftSize, rightSize)));
    return order != 0 ? order : leftSize - rightSize;
}

// SQLite calls this when a statement needs a collation the connection does not know. Registering
// byteOrder under the wanted name lets the preparation go on.
void anyCollation(void*, sqlite3* db, int encoding, const char* name) {
    sqlite3_create_collation(db, name, encoding, nullptr, byteOrder);
}

// User tables: the engine's own catalogue is not data the conversion moves.
QStringList dataTables(sqlite3* db) {
    // In LIKE a bare underscore matches any character, so it is escaped to mean the real prefix
    // "sqlite_".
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
    // Fields 1 and 2 of table_info are the column's name and declared type. Keys, defaults and
    // indexes are not carried over, so the inserts have none to maintain or check.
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
        // Parameters count from 1 and result columns from 0. Binding the value itself passes it on
        // without a detour through a C++ type.
        for (int i = 0; i < columns; ++i)
            sqlite3_bind_value(insert.get(), i + 1, sqlite3_column_value(read.get(), i));
        if (sqlite3_step(insert.get()) != SQLITE_DONE)
            fail(target, QStringLiteral("insert into ") + targetTable);
        sqlite3_reset(insert.get());
        ++rows;
    }
    // The loop ends on any code but ROW; only DONE means that the table was read to its end.
    if (rc != SQLITE_DONE) fail(source, QStringLiteral("read ") + sourceTable);
    return rows;
}

QString text(sqlite3_stmt* st, int column) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, column)));
}

// --- the copy of one process ---

[[noreturn]] void failErrno(const QByteArray& what) {
    // Has to follow the failing call directly, as a later call may overwrite errno.
    throw std::runtime_error(what.toStdString() + ": " + std::strerror(errno));
}

// Owns one descriptor and closes it at the end of its scope, also when an error is thrown. Copying
// is barred because two owners would close the same number twice; a failed open is held as a
// negative value for the caller to check.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

// Declared ahead because copyFolder and copyEntry call each other down the tree.
void copyEntry(int sourceDir, int targetDir, const char* name, FloorMeasure::Copy& result);

void copyFolder(int sourceDir, int targetDir, const char* name, const struct stat& info,
                FloorMeasure::Copy& result) {
    // The mask keeps the permission bits and drops the file type. A folder that exists already is
    // no error: the entries are copied into it.
    if (::mkdirat(targetDir, name, info.st_mode & 07777) != 0 && errno != EEXIST) failErrno(name);
    Fd source(::openat(sourceDir, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    Fd target(::openat(targetDir, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (source.fd < 0 || target.fd < 0) failErrno(name);
    // closedir closes the descriptor the listing was given, so it gets a duplicate and source.fd
    // stays open for the entries and for its own owner.
    DIR* listing = ::fdopendir(::dup(source.fd));
    if (!listing) failErrno(name);
    while (const dirent* entry = ::readdir(listing)) {
        // Following these two would walk the same folder, or its parent, without end.
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        copyEntry(source.fd, target.fd, entry->d_name, result);
    }
    ::closedir(listing);
    // Set after the entries are in, because creating them changes the folder's modification time.
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    ::futimens(target.fd, times);
}

void copyRegular(int sourceDir, int targetDir, const char* name, const struct stat& info,
                 FloorMeasure::Copy& result) {
    Fd source(::openat(sourceDir, name, O_RDONLY | O_CLOEXEC));
    Fd target(::openat(targetDir, name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, info.st_mode & 07777));
    if (source.fd < 0 || target.fd < 0) failErrno(name);
    // One call may copy less than asked: of 10 bytes the first may move 6, leaving 4 for the next.
    // An empty file skips the loop, and a call that moves nothing while bytes are still due counts
    // as a failure.
    off_t left = info.st_size;
    while (left > 0) {
        const ssize_t n = ::copy_file_range(source.fd, nullptr, target.fd, nullptr, size_t(left), 0);
        if (n <= 0) failErrno(name);
        left -= n;
    }
    // Comes after the last write, which would otherwise replace the modification time again.
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    if (::futimens(target.fd, times) != 0) failErrno(name);
    ++result.files;
    result.bytes += info.st_size;
}

void copyEntry(int sourceDir, int targetDir, const char* name, FloorMeasure::Copy& result) {
    struct stat info;
    // Looks at a symbolic link itself instead of its target. A link is then neither folder nor
    // regular file and is passed over, as are sockets and devices.
    if (::fstatat(sourceDir, name, &info, AT_SYMLINK_NOFOLLOW) != 0) failErrno(name);
    if (S_ISDIR(info.st_mode))
        copyFolder(sourceDir, targetDir, name, info, result);
    else if (S_ISREG(info.st_mode))
        copyRegular(sourceDir, targetDir, name, info, result);
}

// --- the durable load ---

QHash<QString, QString> tablesOf(sqlite3* db) {  // folded name -> name
    // Folded keys let targetTableFor find a table however its name is capitalised.
    QHash<QString, QString> tables;
    Stmt st = prepare(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    while (sqlite3_step(st.get()) == SQLITE_ROW)
        tables.insert(text(st.get(), 0).toCaseFolded(), text(st.get(), 0));
    return tables;
}

QStringList columnsOf(sqlite3* db, const QString& table) {
    Stmt info = prepare(db, QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table)));
    QStringList columns;
    while (sqlite3_step(info.get()) == SQLITE_ROW) columns.append(text(info.get(), 1));
    return columns;
}

// The statements that make a table and its indexes, with the table (and the index names) renamed.
QStringList definitionOf(sqlite3* db, const QString& table, const QString& as) {
    // Descending order puts "table" before "index", since an index needs its table. Entries
    // without SQL are the indexes SQLite makes itself for a key or UNIQUE, and they come back with
    // the table's own statement.
    Stmt st = prepare(db, QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE tbl_name = ?1 AND "
                                         "sql IS NOT NULL ORDER BY type DESC"));
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(st.get(), 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    QStringList statements;
    while (sqlite3_step(st.get()) == SQLITE_ROW) {
        QString sql = text(st.get(), 2);
        const QString object = text(st.get(), 1);
        // Replaces the name only where it stands in double quotes, so the stored statements have
        // to be written that way.
        sql.replace(quoted(table), quoted(as));
        // Index names are unique within a database, so the new table's name goes in front: index
        // ix for table Fee12 becomes Fee12_ix.
        if (text(st.get(), 0) == u"index")
            sql.replace(quoted(object), quoted(as + QLatin1Char('_') + object));
        statements.append(sql.replace(QStringLiteral("IF NOT EXISTS "), QString()));
    }
    return statements;
}

// The target table that takes a source table's rows: the same name, or one made for it.
QString targetTableFor(sqlite3* source, sqlite3* target, QHash<QString, QString>& targetTables,
                       const QString& table) {
    if (const auto it = targetTables.constFind(table.toCaseFolded()); it != targetTables.cend()) return *it;
    // Matches a name ending in one to three digits after a non-digit: Fee12 has the base Fee,
    // while Fee1234 has none.
    static const QRegularExpression branch(QStringLiteral("^(.*\\D)\\d{1,3}$"));
    const QRegularExpressionMatch m = branch.match(table);
    const auto base =
        m.hasMatch() ? targetTables.constFind(m.captured(1).toCaseFolded()) : targetTables.cend();
    // With a base table in the target, the new table takes that one's definition under its own
    // name; otherwise it is made as the source defines it.
    const QStringList statements =
        base != targetTables.cend() ? definitionOf(target, *base, table) : definitionOf(source, table, table);
    for (const QString& sql : statements) exec(target, sql);
    // Keeps the map in step with the database, so that a later lookup finds the table instead of
    // creating it again.
    targetTables.insert(table.toCaseFolded(), table);
    return table;
}

// The rows of a table into the target's open transaction, which commits at each batch of the engine's
// size; returns how many rows were loaded so far in the transaction's batches. Adds the time its
// commits took to committing.
qint64 loadTable(sqlite3* source, sqlite3* target, const QString& sourceTable, const QString& targetTable,
                 qint64& batch, qint64& rejected, qint64& committing) {
    // Columns are paired by name without regard to case. Source columns without a partner are left
    // out, and target columns without one get their default.
    const QStringList targetColumns = columnsOf(target, targetTable);
    QStringList shared, marks;
    for (const QString& column : columnsOf(source, sourceTable))
        for (const QString& candidate : targetColumns)
            if (candidate.compare(column, Qt::CaseInsensitive) == 0) {
                // The lists grow together, so result column i belongs to parameter i + 1.
                shared.append(quoted(candidate));
                marks.append(QStringLiteral("?"));
                break;
            }
    // Returns before the DELETE, so a target table that shares no column keeps its rows.
    if (shared.isEmpty()) return 0;
    exec(target, QStringLiteral("DELETE FROM ") + quoted(targetTable));
    Stmt read =
        prepare(source, QStringLiteral("SELECT %1 FROM %2").arg(shared.join(u','), quoted(sourceTable)));
    Stmt insert = prepare(target, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(quoted(targetTable), shared.join(u','), marks.join(u',')));
    qint64 rows = 0;
    int rc;
    while ((rc = sqlite3_step(read.get())) == SQLITE_ROW) {
        for (int i = 0; i < shared.size(); ++i)
            sqlite3_bind_value(insert.get(), i + 1, sqlite3_column_value(read.get(), i));
        // A row that breaks a constraint of the target is counted and left out, and the load goes
        // on; any other failure ends it.
        const int step = sqlite3_step(insert.get());
        if (step == SQLITE_CONSTRAINT)
            ++rejected;
        else if (step != SQLITE_DONE)
            fail(target, QStringLiteral("insert into ") + targetTable);
        sqlite3_reset(insert.get());
        // Counts the rows read from this table, rejected ones included.
        ++rows;
        // The engine's batch; its commits at each step's end are the converter's own and not counted.
        if (++batch % 100000 == 0) {
            // The batch count runs on from table to table: after a table of 60000 rows, the next
            // one commits at its 40000th. A new transaction opens at once, so the caller's closing
            // COMMIT has one to end.
            QElapsedTimer commit;
            commit.start();
            exec(target, QStringLiteral("COMMIT; BEGIN"));
            committing += commit.nsecsElapsed();
        }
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
    // The trailing slash makes cp take the target as a folder, even when there is just one entry
    // to copy.
    arguments.append(targetFolder + QLatin1Char('/'));
    QElapsedTimer timer;
    timer.start();
    QProcess cp;
    cp.start(QStringLiteral("cp"), arguments);
    // -1 waits without a limit, where the default would give up after 30 seconds. A cp that could
    // not be started also ends here.
    if (!cp.waitForFinished(-1) || cp.exitStatus() != QProcess::NormalExit || cp.exitCode() != 0)
        throw std::runtime_error("cp -a failed: " + cp.readAllStandardError().toStdString());
    // Read before the walk below, so that counting is not timed. The walk counts every file under
    // the target folder, also those that were there before.
    result.nanoseconds = timer.nsecsElapsed();
    QDirIterator it(targetFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        ++result.files;
        result.bytes += QFileInfo(it.next()).size();
    }
    return result;
}

FloorMeasure::Copy FloorMeasure::copyDirect(const QString& sourceFolder, const QStringList& entries,
                                            const QString& targetFolder) {
    Copy result;
    QDir().mkpath(targetFolder);
    QElapsedTimer timer;
    timer.start();
    Fd source(::open(QFile::encodeName(sourceFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    Fd target(::open(QFile::encodeName(targetFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (source.fd < 0 || target.fd < 0) failErrno(QFile::encodeName(sourceFolder));
    for (const QString& entry : entries) {
        // An entry may name a file below a folder ("db/x"): the folder is made as the walk would.
        const QStringList parts = entry.split(u'/');
        // For "db/x" the loop makes and enters db, and copyEntry then copies x from there. An
        // entry without a slash skips the loop.
        int from = source.fd, to = target.fd;
        // Keeps the descriptors of the folders entered open until the entry is copied; from and to
        // only borrow them.
        std::vector<std::unique_ptr<Fd>> held;
        for (int i = 0; i + 1 < parts.size(); ++i) {
            const QByteArray part = QFile::encodeName(parts[i]);
            struct stat info;
            if (::fstatat(from, part.constData(), &info, 0) != 0) failErrno(part);
            if (::mkdirat(to, part.constData(), info.st_mode & 07777) != 0 && errno != EEXIST)
                failErrno(part);
            held.push_back(std::make_unique<Fd>(::openat(from, part.constData(), O_RDONLY | O_DIRECTORY)));
            held.push_back(std::make_unique<Fd>(::openat(to, part.constData(), O_RDONLY | O_DIRECTORY)));
            // The last two held are this level's pair, the source before the target.
            from = held[held.size() - 2]->fd;
            to = held.back()->fd;
        }
        copyEntry(from, to, QFile::encodeName(parts.last()).constData(), result);
    }
    result.nanoseconds = timer.nsecsElapsed();
    return result;
}

// syncfs writes out the whole file system that holds the folder, so data other programs left
// pending there is in the time too.
qint64 FloorMeasure::syncFileSystem(const QString& folder) {
    QElapsedTimer timer;
    timer.start();
    Fd fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.fd < 0 || ::syncfs(fd.fd) != 0) failErrno(QFile::encodeName(folder));
    return timer.nsecsElapsed();
}

FloorMeasure::Load FloorMeasure::load(const QStringList& databases, const QString& target, bool bare) {
    if (QFileInfo::exists(target))
        throw std::runtime_error("the load target exists: " + target.toStdString());
    Load result;
    QElapsedTimer timer;
    timer.start();
    Db out = open(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // Without journal and syncs nothing can be rolled back or is forced to disk, which leaves the
    // bare cost of the rows. The journal mode cannot be switched off inside a transaction, so this
    // comes before BEGIN.
    if (bare) exec(out.get(), QStringLiteral("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF"));
    exec(out.get(), QStringLiteral("BEGIN"));
    for (int n = 0; n < databases.size(); ++n) {
        Db in = open(databases[n], SQLITE_OPEN_READONLY);
        sqlite3_collation_needed(in.get(), nullptr, anyCollation);
        // Table Fee of the second database, where n is 1, becomes db1_Fee.
        for (const QString& table : dataTables(in.get())) {
            // Both databases have tables of the same name; each keeps its own.
            result.rows += copyTable(in.get(), out.get(), table, QStringLiteral("db%1_").arg(n) + table);
            ++result.tables;
        }
    }
    exec(out.get(), QStringLiteral("COMMIT"));
    // Closes the database before the time is read, so that closing is part of the measure.
    out.reset();
    result.nanoseconds = timer.nsecsElapsed();
    return result;
}

FloorMeasure::Load FloorMeasure::loadDurable(const QList<QPair<QString, QString>>& sourceIntoTarget) {
    Load result;
    QElapsedTimer timer;
    timer.start();
    for (const auto& [database, target] : sourceIntoTarget) {
        Db out = open(target, SQLITE_OPEN_READWRITE);
        // Inserting keeps the target's indexes sorted, so it needs the real collation, while the
        // source is only read through and manages with byteOrder.
        if (!jet::SqlFunctions::registerAll(out.get())) fail(out.get(), QStringLiteral("collation"));
        // As the engine opens a database, and as durable: its folder synced after each commit's journal
        // is deleted, as the engine's is.
        exec(
            out.get(),
            QStringLiteral("PRAGMA journal_mode=DELETE; PRAGMA synchronous=EXTRA; PRAGMA cache_size=-16384"));
        // Read once for each target; targetTableFor adds the tables it creates.
        QHash<QString, QString> targetTables = tablesOf(out.get());
        Db in = open(database, SQLITE_OPEN_READONLY);
        sqlite3_collation_needed(in.get(), nullptr, anyCollation);
        exec(out.get(), QStringLiteral("BEGIN"));
        qint64 batch = 0;
        for (const QString& table : dataTables(in.get())) {
            QElapsedTimer tableTimer;
            tableTimer.start();
            qint64 committing = 0;
            const QString into = targetTableFor(in.get(), out.get(), targetTables, table);
            result.rows += loadTable(in.get(), out.get(), table, into, batch, result.rejected, committing);
            // The commits inside loadTable are taken out of the table's time and summed apart, so
            // no time counts twice. Tables of the same name in several databases add up under one
            // key.
            result.tableNanoseconds[table] += tableTimer.nsecsElapsed() - committing;
            result.commitNanoseconds += committing;
            ++result.tables;
        }
        // Covers the rows since the last full batch, and is timed apart like the commits before
        // it.
        QElapsedTimer commit;
        commit.start();
        exec(out.get(), QStringLiteral("COMMIT"));
        result.commitNanoseconds += commit.nsecsElapsed();
    }
    result.nanoseconds = timer.nsecsElapsed();
    return result;
}
