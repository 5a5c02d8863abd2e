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
    Statement vacuum(connection->handle(), QStringLiteral("VACUUM INTO ?"), kSource);
    vacuum.bind(1, fs::toNative(target)).run();
    connection->close();
    // VACUUM INTO leaves the copy to the page cache; whoever replaces the database by it relies on it.
    fs::syncFile(target);
}

}  // namespace jet
