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

// What an entry is; st holds its stat (links followed) where one was needed to tell.
Kind kindOf(const QString& nativePath, unsigned char direntType, struct stat& st, bool& statted) {
    statted = false;
    // The directory's own type saves a stat for plain files and folders.
    if (direntType == DT_REG) return Kind::File;
    if (direntType == DT_DIR) return Kind::Folder;
    if (!native::lstatOf(nativePath, st)) return Kind::Other;
    const bool link = S_ISLNK(st.st_mode);
    if (link && !native::statOf(nativePath, st)) return Kind::Other;
    statted = true;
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

// Which kinds of entry a read keeps, and whether it reads the files' sizes.
struct Wanted {
    bool files;
    bool folders;
    bool sizes;
};

// One read of a folder; entries that cannot be handed on are reported.
FolderContents contentsOf(const QString& folder, Wanted wanted) {
    const QString folderNative = toNative(folder);
    DIR* dir = ::opendir(native::encoded(folderNative));
    if (!dir) native::raiseErrno(errno == ENOENT ? ENOTDIR : errno, folderNative, folder);
    const QString base = folderNative == QStringLiteral("/") ? QString() : folderNative;
    FolderContents contents;
    std::vector<std::pair<QString, qint64>> files;
    try {
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray raw(entry->d_name);
            if (raw == "." || raw == "..") continue;
            const QString name = QFile::decodeName(raw);
            const QString path = base + "/" + name;
            struct stat st;
            bool statted = false;
            const Kind kind = kindOf(path, entry->d_type, st, statted);
            if (kind == Kind::Other) continue;
            const bool file = kind == Kind::File;
            if (file ? !wanted.files : !wanted.folders) continue;
            SkippedEntries& skipped = file ? contents.skippedFiles : contents.skippedFolders;
            if (name.contains('\\') || QFile::encodeName(name) != raw) {
                report(&skipped, path, SkippedEntry::Reason::UnrepresentableName);
            } else if (kind == Kind::LinkedFolder) {
                report(&skipped, path, SkippedEntry::Reason::LinkedFolder);
            } else if (!file) {
                contents.folders << name;
            } else {
                if (wanted.sizes && !statted && ::fstatat(::dirfd(dir), raw.constData(), &st, 0) != 0)
                    native::raiseErrno(errno, path, folder + (folder.endsWith('\\') ? "" : "\\") + name);
                files.emplace_back(name, wanted.sizes ? qint64(st.st_size) : 0);
            }
        }
    } catch (...) {
        ::closedir(dir);
        throw;
    }
    ::closedir(dir);
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return byName(a.first, b.first); });
    for (auto& [name, size] : files) {
        contents.files << std::move(name);
        contents.sizes.push_back(size);
    }
    std::sort(contents.folders.begin(), contents.folders.end(), byName);
    return contents;
}

void addSkipped(SkippedEntries* to, SkippedEntries& from) {
    if (to) to->insert(to->end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

QString childOf(const QString& folder, const QString& name) {
    return folder.endsWith('\\') ? folder + name : folder + '\\' + name;
}

bool walkFrom(const QString& folder, const FolderVisitor& visit, SkippedEntries* skipped) {
    if (!visit(folder)) return false;
    for (const QString& name : listFolders(folder, skipped))
        if (!walkFrom(childOf(folder, name), visit, skipped)) return false;
    return true;
}

bool contentsFrom(const QString& folder, const ContentsVisitor& visit, SkippedEntries* skipped) {
    FolderContents contents = readFolder(folder);
    addSkipped(skipped, contents.skippedFolders);
    const QStringList folders = contents.folders;
    if (!visit(folder, contents)) return false;
    for (const QString& name : folders)
        if (!contentsFrom(childOf(folder, name), visit, skipped)) return false;
    return true;
}

// The root as the walks start from it: an existing folder, without trailing backslashes.
QString walkRoot(const QString& root) {
    if (!folderExists(root)) vb::raise(76, root);
    QString start = root;
    while (start.size() > 3 && start.endsWith('\\')) start.chop(1);
    return start;
}

// Names of one kind in a folder, sorted, from memory where a trusted listing has them.
QStringList namesOf(const QString& folder, bool folders, SkippedEntries* skipped) {
    if (const TrustedListings::NamesPtr kept = TrustedListings::find(folder, folders)) return kept->names;
    FolderContents contents = contentsOf(folder, {!folders, folders, false});
    SkippedEntries& left = folders ? contents.skippedFolders : contents.skippedFiles;
    QStringList& names = folders ? contents.folders : contents.files;
    if (left.empty()) TrustedListings::keep(folder, folders, names);
    addSkipped(skipped, left);
    return names;
}

}  // namespace

QStringList listFiles(const QString& folder, SkippedEntries* skipped) {
    return namesOf(folder, false, skipped);
}

QStringList listFolders(const QString& folder, SkippedEntries* skipped) {
    return namesOf(folder, true, skipped);
}

FolderContents readFolder(const QString& folder) {
    return contentsOf(folder, {true, true, true});
}

bool walkTree(const QString& root, const FolderVisitor& visit, SkippedEntries* skipped) {
    return walkFrom(walkRoot(root), visit, skipped);
}

bool walkContents(const QString& root, const ContentsVisitor& visit, SkippedEntries* skipped) {
    return contentsFrom(walkRoot(root), visit, skipped);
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
