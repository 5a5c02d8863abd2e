#pragma once

#include <sys/stat.h>
#include <QString>

namespace fs {

// A path resolved as toNative resolves it, with what the resolution learnt of its last component on
// the way, so that a caller does not look at it again.
struct ResolvedPath {
    enum class Entry { Unknown, Found, Missing };
    QString native;
    Entry entry = Entry::Unknown;
    struct stat found {};      // lstat of the native path, where Found
    bool folderFound = false;  // where Missing: its folder exists as a folder
};

// Raises as toNative raises.
ResolvedPath resolvePath(const QString& path);

}  // namespace fs
