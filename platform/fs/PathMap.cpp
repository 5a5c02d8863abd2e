#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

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

}  // namespace

QString toNative(const QString& path) {
    const QStringList parts = components(path);
    const QString direct = "/" + parts.join('/');
    struct stat st;
    if (native::lstatOf(direct, st)) return direct;
    // Most misses are a new name in a folder spelled exactly: one more stat and one lookup.
    const QString parent = native::parentOf(direct);
    if (!parts.isEmpty() && native::lstatOf(parent, st)) {
        const QString variant = FolderCache::instance().caseVariant(parent, parts.last());
        return variant.isEmpty() ? direct : joined(parent, variant);
    }
    QString resolved = QStringLiteral("/");
    bool resolving = true;
    for (const QString& part : parts) {
        QString next = joined(resolved, part);
        if (resolving && !native::lstatOf(next, st)) {
            const QString variant = FolderCache::instance().caseVariant(resolved, part);
            if (variant.isEmpty()) {
                resolving = false;
            } else {
                next = joined(resolved, variant);
            }
        }
        resolved = next;
    }
    return resolved;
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
