/*
 * Reads and sets the times and the read-only state of one file or folder. Each function resolves
 * its path into a Target, asks or changes the system through that Target's native path, and
 * reports a failed call through it. Both time setters share one helper, and times pass in and out
 * as whole seconds.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <QDateTime>

#include "platform/fs/FileSystem.h"
#include "platform/fs/Native.h"
#include "platform/fs/Target.h"

namespace fs {

namespace {

enum class FileTime { Access, Write };

// Sets one of the two times to the whole second given, leaving the other.
void setTime(const Target& target, const QDateTime& time, FileTime which) {
    // Checked before the conversion, as an invalid time has no meaningful count of seconds to set.
    if (!time.isValid()) target.failWith(5L);
    const struct timespec given = {static_cast<time_t>(time.toSecsSinceEpoch()), 0};
    const struct timespec omit = {0, UTIME_OMIT};
    // utimensat takes the access time first and the write time second; the entry holding
    // UTIME_OMIT stays as it is on disk.
    const struct timespec times[2] = {which == FileTime::Access ? given : omit,
                                      which == FileTime::Write ? given : omit};
    if (::utimensat(AT_FDCWD, native::encoded(target.native), times, 0) != 0) target.fail();
}

}  // namespace

QDateTime lastWriteTime(const QString& path) {
    return QDateTime::fromSecsSinceEpoch(existing(Target(path)).st_mtim.tv_sec);
}

void setLastWriteTime(const QString& path, const QDateTime& time) {
    setTime(Target(path), time, FileTime::Write);
}

QDateTime lastAccessTime(const QString& path) {
    return QDateTime::fromSecsSinceEpoch(existing(Target(path)).st_atim.tv_sec);
}

void setLastAccessTime(const QString& path, const QDateTime& time) {
    setTime(Target(path), time, FileTime::Access);
}

QDateTime creationTime(const QString& path) {
    Target target(path);
    struct statx sx;
    if (::statx(AT_FDCWD, native::encoded(target.native), 0, STATX_BTIME | STATX_MTIME, &sx) != 0)
        target.fail();
    // The mask says which fields the file system filled in, so the creation time is used only when
    // its bit is set.
    const struct statx_timestamp& time = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_mtime;
    return QDateTime::fromSecsSinceEpoch(time.tv_sec);
}

bool isReadOnly(const QString& path) {
    return !(existing(Target(path)).st_mode & S_IWUSR);
}

void setReadOnly(const QString& path, bool readOnly) {
    Target target(path);
    // Drops the file type bits, which chmod does not take. Setting read-only turns 0664 into 0464:
    // only the owner's bit changes.
    mode_t mode = existing(target).st_mode & 07777;
    mode = readOnly ? mode & ~mode_t(S_IWUSR) : mode | S_IWUSR;
    if (::chmod(native::encoded(target.native), mode) != 0) target.fail();
}

}  // namespace fs
