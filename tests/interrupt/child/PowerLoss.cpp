#include "tests/interrupt/child/PowerLoss.h"

#include "platform/jet/ForwardingFile.h"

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
    jet::ForwardingFile forward;
    std::string path;  // empty for a temporary file, which a power loss takes with it
};

sqlite3_file* real(sqlite3_file* f) {
    return jet::ForwardingFile::of(f)->below;
}

// Remembers what the bytes from offset on held before a write or a truncation covers them.
void remember(sqlite3_file* f, sqlite3_int64 offset, sqlite3_int64 amount) {
    ShimFile* file = reinterpret_cast<ShimFile*>(f);
    if (file->path.empty()) return;
    sqlite3_int64 size = 0;
    if (real(f)->pMethods->xFileSize(real(f), &size) != SQLITE_OK) return;
    Unsynced& state = unsynced()[file->path];
    if (state.size < 0) state.size = size;
    const sqlite3_int64 end = std::min(size, offset + amount);
    if (end <= offset) return;
    QByteArray before(qsizetype(end - offset), '\0');
    real(f)->pMethods->xRead(real(f), before.data(), int(before.size()), offset);
    state.undo.push_back({offset, before});
}

int xClose(sqlite3_file* f) {
    ShimFile* file = reinterpret_cast<ShimFile*>(f);
    const int rc = real(f)->pMethods->xClose(real(f));
    sqlite3_free(real(f));
    using std::string;
    file->path.~string();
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
int xSync(sqlite3_file* f, int flags) {
    const int rc = real(f)->pMethods->xSync(real(f), flags);
    if (rc == SQLITE_OK) unsynced().erase(reinterpret_cast<ShimFile*>(f)->path);
    return rc;
}

const sqlite3_io_methods kMethods = [] {
    sqlite3_io_methods methods = jet::ForwardingFile::methods();
    methods.xClose = xClose;
    methods.xWrite = xWrite;
    methods.xTruncate = xTruncate;
    methods.xSync = xSync;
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
    new (&file->path) std::string(name ? name : "");
    file->forward.base.pMethods = &kMethods;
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
