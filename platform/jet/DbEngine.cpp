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

}  // namespace

Database OpenDatabase(const QString& path, const QString& connect) {
    return Database(Connection::open(path, passwordOf(connect), false));
}

Database CreateDatabase(const QString& path, const QString& password) {
    return Database(Connection::open(path, password, true));
}

void CompactDatabase(const QString& source, const QString& target, const QString& connect) {
    if (fs::fileExists(target)) error::raise(error::DatabaseExists, kSource, target);
    const auto connection = Connection::open(source, passwordOf(connect), false);
    readOnceForCopy(connection->handle());
    Statement vacuum(connection->handle(), QStringLiteral("VACUUM INTO ?"), kSource);
    vacuum.bind(1, fs::toNative(target)).run();
    connection->close();
    // VACUUM INTO leaves the copy to the page cache; whoever replaces the database by it relies on it.
    fs::syncFile(target);
}

}  // namespace jet
