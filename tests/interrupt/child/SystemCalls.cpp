// The child's own definitions of the system calls that make files durable, name them or remove them:
// the program's code (linked into the child) and SQLite call these, which call the system's and tell
// the power-loss model what the system did. Nothing but the model watches them; with no model
// installed they only pass the call on.
#include "tests/interrupt/child/PowerLoss.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>

namespace {

template <class F>
F next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

#define VMR_REAL(name) static const auto real = next<decltype(&::name)>(#name)

// Keeps errno as the system call left it across the model's work.
class KeptErrno {
public:
    KeptErrno() : saved_(errno) {}
    ~KeptErrno() { errno = saved_; }

private:
    int saved_;
};

bool missing(const char* path) {
    struct stat st;
    return ::lstat(path, &st) != 0;
}

// A rename, a link, an unlink or a folder made or removed, told to the model around the call.
template <class Call>
int changing(const char* path, Call&& call) {
    PowerLoss::calls::beforeChange(path);
    const int rc = call();
    KeptErrno kept;
    PowerLoss::calls::changed(path, rc);
    return rc;
}

bool temporaryFlags(int flags) {
    return (flags & O_TMPFILE) == O_TMPFILE;
}

// An open that may make a file: O_TMPFILE always does; O_CREAT does where nothing was there.
template <class Open>
int opening(const char* path, int flags, Open&& open) {
    const bool makes = temporaryFlags(flags) || ((flags & O_CREAT) && path && missing(path));
    const int fd = open();
    if (fd >= 0 && makes) {
        KeptErrno kept;
        PowerLoss::calls::made(fd, temporaryFlags(flags) ? nullptr : path);
    }
    return fd;
}

mode_t modeOf(int flags, va_list args) {
    return (flags & O_CREAT) || temporaryFlags(flags) ? mode_t(va_arg(args, int)) : 0;
}

}  // namespace

extern "C" {

int fsync(int fd) {
    VMR_REAL(fsync);
    const int rc = real(fd);
    KeptErrno kept;
    if (rc == 0) PowerLoss::calls::synced(fd);
    return rc;
}

int fdatasync(int fd) {
    VMR_REAL(fdatasync);
    const int rc = real(fd);
    KeptErrno kept;
    if (rc == 0) PowerLoss::calls::synced(fd);
    return rc;
}

int syncfs(int fd) noexcept {
    VMR_REAL(syncfs);
    const int rc = real(fd);
    KeptErrno kept;
    if (rc == 0) PowerLoss::calls::syncedFileSystem(fd);
    return rc;
}

int rename(const char* from, const char* to) noexcept {
    VMR_REAL(rename);
    PowerLoss::calls::beforeChange(from);
    PowerLoss::calls::beforeChange(to);
    const int rc = real(from, to);
    KeptErrno kept;
    PowerLoss::calls::changed(from, rc, true);
    PowerLoss::calls::changed(to, rc);
    return rc;
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) noexcept {
    VMR_REAL(linkat);
    const QByteArray path = PowerLoss::calls::linkedPath(toFolder, to);
    return changing(path.constData(), [&] { return real(fromFolder, from, toFolder, to, flags); });
}

int unlink(const char* path) noexcept {
    VMR_REAL(unlink);
    return changing(path, [&] { return real(path); });
}

int rmdir(const char* path) noexcept {
    VMR_REAL(rmdir);
    return changing(path, [&] { return real(path); });
}

int mkdir(const char* path, mode_t mode) noexcept {
    VMR_REAL(mkdir);
    return changing(path, [&] { return real(path, mode); });
}

int mkostemp(char* pattern, int flags) {
    VMR_REAL(mkostemp);
    const int fd = real(pattern, flags);
    KeptErrno kept;
    if (fd >= 0) PowerLoss::calls::made(fd, pattern);
    return fd;
}

int open(const char* path, int flags, ...) {
    VMR_REAL(open);
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    return opening(path, flags, [&] { return real(path, flags, mode); });
}

int open64(const char* path, int flags, ...) {
    VMR_REAL(open64);
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    return opening(path, flags, [&] { return real(path, flags, mode); });
}

int openat(int folder, const char* path, int flags, ...) {
    VMR_REAL(openat);
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    // Only a file made unnamed is watched here; the program names new files by full paths.
    const int fd = real(folder, path, flags, mode);
    if (fd >= 0 && temporaryFlags(flags)) {
        KeptErrno kept;
        PowerLoss::calls::made(fd, nullptr);
    }
    return fd;
}

}  // extern "C"
