#include <fcntl.h>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <optional>

#include "platform/fs/PathMap.h"

#include "platform/fs/FileSystem.h"
#include "platform/fs/FolderCache.h"
#include "platform/fs/HeldFolders.h"
#include "platform/fs/Native.h"
#include "platform/fs/SoleWriter.h"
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

bool plainComponent(QStringView component) {
    return !component.isEmpty() && component != u"." && component != u"..";
}

// The components below the root, with "." and ".." folded as Windows folds them.
QStringList components(const QString& path) {
    QString unified = path;
    unified.replace('/', '\\');
    const QString rest = rootedRest(unified);
    // Sized once: every path of a copy comes through here.
    QStringList parts;
    parts.reserve(rest.count('\\') + 1);
    for (const QStringView part : QStringView(rest).tokenize(u'\\', Qt::SkipEmptyParts)) {
        if (part == u".") continue;
        if (part == u"..") {
            if (!parts.isEmpty()) parts.removeLast();
            continue;
        }
        parts.append(part.toString());
    }
    return parts;
}

// The native form of a rooted path with nothing to fold (no ".", ".." or empty component), turned in
// one pass; a null string for any other path, which then takes the way through its components.
QString plainNative(const QString& path) {
    qsizetype at = 0;
    if (path.size() >= 2 && path[1] == u':') {
        if (path[0] != u'Z' && path[0] != u'z') return {};
        at = 2;
    }
    if (at == path.size()) return {};
    QString native(path.size() - at, Qt::Uninitialized);
    QChar* out = native.data();
    qsizetype componentStart = at;  // of the component being copied, after its separator
    for (qsizetype i = at; i < path.size(); ++i) {
        const QChar c = path[i];
        if (c != u'\\' && c != u'/') {
            if (i == at) return {};  // not rooted
            *out++ = c;
            continue;
        }
        if (i > at && !plainComponent(QStringView(path).sliced(componentStart, i - componentStart)))
            return {};
        *out++ = u'/';
        componentStart = i + 1;
    }
    if (!plainComponent(QStringView(path).sliced(componentStart))) return {};
    return native;
}

QString joined(const QString& folderNative, const QString& name) {
    return folderNative == QStringLiteral("/") ? "/" + name : folderNative + "/" + name;
}

// lstat of a native path, relative to its folder where a descriptor of that is held.
bool lookAt(const QString& nativePath, struct stat& st) {
    const qsizetype slash = nativePath.lastIndexOf('/');
    const int held = slash > 0 ? HeldFolders::instance().find(nativePath.left(slash)) : -1;
    if (held < 0) return native::lstatOf(nativePath, st);
    return ::fstatat(held, native::encoded(nativePath.mid(slash + 1)), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

ResolvedPath foundAt(const QString& native, const struct stat& st) {
    ResolvedPath resolved{native, ResolvedPath::Entry::Found};
    resolved.found = st;
    return resolved;
}

ResolvedPath missingAt(const QString& native, bool folderFound) {
    ResolvedPath resolved{native, ResolvedPath::Entry::Missing};
    resolved.folderFound = folderFound;
    return resolved;
}

}  // namespace

// A folder walked to: complete when every component is there (as spelled or in another case).
struct PathMap::Walk {
    QString folder;
    bool complete = true;
};

PathMap& PathMap::instance() {
    static PathMap map;
    return map;
}

// A name not found as spelled in the folder: its case variant there, or the name as given, which is
// then known to be missing.
ResolvedPath PathMap::variantIn(const QString& folderNative, const QString& name) {
    bool folder = false;
    const QString variant = cache_.caseVariant(folderNative, name, &folder);
    if (!variant.isEmpty()) return {joined(folderNative, variant)};
    return missingAt(joined(folderNative, name), folder);
}

// Walks parts[from, count) down from start, the folder that parts[0, from) resolved to, each
// component resolved by case. A complete walk that took another case somewhere is remembered, so
// that later names in the same folder skip it.
PathMap::Walk PathMap::walkFolder(const QStringList& parts, qsizetype count, qsizetype from,
                                  const QString& start) {
    Walk walk{start};
    QStringList listed;
    for (qsizetype i = from; i < count; ++i) {
        const QString& part = parts[i];
        QString next = joined(walk.folder, part);
        struct stat st;
        if (walk.complete && (cache_.lacks(walk.folder, part) || !native::lstatOf(next, st))) {
            const QString variant = cache_.caseVariant(walk.folder, part);
            if (variant.isEmpty()) {
                walk.complete = false;
            } else {
                listed << walk.folder;
                next = joined(walk.folder, variant);
            }
        }
        walk.folder = next;
    }
    if (!walk.complete) return walk;
    // A walk from a folder resolved in this scope took another case there: kept for the scope.
    if (from > 0 && from < count)
        cache_.rememberForScope("/" + parts.mid(0, count).join('/'), walk.folder);
    else if (!listed.isEmpty())
        cache_.rememberFolder("/" + parts.mid(0, count).join('/'), walk.folder, listed);
    return walk;
}

// The name in a folder walked to; below a missing component nothing is there to look at.
ResolvedPath PathMap::nameIn(const Walk& walk, const QString& name) {
    const QString candidate = joined(walk.folder, name);
    if (!walk.complete) return missingAt(candidate, false);
    if (cache_.lacks(walk.folder, name)) return missingAt(candidate, true);
    struct stat st;
    if (native::lstatOf(candidate, st)) return foundAt(candidate, st);
    return variantIn(walk.folder, name);
}

// Under a SoleWriter: a name that the trusted listing of its folder lacks, or one below a folder
// resolved by case in this scope (which is then not there as spelled), without looking as spelled.
// The cache answers both in one question; the path's components are split only for a walk.
std::optional<ResolvedPath> PathMap::resolvedInScope(const QString& path, const QString& direct) {
    const FolderCache::InScope known = cache_.knownInScope(direct);
    if (known.lacking) return missingAt(direct, true);
    if (known.folder.isEmpty()) return std::nullopt;
    const QStringList split = components(path);
    return nameIn(walkFolder(split, split.size() - 1, known.depth, known.folder), native::nameOf(direct));
}

ResolvedPath PathMap::resolve(const QString& path) {
    // Most paths are plain: their components are split only where a walk by case needs them.
    QString direct = plainNative(path);
    if (direct.isNull()) direct = "/" + components(path).join('/');
    const bool root = direct == QStringLiteral("/");
    if (SoleWriter::scope() != 0 && !root)
        if (std::optional<ResolvedPath> known = resolvedInScope(path, direct)) return *std::move(known);
    struct stat st;
    if (lookAt(direct, st)) return foundAt(direct, st);
    if (root) return {direct};
    const QString parent = native::parentOf(direct);
    const QString name = native::nameOf(direct);
    // A folder resolved before stays resolved while the folders that chose its case are unchanged,
    // and none of them has had the exact spelling added since (that changes them too).
    const QString known = cache_.resolvedFolder(parent);
    if (!known.isEmpty()) {
        const QString candidate = joined(known, name);
        if (native::lstatOf(candidate, st)) return foundAt(candidate, st);
        if (native::statOf(known, st) && S_ISDIR(st.st_mode)) return variantIn(known, name);
    }
    // Most misses are a new name in a folder spelled exactly: one lookup, whose stat of the folder
    // tells whether it is there.
    ResolvedPath inParent = variantIn(parent, name);
    if (inParent.entry != ResolvedPath::Entry::Missing || inParent.folderFound) return inParent;
    const QStringList split = components(path);
    return nameIn(walkFolder(split, split.size() - 1, 0, QStringLiteral("/")), name);
}

void PathMap::added(const QString& nativePath) {
    cache_.added(native::parentOf(nativePath), native::nameOf(nativePath));
}

void PathMap::changed(const QString& folderNative) {
    cache_.changed(folderNative);
}

void PathMap::scopeEnded() {
    cache_.scopeEnded();
}

QString toNative(const QString& path) {
    return PathMap::instance().resolve(path).native;
}

QString toWindows(const QString& nativePath) {
    const QString absolute = QFileInfo(nativePath).absoluteFilePath();
    QStringList parts;
    for (const QString& part : absolute.split('/', Qt::SkipEmptyParts)) {
        if (!native::hasWindowsForm(part)) vb::raise(75, absolute);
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
