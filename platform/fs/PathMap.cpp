#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

#include "platform/fs/PathMap.h"

#include "platform/fs/FileSystem.h"
#include "platform/fs/FolderCache.h"
#include "platform/fs/Native.h"
#include "platform/vb/VbError.h"

namespace fs {

namespace {

// The rest of a Windows-form path after its root; only Z: (or no drive) is this system's root.
QString rootedRest(const QString& path) {
    if (path.size() >= 2 && path[1] == ':') {
        QString rest = path.mid(2);
        if (path[0].toUpper() != 'Z' || (!rest.isEmpty() && rest[0] != '\\')) vb::raise(76, path);
        return rest;
    }
    if (!path.startsWith('\\') || path.startsWith(QStringLiteral("\\\\"))) vb::raise(76, path);
    return path;
}

// The components below the root, with "." and ".." folded as Windows folds them.
QStringList components(const QString& path) {
    QString unified = path;
    unified.replace('/', '\\');
    QStringList parts;
    for (const QString& part : rootedRest(unified).split('\\', Qt::SkipEmptyParts)) {
        if (part == QStringLiteral(".")) continue;
        if (part == QStringLiteral("..")) {
            if (!parts.isEmpty()) parts.removeLast();
            continue;
        }
        parts << part;
    }
    return parts;
}

QString joined(const QString& folderNative, const QString& name) {
    return folderNative == QStringLiteral("/") ? "/" + name : folderNative + "/" + name;
}

ResolvedPath foundAt(const QString& native, const struct stat& st) {
    ResolvedPath resolved{native, ResolvedPath::Entry::Found};
    resolved.found = st;
    return resolved;
}

// A name not found as spelled in the folder: its case variant there, or the name as given, which is
// then known to be missing.
ResolvedPath variantIn(const QString& folderNative, const QString& name) {
    bool folder = false;
    const QString variant = FolderCache::instance().caseVariant(folderNative, name, &folder);
    if (!variant.isEmpty()) return {joined(folderNative, variant)};
    ResolvedPath resolved{joined(folderNative, name), ResolvedPath::Entry::Missing};
    resolved.folderFound = folder;
    return resolved;
}

// Walks the folders from the root, each component resolved by case; remembers the result when
// every component exists, so that later names in the same folder skip the walk.
QString walkFolder(const QStringList& parts, const QString& givenNative) {
    QString resolved = QStringLiteral("/");
    QStringList listed;
    bool resolving = true;
    for (const QString& part : parts) {
        QString next = joined(resolved, part);
        struct stat st;
        if (resolving && !native::lstatOf(next, st)) {
            const QString variant = FolderCache::instance().caseVariant(resolved, part);
            if (variant.isEmpty()) {
                resolving = false;
            } else {
                listed << resolved;
                next = joined(resolved, variant);
            }
        }
        resolved = next;
    }
    if (resolving && !listed.isEmpty()) FolderCache::instance().rememberFolder(givenNative, resolved, listed);
    return resolved;
}

}  // namespace

ResolvedPath resolvePath(const QString& path) {
    const QStringList parts = components(path);
    const QString direct = "/" + parts.join('/');
    struct stat st;
    if (native::lstatOf(direct, st)) return foundAt(direct, st);
    if (parts.isEmpty()) return {direct};
    const QString parent = native::parentOf(direct);
    const QString& name = parts.last();
    // A folder resolved before stays resolved while the folders that chose its case are unchanged,
    // and none of them has had the exact spelling added since (that changes them too).
    const QString known = FolderCache::instance().resolvedFolder(parent);
    if (!known.isEmpty()) {
        const QString candidate = joined(known, name);
        if (native::lstatOf(candidate, st)) return foundAt(candidate, st);
        if (native::statOf(known, st) && S_ISDIR(st.st_mode)) return variantIn(known, name);
    }
    // Most misses are a new name in a folder spelled exactly: one lookup, whose stat of the folder
    // tells whether it is there.
    ResolvedPath inParent = variantIn(parent, name);
    if (inParent.entry != ResolvedPath::Entry::Missing || inParent.folderFound) return inParent;
    const QString folder = walkFolder(parts.mid(0, parts.size() - 1), parent);
    const QString candidate = joined(folder, name);
    if (native::lstatOf(candidate, st)) return foundAt(candidate, st);
    return variantIn(folder, name);
}

QString toNative(const QString& path) {
    return resolvePath(path).native;
}

QString toWindows(const QString& nativePath) {
    const QString absolute = QFileInfo(nativePath).absoluteFilePath();
    QStringList parts;
    for (const QString& part : absolute.split('/', Qt::SkipEmptyParts)) {
        if (part.contains('\\')) vb::raise(75, absolute);
        if (part == QStringLiteral(".")) continue;
        if (part == QStringLiteral("..")) {
            if (!parts.isEmpty()) parts.removeLast();
            continue;
        }
        parts << part;
    }
    return "Z:\\" + parts.join('\\');
}

}  // namespace fs
