/*
 * Puts a counting layer between SQLite and its default VFS. install() copies the layer it finds,
 * replaces the open and delete calls and registers the result as the default; files opened through
 * it then get a method table whose xSync counts before passing the call on. The counters are
 * global to the process and only grow, so a caller measures work by subtracting two readings.
 */
#include "bench/convert/SyncCounter.h"

#include "platform/fs/FileSystem.h"
#include "platform/jet/Connection.h"
#include "platform/jet/ForwardingFile.h"

#include <sqlite3.h>

#include <QString>

#include <atomic>
#include <cstring>
#include <stdexcept>

namespace {

std::atomic<qint64> databaseSyncs{0}, fileSyncs{0}, commits{0};

sqlite3_vfs below;  // the default file layer, as found
sqlite3_vfs counting;

int xSync(sqlite3_file* file, int flags) {
    ++databaseSyncs;
    sqlite3_file* real = jet::ForwardingFile::of(file)->below;
    return real->pMethods->xSync(real, flags);
}

const sqlite3_io_methods kMethods = [] {
    sqlite3_io_methods methods = jet::ForwardingFile::methods();
    methods.xSync = xSync;
    return methods;
}();

int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* f = jet::ForwardingFile::of(file);
    std::memset(f, 0, sizeof(jet::ForwardingFile));
    // SQLite allocates szOsFile bytes for a file: the wrapper comes first, and the real file of
    // the layer below starts right behind it.
    f->below = reinterpret_cast<sqlite3_file*>(f + 1);
    const int rc = below.xOpen(&below, name, f->below, flags, outFlags);
    // SQLite closes a file whose pMethods is set even when its opening failed, so this is set just
    // when the layer below set its own.
    f->base.pMethods = f->below->pMethods ? &kMethods : nullptr;
    return rc;
}

bool endsWith(const char* name, const char* suffix) {
    const std::size_t n = std::strlen(name), s = std::strlen(suffix);
    return n >= s && std::strcmp(name + n - s, suffix) == 0;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    const int rc = below.xDelete(&below, name, syncDir);
    // With a rollback journal, its deletion is the commit point: "a.db-journal" counts, "a.db-wal"
    // does not.
    if (rc == SQLITE_OK && endsWith(name, "-journal")) ++commits;
    if (syncDir) ++databaseSyncs;
    return rc;
}

}  // namespace

void SyncCounter::install(bool fileLayer) {
    // Registering starts SQLite: configured first, the conversion runs as it ships.
    jet::Connection::configureLibrary();
    const sqlite3_vfs* found = sqlite3_vfs_find(nullptr);
    if (!found) throw std::runtime_error("no default SQLite file layer");
    // A second install would find the counting layer here, and xOpen would then call itself
    // without end.
    below = *found;
    counting = *found;  // the calls it does not watch go straight to the layer below
    counting.szOsFile = int(sizeof(jet::ForwardingFile)) + found->szOsFile;
    counting.zName = "sync-counting";
    counting.xOpen = xOpen;
    counting.xDelete = xDelete;
    if (sqlite3_vfs_register(&counting, 1) != SQLITE_OK)
        throw std::runtime_error("cannot register the sync-counting SQLite file layer");
    if (fileLayer) fs::setSyncHook([](const QString&, int) { ++fileSyncs; });
}

void SyncCounter::countFileSync() {
    ++fileSyncs;
}

SyncCounter::Counts SyncCounter::counts() {
    // Three separate loads: while other threads work, the numbers may belong to slightly different
    // moments.
    return {databaseSyncs.load(), fileSyncs.load(), commits.load()};
}
