#include "platform/jet/DbEngine.h"

#include "platform/fs/FileSystem.h"
#include "platform/jet/Connection.h"
#include "platform/jet/EngineError.h"
#include "platform/jet/Statement.h"

namespace jet {

namespace {

const QString kSource = QStringLiteral("DAO.DBEngine");

// The password of a connect text: what follows "pwd=" up to the next ";" (any letter case).
QString passwordOf(const QString& connect) {
    const QStringList parts = connect.split(QLatin1Char(';'));
    for (const QString& part : parts) {
        if (part.startsWith(QLatin1String("pwd="), Qt::CaseInsensitive)) return part.mid(4);
    }
    return QString();
}

// The copy reads each page of the source once and writes each page of the copy once, and takes the
// source's cache size for its own. Plain reads into a small cache touch far fewer fresh memory pages
// (each a page fault, costly on a virtual machine) than the large cache and the mapping that the row
// copies want; the bytes written and their sync are the same.
void readOnceForCopy(sqlite3* db) {
    Statement(db, QStringLiteral("PRAGMA mmap_size=0"), kSource).run();
    Statement(db, QStringLiteral("PRAGMA cache_size=-2048"), kSource).run();
}

// The pages of the file that hold nothing, which only a compaction gives back.
qint64 freePages(sqlite3* db) {
    Statement count(db, QStringLiteral("PRAGMA freelist_count"), kSource);
    return count.step() ? count.integer(0) : 0;
}

void vacuumInto(sqlite3* db, const QString& target) {
    readOnceForCopy(db);
    Statement vacuum(db, QStringLiteral("VACUUM INTO ?"), kSource);
    vacuum.bind(1, fs::toNative(target)).run();
}

}  // namespace

Database OpenDatabase(const QString& path, const QString& connect) {
    return Database(Connection::open(path, passwordOf(connect), Connection::Mode::ReadWrite));
}

Database OpenDatabaseReadOnly(const QString& path, const QString& connect) {
    return Database(Connection::open(path, passwordOf(connect), Connection::Mode::ReadOnly));
}

Database CreateDatabase(const QString& path, const QString& password) {
    return Database(Connection::open(path, password, Connection::Mode::Create));
}

void CompactDatabase(const QString& source, const QString& target, const QString& connect) {
    if (fs::fileExists(target)) error::raise(error::DatabaseExists, kSource, target);
    const auto connection = Connection::open(source, passwordOf(connect), Connection::Mode::ReadWrite);
    vacuumInto(connection->handle(), target);
    connection->close();
    // VACUUM INTO leaves the copy to the page cache; whoever replaces the database by it relies on it now.
    fs::syncFile(target);
}

bool HasFreeSpace(const QString& path, const QString& connect) {
    const auto connection = Connection::open(path, passwordOf(connect), Connection::Mode::ReadWrite);
    const bool free = freePages(connection->handle()) > 0;
    connection->close();
    return free;
}

}  // namespace jet
