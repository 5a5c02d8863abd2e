#include "platform/fs/Syncs.h"

#include <fcntl.h>
#include <unistd.h>
#include <QScopeGuard>
#include <algorithm>
#include <cerrno>

#include "platform/fs/CopyQueue.h"
#include "platform/fs/Descriptor.h"
#include "platform/fs/Native.h"

namespace fs {

namespace {

SyncHook& syncHook() {
    static SyncHook hook;
    return hook;
}

// Up to this many files, a deferred sync syncs each file and its folder instead of the file system.
constexpr qsizetype kFewFiles = 16;

// Tells the sync hook how a sync just asked of the system went; false, with errno set, where it
// failed or the hook stands for a failure.
bool toldSync(const QString& nativePath, bool made) {
    const int error = made ? 0 : errno;
    if (syncHook()) {
        try {
            syncHook()(nativePath, error);
        } catch (...) {
            errno = EIO;
            return false;
        }
    }
    errno = error;
    return made;
}

void countNote(detail::Deferred& state, const QString& nativePath) {
    ++state.notes;
    if (state.lastNoted != nativePath || nativePath.isEmpty()) {
        state.lastNoted = nativePath;
        state.streakFrom = state.notes;
    }
}

// Syncs each of the few files and then their folders; false where one could not be opened (it
// went meanwhile), so that the caller syncs the file systems instead. A sync that fails raises: a
// write the disk refused may be gone from memory too, and a later sync would not bring it back.
bool syncFewFiles(const QStringList& files, const QStringList& madeFolders) {
    QStringList folders;
    for (const QString& file : files) {
        if (!detail::syncOpened(file, O_RDONLY | O_CLOEXEC)) return false;
        const QString folder = native::parentOf(file);
        if (!folders.contains(folder)) folders << folder;
    }
    for (const QString& made : madeFolders) {
        for (const QString& folder : {made, native::parentOf(made)})
            if (!folders.contains(folder)) folders << folder;
    }
    for (const QString& folder : folders)
        if (!detail::syncOpened(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC)) return false;
    return true;
}

}  // namespace

detail::Deferred& detail::deferred() {
    static detail::Deferred state;
    return state;
}

bool detail::syncDescriptor(int fd, const QString& nativePath) {
    return toldSync(nativePath, ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP);
}

void detail::syncFolderOf(const QString& folderNative, const Target& target) {
    Descriptor fd(::open(native::encoded(folderNative), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0 || !detail::syncDescriptor(fd.get(), folderNative)) target.fail();
}

bool detail::deferSync(const QString& folderNative, dev_t device) {
    detail::Deferred& state = detail::deferred();
    if (state.depth == 0) return false;
    if (state.folders.contains(device)) return true;
    const int fd = ::open(native::encoded(folderNative), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    state.folders.insert(device, {fd, folderNative});
    return true;
}

void detail::noteDeferred(const QString& nativePath) {
    detail::Deferred& state = detail::deferred();
    countNote(state, nativePath);
    if (state.many || state.files.contains(nativePath)) return;
    state.files << nativePath;
    if (state.files.size() + state.madeFolders.size() > kFewFiles) {
        state.many = true;
        state.files.clear();
        state.madeFolders.clear();
    }
}

void detail::noteFolderMade(const QString& nativePath) {
    detail::Deferred& state = detail::deferred();
    if (state.depth == 0) return;
    countNote(state, QString());
    // Its file system is synced whole when the writes become many, even with no file written there.
    const QString parent = native::parentOf(nativePath);
    struct stat st;
    if (native::statOf(parent, st)) detail::deferSync(parent, st.st_dev);
    if (state.many) return;
    state.madeFolders << nativePath;
    if (state.files.size() + state.madeFolders.size() > kFewFiles) {
        state.many = true;
        state.files.clear();
        state.madeFolders.clear();
    }
}

void detail::syncFolderMade(const Target& target, const QString& nativePath) {
    if (detail::deferred().depth == 0) detail::syncFolderOf(native::parentOf(nativePath), target);
}

bool detail::syncOpened(const QString& nativePath, int flags) {
    Descriptor fd(::open(native::encoded(nativePath), flags));
    if (fd.get() < 0) return false;
    if (!detail::syncDescriptor(fd.get(), nativePath)) native::raiseErrno(errno, nativePath, nativePath);
    return true;
}

void syncFile(const QString& path) {
    Target target(path);
    Descriptor fd(::open(native::encoded(target.native), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0 || !detail::syncDescriptor(fd.get(), target.native)) target.fail();
    detail::syncFolderOf(native::parentOf(target.native), target);
}

void syncFolder(const QString& path) {
    Target target(path);
    detail::syncFolderOf(target.native, target);
}

DeferredSync::DeferredSync() {
    ++detail::deferred().depth;
}

DeferredSync::~DeferredSync() {
    if (--detail::deferred().depth > 0) return;
    try {
        syncDeferred();
    } catch (const vb::VbError&) {
        // Nobody is left to tell; the next run copies again what did not reach the disk.
    }
}

quint64 deferredMark() {
    return detail::deferred().notes;
}

bool deferredBesides(quint64 mark, const QString& path) {
    const detail::Deferred& state = detail::deferred();
    const quint64 from = std::max(mark, state.syncedAt);
    if (state.notes <= from) return false;
    // Every write since is of the file when the run of writes to it began at the first of them or before.
    return state.lastNoted.isEmpty() || state.streakFrom > from + 1 || state.lastNoted != toNative(path);
}

void syncDeferred() {
    // A copy still on a worker would miss the sync that vouches for it.
    CopyQueue::awaitAll();
    detail::deferred().syncedAt = detail::deferred().notes;
    const auto folders = std::exchange(detail::deferred().folders, {});
    const QStringList files = std::exchange(detail::deferred().files, {});
    const QStringList madeFolders = std::exchange(detail::deferred().madeFolders, {});
    const bool many = std::exchange(detail::deferred().many, false);
    const auto closeFolders = qScopeGuard([&folders] {
        for (const auto& [fd, folder] : folders) ::close(fd);
    });
    if (!many && syncFewFiles(files, madeFolders)) return;
    int failure = 0;
    QString failed;
    for (const auto& [fd, folder] : folders) {
        if (!toldSync(folder, ::syncfs(fd) == 0) && failure == 0) {
            failure = errno;
            failed = folder;
        }
    }
    if (failure != 0) native::raiseErrno(failure, failed, failed);
}

void setSyncHook(SyncHook hook) {
    syncHook() = std::move(hook);
}

SyncHook currentSyncHook() {
    return syncHook();
}

}  // namespace fs
