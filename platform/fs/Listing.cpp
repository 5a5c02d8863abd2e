#include "platform/fs/Listing.h"

#include <dirent.h>
#include <QFile>
#include <algorithm>

#include "platform/fs/FileSystem.h"
#include "platform/fs/Native.h"
#include "platform/fs/TrustedListings.h"
#include "platform/fs/Wildcard.h"
#include "platform/vb/VbError.h"

namespace fs {

namespace {

enum class Kind { File, Folder, LinkedFolder, Other };

Kind kindOf(const QString& nativePath, unsigned char direntType) {
    // The directory's own type saves a stat for plain files and folders.
    if (direntType == DT_REG) return Kind::File;
    if (direntType == DT_DIR) return Kind::Folder;
    struct stat st;
    if (!native::lstatOf(nativePath, st)) return Kind::Other;
    const bool link = S_ISLNK(st.st_mode);
    if (link && !native::statOf(nativePath, st)) return Kind::Other;
    if (S_ISREG(st.st_mode)) return Kind::File;
    if (S_ISDIR(st.st_mode)) return link ? Kind::LinkedFolder : Kind::Folder;
    return Kind::Other;
}

void report(SkippedEntries* skipped, const QString& nativePath, SkippedEntry::Reason reason) {
    qWarning("fs: left out %s (%s)", qUtf8Printable(nativePath),
             reason == SkippedEntry::Reason::LinkedFolder ? "symbolic link to a folder"
                                                          : "name has no Windows form");
    if (skipped) skipped->push_back({nativePath, reason});
}

bool byName(const QString& a, const QString& b) {
    const int folded = a.compare(b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a < b;
}

// Names of one kind in a folder, sorted; entries that cannot be handed on are reported.
QStringList entries(const QString& folder, bool folders, SkippedEntries* skipped) {
    if (const TrustedListings::NamesPtr kept = TrustedListings::find(folder, folders)) return kept->names;
    const QString folderNative = toNative(folder);
    DIR* dir = ::opendir(native::encoded(folderNative));
    if (!dir) native::raiseErrno(errno == ENOENT ? ENOTDIR : errno, folderNative, folder);
    const QString base = folderNative == QStringLiteral("/") ? QString() : folderNative;
    QStringList names;
    bool leftOut = false;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray raw(entry->d_name);
        if (raw == "." || raw == "..") continue;
        const QString name = QFile::decodeName(raw);
        const QString path = base + "/" + name;
        const Kind kind = kindOf(path, entry->d_type);
        if (kind == Kind::Other || (kind == Kind::File) == folders) continue;
        if (name.contains('\\') || QFile::encodeName(name) != raw) {
            report(skipped, path, SkippedEntry::Reason::UnrepresentableName);
            leftOut = true;
        } else if (kind == Kind::LinkedFolder) {
            report(skipped, path, SkippedEntry::Reason::LinkedFolder);
            leftOut = true;
        } else {
            names << name;
        }
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(), byName);
    if (!leftOut) TrustedListings::keep(folder, folders, names);
    return names;
}

QString childOf(const QString& folder, const QString& name) {
    return folder.endsWith('\\') ? folder + name : folder + '\\' + name;
}

bool walkFrom(const QString& folder, const FolderVisitor& visit, SkippedEntries* skipped) {
    if (!visit(folder)) return false;
    for (const QString& name : entries(folder, true, skipped))
        if (!walkFrom(childOf(folder, name), visit, skipped)) return false;
    return true;
}

}  // namespace

QStringList listFiles(const QString& folder, SkippedEntries* skipped) {
    return entries(folder, false, skipped);
}

QStringList listFolders(const QString& folder, SkippedEntries* skipped) {
    return entries(folder, true, skipped);
}

bool walkTree(const QString& root, const FolderVisitor& visit, SkippedEntries* skipped) {
    if (!folderExists(root)) vb::raise(76, root);
    QString start = root;
    while (start.size() > 3 && start.endsWith('\\')) start.chop(1);
    return walkFrom(start, visit, skipped);
}

QStringList findFiles(const QString& folder, const QString& pattern) {
    if (const TrustedListings::NamesPtr kept = TrustedListings::find(folder, false))
        return TrustedListings::matching(*kept, pattern);
    if (!folderExists(folder)) return {};
    QStringList found;
    for (const QString& name : listFiles(folder))
        if (wildcardMatch(pattern, name)) found << name;
    return found;
}

}  // namespace fs
