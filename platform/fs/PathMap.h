#pragma once

#include <sys/stat.h>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/fs/FolderCache.h"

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

// The one owner of path resolution. It keeps the folder cache behind it: resolving asks the cache,
// and this layer's changes reach the cache through it, so the two never disagree on a folder.
class PathMap {
public:
    static PathMap& instance();

    // Raises as toNative raises.
    ResolvedPath resolve(const QString& path);

    // This layer created the native path (its name in its folder).
    void added(const QString& nativePath);
    // This layer removed or renamed something in the folder.
    void changed(const QString& folderNative);
    // The outermost SoleWriter scope ended.
    void scopeEnded();

private:
    struct Walk;

    std::optional<ResolvedPath> resolvedInScope(const QString& path, const QString& direct);
    ResolvedPath variantIn(const QString& folderNative, const QString& name);
    ResolvedPath nameIn(const Walk& walk, const QString& name);
    Walk walkFolder(const QStringList& parts, qsizetype count, qsizetype from, const QString& start);

    FolderCache cache_;
};

}  // namespace fs
