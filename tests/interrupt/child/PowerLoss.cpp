#include "tests/interrupt/child/PowerLoss.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <limits>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace PowerLoss {

namespace {

// A database file's writes since its last sync, each with the bytes it covered, and its size then.
struct Unsynced {
    sqlite3_int64 size = -1;
    struct Undo {
        sqlite3_int64 offset;
        QByteArray before;
    };
    std::vector<Undo> undo;
};

std::map<std::string, Unsynced>& unsynced() {
    static std::map<std::string, Unsynced> files;
    return files;
}

// A file the file layer replaced since the last folder sync, with what was there before.
struct Replaced {
    QString target;
    std::optional<QByteArray> before;
    QDateTime modified;
};

std::vector<Replaced>& replaced() {
    static std::vector<Replaced> files;
    return files;
}

sqlite3_vfs* base = nullptr;
sqlite3_vfs shim;

struct ShimFile {
    sqlite3_file file;
    sqlite3_file* real;
    std::string path;  // empty for a temporary file, which a power loss takes with it
};

sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<ShimFile*>(f)->real;
}

// Remembers what the bytes from offset on held before a write or a truncation covers them.
void remember(sqlite3_file* f, sqlite3_int64 offset, sqlite3_int64 amount) {
    ShimFile* file = reinterpret_cast<ShimFile*>(f);
    if (file->path.empty()) return;
    sqlite3_int64 size = 0;
    if (file->real->pMethods->xFileSize(file->real, &size) != SQLITE_OK) return;
    Unsynced& state = unsynced()[file->path];
    if (state.size < 0) state.size = size;
    const sqlite3_int64 end = std::min(size, offset + amount);
    if (end <= offset) return;
    QByteArray before(qsizetype(end - offset), '\0');
    file->real->pMethods->xRead(file->real, before.data(), int(before.size()), offset);
    state.undo.push_back({offset, before});
}

int xClose(sqlite3_file* f) {
    ShimFile* file = reinterpret_cast<ShimFile*>(f);
    const int rc = file->real->pMethods->xClose(file->real);
    sqlite3_free(file->real);
    using std::string;
    file->path.~string();
    return rc;
}
int xRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    return real(f)->pMethods->xRead(real(f), buffer, amount, offset);
}
int xWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    remember(f, offset, amount);
    return real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    remember(f, size, std::numeric_limits<sqlite3_int64>::max() - size);
    return real(f)->pMethods->xTruncate(real(f), size);
}
int xSync(sqlite3_file* f, int flags) {
    const int rc = real(f)->pMethods->xSync(real(f), flags);
    if (rc == SQLITE_OK) unsynced().erase(reinterpret_cast<ShimFile*>(f)->path);
    return rc;
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return real(f)->pMethods->xFileSize(real(f), size);
}
int xLock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xLock(real(f), level);
}
int xUnlock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xUnlock(real(f), level);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return real(f)->pMethods->xSectorSize(real(f));
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) {
    real(f)->pMethods->xShmBarrier(real(f));
}
int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}
int xFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return real(f)->pMethods->xFetch(real(f), offset, amount, out);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return real(f)->pMethods->xUnfetch(real(f), offset, page);
}

const sqlite3_io_methods kMethods = {
    3,
    xClose,
    xRead,
    xWrite,
    xTruncate,
    xSync,
    xFileSize,
    xLock,
    xUnlock,
    xCheckReservedLock,
    xFileControl,
    xSectorSize,
    xDeviceCharacteristics,
    xShmMap,
    xShmLock,
    xShmBarrier,
    xShmUnmap,
    xFetch,
    xUnfetch,
};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    ShimFile* file = reinterpret_cast<ShimFile*>(f);
    file->file.pMethods = nullptr;
    file->real = static_cast<sqlite3_file*>(sqlite3_malloc(base->szOsFile));
    if (!file->real) return SQLITE_NOMEM;
    std::memset(file->real, 0, size_t(base->szOsFile));
    const int rc = base->xOpen(base, name, file->real, flags, outFlags);
    if (!file->real->pMethods) {
        sqlite3_free(file->real);
        return rc == SQLITE_OK ? SQLITE_CANTOPEN : rc;
    }
    new (&file->path) std::string(name ? name : "");
    file->file.pMethods = &kMethods;
    return rc;
}

int xDelete(sqlite3_vfs*, const char* name, int syncFolder) {
    unsynced().erase(name);
    return base->xDelete(base, name, syncFolder);
}

// Puts a database file back as its last sync left it: the writes since undone, newest first.
void restoreDatabaseFile(const std::string& path, const Unsynced& state) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return;
    for (auto it = state.undo.rbegin(); it != state.undo.rend(); ++it)
        [[maybe_unused]] const ssize_t put =
            ::pwrite(fd, it->before.constData(), size_t(it->before.size()), it->offset);
    [[maybe_unused]] const int cut = ::ftruncate(fd, state.size);
    ::close(fd);
}

}  // namespace

void install() {
    base = sqlite3_vfs_find(nullptr);
    shim = *base;
    shim.zName = "powerloss";
    shim.szOsFile = int(sizeof(ShimFile));
    shim.pNext = nullptr;
    shim.xOpen = xOpen;
    shim.xDelete = xDelete;
    sqlite3_vfs_register(&shim, 1);
}

void noteSync(const QString& nativePath) {
    // A folder synced: every replacement before it is on disk (its file was synced first, or the
    // whole file system was). A file synced: a database written through SQLite is on disk too (a
    // compacted copy is synced so).
    if (QFileInfo(nativePath).isDir())
        replaced().clear();
    else
        unsynced().erase(QFile::encodeName(nativePath).toStdString());
}

void noteReplace(const QString& targetNativePath) {
    QFile target(targetNativePath);
    Replaced entry{targetNativePath, std::nullopt, QFileInfo(target).lastModified()};
    if (target.open(QIODevice::ReadOnly)) entry.before = target.readAll();
    replaced().push_back(std::move(entry));
}

void restore() {
    for (const auto& [path, state] : unsynced()) restoreDatabaseFile(path, state);
    for (auto it = replaced().rbegin(); it != replaced().rend(); ++it) {
        QFile target(it->target);
        if (!it->before) {
            target.remove();
            continue;
        }
        if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate)) continue;
        target.write(*it->before);
        target.setFileTime(it->modified, QFileDevice::FileModificationTime);
    }
}

}  // namespace PowerLoss
