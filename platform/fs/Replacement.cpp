/*
 * Replaces a file by filling a temporary one in the same folder and renaming it over the target.
 * replaceAtomically runs the steps in order: make, fill, sync or defer the sync, close, call the
 * hook, rename, and note the change. Temporaries that a run left behind are found again by their
 * name pattern and removed in a separate walk of the folder tree.
 */
#include "platform/fs/Replacement.h"

#include <fcntl.h>
#include <ftw.h>
#include <unistd.h>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/fs/Changes.h"
#include "platform/fs/Descriptor.h"
#include "platform/fs/Native.h"
#include "platform/fs/PathMap.h"
#include "platform/fs/Syncs.h"
#include "platform/fs/WorkerCopies.h"

namespace fs {

namespace {

// A replacement's temporary file: this prefix and six characters of mkostemp.
constexpr char kTemporaryPrefix[] = ".vmr~";

// nftw passes its callback no caller data, so the count lives here; removeLeftTemporaries resets
// it before each walk.
int leftTemporaries = 0;

int removeIfTemporary(const char* path, const struct stat*, int type, struct FTW* where) {
    const char* name = path + where->base;
    // The name must be 5 + 6 = 11 characters long, as in ".vmr~a1B2c3". A symbolic link is not
    // FTW_F in a physical walk, so it stays.
    if (type == FTW_F && std::strlen(name) == sizeof(kTemporaryPrefix) - 1 + 6 &&
        std::strncmp(name, kTemporaryPrefix, sizeof(kTemporaryPrefix) - 1) == 0 && ::unlink(path) == 0) {
        ++leftTemporaries;
        // base is where the name starts: 5 in "/a/b/.vmr~a1B2c3", so 4 characters give "/a/b".
        // Directly under the root base is 1, and the minimum of 1 keeps "/".
        PathMap::instance().changed(QFile::decodeName(QByteArray(path, std::max(where->base - 1, 1))));
    }
    // Zero keeps the walk going, even past a file that could not be unlinked; that one is not
    // counted.
    return 0;
}

}  // namespace

ReplaceHook& detail::replaceHook() {
    static ReplaceHook hook;
    return hook;
}

void detail::writeAll(int fd, const char* data, qint64 size, const Target& target) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR) continue;
            target.fail();
        }
        // A write may take only part of the data, so the loop goes on from where it stopped.
        data += written;
        size -= written;
    }
}

void detail::fillFile(int fd, const detail::Content& content, const Target& target, mode_t created) {
    content.fill(fd);
    const mode_t mode = content.mode & 07777;
    if (content.owner) {
        // Another user's file stays theirs; without the right to keep it, the writer owns it.
        [[maybe_unused]] const int kept = ::fchown(fd, content.owner->first, content.owner->second);
    }
    // Follows the fill and fchown because either may clear set-id bits. Without an owner, a file
    // created 0600 and wanted 0600 skips the call; one wanted 0644 needs it.
    if ((content.owner || created != mode || (mode & 07000)) && ::fchmod(fd, mode) != 0) target.fail();
    if (content.modified) {
        // Leaves the access time alone. Set after the fill, whose writes would move the
        // modification time.
        const struct timespec times[2] = {{0, UTIME_OMIT}, *content.modified};
        if (::futimens(fd, times) != 0) target.fail();
    }
}

QByteArray detail::temporaryPattern(const QString& folder) {
    // The root becomes an empty string, so its pattern starts with one slash, not two.
    return native::encoded(folder == QStringLiteral("/") ? QString() : folder) + '/' + kTemporaryPrefix +
           "XXXXXX";
}

int detail::makeTemporary(const QString& folder, const Target& target, QByteArray& temporary,
                          struct stat& st) {
    temporary = detail::temporaryPattern(folder);
    // mkostemp writes the chosen name into temporary itself, which the caller later renames or
    // unlinks.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) target.fail();
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        ::unlink(temporary.constData());
        target.fail();
    }
    return fd;
}

void detail::replaceAtomically(const Target& target, const detail::Content& content) {
    const QString folder = native::parentOf(target.native);
    QByteArray temporary;
    struct stat st;
    Descriptor fd(detail::makeTemporary(folder, target, temporary, st));
    try {
        detail::fillFile(fd.get(), content, target, st.st_mode & 07777);
        // False without a DeferredSync, or when the folder cannot be opened for one; the file is
        // then synced here, before the rename can expose it.
        const bool later = detail::deferSync(folder, st.st_dev);
        if (!later && !detail::syncDescriptor(fd.get(), QFile::decodeName(temporary))) target.fail();
        // Released first so that the Descriptor does not close it again, and closed by hand so
        // that an error stops the rename.
        if (::close(fd.release()) != 0) target.fail();
        detail::noteFolderDevice(folder, st.st_dev);
        // The content is complete but the target untouched, so a hook that throws cancels the
        // replacement.
        if (detail::replaceHook()) detail::replaceHook()(QFile::decodeName(temporary), target.native);
        if (::rename(temporary.constData(), native::encoded(target.native)) != 0) target.fail();
        detail::noteAdded(target.native);
        if (later) detail::noteDeferred(target.native);
    } catch (...) {
        ::unlink(temporary.constData());
        throw;
    }
    // The file's own sync does not cover its new name; that is an entry in the folder.
    if (detail::deferred().depth == 0) detail::syncFolderOf(folder, target);
}

int removeLeftTemporaries(const QString& folder) {
    Target target(folder);
    struct stat st;
    if (!native::statOf(target.native, st) || !S_ISDIR(st.st_mode)) target.failWith(76L);
    leftTemporaries = 0;
    if (::nftw(native::encoded(target.native), removeIfTemporary, 32, FTW_PHYS) != 0) target.fail();
    return leftTemporaries;
}

void setReplaceHook(ReplaceHook hook) {
    detail::replaceHook() = std::move(hook);
}

ReplaceHook currentReplaceHook() {
    return detail::replaceHook();
}

}  // namespace fs
