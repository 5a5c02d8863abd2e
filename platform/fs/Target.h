#pragma once

#include <sys/stat.h>
#include <QString>
#include <cerrno>

#include "platform/fs/FileSystem.h"
#include "platform/fs/Native.h"
#include "platform/vb/VbError.h"

// Helpers of the file layer's own sources: a path resolved once, with the errors it raises.
namespace fs {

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

// stat of a path that must exist, or the runtime's not-found error.
inline struct stat existing(const Target& target) {
    struct stat st;
    if (!native::statOf(target.native, st)) target.fail();
    return st;
}

}  // namespace fs
