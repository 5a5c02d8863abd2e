#include "convert/common/OldInstallation.h"

#include "platform/fs/FileSystem.h"

QString OldInstallation::DatabasePath(const QString& folder, const QString& databaseFile) {
    QString path = folder;
    if (!path.endsWith(QLatin1Char('\\'))) path += QLatin1Char('\\');
    return path + QStringLiteral("db\\") + databaseFile;
}

bool OldInstallation::Is(const QString& folder) const {
    return !databaseFile_.isEmpty() && fs::fileExists(DatabasePath(folder));
}

QString OldInstallation::Enclosing(const QString& path) const {
    if (databaseFile_.isEmpty()) return QString();
    const QString real = fs::realPath(path);
    if (real.isEmpty()) return QString();
    QString folder;
    try {
        folder = fs::toWindows(real);
    } catch (...) {
        return QString();
    }
    for (qsizetype cut = folder.lastIndexOf(QLatin1Char('\\')); cut > 0;
         cut = folder.lastIndexOf(QLatin1Char('\\'))) {
        folder.truncate(cut);
        if (Is(folder)) return folder;
    }
    return QString();
}
