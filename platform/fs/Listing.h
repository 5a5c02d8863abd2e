#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// Folder listings in a stable order (by name without regard to case, then exactly).
namespace fs {

// An entry a listing left out. Named natively, since it may have no Windows form.
struct SkippedEntry {
    enum class Reason { UnrepresentableName, LinkedFolder };
    QString nativePath;
    Reason reason;
};
using SkippedEntries = std::vector<SkippedEntry>;

// Names of the files of a folder (symbolic links to files included); 76 when the folder is missing.
// Names that hold "\" or are not valid text are left out, warned about and added to `skipped`.
QStringList listFiles(const QString& folder, SkippedEntries* skipped = nullptr);
// Names of the subfolders; a symbolic link to a folder is left out and added to `skipped`.
QStringList listFolders(const QString& folder, SkippedEntries* skipped = nullptr);

// Visits the folder and then each subfolder's tree, depth first, in listing order, with the
// folder's Windows-form path (no trailing "\"). Never enters a symbolic link. A visitor returning
// false stops the walk; the result is false then.
using FolderVisitor = std::function<bool(const QString& folder)>;
bool walkTree(const QString& root, const FolderVisitor& visit, SkippedEntries* skipped = nullptr);

// A folder as one read of it found it: its files (links to files included) with their sizes, and its
// subfolders, in listing order, with what listFiles and listFolders would have left out.
struct FolderContents {
    QStringList files;
    std::vector<qint64> sizes;  // of each file, as fileSize tells it
    QStringList folders;
    SkippedEntries skippedFiles;
    SkippedEntries skippedFolders;
};
// 76 when the folder is missing; the error of fileSize for a file gone before its size was read.
FolderContents readFolder(const QString& folder);

// walkTree with each folder read once: the visitor gets its contents (and may take them); the
// subfolders walked are those read. Folders left out are added to `skipped` as walkTree adds them.
using ContentsVisitor = std::function<bool(const QString& folder, FolderContents& contents)>;
bool walkContents(const QString& root, const ContentsVisitor& visit, SkippedEntries* skipped = nullptr);

// Names of the files of a folder matching a wildcard pattern, as FindFirstFile finds them; an
// empty list when none matches or the folder is missing.
QStringList findFiles(const QString& folder, const QString& pattern);

}  // namespace fs
