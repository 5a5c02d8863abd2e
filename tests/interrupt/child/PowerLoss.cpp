#include "tests/interrupt/child/PowerLoss.h"

#include "platform/jet/Connection.h"
#include "platform/jet/ForwardingFile.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QFile>
#include <QHash>

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <vector>

namespace PowerLoss {

namespace {

// The disk's state apart from what the real files hold: what a power loss now would undo.
struct Model {
    QByteArray root;  // canonical, without a trailing "/"
    quint64 seed = 0;

    // A file's writes through SQLite since its last sync, each with the bytes it covered and the
    // file's size before it.
    struct Undo {
        sqlite3_int64 offset;
        QByteArray before;
        sqlite3_int64 sizeBefore;
    };
    struct Unsynced {
        dev_t device = 0;
        std::vector<Undo> undo;
    };
    std::map<QByteArray, Unsynced> unsynced;  // by canonical path

    // Files made during the run and not synced since, by device and inode, with their last name.
    std::map<std::pair<dev_t, ino_t>, QByteArray> fresh;

    // What a name held before a change, as the disk holds it.
    struct Saved {
        bool folder = false;
        QByteArray bytes;
        struct timespec modified = {};
        mode_t mode = 0644;
    };
    // A name changed since its folder's last sync, with what it held before (none: nothing).
    struct Change {
        QByteArray folder;
        QByteArray name;
        dev_t device = 0;
        std::optional<Saved> before;
    };
    std::vector<Change> changes;
    // Looked at by beforeChange, for the change that follows, by path.
    struct Staged {
        QByteArray folder;
        dev_t device = 0;
        std::optional<Saved> before;
        std::optional<std::pair<dev_t, ino_t>> inode;
    };
    std::map<QByteArray, Staged> staged;
};

Model* model = nullptr;
std::mutex mutex;
thread_local bool inside = false;

// The model's lock for a watched call; none inside the model's own calls.
class Watch {
public:
    Watch() : active_(model && !inside) {
        if (!active_) return;
        mutex.lock();
        inside = true;
    }
    ~Watch() {
        if (!active_) return;
        inside = false;
        mutex.unlock();
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;
    explicit operator bool() const { return active_; }

private:
    bool active_;
};

QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

QByteArray nameOf(const QByteArray& path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

QByteArray canonical(const QByteArray& path) {
    char* real = ::realpath(path.constData(), nullptr);
    if (!real) return QByteArray();
    QByteArray answer(real);
    std::free(real);
    return answer;
}

// The path with its folder made canonical (the name itself may be missing); empty outside the disk.
QByteArray onDisk(const char* path) {
    if (!path || !*path) return QByteArray();
    QByteArray given(path);
    if (!given.startsWith('/')) {
        char here[4096];
        if (!::getcwd(here, sizeof here)) return QByteArray();
        given = QByteArray(here) + '/' + given;
    }
    const QByteArray folder = canonical(folderOf(given));
    if (folder.isEmpty()) return QByteArray();
    const QByteArray full = folder + '/' + nameOf(given);
    return full.startsWith(model->root + '/') ? full : QByteArray();
}

QByteArray pathOfDescriptor(int fd) {
    char buffer[4096];
    const ssize_t n =
        ::readlink(("/proc/self/fd/" + QByteArray::number(fd)).constData(), buffer, sizeof buffer);
    return n > 0 ? QByteArray(buffer, n) : QByteArray();
}

// How many of n unsynced writes (or bytes) of a file a cut keeps: none, all, or any count between.
qsizetype kept(const QByteArray& key, qsizetype n) {
    const size_t h = qHash(key, size_t(model->seed));
    switch (h % 4) {
        case 0:
            return 0;
        case 1:
            return n;
        default:
            return qsizetype((h / 4) % size_t(n + 1));
    }
}

// A file's bytes with all but a kept prefix of its unsynced writes undone.
QByteArray withoutUnsynced(QByteArray bytes, const QByteArray& path, const Model::Unsynced& state) {
    const qsizetype n = qsizetype(state.undo.size());
    if (n == 0) return bytes;
    const qsizetype keep = kept(path, n);
    for (qsizetype i = n - 1; i >= keep; --i) {
        const Model::Undo& u = state.undo[size_t(i)];
        if (bytes.size() < u.offset + u.before.size())
            bytes.resize(qsizetype(u.offset + u.before.size()), '\0');
        bytes.replace(qsizetype(u.offset), u.before.size(), u.before);
    }
    if (keep < n) bytes.resize(qsizetype(state.undo[size_t(keep)].sizeBefore), '\0');
    return bytes;
}

QByteArray readAll(const QByteArray& path) {
    QByteArray bytes;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        bytes.append(buffer, n);
    }
    ::close(fd);
    return bytes;
}

// What the disk holds under the name now, as far as it is durable; none when nothing is there.
std::optional<Model::Saved> durable(const QByteArray& path, const struct stat& st) {
    Model::Saved saved;
    if (S_ISDIR(st.st_mode)) {
        saved.folder = true;
        return saved;
    }
    saved.bytes = readAll(path);
    saved.modified = st.st_mtim;
    saved.mode = st.st_mode & 07777;
    if (const auto it = model->unsynced.find(path); it != model->unsynced.end())
        saved.bytes = withoutUnsynced(saved.bytes, path, it->second);
    else if (model->fresh.count({st.st_dev, st.st_ino}))
        saved.bytes.truncate(kept(path, saved.bytes.size()));
    return saved;
}

void putFile(const QByteArray& path, const Model::Saved& saved) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, saved.mode);
    if (fd < 0) return;
    [[maybe_unused]] const ssize_t put = ::write(fd, saved.bytes.constData(), size_t(saved.bytes.size()));
    const struct timespec times[2] = {{0, UTIME_OMIT}, saved.modified};
    ::futimens(fd, times);
    ::close(fd);
}

int removeEntry(const char* path, const struct stat*, int type, struct FTW*) {
    return type == FTW_DP ? ::rmdir(path) : ::unlink(path);
}

void removeAny(const QByteArray& path) {
    struct stat st;
    if (::lstat(path.constData(), &st) != 0) return;
    if (S_ISDIR(st.st_mode))
        ::nftw(path.constData(), removeEntry, 32, FTW_DEPTH | FTW_PHYS);
    else
        ::unlink(path.constData());
}

// Writes the file back as the disk holds it, in place.
void cutContent(const QByteArray& path, const QByteArray& bytes, const struct stat& st) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return;
    [[maybe_unused]] const ssize_t put = ::pwrite(fd, bytes.constData(), size_t(bytes.size()), 0);
    [[maybe_unused]] const int cut = ::ftruncate(fd, off_t(bytes.size()));
    const struct timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
    ::futimens(fd, times);
    ::close(fd);
}

// The SQLite side: every write and truncation of a file under the disk is remembered until its sync.
sqlite3_vfs* base = nullptr;
sqlite3_vfs shim;

struct ShimFile {
    jet::ForwardingFile forward;
    QByteArray path;  // canonical; empty for a file outside the disk or a temporary one
};

sqlite3_file* real(sqlite3_file* f) {
    return jet::ForwardingFile::of(f)->below;
}

void remember(sqlite3_file* f, sqlite3_int64 offset, sqlite3_int64 amount) {
    ShimFile* file = reinterpret_cast<ShimFile*>(f);
    if (file->path.isEmpty()) return;
    Watch watch;
    if (!watch) return;
    sqlite3_int64 size = 0;
    if (real(f)->pMethods->xFileSize(real(f), &size) != SQLITE_OK) return;
    Model::Unsynced& state = model->unsynced[file->path];
    if (state.undo.empty()) {
        struct stat st;
        if (::stat(file->path.constData(), &st) == 0) state.device = st.st_dev;
    }
    const sqlite3_int64 end = std::min(size, offset + amount);
    QByteArray before;
    if (end > offset) {
        before.resize(qsizetype(end - offset));
        real(f)->pMethods->xRead(real(f), before.data(), int(before.size()), offset);
    }
    state.undo.push_back({offset, before, size});
}

int xClose(sqlite3_file* f) {
    ShimFile* file = reinterpret_cast<ShimFile*>(f);
    const int rc = real(f)->pMethods->xClose(real(f));
    sqlite3_free(real(f));
    file->path.~QByteArray();
    return rc;
}
int xWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    remember(f, offset, amount);
    return real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    remember(f, size, std::numeric_limits<sqlite3_int64>::max() - size);
    return real(f)->pMethods->xTruncate(real(f), size);
}

const sqlite3_io_methods kMethods = [] {
    sqlite3_io_methods methods = jet::ForwardingFile::methods();
    methods.xClose = xClose;
    methods.xWrite = xWrite;
    methods.xTruncate = xTruncate;
    return methods;
}();

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    ShimFile* file = reinterpret_cast<ShimFile*>(f);
    file->forward.base.pMethods = nullptr;
    file->forward.below = static_cast<sqlite3_file*>(sqlite3_malloc(base->szOsFile));
    if (!file->forward.below) return SQLITE_NOMEM;
    std::memset(file->forward.below, 0, size_t(base->szOsFile));
    const int rc = base->xOpen(base, name, file->forward.below, flags, outFlags);
    if (!file->forward.below->pMethods) {
        sqlite3_free(file->forward.below);
        return rc == SQLITE_OK ? SQLITE_CANTOPEN : rc;
    }
    QByteArray path;
    if (name) {
        Watch watch;
        if (watch) path = onDisk(name);
    }
    new (&file->path) QByteArray(path);
    file->forward.base.pMethods = &kMethods;
    return rc;
}

// The change a name just went through, with what it held before.
void pushChange(const QByteArray& path, Model::Staged&& staged) {
    model->changes.push_back({staged.folder, nameOf(path), staged.device, std::move(staged.before)});
}

}  // namespace

void install(const QString& diskFolder, quint64 seed) {
    model = new Model;
    model->root = canonical(QFile::encodeName(diskFolder));
    model->seed = seed;
    jet::Connection::configureLibrary();  // registering starts SQLite
    base = sqlite3_vfs_find(nullptr);
    shim = *base;
    shim.zName = "powerloss";
    shim.szOsFile = int(sizeof(ShimFile));
    shim.pNext = nullptr;
    shim.xOpen = xOpen;
    sqlite3_vfs_register(&shim, 1);
}

void restore() {
    if (!model || inside) return;
    // The lock is kept: the power is gone, so a change another thread (the row lane, a copy worker)
    // is about to make waits here until the process dies instead of landing after the cut.
    mutex.lock();
    inside = true;
    int databases = 0;
    int cut = 0;
    for (const auto& [path, state] : model->unsynced) {
        struct stat st;
        if (::stat(path.constData(), &st) != 0) continue;
        cutContent(path, withoutUnsynced(readAll(path), path, state), st);
        ++databases;
    }
    for (const auto& [inode, path] : model->fresh) {
        struct stat st;
        if (path.isEmpty() || model->unsynced.count(path) || ::lstat(path.constData(), &st) != 0 ||
            st.st_dev != inode.first || st.st_ino != inode.second)
            continue;
        cutContent(path, readAll(path).left(kept(path, qsizetype(st.st_size))), st);
        ++cut;
    }
    for (auto it = model->changes.rbegin(); it != model->changes.rend(); ++it) {
        const QByteArray path = it->folder + '/' + it->name;
        removeAny(path);
        if (!it->before) continue;
        if (it->before->folder)
            ::mkdir(path.constData(), 0777);
        else
            putFile(path, *it->before);
    }
    std::fprintf(stderr,
                 "power loss: %d files with unsynced writes, %d new files unsynced, %zu names put back\n",
                 databases, cut, model->changes.size());
}

namespace calls {

void synced(int fd) {
    Watch watch;
    if (!watch) return;
    struct stat st;
    if (::fstat(fd, &st) != 0) return;
    const QByteArray path = pathOfDescriptor(fd);
    if (S_ISDIR(st.st_mode)) {
        std::erase_if(model->changes, [&](const Model::Change& c) { return c.folder == path; });
        return;
    }
    model->fresh.erase({st.st_dev, st.st_ino});
    model->unsynced.erase(path);
}

void syncedFileSystem(int fd) {
    Watch watch;
    if (!watch) return;
    struct stat st;
    if (::fstat(fd, &st) != 0) return;
    const dev_t device = st.st_dev;
    std::erase_if(model->changes, [&](const Model::Change& c) { return c.device == device; });
    std::erase_if(model->fresh, [&](const auto& entry) { return entry.first.first == device; });
    std::erase_if(model->unsynced, [&](const auto& entry) { return entry.second.device == device; });
}

void made(int fd, const char* path) {
    Watch watch;
    if (!watch) return;
    struct stat st;
    if (::fstat(fd, &st) != 0) return;
    const QByteArray full = path ? onDisk(path) : QByteArray();
    if (path && full.isEmpty()) return;
    if (!path) {
        // An unnamed file: watched once it is linked under the disk.
        model->fresh[{st.st_dev, st.st_ino}] = QByteArray();
        return;
    }
    model->fresh[{st.st_dev, st.st_ino}] = full;
    model->changes.push_back({folderOf(full), nameOf(full), st.st_dev, std::nullopt});
}

void beforeChange(const char* path) {
    Watch watch;
    if (!watch) return;
    const QByteArray full = onDisk(path);
    if (full.isEmpty()) return;
    Model::Staged staged;
    staged.folder = folderOf(full);
    struct stat st;
    if (::stat(staged.folder.constData(), &st) == 0) staged.device = st.st_dev;
    if (::lstat(full.constData(), &st) == 0) {
        staged.before = durable(full, st);
        staged.inode = std::make_pair(st.st_dev, st.st_ino);
    }
    model->staged[full] = std::move(staged);
}

void changed(const char* path, int result, bool movedAway) {
    Watch watch;
    if (!watch) return;
    const QByteArray full = onDisk(path);
    if (full.isEmpty()) return;
    const auto found = model->staged.find(full);
    if (found == model->staged.end()) return;
    Model::Staged staged = std::move(found->second);
    model->staged.erase(found);
    if (result != 0) return;
    struct stat st;
    const bool there = ::lstat(full.constData(), &st) == 0;
    const bool same = there && staged.inode && *staged.inode == std::make_pair(st.st_dev, st.st_ino);
    if (staged.inode && !same && !movedAway) {
        // What the name held is gone from it, and with its last name from the disk.
        model->fresh.erase(*staged.inode);
        model->unsynced.erase(full);
    }
    if (there && !same) {
        if (const auto f = model->fresh.find({st.st_dev, st.st_ino}); f != model->fresh.end())
            f->second = full;
    }
    pushChange(full, std::move(staged));
}

QByteArray linkedPath(int folderFd, const char* name) {
    if (folderFd == AT_FDCWD || (name && name[0] == '/')) return QByteArray(name);
    return pathOfDescriptor(folderFd) + '/' + name;
}

}  // namespace calls

}  // namespace PowerLoss
