#include <dirent.h>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

#include "platform/fs/FileSystem.h"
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

// The entry of a folder that equals name without regard to case, or empty. Among several the
// first in exact sorted order wins, so the choice does not depend on the directory's order.
QString caseVariant(const QString& folderNative, const QString& name) {
    DIR* dir = ::opendir(native::encoded(folderNative));
    if (!dir) return {};
    QStringList matches;
    while (const dirent* entry = ::readdir(dir)) {
        QString entryName = QFile::decodeName(entry->d_name);
        if (entryName.compare(name, Qt::CaseInsensitive) == 0) matches << entryName;
    }
    ::closedir(dir);
    if (matches.isEmpty()) return {};
    std::sort(matches.begin(), matches.end());
    if (matches.size() > 1)
        qWarning("fs: %s holds %lld names differing only in case; using %s", qUtf8Printable(folderNative),
                 static_cast<long long>(matches.size()), qUtf8Printable(matches.first()));
    return matches.first();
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
    QString resolved = QStringLiteral("/");
    bool resolving = true;
    for (const QString& part : parts) {
        QString next = joined(resolved, part);
        if (resolving && !native::lstatOf(next, st)) {
            QString variant = caseVariant(resolved, part);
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
