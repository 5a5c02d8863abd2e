#include "platform/fs/FileSystem.h"

#include <fcntl.h>
#include <ftw.h>
#include <unistd.h>
#include <QFile>
#include <QHash>
#include <QScopeGuard>
#include <QStorageInfo>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/fs/CopyJob.h"
#include "platform/fs/CopyQueue.h"
#include "platform/fs/FolderCache.h"
#include "platform/fs/HeldFolders.h"
#include "platform/fs/Native.h"
#include "platform/fs/PathMap.h"
#include "platform/fs/SoleWriter.h"
#include "platform/vb/VbError.h"

namespace fs {

namespace {

// A replacement's temporary file: this prefix and six characters of mkostemp.
constexpr char kTemporaryPrefix[] = ".vmr~";

// For a copy made on a CopyQueue's worker the replace hook is called on that worker's thread, while
// the caller's thread goes on (and may call the hooks meanwhile); every other call of it, and every
// call of the sync and folder-read hooks, is on the caller's thread.
ReplaceHook& replaceHook() {
    static ReplaceHook hook;
    return hook;
}

SyncHook& syncHook() {
    static SyncHook hook;
    return hook;
}

// The file systems written while a DeferredSync is alive, each with an open folder on it to sync
// through (held open, so that the folder may go meanwhile).
struct Deferred {
    int depth = 0;
    QHash<dev_t, std::pair<int, QString>> folders;
    // The files replaced since the last sync, while they are few: syncing those alone spares a
    // syncfs, which also waits for every other program's writes on the disk.
    QStringList files;
    // The folders made since the last sync, while the files are few: each is synced with its parent.
    QStringList madeFolders;
    bool many = false;
    // Every write noted (a file replaced, a folder made), numbered from 1; the last one's file (none
    // for a folder) and where the run of writes to that file began; the number at the last sync.
    quint64 notes = 0;
    QString lastNoted;
    quint64 streakFrom = 0;
    quint64 syncedAt = 0;
};

// Up to this many files, a deferred sync syncs each file and its folder instead of the file system.
constexpr qsizetype kFewFiles = 16;

Deferred& deferred() {
    static Deferred state;
    return state;
}

// A path resolved once, carried with its Windows form for error reports.
struct Target {
    QString windows;
    QString native;
    explicit Target(const QString& path) : windows(path), native(toNative(path)) {}
    // A path looked at already; one that could not be resolved raises as then.
    explicit Target(const FileStatus& status)
        : windows(status.path), native(status.native.isEmpty() ? toNative(status.path) : status.native) {}
    // The runtime error for errno, or the given runtime number.
    [[noreturn]] void fail() const { native::raiseErrno(errno, native, windows); }
    // The same for a failed read, which is never described as a failed write.
    [[noreturn]] void failReading() const { native::raiseReadErrno(errno, native, windows); }
    [[noreturn]] void failWith(long number) const { vb::raise(number, windows); }
};

// An open descriptor closed on every path.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// stat of a path that must exist, or the runtime's not-found error.
struct stat existing(const Target& target) {
    struct stat st;
    if (!native::statOf(target.native, st)) target.fail();
    return st;
}

void writeAll(int fd, const char* data, qint64 size, const Target& target) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR) continue;
            target.fail();
        }
        data += written;
        size -= written;
    }
}

// The most one kernel copy call is asked for.
constexpr qint64 kKernelChunk = qint64(1) << 30;

// Lets the kernel copy (or share extents) where it can, adding what it copied to the count; false
// when this pair of files needs the plain loop, from wherever the kernel stopped. The first call asks
// for one byte more than the size looked at: a copy that falls short of it by that byte has met the
// end of the file and needs no further call, while a file that grew meanwhile is copied to its end.
bool kernelCopy(int from, int to, qint64 expected, const Target& target, qint64& count) {
    for (;;) {
        const qint64 asked = count <= expected ? std::min(expected + 1 - count, kKernelChunk) : kKernelChunk;
        const ssize_t copied = ::copy_file_range(from, nullptr, to, nullptr, static_cast<size_t>(asked), 0);
        if (copied > 0) {
            count += copied;
            if (count == expected && copied < asked) return true;
            continue;
        }
        if (copied == 0) return true;
        if (errno == EINTR) continue;
        if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP || errno == EBADF)
            return false;
        target.fail();
    }
}

// Copies everything readable from one descriptor to another, the source looked at as expected bytes
// long; returns how many bytes.
qint64 pump(int from, int to, qint64 expected, const Target& source, const Target& target) {
    qint64 count = 0;
    if (kernelCopy(from, to, expected, target, count)) return count;
    QByteArray buffer(1 << 18, Qt::Uninitialized);
    for (;;) {
        ssize_t got = ::read(from, buffer.data(), static_cast<size_t>(buffer.size()));
        if (got < 0) {
            if (errno == EINTR) continue;
            source.failReading();
        }
        if (got == 0) return count;
        writeAll(to, buffer.constData(), got, target);
        count += got;
    }
}

struct Content {
    std::function<void(int fd)> fill;
    mode_t mode;
    std::optional<struct timespec> modified;
    std::optional<std::pair<uid_t, gid_t>> owner;  // kept from the file replaced, where allowed
};

std::atomic<quint64> changes{0};
std::atomic<quint64> nameChanges{0};  // the part of the changes that added or removed a name

// Keeps the case-blind lookups and the change counts in step with this layer's own changes.
void noteAdded(const QString& nativePath) {
    changes.fetch_add(1, std::memory_order_relaxed);
    nameChanges.fetch_add(1, std::memory_order_relaxed);
    FolderCache::instance().added(native::parentOf(nativePath), native::nameOf(nativePath));
}

// What an unnamed file made in a folder turned out to be, in the SoleWriter scope that made it: the
// file system it is on and the mode it got for the mode asked (a default ACL of the folder may
// narrow it), so that the next one made there for the same mode is not looked at.
struct UnnamedIn {
    quint64 scope = 0;
    dev_t device = 0;
    mode_t asked = 0;
    mode_t created = 0;
};

QHash<QString, UnnamedIn>& unnamedFolders() {
    static QHash<QString, UnnamedIn> folders;
    return folders;
}

// The file system of each folder a SoleWriter scope copied into, so that the next copy there may go to
// a worker with its deferred sync already arranged.
struct FolderDevice {
    quint64 scope = 0;
    dev_t device = 0;
};

QHash<QString, FolderDevice>& folderDevices() {
    static QHash<QString, FolderDevice> folders;
    return folders;
}

void noteFolderDevice(const QString& folderNative, dev_t device) {
    const quint64 scope = SoleWriter::scope();
    if (scope == 0) return;
    QHash<QString, FolderDevice>& folders = folderDevices();
    if (const auto found = folders.constFind(folderNative);
        found != folders.cend() && found->scope == scope && found->device == device)
        return;
    if (folders.size() >= 64) folders.clear();
    folders.insert(folderNative, {scope, device});
}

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

void noteRemoved(const QString& nativePath) {
    changes.fetch_add(1, std::memory_order_relaxed);
    nameChanges.fetch_add(1, std::memory_order_relaxed);
    // A folder removed may come back with other rules for what is made in it, and a descriptor of
    // it (or of one below) would name the old one.
    unnamedFolders().clear();
    folderDevices().clear();
    HeldFolders::instance().drop();
    FolderCache::instance().changed(native::parentOf(nativePath));
}

// Forces what was written through the descriptor to disk. File systems that cannot sync a folder
// say so with EINVAL; there is nothing more to do on them.
bool syncDescriptor(int fd, const QString& nativePath) {
    return toldSync(nativePath, ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP);
}

void syncFolderOf(const QString& folderNative, const Target& target) {
    Descriptor fd(::open(native::encoded(folderNative), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0 || !syncDescriptor(fd.get(), folderNative)) target.fail();
}

// With a DeferredSync alive, the file system is remembered instead of syncing now: one syncfs later
// costs far less than an fsync of every file and its folder (a journal commit each).
bool deferSync(const QString& folderNative, dev_t device) {
    Deferred& state = deferred();
    if (state.depth == 0) return false;
    if (state.folders.contains(device)) return true;
    const int fd = ::open(native::encoded(folderNative), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    state.folders.insert(device, {fd, folderNative});
    return true;
}

void countNote(Deferred& state, const QString& nativePath) {
    ++state.notes;
    if (state.lastNoted != nativePath || nativePath.isEmpty()) {
        state.lastNoted = nativePath;
        state.streakFrom = state.notes;
    }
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

// A folder made meanwhile is synced with its parent, which holds its entry, while the writes are few.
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

// A folder made outside a deferred scope is synced into its parent, which holds its entry: what is
// then written into it and synced there would otherwise be lost with the folder at a power loss.
void syncFolderMade(const Target& target, const QString& nativePath) {
    if (deferred().depth == 0) syncFolderOf(native::parentOf(nativePath), target);
}

// Opens and syncs the file or folder: false when it cannot be opened; raises when its sync fails.
bool syncOpened(const QString& nativePath, int flags) {
    Descriptor fd(::open(native::encoded(nativePath), flags));
    if (fd.get() < 0) return false;
    if (!syncDescriptor(fd.get(), nativePath)) native::raiseErrno(errno, nativePath, nativePath);
    return true;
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

// Fills a new file and gives it its owner, mode and time. Its mode is set unless the file was
// created with exactly the mode wanted (writing may clear set-id bits, so those are always set).
void fillFile(int fd, const Content& content, const Target& target, mode_t created) {
    content.fill(fd);
    const mode_t mode = content.mode & 07777;
    if (content.owner) {
        // Another user's file stays theirs; without the right to keep it, the writer owns it.
        [[maybe_unused]] const int kept = ::fchown(fd, content.owner->first, content.owner->second);
    }
    if ((content.owner || created != mode || (mode & 07000)) && ::fchmod(fd, mode) != 0) target.fail();
    if (content.modified) {
        const struct timespec times[2] = {{0, UTIME_OMIT}, *content.modified};
        if (::futimens(fd, times) != 0) target.fail();
    }
}

// The mkostemp pattern of a temporary file in the folder.
QByteArray temporaryPattern(const QString& folder) {
    return native::encoded(folder == QStringLiteral("/") ? QString() : folder) + '/' + kTemporaryPrefix +
           "XXXXXX";
}

// A new temporary file in the folder, its path in temporary and its status (the file system it
// shares with the folder, the mode it was made with) in st. A missing folder (or a file in its place)
// fails as not found, 76; a failure after it was made removes it first.
int makeTemporary(const QString& folder, const Target& target, QByteArray& temporary, struct stat& st) {
    temporary = temporaryPattern(folder);
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) target.fail();
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        ::unlink(temporary.constData());
        target.fail();
    }
    return fd;
}

// Writes a temporary file beside the target, syncs it and renames it over the target, then syncs
// the folder: a failure at any step leaves the target as it was, and once this returns the new
// content is on disk under the target's name (or, with a DeferredSync alive, will be at its sync).
void replaceAtomically(const Target& target, const Content& content) {
    const QString folder = native::parentOf(target.native);
    QByteArray temporary;
    struct stat st;
    Descriptor fd(makeTemporary(folder, target, temporary, st));
    try {
        fillFile(fd.get(), content, target, st.st_mode & 07777);
        const bool later = deferSync(folder, st.st_dev);
        if (!later && !syncDescriptor(fd.get(), QFile::decodeName(temporary))) target.fail();
        if (::close(fd.release()) != 0) target.fail();
        noteFolderDevice(folder, st.st_dev);
        if (replaceHook()) replaceHook()(QFile::decodeName(temporary), target.native);
        if (::rename(temporary.constData(), native::encoded(target.native)) != 0) target.fail();
        noteAdded(target.native);
        if (later) noteDeferred(target.native);
    } catch (...) {
        ::unlink(temporary.constData());
        throw;
    }
    if (deferred().depth == 0) syncFolderOf(folder, target);
}

QByteArray procPath(int fd) {
    return "/proc/self/fd/" + QByteArray::number(fd);
}

// How a finished unnamed file gets its name: by its descriptor where the kernel lets this process
// (root always may, others on newer kernels), else by its path under /proc; learnt at the first.
enum class NamedBy { Unknown, Descriptor, ProcPath };
std::atomic<NamedBy> namedBy{NamedBy::Unknown};  // workers of a CopyQueue name files too

// Links the unnamed file as name, relative to the folder descriptor at (or AT_FDCWD).
bool linkUnnamed(int fd, int at, const QByteArray& name) {
    if (namedBy != NamedBy::ProcPath) {
        if (::linkat(fd, "", at, name.constData(), AT_EMPTY_PATH) == 0) {
            namedBy = NamedBy::Descriptor;
            return true;
        }
        if (namedBy == NamedBy::Descriptor || (errno != EPERM && errno != ENOENT && errno != EINVAL))
            return false;
    }
    if (::linkat(AT_FDCWD, procPath(fd).constData(), at, name.constData(), AT_SYMLINK_FOLLOW) != 0)
        return false;
    namedBy = NamedBy::ProcPath;
    return true;
}

// An unnamed file in the target's folder, made relative to the folder's held descriptor (held >= 0)
// without walking the whole path; -1 where it cannot be made.
int openUnnamed(int held, const QString& folder, mode_t mode) {
    return held >= 0 ? ::openat(held, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode & 0777)
                     : ::open(native::encoded(folder), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode & 0777);
}

// The name an unnamed file is linked under: relative to the held folder, else the whole path.
QByteArray unnamedName(int held, const Target& target) {
    return native::encoded(held >= 0 ? native::nameOf(target.native) : target.native);
}

// Makes a target that is not there yet from an unnamed file in its folder, linked under its name once
// written and synced as a replacement is: a reader never sees it partial, a process cut off meanwhile
// leaves nothing behind, and it costs neither a temporary name nor a rename. False, with no target
// made, where the folder's file system keeps no unnamed files or the link fails (the name was taken
// meanwhile, or no /proc): the caller then replaces through a temporary file, which also reports
// every failure to begin as a replacement always has. The replace hook sees the descriptor's path.
bool createUnnamed(const Target& target, const Content& content) {
    const QString folder = native::parentOf(target.native);
    const mode_t mode = content.mode & 07777;
    // In a held folder the file is made and named relative to it, without walking the whole path.
    const int held = HeldFolders::instance().hold(folder);
    Descriptor fd(openUnnamed(held, folder, mode));
    if (fd.get() < 0) return false;
    const quint64 scope = SoleWriter::scope();
    UnnamedIn made = unnamedFolders().value(folder);
    if (scope == 0 || made.scope != scope || made.asked != mode) {
        struct stat st;
        if (::fstat(fd.get(), &st) != 0) target.fail();
        made = {scope, st.st_dev, mode, mode_t(st.st_mode & 07777)};
        if (scope != 0) {
            if (unnamedFolders().size() >= 64) unnamedFolders().clear();
            unnamedFolders().insert(folder, made);
        }
    }
    fillFile(fd.get(), content, target, made.created);
    noteFolderDevice(folder, made.device);
    const bool later = deferSync(folder, made.device);
    if (!later && !syncDescriptor(fd.get(), QFile::decodeName(procPath(fd.get())))) target.fail();
    if (replaceHook()) replaceHook()(QFile::decodeName(procPath(fd.get())), target.native);
    if (!linkUnnamed(fd.get(), held >= 0 ? held : AT_FDCWD, unnamedName(held, target))) return false;
    noteAdded(target.native);
    if (later) noteDeferred(target.native);
    if (::close(fd.release()) != 0) target.fail();
    if (deferred().depth == 0) syncFolderOf(folder, target);
    return true;
}

enum class FileTime { Access, Write };

// Sets one of the two times to the whole second given, leaving the other.
void setTime(const Target& target, const QDateTime& time, FileTime which) {
    if (!time.isValid()) target.failWith(5L);
    const struct timespec given = {static_cast<time_t>(time.toSecsSinceEpoch()), 0};
    const struct timespec omit = {0, UTIME_OMIT};
    const struct timespec times[2] = {which == FileTime::Access ? given : omit,
                                      which == FileTime::Write ? given : omit};
    if (::utimensat(AT_FDCWD, native::encoded(target.native), times, 0) != 0) target.fail();
}

mode_t newFileMode() {
    return 0666 & ~native::creationMask();
}

int removeEntry(const char* path, const struct stat*, int type, struct FTW*) {
    return type == FTW_DP ? ::rmdir(path) : ::unlink(path);
}

int leftTemporaries = 0;

int removeIfTemporary(const char* path, const struct stat*, int type, struct FTW* where) {
    const char* name = path + where->base;
    if (type == FTW_F && std::strlen(name) == sizeof(kTemporaryPrefix) - 1 + 6 &&
        std::strncmp(name, kTemporaryPrefix, sizeof(kTemporaryPrefix) - 1) == 0 && ::unlink(path) == 0) {
        ++leftTemporaries;
        FolderCache::instance().changed(QFile::decodeName(QByteArray(path, std::max(where->base - 1, 1))));
    }
    return 0;
}

}  // namespace

FileStatus fileStatus(const QString& path) {
    FileStatus status{.path = path};
    ResolvedPath resolved;
    try {
        resolved = resolvePath(path);
    } catch (const vb::VbError&) {
        return status;
    }
    status.native = resolved.native;
    if (resolved.entry == ResolvedPath::Entry::Missing) {
        status.folderFound = resolved.folderFound;
        return status;
    }
    // A plain entry found on the way needs no second look; a link is followed, as stat follows it.
    struct stat st = resolved.found;
    const bool seen = resolved.entry == ResolvedPath::Entry::Found && !S_ISLNK(st.st_mode);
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
    status.readOnly = !(st.st_mode & S_IWUSR);
    status.permissions = st.st_mode & 07777;
    return status;
}

namespace {

// What stat tells of a path, from the look its resolution took where that saw a plain entry.
bool statusOf(const QString& path, struct stat& st) {
    const ResolvedPath resolved = resolvePath(path);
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

namespace {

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
    if (S_ISDIR(st.st_mode)) target.failWith(70L);
    return readAll(fd.get(), target);
}

std::optional<QByteArray> readFileIfExists(const QString& path) {
    std::optional<Target> target;
    try {
        target.emplace(path);
    } catch (const vb::VbError&) {
        return std::nullopt;
    }
    // Not blocking: a pipe is no file here and is never waited on.
    Descriptor fd(::open(native::encoded(target->native), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st;
    if (fd.get() < 0) {
        if (!native::statOf(target->native, st) || !S_ISREG(st.st_mode)) return std::nullopt;
        target->failReading();
    }
    if (::fstat(fd.get(), &st) != 0) target->failReading();
    if (!S_ISREG(st.st_mode)) return std::nullopt;
    return readAll(fd.get(), *target);
}

void writeFile(const QString& path, const QByteArray& bytes) {
    Target target(path);
    Content content{
        [&](int fd) { writeAll(fd, bytes.constData(), bytes.size(), target); }, newFileMode(), {}, {}};
    struct stat st;
    if (native::statOf(target.native, st)) {
        if (S_ISDIR(st.st_mode) || !(st.st_mode & S_IWUSR)) target.failWith(70L);
        content.mode = st.st_mode;
        content.owner = std::make_pair(st.st_uid, st.st_gid);
    }
    replaceAtomically(target, content);
}

void appendFile(const QString& path, const QByteArray& bytes) {
    Target target(path);
    struct stat st;
    const bool existed = native::statOf(target.native, st);
    if (existed && (S_ISDIR(st.st_mode) || !(st.st_mode & S_IWUSR))) target.failWith(70L);
    Descriptor fd(::open(native::encoded(target.native), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
    if (fd.get() < 0) target.fail();
    // Lengthening a file changes its contents but no listing: a log line must not void the listings
    // a check keeps.
    if (existed)
        changes.fetch_add(1, std::memory_order_relaxed);
    else
        noteAdded(target.native);
    writeAll(fd.get(), bytes.constData(), bytes.size(), target);
    if (::close(fd.release()) != 0) target.fail();
}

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
    const struct statx_timestamp& time = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_mtime;
    return QDateTime::fromSecsSinceEpoch(time.tv_sec);
}

bool isReadOnly(const QString& path) {
    return !(existing(Target(path)).st_mode & S_IWUSR);
}

void setReadOnly(const QString& path, bool readOnly) {
    Target target(path);
    mode_t mode = existing(target).st_mode & 07777;
    mode = readOnly ? mode & ~mode_t(S_IWUSR) : mode | S_IWUSR;
    if (::chmod(native::encoded(target.native), mode) != 0) target.fail();
}

namespace {

// The source opened and checked to be a file; st tells what it was when opened.
int openSource(const Target& from, struct stat& st) {
    Descriptor in(::open(native::encoded(from.native), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) from.failReading();
    if (::fstat(in.get(), &st) != 0) from.failReading();
    if (!S_ISREG(st.st_mode)) from.failWith(53L);
    return in.release();
}

// The source opened, a file as it was when looked at; st tells what the look saw. In a held folder
// it is opened relative to it.
int openLookedAtIn(int held, const Target& from, const FileStatus& look, struct stat& st) {
    const QString name = native::nameOf(from.native);
    const int in = held >= 0 ? ::openat(held, native::encoded(name), O_RDONLY | O_CLOEXEC)
                             : ::open(native::encoded(from.native), O_RDONLY | O_CLOEXEC);
    if (in < 0) from.failReading();
    st = {};
    st.st_mode = S_IFREG | look.permissions;
    st.st_size = look.size;
    st.st_mtim.tv_sec = static_cast<time_t>(look.modified);
    return in;
}

int openLookedAt(const Target& from, const FileStatus& look, struct stat& st) {
    return openLookedAtIn(HeldFolders::instance().hold(native::parentOf(from.native)), from, look, st);
}

// What a copy of copied bytes leaves both statuses telling, st being what the source was when opened.
void noteCopied(FileStatus& source, FileStatus& target, const struct stat& st, qint64 copied) {
    source.isFile = true;
    source.size = copied;  // what the copy read, however the file changed since its look
    source.modified = st.st_mtim.tv_sec;
    source.readOnly = !(st.st_mode & S_IWUSR);
    source.permissions = st.st_mode & 07777;
    target.folderFound = target.isFile = true;
    target.size = copied;
    target.modified = st.st_mtim.tv_sec;
    target.readOnly = false;
    target.permissions = (st.st_mode | S_IWUSR) & 07777;
}

}  // namespace

void copyFile(const QString& source, const QString& target, bool overwrite) {
    Target from(source);
    Target to(target);
    struct stat st;
    Descriptor in(openSource(from, st));
    struct stat existingTarget;
    if (native::statOf(to.native, existingTarget)) {
        if (S_ISDIR(existingTarget.st_mode)) to.failWith(70L);
        if (!overwrite) to.failWith(58L);
    }
    replaceAtomically(
        to, {[&](int out) { pump(in.get(), out, st.st_size, from, to); }, st.st_mode, st.st_mtim, {}});
}

void replaceByCopy(FileStatus& source, FileStatus& target) {
    const Target from(source);
    const Target to(target);
    struct stat st;
    Descriptor in(source.isFile ? openLookedAt(from, source, st) : openSource(from, st));
    if (target.isFolder) to.failWith(70L);
    qint64 copied = 0;
    const struct timespec wholeSecond = {st.st_mtim.tv_sec, 0};
    const Content content{[&](int out) { copied = pump(in.get(), out, st.st_size, from, to); },
                          st.st_mode | S_IWUSR,
                          wholeSecond,
                          {}};
    // A target missing when looked at is made without a temporary name where the folder allows it.
    if (target.isFile || !createUnnamed(to, content)) {
        if (!target.isFile && ::lseek(in.get(), 0, SEEK_SET) != 0) from.failReading();
        replaceAtomically(to, content);
    }
    source.native = from.native;
    target.native = to.native;
    noteCopied(source, target, st, copied);
}

namespace {

// createUnnamed's system calls on a worker: the file is made, filled and named; nothing is noted and
// nothing synced (prepareCopy asked for a deferred sync). False, with no target made, as there.
bool makeUnnamed(CopyJob& job, const Target& target, const Content& content) {
    const QString folder = native::parentOf(target.native);
    const mode_t mode = content.mode & 07777;
    const int held = job.targetFolder;
    Descriptor fd(openUnnamed(held, folder, mode));
    if (fd.get() < 0) return false;
    if (!job.created) {
        struct stat st;
        if (::fstat(fd.get(), &st) != 0) target.fail();
        job.created = mode_t(st.st_mode & 07777);
    }
    fillFile(fd.get(), content, target, *job.created);
    if (replaceHook()) replaceHook()(QFile::decodeName(procPath(fd.get())), target.native);
    if (!linkUnnamed(fd.get(), held >= 0 ? held : AT_FDCWD, unnamedName(held, target))) return false;
    if (::close(fd.release()) != 0) target.fail();
    return true;
}

// replaceAtomically's system calls on a worker, as makeUnnamed is createUnnamed's.
void replaceUnsynced(const Target& target, const Content& content) {
    QByteArray temporary;
    struct stat st;
    Descriptor fd(makeTemporary(native::parentOf(target.native), target, temporary, st));
    try {
        fillFile(fd.get(), content, target, st.st_mode & 07777);
        if (::close(fd.release()) != 0) target.fail();
        if (replaceHook()) replaceHook()(QFile::decodeName(temporary), target.native);
        if (::rename(temporary.constData(), native::encoded(target.native)) != 0) target.fail();
    } catch (...) {
        ::unlink(temporary.constData());
        throw;
    }
}

}  // namespace

bool prepareCopy(CopyJob& job) {
    if (deferred().depth == 0) return false;
    const quint64 scope = SoleWriter::scope();
    if (scope == 0 || !job.source.isFile || job.source.native.isEmpty() || job.target.native.isEmpty() ||
        job.target.isFolder)
        return false;
    const QString folder = native::parentOf(job.target.native);
    const auto known = folderDevices().constFind(folder);
    if (known == folderDevices().cend() || known->scope != scope ||
        !deferred().folders.contains(known->device))
        return false;
    job.device = known->device;
    const mode_t mode = (job.source.permissions | S_IWUSR) & 07777;
    if (const auto made = unnamedFolders().constFind(folder);
        made != unnamedFolders().cend() && made->scope == scope && made->asked == mode)
        job.created = made->created;
    job.sourceFolder = HeldFolders::instance().hold(native::parentOf(job.source.native));
    job.targetFolder = HeldFolders::instance().hold(folder);
    return true;
}

void runCopy(CopyJob& job) noexcept {
    try {
        const Target from(job.source);
        const Target to(job.target);
        struct stat st;
        Descriptor in(openLookedAtIn(job.sourceFolder, from, job.source, st));
        const struct timespec wholeSecond = {st.st_mtim.tv_sec, 0};
        const Content content{[&](int out) { job.copied = pump(in.get(), out, st.st_size, from, to); },
                              st.st_mode | S_IWUSR,
                              wholeSecond,
                              {}};
        if (!job.target.isFile && makeUnnamed(job, to, content)) {
            job.unnamed = true;
            return;
        }
        if (!job.target.isFile && ::lseek(in.get(), 0, SEEK_SET) != 0) from.failReading();
        replaceUnsynced(to, content);
    } catch (...) {
        job.error = std::current_exception();
    }
}

void finishCopy(CopyJob& job) {
    if (job.error) return;
    const QString folder = native::parentOf(job.target.native);
    const quint64 scope = SoleWriter::scope();
    const mode_t mode = (job.source.permissions | S_IWUSR) & 07777;
    if (job.unnamed && scope != 0 && job.created) {
        if (unnamedFolders().size() >= 64) unnamedFolders().clear();
        unnamedFolders().insert(folder, {scope, job.device, mode, *job.created});
    }
    noteAdded(job.target.native);
    // The sync the copy was made for may have been made meanwhile, and the scope ended since.
    if (deferSync(folder, job.device)) {
        noteDeferred(job.target.native);
    } else {
        const Target to(job.target);
        if (!syncOpened(to.native, O_RDONLY | O_CLOEXEC)) to.fail();
        syncFolderOf(folder, to);
    }
    struct stat st = {};
    st.st_mode = S_IFREG | job.source.permissions;
    st.st_mtim.tv_sec = static_cast<time_t>(job.source.modified);
    noteCopied(job.source, job.target, st, job.copied);
}

void moveFile(const QString& source, const QString& target, bool overwrite) {
    Target from(source);
    Target to(target);
    struct stat st;
    if (!native::lstatOf(from.native, st)) from.fail();
    if (to.native == from.native) {
        // Only the letter case changes: the target resolved to the source itself.
        const QString given =
            QString(target).replace('/', '\\').section('\\', -1, -1, QString::SectionSkipEmpty);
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
        noteRemoved(from.native);
        noteAdded(to.native);
        return;
    }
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
    noteRemoved(target.native);
}

void deleteFolder(const QString& path) {
    Target target(path);
    struct stat st;
    if (!native::statOf(target.native, st) || !S_ISDIR(st.st_mode)) target.failWith(76L);
    struct stat link;
    if (native::lstatOf(target.native, link) && S_ISLNK(link.st_mode)) {
        if (::unlink(native::encoded(target.native)) != 0) target.fail();
        noteRemoved(target.native);
        return;
    }
    if (::nftw(native::encoded(target.native), removeEntry, 32, FTW_DEPTH | FTW_PHYS) != 0) {
        const int error = errno;
        noteRemoved(target.native);
        native::raiseErrno(error, target.native, target.windows);
    }
    noteRemoved(target.native);
}

void createFolder(const QString& path) {
    Target target(path);
    struct stat st;
    if (native::lstatOf(target.native, st)) target.failWith(58L);
    if (::mkdir(native::encoded(target.native), 0777) != 0) target.fail();
    noteAdded(target.native);
    noteFolderMade(target.native);
    syncFolderMade(target, target.native);
}

void createFolderPath(const QString& path) {
    Target target(path);
    const QStringList parts = target.native.split('/', Qt::SkipEmptyParts);
    QString prefix;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        prefix += "/" + parts[i];
        struct stat st;
        if (native::statOf(prefix, st)) {
            // A file in the way: above the last level the path is not found, at it the name is taken.
            if (!S_ISDIR(st.st_mode)) target.failWith(i + 1 == parts.size() ? 58L : 76L);
            continue;
        }
        if (::mkdir(native::encoded(prefix), 0777) != 0 && errno != EEXIST) target.fail();
        noteAdded(prefix);
        noteFolderMade(prefix);
        syncFolderMade(target, prefix);
    }
}

int removeLeftTemporaries(const QString& folder) {
    Target target(folder);
    struct stat st;
    if (!native::statOf(target.native, st) || !S_ISDIR(st.st_mode)) target.failWith(76L);
    leftTemporaries = 0;
    if (::nftw(native::encoded(target.native), removeIfTemporary, 32, FTW_PHYS) != 0) target.fail();
    return leftTemporaries;
}

namespace {

// Makes an empty file in the folder and removes it; named as a replacement's temporary file, so that
// one a kill left behind is swept with those.
bool takesNewFile(const QString& nativeFolder) {
    QByteArray probe = temporaryPattern(nativeFolder);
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
    if (!status.isFile) return status.folderFound && takesNewFile(native::parentOf(status.native));
    if (status.readOnly) return false;
    return Descriptor(::open(native::encoded(status.native), O_WRONLY | O_APPEND | O_CLOEXEC)).get() >= 0;
}

qint64 freeSpace(const QString& folder) {
    Target target(folder);
    struct stat st;
    if (!native::statOf(target.native, st) || !S_ISDIR(st.st_mode)) target.failWith(76L);
    return QStorageInfo(target.native).bytesAvailable();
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

quint64 changeCount() {
    return changes.load(std::memory_order_relaxed);
}

quint64 nameChangeCount() {
    return nameChanges.load(std::memory_order_relaxed);
}

void setSyncHook(SyncHook hook) {
    syncHook() = std::move(hook);
}

void setReplaceHook(ReplaceHook hook) {
    replaceHook() = std::move(hook);
}

SyncHook currentSyncHook() {
    return syncHook();
}

ReplaceHook currentReplaceHook() {
    return replaceHook();
}

}  // namespace fs
