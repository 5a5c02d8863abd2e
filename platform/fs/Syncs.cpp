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

void countNote(Deferred& state, const QString& nativePath) {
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
        if (!syncOpened(file, O_RDONLY | O_CLOEXEC)) return false;
        const QString folder = native::parentOf(file);
        if (!folders.contains(folder)) folders << folder;
    }
    for (const QString& made : madeFolders) {
        for (const QString& folder : {made, native::parentOf(made)})
            if (!folders.contains(folder)) folders << folder;
    }
    for (const QString& folder : folders)
        if (!syncOpened(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC)) return false;
    return true;
}

}  // namespace

Deferred& deferred() {
    static Deferred state;
    return state;
}

bool syncDescriptor(int fd, const QString& nativePath) {
    return toldSync(nativePath, ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP);
}

void syncFolderOf(const QString& folderNative, const Target& target) {
    Descriptor fd(::open(native::encoded(folderNative), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0 || !syncDescriptor(fd.get(), folderNative)) target.fail();
}

bool deferSync(const QString& folderNative, dev_t device) {
    Deferred& state = deferred();
    if (state.depth == 0) return false;
    if (state.folders.contains(device)) return true;
    const int fd = ::open(native::encoded(folderNative), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    state.folders.insert(device, {fd, folderNative});
    return true;
}

void noteDeferred(const QString& nativePath) {
    Deferred& state = deferred();
    countNote(state, nativePath);
    if (state.many || state.files.contains(nativePath)) return;
    state.files << nativePath;
    if (state.files.size() + state.madeFolders.size() > kFewFiles) {
        state.many = true;
        state.files.clear();
        state.madeFolders.clear();
    }
}

void noteFolderMade(const QString& nativePath) {
    Deferred& state = deferred();
    if (state.depth == 0) return;
    countNote(state, QString());
    // Its file system is synced whole when the writes become many, even with no file written there.
    const QString parent = native::parentOf(nativePath);
    struct stat st;
    if (native::statOf(parent, st)) deferSync(parent, st.st_dev);
    if (state.many) return;
    state.madeFolders << nativePath;
    if (state.files.size() + state.madeFolders.size() > kFewFiles) {
        state.many = true;
        state.files.clear();
        state.madeFolders.clear();
    }
}

void syncFolderMade(const Target& target, const QString& nativePath) {
    if (deferred().depth == 0) syncFolderOf(native::parentOf(nativePath), target);
}

bool syncOpened(const QString& nativePath, int flags) {
    Descriptor fd(::open(native::encoded(nativePath), flags));
    if (fd.get() < 0) return false;
    if (!syncDescriptor(fd.get(), nativePath)) native::raiseErrno(errno, nativePath, nativePath);
    return true;
}

void syncFile(const QString& path) {
    Target target(path);
    Descriptor fd(::open(native::encoded(target.native), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0 || !syncDescriptor(fd.get(), target.native)) target.fail();
    syncFolderOf(native::parentOf(target.native), target);
}

void syncFolder(const QString& path) {
    Target target(path);
    syncFolderOf(target.native, target);
}

DeferredSync::DeferredSync() {
    ++deferred().depth;
}

DeferredSync::~DeferredSync() {
    if (--deferred().depth > 0) return;
    try {
        syncDeferred();
    } catch (const vb::VbError&) {
        // Nobody is left to tell; the next run copies again what did not reach the disk.
    }
}

quint64 deferredMark() {
    return deferred().notes;
}

bool deferredBesides(quint64 mark, const QString& path) {
    const Deferred& state = deferred();
    const quint64 from = std::max(mark, state.syncedAt);
    if (state.notes <= from) return false;
    // Every write since is of the file when the run of writes to it began at the first of them or before.
    return state.lastNoted.isEmpty() || state.streakFrom > from + 1 || state.lastNoted != toNative(path);
}

void syncDeferred() {
    // A copy still on a worker would miss the sync that vouches for it.
    CopyQueue::awaitAll();
    deferred().syncedAt = deferred().notes;
    const auto folders = std::exchange(deferred().folders, {});
    const QStringList files = std::exchange(deferred().files, {});
    const QStringList madeFolders = std::exchange(deferred().madeFolders, {});
    const bool many = std::exchange(deferred().many, false);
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
