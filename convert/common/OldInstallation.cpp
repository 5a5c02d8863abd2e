/*
 * Recognises an old installation by the one file that DatabasePath builds, and climbs a path to
 * the nearest folder that has it. Both Enclosing forms resolve the path through fs::realPath and
 * leave the climb to lookUpFrom. While no database file is set, the lookups find nothing.
 */
#include "convert/common/OldInstallation.h"

#include "platform/fs/FileSystem.h"
#include "platform/fs/Listing.h"
#include "platform/vb/VbError.h"

namespace {

// 53 and 76: nothing there to read.
bool missing(const vb::VbError& error) {
    return error.number() == 53 || error.number() == 76;
}

}  // namespace

QString OldInstallation::DatabasePath(const QString& folder, const QString& databaseFile) {
    QString path = folder;
    // Keeps a drive root from getting two backslashes: "D:\" and "D:" both lead to "D:\db\".
    if (!path.endsWith(QLatin1Char('\\'))) path += QLatin1Char('\\');
    return path + QStringLiteral("db\\") + databaseFile;
}

bool OldInstallation::Is(const QString& folder) const {
    return !databaseFile_.isEmpty() && fs::fileExists(DatabasePath(folder));
}

QString OldInstallation::Unreadable(const QString& folder) const {
    if (databaseFile_.isEmpty()) return QString();
    const QString database = DatabasePath(folder);
    // A folder that opens but whose files cannot be looked at (no right to enter it) is unreadable too.
    for (const QString& place : {folder, database.left(database.lastIndexOf(QLatin1Char('\\')))}) {
        try {
            fs::readFolder(place);
        } catch (const vb::VbError& error) {
            // A place that is missing is no obstacle to report: the no from Is was right.
            return missing(error) ? QString() : place;
        }
    }
    return QString();
}

QString OldInstallation::Enclosing(const QString& path) const {
    if (databaseFile_.isEmpty()) return QString();
    return lookUpFrom(fs::realPath(path), false);
}

QString OldInstallation::EnclosingNamed(const QString& path) const {
    if (databaseFile_.isEmpty()) return QString();
    QString there = path;
    QString real = fs::realPath(there);
    if (!real.isEmpty()) return lookUpFrom(real, false);
    // Cuts one name at a time until the rest resolves: with only D:\data there, D:\data\a\b
    // becomes D:\data\a, then D:\data.
    while (real.isEmpty()) {
        const qsizetype cut = there.lastIndexOf(QLatin1Char('\\'));
        if (cut <= 0) return QString();
        there.truncate(cut);
        real = fs::realPath(there);
    }
    // What resolved is a folder above the missing part, so it may be the installation itself and
    // is tested too.
    return lookUpFrom(real, true);
}

QString OldInstallation::lookUpFrom(const QString& real, bool withFolder) const {
    if (real.isEmpty()) return QString();
    QString folder;
    try {
        folder = fs::toWindows(real);
    } catch (...) {
        return QString();
    }
    if (withFolder && Is(folder)) return folder;
    // D:\old\db\x.mdb is tried as D:\old\db, D:\old and D:, then no backslash is left and the loop
    // ends.
    for (qsizetype cut = folder.lastIndexOf(QLatin1Char('\\')); cut > 0;
         cut = folder.lastIndexOf(QLatin1Char('\\'))) {
        folder.truncate(cut);
        if (Is(folder)) return folder;
    }
    return QString();
}
