/*
 * Reads folders entry by entry, sorts out what has no usable Windows name, and returns the rest in
 * a stable order. The name listings ask TrustedListings first and otherwise go through contentsOf,
 * which does the reading for all callers. walkTree lists subfolders by way of listFolders, while
 * walkContents opens a folder once, hands its contents to the visitor and goes down into the
 * subfolders it read. Left-out entries are logged and, where the caller gave a list, collected.
 */
#include "platform/fs/Listing.h"

#include <dirent.h>
#include <QFile>
#include <QHash>
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/fs/DisplayPath.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/Native.h"
#include "platform/fs/TrustedListings.h"
#include "platform/fs/Wildcard.h"
#include "platform/text/CaseFold.h"
#include "platform/vb/VbError.h"

namespace fs {

namespace {

enum class Kind { File, LinkedFile, Folder, LinkedFolder, Other };

// What an entry is; st holds its stat (links followed) where one was needed to tell.
Kind kindOf(const QString& nativePath, unsigned char direntType, struct stat& st, bool& statted) {
    // While this stays false, st tells nothing of the entry and a caller that needs its size must
    // stat it itself.
    statted = false;
    // The directory's own type saves a stat for plain files and folders.
    if (direntType == DT_REG) return Kind::File;
    if (direntType == DT_DIR) return Kind::Folder;
    // Links arrive here, and so do entries whose type the file system does not tell (DT_UNKNOWN).
    // For a link the second look overwrites st with the target's; a link to nothing ends as Other.
    if (!native::lstatOf(nativePath, st)) return Kind::Other;
    const bool link = S_ISLNK(st.st_mode);
    if (link && !native::statOf(nativePath, st)) return Kind::Other;
    statted = true;
    if (S_ISREG(st.st_mode)) return link ? Kind::LinkedFile : Kind::File;
    if (S_ISDIR(st.st_mode)) return link ? Kind::LinkedFolder : Kind::Folder;
    return Kind::Other;
}

const char* warningOf(SkippedEntry::Reason reason) {
    switch (reason) {
        case SkippedEntry::Reason::UnrepresentableName:
            return "name has no Windows form";
        case SkippedEntry::Reason::FoldedName:
            return "another name differs only in case";
        case SkippedEntry::Reason::LinkedFolder:
            return "symbolic link to a folder";
        case SkippedEntry::Reason::LinkedOutside:
            return "symbolic link to a file outside the tree";
        case SkippedEntry::Reason::UnreadableFolder:
            return "folder cannot be read";
    }
    return "";
}

void report(SkippedEntries* skipped, const QString& nativePath, SkippedEntry::Reason reason,
            std::optional<vb::VbError> error = std::nullopt) {
    qWarning("fs: left out %s (%s)", qUtf8Printable(nativePath), warningOf(reason));
    if (skipped) skipped->push_back({nativePath, reason, std::move(error)});
}

// The exact comparison settles names equal but for case, so the order does not depend on the order
// readdir gives: "A.txt" comes before "a.txt".
bool byName(const QString& a, const QString& b) {
    const int folded = a.compare(b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a < b;
}

// Which kinds of entry a read keeps, and whether it reads the files' sizes.
struct Wanted {
    // The fields are filled by position, as in {true, true, true}, so their order matters to the
    // callers.
    bool files;
    bool folders;
    bool sizes;
};

ReadFolderHook& readFolderHook() {
    static ReadFolderHook hook;
    return hook;
}

// A folder opened for reading, closed on every path; a folder that cannot be opened raises.
class OpenFolder {
public:
    explicit OpenFolder(const QString& folder) : native_(toNative(folder)) {
        const int injected = readFolderHook() ? readFolderHook()(native_) : 0;
        // A non-zero answer of the hook takes the place of opendir, and its number is then treated
        // as errno would be.
        dir_ = injected == 0 ? ::opendir(native::encoded(native_)) : nullptr;
        if (!dir_) {
            const int error = injected != 0 ? injected : errno;
            // A missing folder is passed on as ENOTDIR, so it raises the same error as a path that
            // is no folder. Raising in the constructor means the destructor does not run, so
            // closedir never gets a null.
            native::raiseReadErrno(error == ENOENT ? ENOTDIR : error, native_, folder);
        }
    }
    ~OpenFolder() { ::closedir(dir_); }
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
    DIR* dir() const { return dir_; }
    const QString& native() const { return native_; }

private:
    QString native_;
    DIR* dir_ = nullptr;
};

// One entry as read, before the listing decides on it.
struct Entry {
    QString name;
    QString path;
    Kind kind;
    qint64 size;
};

// The real folder of a walk's root, inside which links to files are followed; empty for none.
QString realFolder(const QString& nativeFolder) {
    // Given no buffer, realpath allocates the result itself, hence the free below.
    char* real = ::realpath(native::encoded(nativeFolder), nullptr);
    if (!real) return {};
    const QString result = QFile::decodeName(real);
    std::free(real);
    return result;
}

bool inside(const QString& nativePath, const QString& tree) {
    const QString real = realFolder(nativePath);
    if (real.isEmpty()) return false;
    // The slash keeps a sibling out: "/a/tree2/x" does not start with "/a/tree/". The root needs
    // its own case, since "//" would begin no real path. Both sides must be real paths for the
    // comparison to hold.
    return tree == QStringLiteral("/") || real.startsWith(tree + u'/');
}

// Why an entry is left out, or nothing. `folded` counts the entries of each folded name.
std::optional<SkippedEntry::Reason> leftOutBecause(const Entry& entry, const QByteArray& raw,
                                                   const QHash<QString, int>& folded, const QString& tree) {
    using Reason = SkippedEntry::Reason;
    // Bytes that are not valid text do not survive decoding and encoding again, so the decoded
    // name would not lead back to the entry.
    if (!native::hasWindowsForm(entry.name) || QFile::encodeName(entry.name) != raw)
        return Reason::UnrepresentableName;
    if (folded.value(text::caseFolded(entry.name)) > 1) return Reason::FoldedName;
    if (entry.kind == Kind::LinkedFolder) return Reason::LinkedFolder;
    // The tree is empty for plain listings, which keep links to files wherever they lead;
    // walkContents is what supplies one.
    if (entry.kind == Kind::LinkedFile && !tree.isEmpty() && !inside(entry.path, tree))
        return Reason::LinkedOutside;
    return std::nullopt;
}

// One read of an open folder; entries that cannot be handed on are reported. Names that fold
// together are left out whatever their kinds, as a Windows folder holds only one of them.
FolderContents contentsOf(const OpenFolder& open, const QString& folder, Wanted wanted, const QString& tree) {
    // For the root the base is empty, so that a path becomes "/name" and not "//name".
    const QString base = open.native() == QStringLiteral("/") ? QString() : open.native();
    std::vector<std::pair<Entry, QByteArray>> entries;
    QHash<QString, int> folded;
    while (const dirent* found = ::readdir(open.dir())) {
        const QByteArray raw(found->d_name);
        if (raw == "." || raw == "..") continue;
        const QString name = QFile::decodeName(raw);
        const QString path = base + "/" + name;
        struct stat st;
        bool statted = false;
        const Kind kind = kindOf(path, found->d_type, st, statted);
        if (kind == Kind::Other) continue;
        // Counted before the filter on wanted kinds: a file "Data" and a folder "data" rule each
        // other out even where files alone are asked for. The decision waits for the second loop,
        // as a later entry can still raise the count.
        ++folded[text::caseFolded(name)];
        const bool file = kind == Kind::File || kind == Kind::LinkedFile;
        if (file ? !wanted.files : !wanted.folders) continue;
        qint64 size = 0;
        if (file && wanted.sizes) {
            // Looked up by its raw bytes relative to the open folder, with links followed. Entries
            // already statted keep that result; a file gone by now fails the whole read.
            if (!statted && ::fstatat(::dirfd(open.dir()), raw.constData(), &st, 0) != 0)
                native::raiseErrno(errno, path, folder + (folder.endsWith('\\') ? "" : "\\") + name);
            size = qint64(st.st_size);
        }
        entries.push_back({{name, path, kind, size}, raw});
    }
    FolderContents contents;
    std::vector<std::pair<QString, qint64>> files;
    for (auto& [entry, raw] : entries) {
        const bool file = entry.kind == Kind::File || entry.kind == Kind::LinkedFile;
        if (const auto reason = leftOutBecause(entry, raw, folded, tree)) {
            report(file ? &contents.skippedFiles : &contents.skippedFolders, entry.path, *reason);
        } else if (file) {
            files.emplace_back(std::move(entry.name), entry.size);
        } else {
            contents.folders << std::move(entry.name);
        }
    }
    // Names and sizes are sorted as pairs and split afterwards, so that sizes[i] belongs to
    // files[i].
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return byName(a.first, b.first); });
    for (auto& [name, size] : files) {
        contents.files << std::move(name);
        contents.sizes.push_back(size);
    }
    std::sort(contents.folders.begin(), contents.folders.end(), byName);
    return contents;
}

FolderContents contentsOf(const QString& folder, Wanted wanted) {
    const OpenFolder open(folder);
    return contentsOf(open, folder, wanted, QString());
}

void addSkipped(SkippedEntries* to, SkippedEntries& from) {
    if (to) to->insert(to->end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

QString childOf(const QString& folder, const QString& name) {
    return folder.endsWith('\\') ? folder + name : folder + '\\' + name;
}

bool walkFrom(const QString& folder, const FolderVisitor& visit, SkippedEntries* skipped) {
    // The visitor runs before the subfolders are listed, and a false from any depth passes
    // straight up and ends the walk.
    if (!visit(folder)) return false;
    for (const QString& name : listFolders(folder, skipped))
        if (!walkFrom(childOf(folder, name), visit, skipped)) return false;
    return true;
}

// The folder opened for a walk, or nothing when it cannot be read: then it is reported instead.
std::optional<OpenFolder> openForWalk(const QString& folder, SkippedEntries* skipped) {
    try {
        // Built in place because an OpenFolder can be neither copied nor moved.
        return std::optional<OpenFolder>(std::in_place, folder);
    } catch (const vb::VbError& error) {
        QString nativePath;
        try {
            nativePath = toNative(folder);
        } catch (const vb::VbError&) {
            nativePath = displayPath(folder);  // too long, say, to be resolved
        }
        report(skipped, nativePath, SkippedEntry::Reason::UnreadableFolder, error);
        return std::nullopt;
    }
}

bool contentsFrom(const QString& folder, const QString& tree, const ContentsVisitor& visit,
                  SkippedEntries* skipped) {
    const std::optional<OpenFolder> open = openForWalk(folder, skipped);
    // Unreadable is not a stop: true lets the caller go on with the next sibling. The opened
    // folder stays open until its whole subtree is done, so a walk holds one directory stream per
    // level.
    if (!open) return true;
    FolderContents contents = contentsOf(*open, folder, {true, true, true}, tree);
    // Left-out folders go to the walk's list, while left-out files stay in the contents for the
    // visitor to deal with.
    addSkipped(skipped, contents.skippedFolders);
    // Kept apart before the visit, since the visitor may move the lists out of contents.
    const QStringList folders = contents.folders;
    if (!visit(folder, contents)) return false;
    for (const QString& name : folders)
        if (!contentsFrom(childOf(folder, name), tree, visit, skipped)) return false;
    return true;
}

// The root as the walks start from it: an existing folder, without trailing backslashes.
QString walkRoot(const QString& root) {
    if (!folderExists(root)) vb::raise(76, root);
    // The first three characters are kept, so "C:\" stays whole while "C:\Data\\" becomes
    // "C:\Data".
    QString start = root;
    while (start.size() > 3 && start.endsWith('\\')) start.chop(1);
    return start;
}

// Names of one kind in a folder, sorted, from memory where a trusted listing has them.
QStringList namesOf(const QString& folder, bool folders, SkippedEntries* skipped) {
    // A kept listing had nothing left out, so there is nothing to add to skipped here.
    if (const TrustedListings::NamesPtr kept = TrustedListings::find(folder, folders)) return kept->names;
    FolderContents contents = contentsOf(folder, {!folders, folders, false});
    SkippedEntries& left = folders ? contents.skippedFolders : contents.skippedFiles;
    QStringList& names = folders ? contents.folders : contents.files;
    // A listing with left-out entries is not kept: a later answer from memory would hold the names
    // but not report what is missing from them.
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
    const QString start = walkRoot(root);
    const QString native = toNative(start);
    const QString real = realFolder(native);
    // Links are judged by their real paths, so the tree must be one too, or a root reached through
    // a link would seem to hold none of its own files.
    return contentsFrom(start, real.isEmpty() ? native : real, visit, skipped);
}

void setReadFolderHook(ReadFolderHook hook) {
    // An empty hook turns the seam off, since OpenFolder tests it before calling.
    readFolderHook() = std::move(hook);
}

ReadFolderHook currentReadFolderHook() {
    return readFolderHook();
}

QStringList findFiles(const QString& folder, const QString& pattern) {
    if (const TrustedListings::NamesPtr kept = TrustedListings::find(folder, false))
        return TrustedListings::matching(*kept, pattern);
    // listFiles would raise for a missing folder, where this search answers with an empty list.
    if (!folderExists(folder)) return {};
    QStringList found;
    for (const QString& name : listFiles(folder))
        if (wildcardMatch(pattern, name)) found << name;
    return found;
}

}  // namespace fs
