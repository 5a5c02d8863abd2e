#include "platform/jet/SequentialReads.h"

#include "platform/jet/ForwardingFile.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>

namespace jet {

namespace {

// A block of pages read at once: 16 pages of 4 KB. Larger blocks save few more system calls and
// copy more of what a walk that turns away never reads.
constexpr int kBlockBytes = 64 * 1024;

struct BlockFile {
    ForwardingFile forward;
    bool buffered;  // the main database file, not a journal or a temporary file
    char* block;
    sqlite3_int64 blockStart;
    int blockBytes;       // 0 when it holds nothing
    sqlite3_int64 after;  // where the last read ended
};

sqlite3_vfs* realVfs() {
    return sqlite3_vfs_find(nullptr);
}

BlockFile* blockFile(sqlite3_file* file) {
    return reinterpret_cast<BlockFile*>(file);
}

sqlite3_file* real(sqlite3_file* file) {
    return blockFile(file)->forward.below;
}

void forget(BlockFile* file) {
    file->blockBytes = 0;
}

int xClose(sqlite3_file* file) {
    BlockFile* f = blockFile(file);
    const int rc = real(file)->pMethods ? real(file)->pMethods->xClose(real(file)) : SQLITE_OK;
    std::free(f->block);
    f->block = nullptr;
    return rc;
}

bool holds(const BlockFile* f, sqlite3_int64 offset, int amount) {
    return f->blockBytes > 0 && offset >= f->blockStart && offset + amount <= f->blockStart + f->blockBytes;
}

// Forward of the last read and not far from it: a walk through the pages in file order, which may
// step over the pages of another table or index laid between them.
bool movesForward(const BlockFile* f, sqlite3_int64 offset) {
    return f->after > 0 && offset >= f->after && offset - f->after < kBlockBytes;
}

int xRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    BlockFile* f = blockFile(file);
    if (f->buffered && amount < kBlockBytes) {
        if (!holds(f, offset, amount) && movesForward(f, offset)) {
            if (!f->block) f->block = static_cast<char*>(std::malloc(kBlockBytes));
            // A block that runs past the end of the file reads short: then only what was asked.
            forget(f);
            if (f->block &&
                real(file)->pMethods->xRead(real(file), f->block, kBlockBytes, offset) == SQLITE_OK) {
                f->blockStart = offset;
                f->blockBytes = kBlockBytes;
            }
        }
        if (holds(f, offset, amount)) {
            std::memcpy(buffer, f->block + (offset - f->blockStart), std::size_t(amount));
            f->after = offset + amount;
            return SQLITE_OK;
        }
        f->after = offset + amount;
    }
    return real(file)->pMethods->xRead(real(file), buffer, amount, offset);
}

int xWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    forget(blockFile(file));
    return real(file)->pMethods->xWrite(real(file), buffer, amount, offset);
}

int xTruncate(sqlite3_file* file, sqlite3_int64 size) {
    forget(blockFile(file));
    return real(file)->pMethods->xTruncate(real(file), size);
}

// Whatever another process wrote while no lock was held shows up after the next one is taken.
int xLock(sqlite3_file* file, int level) {
    forget(blockFile(file));
    return real(file)->pMethods->xLock(real(file), level);
}

int xUnlock(sqlite3_file* file, int level) {
    forget(blockFile(file));
    return real(file)->pMethods->xUnlock(real(file), level);
}

const sqlite3_io_methods kMethods = [] {
    sqlite3_io_methods methods = ForwardingFile::methods();
    methods.xClose = xClose;
    methods.xRead = xRead;
    methods.xWrite = xWrite;
    methods.xTruncate = xTruncate;
    methods.xLock = xLock;
    methods.xUnlock = xUnlock;
    return methods;
}();

int xOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    sqlite3_vfs* below = static_cast<sqlite3_vfs*>(vfs->pAppData);
    BlockFile* f = blockFile(file);
    std::memset(f, 0, sizeof(BlockFile));
    f->forward.below = reinterpret_cast<sqlite3_file*>(f + 1);
    f->buffered = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    const int rc = below->xOpen(below, name, f->forward.below, flags, outFlags);
    // A file the layer below could not open has no methods: SQLite closes nothing then.
    f->forward.base.pMethods = f->forward.below->pMethods ? &kMethods : nullptr;
    return rc;
}

int xDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    auto* below = static_cast<sqlite3_vfs*>(vfs->pAppData);
    return below->xDelete(below, name, syncDir);
}

int xAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    auto* below = static_cast<sqlite3_vfs*>(vfs->pAppData);
    return below->xAccess(below, name, flags, out);
}

int xFullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    auto* below = static_cast<sqlite3_vfs*>(vfs->pAppData);
    return below->xFullPathname(below, name, size, out);
}

void* xDlOpen(sqlite3_vfs* vfs, const char* name) {
    auto* below = static_cast<sqlite3_vfs*>(vfs->pAppData);
    return below->xDlOpen(below, name);
}

void xDlError(sqlite3_vfs* vfs, int size, char* out) {
    auto* below = static_cast<sqlite3_vfs*>(vfs->pAppData);
    below->xDlError(below, size, out);
}

void (*xDlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
    auto* below = static_cast<sqlite3_vfs*>(vfs->pAppData);
    return below->xDlSym(below, handle, symbol);
}

void xDlClose(sqlite3_vfs* vfs, void* handle) {
    auto* below = static_cast<sqlite3_vfs*>(vfs->pAppData);
    below->xDlClose(below, handle);
}

int xRandomness(sqlite3_vfs* vfs, int size, char* out) {
    auto* below = static_cast<sqlite3_vfs*>(vfs->pAppData);
    return below->xRandomness(below, size, out);
}

int xSleep(sqlite3_vfs* vfs, int microseconds) {
    auto* below = static_cast<sqlite3_vfs*>(vfs->pAppData);
    return below->xSleep(below, microseconds);
}

int xCurrentTime(sqlite3_vfs* vfs, double* out) {
    auto* below = static_cast<sqlite3_vfs*>(vfs->pAppData);
    return below->xCurrentTime(below, out);
}

int xGetLastError(sqlite3_vfs* vfs, int size, char* out) {
    auto* below = static_cast<sqlite3_vfs*>(vfs->pAppData);
    return below->xGetLastError(below, size, out);
}

int xCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    auto* below = static_cast<sqlite3_vfs*>(vfs->pAppData);
    return below->xCurrentTimeInt64(below, out);
}

const char* registerOnce() {
    static const char* const kName = "jet-sequential";
    sqlite3_vfs* below = realVfs();
    // The layer below is the system's (unix): version 3 with every method, which the ones here pass on.
    if (!below || below->iVersion < 2 || !below->xCurrentTimeInt64) return nullptr;
    static sqlite3_vfs vfs = {};
    vfs.iVersion = 2;
    vfs.szOsFile = int(sizeof(BlockFile)) + below->szOsFile;
    vfs.mxPathname = below->mxPathname;
    vfs.zName = kName;
    vfs.pAppData = below;
    vfs.xOpen = xOpen;
    vfs.xDelete = xDelete;
    vfs.xAccess = xAccess;
    vfs.xFullPathname = xFullPathname;
    vfs.xDlOpen = xDlOpen;
    vfs.xDlError = xDlError;
    vfs.xDlSym = xDlSym;
    vfs.xDlClose = xDlClose;
    vfs.xRandomness = xRandomness;
    vfs.xSleep = xSleep;
    vfs.xCurrentTime = xCurrentTime;
    vfs.xGetLastError = xGetLastError;
    vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
    return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK ? kName : nullptr;
}

}  // namespace

const char* SequentialReads::vfsName() {
    static const char* const name = registerOnce();
    return name;
}

}  // namespace jet
