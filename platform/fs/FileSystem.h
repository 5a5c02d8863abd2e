#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

// The file-system boundary. Paths are Windows-form ("Z:\srv\new\db\C7VmrDB.mdb" is
// /srv/new/db/C7VmrDB.mdb); this is the only place that hands a native path to the system.
// Errors are vb::VbError with the scripting runtime's numbers (53, 58, 61, 70, 75, 76); the
// description is the runtime's standard text and the source is the Windows-form path concerned,
// except that a read that fails other than for a missing name raises 75 with a description saying
// what could not be read, and why, in native form.
//
// Path forms: "Z:\a\b" (also "z:", "/" as separator, "\" runs and one trailing "\" tolerated,
// "." and ".." folded) and "\a\b" (root of the current drive, which is Z:). Any other drive letter,
// a UNC name or a relative path has no place on this system: error 76.
//
// Sources: PathMap.cpp maps paths (PathMap owns resolution, with FolderCache's case-blind lookups
// behind it); Looks.cpp answers what is at a path, FileStates.cpp its times and read-only state,
// Replacement.cpp replaces a file through a temporary file, UnnamedFiles.cpp makes a new one
// unnamed, Copies.cpp copies one, WorkerCopies.cpp splits a copy for CopyQueue's workers, Syncs.cpp
// syncs (at once or deferred), Changes.cpp keeps the change counts, and FileSystem.cpp does the rest
// (reads, writes, moves, deletions, folders). Listing.h, Wildcard.h and TextFile.h build on these functions.
namespace fs {

// Native path for a Windows-form path, each existing component resolved without regard to case
// (an exact spelling wins; among case variants the first in sorted order, with a warning); new
// components keep the case given.
QString toNative(const QString& path);
// Windows-form path for a native one; error 75 when a name holds "\" or a control character (it has
// no Windows form).
QString toWindows(const QString& nativePath);

// One look at a path: where its name resolved to and what was there, for callers that decide on
// several of these facts and then act on the same file without resolving it again.
struct FileStatus {
    QString path;              // as given
    QString native = {};       // empty when the path has no place on this system
    bool folderFound = false;  // the folder it is in (or would be in) exists
    bool isFile = false;       // what fileExists answers
    bool isFolder = false;
    qint64 size = 0;
    qint64 modified = 0;  // last-write time, whole seconds since the epoch
    bool readOnly = false;
    quint32 permissions = 0;  // mode bits (07777), where found
};
// Never raises: a path that cannot be resolved is a missing file in a missing folder.
FileStatus fileStatus(const QString& path);

// The native path of the place the path names, its case resolved and every link followed; empty when
// nothing is there or the path has no place on this system. Two paths name one place when these agree.
QString realPath(const QString& path);
// The path is the folder or lies below it, compared as real paths; false where either is missing.
bool isWithin(const QString& path, const QString& folder);

bool fileExists(const QString& path);    // false for a folder
bool folderExists(const QString& path);  // false for a file
qint64 fileSize(const QString& path);

QByteArray readFile(const QString& path);
// The bytes of a file, or nothing where fileExists would be false; the path is resolved once.
std::optional<QByteArray> readFileIfExists(const QString& path);
// Replaces the file atomically (temporary file in the same folder, then rename); the folder must exist.
// A read-only file is not replaced (70).
void writeFile(const QString& path, const QByteArray& bytes);
// Appends, creating the file when missing; a read-only file raises 70.
void appendFile(const QString& path, const QByteArray& bytes);

// Last-write time, to the whole second, local time.
QDateTime lastWriteTime(const QString& path);
// Sets the last-write time to the whole second given (sub-second parts dropped).
void setLastWriteTime(const QString& path, const QDateTime& time);
// Last-access time and its setter, by the same rules.
QDateTime lastAccessTime(const QString& path);
void setLastAccessTime(const QString& path, const QDateTime& time);
// Creation time to the whole second; the last-write time where the file system keeps none.
QDateTime creationTime(const QString& path);

// Read-only is the owner write bit (for files and folders).
bool isReadOnly(const QString& path);
void setReadOnly(const QString& path, bool readOnly);

// Copies one file, keeping its last-write time and read-only state. An existing target raises 58
// unless overwrite is set; then it is replaced atomically, read-only or not, and kept intact when
// the copy fails.
void copyFile(const QString& source, const QString& target, bool overwrite);
// Replaces the target by a copy of the source as copyFile(source, target, true) does, for a pair
// just looked at (the target after its folder was made), except that the copy bears the source's
// last-write time to the whole second and is never read-only. Both statuses then tell what the copy
// read and wrote. A source found a file at its look is taken as looked at (its time, mode and size)
// and only opened. A target missing at its look is made as an unnamed file in its folder and given
// its name once whole, which is as atomic as a replacement and cheaper.
void replaceByCopy(FileStatus& source, FileStatus& target);
// Moves or renames a file or folder; an existing target raises 58 unless overwrite is set (files
// only), in which case the target is replaced atomically.
void moveFile(const QString& source, const QString& target, bool overwrite = false);
// Deletes a file, read-only or not.
void deleteFile(const QString& path);
// Deletes a folder with everything in it; symbolic links inside are removed, never followed.
void deleteFolder(const QString& path);
// Creates one folder; 58 when it exists, 76 when its parent is missing.
void createFolder(const QString& path);
// Creates a folder with every missing parent; an existing folder is fine.
void createFolderPath(const QString& path);

// Whether this process can make a file in the folder now, as the system answers (a read-only mount,
// a folder of another user, a file where the folder is expected, a missing folder: no). An empty
// file is made and removed to ask; permission bits alone do not answer for root.
bool canCreateIn(const QString& folder);
// Whether appendFile would write to the file now: an existing file that is no folder, not read-only
// and opens for writing, or a missing one whose folder takes a new file. Nothing is made or changed.
bool canAppendTo(const QString& file);

// Bytes free to this user on the file system of the folder.
qint64 freeSpace(const QString& folder);

// Forces a file's bytes to disk, then its folder's entries, so that a file just made (or renamed
// into place) survives a crash. Writing and copying files through this layer already does this,
// file by file, unless a DeferredSync is alive.
void syncFile(const QString& path);
// Forces a folder's entries to disk, after a rename into it.
void syncFolder(const QString& path);

// While one is alive, files replaced or copied through this layer are not synced one by one: their
// file systems are remembered and synced once (syncfs) by syncDeferred() or when the last one ends;
// when only a few files were replaced or folders made since the last sync, those files and their
// folders (a folder made with its parent) are synced instead, which does not wait for other programs'
// writes.
// A replacement is still atomic (a crash leaves the old file or the new one under the target's
// name, never a partial one), but until the next sync the new one may not have reached the disk:
// sync before recording anything that vouches for the files written (a stamp, a step done).
class DeferredSync {
public:
    DeferredSync();
    ~DeferredSync();
    DeferredSync(const DeferredSync&) = delete;
    DeferredSync& operator=(const DeferredSync&) = delete;
};
// Syncs the file systems written since the last sync; nothing when none was. Raises on a failed sync.
void syncDeferred();
// A point in the writes whose sync is deferred, for deferredBesides.
quint64 deferredMark();
// Whether a write made since the mark still waits for its sync and is not of the file: a replacement of
// another file or a folder made. Replacements of the file alone need no sync before the file vouches
// for itself (a stamp written into it): each one holds the whole file, so the last wins whole or not at all.
bool deferredBesides(quint64 mark, const QString& path);

// How many changes this layer has made (files written, copied, appended, moved or deleted, folders
// made or removed) since the process began: a cache of file contents may trust what it read while the
// count stays the same. Changes by other programs are not counted.
quint64 changeCount();
// The part of changeCount that may have changed a folder's names (all but appends to a file already
// there): a cache of listings may trust what it read while it stays the same.
quint64 nameChangeCount();

// Removes the temporary files that replacements cut off by a crash or a kill left in the folder's
// tree (they never hold the only copy of anything); returns how many went. Symbolic links are not
// followed.
int removeLeftTemporaries(const QString& folder);

// Test seam: told of each sync of a file or folder (for a deferred sync of a whole file system, the
// folder of the first file written on it) once the system call returned, with its errno (0: made).
// Only a sync that was asked of the system is told. A hook that throws stands for a failed sync (an
// I/O error), whatever the call answered.
using SyncHook = std::function<void(const QString& nativePath, int error)>;
void setSyncHook(SyncHook hook);
SyncHook currentSyncHook();

// Test seam: called with the temporary file's native path once its bytes are written, before it
// replaces the target (native path too); for a file made unnamed, the path of its descriptor. A hook that
// throws stands for a failed write; the target stays as it was.
using ReplaceHook = std::function<void(const QString& temporaryNativePath, const QString& targetNativePath)>;
void setReplaceHook(ReplaceHook hook);
ReplaceHook currentReplaceHook();

}  // namespace fs
