/*
 * Supplies SQLite file methods that do nothing but hand each call to the file below. Each one
 * finds that file from the shim's, calls the method of the same name in its table and returns the
 * result unchanged. The shim must have set the pointer below and opened that file before SQLite
 * calls any of them.
 */
#include "platform/jet/ForwardingFile.h"

namespace jet {

namespace {

// The cast inside of() holds only because the SQLite part is the first member. The lower file
// itself must be passed on, not the shim's, because its methods expect their own structure behind
// the pointer.
sqlite3_file* below(sqlite3_file* file) {
    return ForwardingFile::of(file)->below;
}

int xClose(sqlite3_file* f) {
    return below(f)->pMethods->xClose(below(f));
}
int xRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    return below(f)->pMethods->xRead(below(f), buffer, amount, offset);
}
int xWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    return below(f)->pMethods->xWrite(below(f), buffer, amount, offset);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return below(f)->pMethods->xTruncate(below(f), size);
}
int xSync(sqlite3_file* f, int flags) {
    return below(f)->pMethods->xSync(below(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return below(f)->pMethods->xFileSize(below(f), size);
}
int xLock(sqlite3_file* f, int level) {
    return below(f)->pMethods->xLock(below(f), level);
}
int xUnlock(sqlite3_file* f, int level) {
    return below(f)->pMethods->xUnlock(below(f), level);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return below(f)->pMethods->xCheckReservedLock(below(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return below(f)->pMethods->xFileControl(below(f), op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return below(f)->pMethods->xSectorSize(below(f));
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return below(f)->pMethods->xDeviceCharacteristics(below(f));
}
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    // The shared-memory and fetch slots are called unchecked, so the file below must provide them
    // too.
    return below(f)->pMethods->xShmMap(below(f), region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return below(f)->pMethods->xShmLock(below(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) {
    below(f)->pMethods->xShmBarrier(below(f));
}
int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    return below(f)->pMethods->xShmUnmap(below(f), deleteFlag);
}
int xFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return below(f)->pMethods->xFetch(below(f), offset, amount, out);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return below(f)->pMethods->xUnfetch(below(f), offset, page);
}

}  // namespace

const sqlite3_io_methods& ForwardingFile::methods() {
    // Filled by position, in the order SQLite declares the members. Swapping two entries of the
    // same signature, such as xLock and xUnlock, would still compile.
    static const sqlite3_io_methods kMethods = {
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
    return kMethods;
}

}  // namespace jet
