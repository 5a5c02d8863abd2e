/*
 * Reads, writes, moves and deletes files and folders, and probes whether a write would succeed. A
 * function resolves its path once into a Target, looks at what is there, raises a runtime error
 * number for a case it refuses, and only then acts on the native path. Changes to names are
 * reported to the change counts after the system call that made them, so that cached listings are
 * dropped or updated. Whole-file writes go through the atomic replacement, while appends work on
 * the file in place.
 */
#include "platform/fs/FileSystem.h"

#include <fcntl.h>
#include <ftw.h>
#include <unistd.h>
#include <QStorageInfo>
#include <cerrno>
#include <optional>
#include <utility>

#include "platform/fs/Changes.h"
#include "platform/fs/Descriptor.h"
#include "platform/fs/Native.h"
#include "platform/fs/Replacement.h"
#include "platform/fs/Syncs.h"
#include "platform/fs/Target.h"
#include "platform/vb/VbError.h"

namespace fs {

namespace {

mode_t newFileMode() {
    // A mask of 022 gives 0644.
    return 0666 & ~native::creationMask();
}

// Callback for nftw. The depth-first walk reports a folder as FTW_DP after its contents, so rmdir
// finds it empty. A nonzero result stops the walk and becomes nftw's own result.
int removeEntry(const char* path, const struct stat*, int type, struct FTW*) {
    return type == FTW_DP ? ::rmdir(path) : ::unlink(path);
}

// Reads until the system reports the end, without relying on a size known beforehand. A read may
// return fewer bytes than asked for, so only 0 ends the loop, and a read interrupted by a signal
// is tried again.
QByteArray readAll(int fd, const Target& target) {
    QByteArray bytes;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        ssize_t got = ::read(fd, buffer.data(), static_cast<size_t>(buffer.size()));
        if (got < 0) {
            if (errno == EINTR) continue;
            target.failReading();
        }
        if (got == 0) return bytes;
        bytes.append(buffer.constData(), got);
    }
}

}  // namespace

QByteArray readFile(const QString& path) {
    Target target(path);
    Descriptor fd(::open(native::encoded(target.native), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) target.failReading();
    struct stat st;
    if (::fstat(fd.get(), &st) != 0) target.failReading();
    // Opening a folder for reading succeeds, so it has to be told apart here, on the descriptor
    // itself.
    if (S_ISDIR(st.st_mode)) target.failWith(70L);
    return readAll(fd.get(), target);
}

std::optional<QByteArray> readFileIfExists(const QString& path) {
    std::optional<Target> target;
    try {
        target.emplace(path);
    } catch (const vb::VbError&) {
        // A path that cannot be resolved counts as a missing file.
        return std::nullopt;
    }
    // Not blocking: a pipe is no file here and is never waited on.
    Descriptor fd(::open(native::encoded(target->native), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st;
    if (fd.get() < 0) {
        // A failed open is an error only when a regular file is there, such as one this process
        // may not read; anything else counts as no file.
        if (!native::statOf(target->native, st) || !S_ISREG(st.st_mode)) return std::nullopt;
        target->failReading();
    }
    if (::fstat(fd.get(), &st) != 0) target->failReading();
    if (!S_ISREG(st.st_mode)) return std::nullopt;
    return readAll(fd.get(), *target);
}

void writeFile(const QString& path, const QByteArray& bytes) {
    Target target(path);
    detail::Content content{[&](int fd) { detail::writeAll(fd, bytes.constData(), bytes.size(), target); },
                            newFileMode(),
                            {},
                            {}};
    struct stat st;
    if (native::statOf(target.native, st)) {
        // A rename over the file needs write permission on the folder only, so the file's own
        // read-only bit would not stop the replacement.
        if (S_ISDIR(st.st_mode) || !(st.st_mode & S_IWUSR)) target.failWith(70L);
        // The replacement is a new file, so the old one's mode and owner are handed over to be
        // kept.
        content.mode = st.st_mode;
        content.owner = std::make_pair(st.st_uid, st.st_gid);
    }
    detail::replaceAtomically(target, content);
}

void appendFile(const QString& path, const QByteArray& bytes) {
    Target target(path);
    struct stat st;
    const bool existed = native::statOf(target.native, st);
    // Decided by the mode bit and not left to open, which lets root write to a read-only file.
    if (existed && (S_ISDIR(st.st_mode) || !(st.st_mode & S_IWUSR))) target.failWith(70L);
    Descriptor fd(::open(native::encoded(target.native), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
    if (fd.get() < 0) target.fail();
    // Lengthening a file changes its contents but no listing: a log line must not void the listings
    // a check keeps.
    if (existed)
        detail::noteChanged();
    else
        detail::noteAdded(target.native);
    // The change is noted before this write because one that fails halfway has still altered the
    // file.
    detail::writeAll(fd.get(), bytes.constData(), bytes.size(), target);
    // Released first so that the destructor does not close the descriptor again; closing here lets
    // a late write error be raised.
    if (::close(fd.release()) != 0) target.fail();
}

void moveFile(const QString& source, const QString& target, bool overwrite) {
    Target from(source);
    Target to(target);
    struct stat st;
    // Looks at the entry itself, so a symbolic link is moved as a link, even when what it points
    // to is missing.
    if (!native::lstatOf(from.native, st)) from.fail();
    if (to.native == from.native) {
        // Only the letter case changes: the target resolved to the source itself.
        const QString given =
            QString(target).replace('/', '\\').section('\\', -1, -1, QString::SectionSkipEmpty);
        // Moving "Z:\srv\a.txt" to "Z:\srv\A.TXT" resolves both to /srv/a.txt; the last part as
        // given makes the target /srv/A.TXT. Skipping empty parts keeps a trailing backslash from
        // yielding an empty name.
        to.native = native::parentOf(from.native) + '/' + given;
        if (to.native == from.native) {
            if (!overwrite) to.failWith(58L);
            return;
        }
    }
    struct stat existingTarget;
    if (native::lstatOf(to.native, existingTarget)) {
        if (!overwrite) to.failWith(58L);
        if (S_ISDIR(existingTarget.st_mode) || S_ISDIR(st.st_mode)) to.failWith(70L);
    }
    if (::rename(native::encoded(from.native), native::encoded(to.native)) == 0) {
        detail::noteRemoved(from.native);
        detail::noteAdded(to.native);
        return;
    }
    // A rename cannot cross file systems. Then a regular file is copied and its source deleted, in
    // that order, so that a failed copy leaves the source in place.
    if (errno != EXDEV) to.fail();
    if (!S_ISREG(st.st_mode)) to.failWith(70L);
    copyFile(source, target, overwrite);
    deleteFile(source);
}

void deleteFile(const QString& path) {
    Target target(path);
    struct stat st;
    if (!native::lstatOf(target.native, st)) target.fail();
    if (S_ISDIR(st.st_mode)) target.failWith(53L);
    if (::unlink(native::encoded(target.native)) != 0) target.fail();
    detail::noteRemoved(target.native);
}

void deleteFolder(const QString& path) {
    Target target(path);
    struct stat st;
    if (!native::statOf(target.native, st) || !S_ISDIR(st.st_mode)) target.failWith(76L);
    struct stat link;
    // The look above follows links, so a link to a folder gets this far; only the link is removed
    // and the folder it points to keeps its contents.
    if (native::lstatOf(target.native, link) && S_ISLNK(link.st_mode)) {
        if (::unlink(native::encoded(target.native)) != 0) target.fail();
        detail::noteRemoved(target.native);
        return;
    }
    // FTW_PHYS reports links as links instead of walking into them, and 32 limits the descriptors
    // the walk holds open.
    if (::nftw(native::encoded(target.native), removeEntry, 32, FTW_DEPTH | FTW_PHYS) != 0) {
        // Saved before the next call can overwrite it. The removal is noted even on failure, as
        // part of the tree may already be gone.
        const int error = errno;
        detail::noteRemoved(target.native);
        native::raiseErrno(error, target.native, target.windows);
    }
    detail::noteRemoved(target.native);
}

void createFolder(const QString& path) {
    Target target(path);
    struct stat st;
    // A dangling link also takes the name.
    if (native::lstatOf(target.native, st)) target.failWith(58L);
    if (::mkdir(native::encoded(target.native), 0777) != 0) target.fail();
    detail::noteAdded(target.native);
    detail::noteFolderMade(target.native);
    detail::syncFolderMade(target, target.native);
}

void createFolderPath(const QString& path) {
    Target target(path);
    const QStringList parts = target.native.split('/', Qt::SkipEmptyParts);
    QString prefix;
    // Works from the root down: for /srv/new/db with only /srv there, it passes /srv, then makes
    // /srv/new and /srv/new/db, noting and syncing each as it is made.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        prefix += "/" + parts[i];
        struct stat st;
        if (native::statOf(prefix, st)) {
            // A file in the way: above the last level the path is not found, at it the name is taken.
            if (!S_ISDIR(st.st_mode)) target.failWith(i + 1 == parts.size() ? 58L : 76L);
            continue;
        }
        // EEXIST means something took the name since the look above, which is accepted.
        if (::mkdir(native::encoded(prefix), 0777) != 0 && errno != EEXIST) target.fail();
        detail::noteAdded(prefix);
        detail::noteFolderMade(prefix);
        detail::syncFolderMade(target, prefix);
    }
}

namespace {

// Makes an empty file in the folder and removes it; named as a replacement's temporary file, so that
// one a kill left behind is swept with those.
bool takesNewFile(const QString& nativeFolder) {
    // mkostemp writes the name it chose into this buffer, which the unlink then uses.
    QByteArray probe = detail::temporaryPattern(nativeFolder);
    Descriptor fd(::mkostemp(probe.data(), O_CLOEXEC));
    if (fd.get() < 0) return false;
    ::unlink(probe.constData());
    return true;
}

}  // namespace

bool canCreateIn(const QString& folder) {
    const FileStatus status = fileStatus(folder);
    return status.isFolder && takesNewFile(status.native);
}

bool canAppendTo(const QString& file) {
    const FileStatus status = fileStatus(file);
    if (status.native.isEmpty() || status.isFolder) return false;
    // For a missing file the folder is probed, since appendFile would have to create it there.
    if (!status.isFile) return status.folderFound && takesNewFile(native::parentOf(status.native));
    if (status.readOnly) return false;
    // Opened without O_CREAT or O_TRUNC, so the file stays as it is; the temporary Descriptor
    // closes it at once.
    return Descriptor(::open(native::encoded(status.native), O_WRONLY | O_APPEND | O_CLOEXEC)).get() >= 0;
}

qint64 freeSpace(const QString& folder) {
    Target target(folder);
    struct stat st;
    if (!native::statOf(target.native, st) || !S_ISDIR(st.st_mode)) target.failWith(76L);
    // Leaves out blocks reserved for root, so it can be less than the total free space.
    return QStorageInfo(target.native).bytesAvailable();
}

}  // namespace fs
