/*
 * Answers what a path is: its status, existence, size and real place. Most answers start from
 * PathMap's resolution and reuse the stat it took on the way, asking the system again for links
 * and for entries it did not look at. fileStatus, realPath and the existence tests turn a path
 * that cannot be resolved into a negative or empty answer, while fileSize lets errors through.
 */
#include <sys/stat.h>
#include <QFile>
#include <cstdlib>

#include "platform/fs/FileSystem.h"
#include "platform/fs/Native.h"
#include "platform/fs/PathMap.h"
#include "platform/fs/Target.h"
#include "platform/vb/VbError.h"

namespace fs {

FileStatus fileStatus(const QString& path) {
    FileStatus status{.path = path};
    ResolvedPath resolved;
    try {
        resolved = PathMap::instance().resolve(path);
    } catch (const vb::VbError&) {
        return status;
    }
    status.native = resolved.native;
    // Known to be missing, so no stat is made; whether the folder is there comes from the
    // resolution.
    if (resolved.entry == ResolvedPath::Entry::Missing) {
        status.folderFound = resolved.folderFound;
        return status;
    }
    // A plain entry found on the way needs no second look; a link is followed, as stat follows it.
    struct stat st = resolved.found;
    const bool seen = resolved.entry == ResolvedPath::Entry::Found && !S_ISLNK(st.st_mode);
    // For a link this replaces st with the target's. Where it fails, as for a link to nothing, the
    // parent is looked at to tell a missing file from a missing folder.
    if (!seen && !native::statOf(status.native, st)) {
        struct stat folder;
        status.folderFound =
            native::statOf(native::parentOf(status.native), folder) && S_ISDIR(folder.st_mode);
        return status;
    }
    status.folderFound = true;
    status.isFile = S_ISREG(st.st_mode);
    status.isFolder = S_ISDIR(st.st_mode);
    status.size = st.st_size;
    status.modified = st.st_mtim.tv_sec;
    // Judged by the owner's write bit alone, not by whether this process could write.
    status.readOnly = !(st.st_mode & S_IWUSR);
    // Drops the type bits and keeps the rest: 0100644 becomes 0644.
    status.permissions = st.st_mode & 07777;
    return status;
}

namespace {

// What stat tells of a path, from the look its resolution took where that saw a plain entry.
bool statusOf(const QString& path, struct stat& st) {
    const ResolvedPath resolved = PathMap::instance().resolve(path);
    // st is left unfilled on false, so callers test the result before reading it.
    if (resolved.entry == ResolvedPath::Entry::Missing) return false;
    if (resolved.entry == ResolvedPath::Entry::Found && !S_ISLNK(resolved.found.st_mode)) {
        st = resolved.found;
        return true;
    }
    return native::statOf(resolved.native, st);
}

}  // namespace

QString realPath(const QString& path) {
    QString nativePath;
    try {
        nativePath = toNative(path);
    } catch (const vb::VbError&) {
        return QString();
    }
    char* real = ::realpath(native::encoded(nativePath).constData(), nullptr);
    if (!real) return QString();
    const QString answer = QFile::decodeName(real);
    std::free(real);
    return answer;
}

bool isWithin(const QString& path, const QString& folder) {
    const QString place = realPath(path);
    const QString within = realPath(folder);
    if (place.isEmpty() || within.isEmpty()) return false;
    // A folder counts as within itself. For others the slash below keeps "/data/ab" out of
    // "/data/a", and "/" is settled here because adding a slash to it would match nothing.
    if (place == within || within == QStringLiteral("/")) return true;
    return place.startsWith(within + QLatin1Char('/'));
}

bool fileExists(const QString& path) {
    try {
        struct stat st;
        return statusOf(path, st) && S_ISREG(st.st_mode);
    } catch (const vb::VbError&) {
        return false;
    }
}

bool folderExists(const QString& path) {
    try {
        struct stat st;
        return statusOf(path, st) && S_ISDIR(st.st_mode);
    } catch (const vb::VbError&) {
        return false;
    }
}

qint64 fileSize(const QString& path) {
    Target target(path);
    struct stat st = existing(target);
    if (!S_ISREG(st.st_mode)) target.failWith(53L);
    return st.st_size;
}

}  // namespace fs
