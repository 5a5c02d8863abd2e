#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "platform/vb/VbError.h"

// Folder listings in a stable order (by name without regard to case, then exactly).
namespace fs {

// An entry a listing left out. Named natively, since it may have no Windows form.
struct SkippedEntry {
    enum class Reason {
        UnrepresentableName,  // holds "\" or a control character, or is not valid text
        FoldedName,           // another name of the folder differs from it only in letter case
        LinkedFolder,         // a symbolic link to a folder
        LinkedOutside,        // a symbolic link to a file outside the tree walked
        UnreadableFolder,     // a folder of the walk that could not be read
    };
    QString nativePath;
    Reason reason;
    std::optional<vb::VbError> error = std::nullopt;  // why an unreadable folder could not be read
};
using SkippedEntries = std::vector<SkippedEntry>;

// Names of the files of a folder (symbolic links to files included); 76 when the folder is missing,
// 75 (with what could not be read) when it cannot be read. Names without a Windows form are left
// out, warned about and added to `skipped`: those that hold "\" or a control character or are not
// valid text, and every name of a group that differs only in letter case (Windows holds one of them),
// files and folders alike.
QStringList listFiles(const QString& folder, SkippedEntries* skipped = nullptr);
// Names of the subfolders, by the same rules; a symbolic link to a folder is left out and added to
// `skipped`.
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
// Nothing follows a link out of the tree: a link to a file outside the root's real folder is left
// out of its folder's files (as LinkedOutside); one to a file inside is read as a file. A folder
// that cannot be read, the root too, is not visited and is added to `skipped` (as UnreadableFolder,
// with its error), and the walk goes on; a missing root raises 76.
using ContentsVisitor = std::function<bool(const QString& folder, FolderContents& contents)>;
bool walkContents(const QString& root, const ContentsVisitor& visit, SkippedEntries* skipped = nullptr);

// Test seam: called with the native path of each folder about to be read; a non-zero errno it
// returns fails the read as the system would have with that error.
using ReadFolderHook = std::function<int(const QString& nativeFolder)>;
void setReadFolderHook(ReadFolderHook hook);
ReadFolderHook currentReadFolderHook();

// Names of the files of a folder matching a wildcard pattern, as FindFirstFile finds them; an
// empty list when none matches or the folder is missing.
QStringList findFiles(const QString& folder, const QString& pattern);

}  // namespace fs
