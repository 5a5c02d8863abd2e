#pragma once

#include <QString>

#include <sys/types.h>

// What a disk holds after the power goes, as the storage engines' own crash tests model it. The
// child's system calls that name, sync or remove files (SystemCalls.cpp) and SQLite's writes (a VFS
// over the default one) are watched under one folder, the disk:
//   - a file's writes are durable once the file is synced (fsync, fdatasync) or its whole file
//     system is (syncfs); at a cut, any prefix of its unsynced writes may be kept (a seeded choice);
//     a file made during the run (a replacement's temporary, an unnamed file) holds a prefix of its
//     bytes unless it was synced;
//   - a new name, a rename and a deletion (a DELETE journal's included) are durable once their folder
//     is synced, or the whole file system; until then a cut puts the name back as it was.
// Syncs are seen where the system is asked, never where the program says it asked.
namespace PowerLoss {

// Registers the VFS as the default one and starts watching the calls under the folder (native);
// the seed picks which prefix of unsynced writes a cut keeps.
void install(const QString& diskFolder, quint64 seed);
// Puts every file and name under the folder back as the disk holds it after a power loss now; the
// process is to die right after (or to write nothing more there). Prints what it undid on stderr.
void restore();

// The watched calls, told by SystemCalls.cpp; each is a no-op while nothing is installed, and for a
// path outside the disk.
namespace calls {
void synced(int fd);                  // fsync or fdatasync succeeded
void syncedFileSystem(int fd);        // syncfs succeeded
void made(int fd, const char* path);  // a new file, named or unnamed (path null), was opened
// A name is about to change (rename's both names, unlink, rmdir, link's new name, a create)...
void beforeChange(const char* path);
// ...and changed (result 0) or not; a rename's old name moved away what it held, which lives on.
void changed(const char* path, int result, bool movedAway = false);
// linkat's new name as a path, given the folder descriptor it is relative to.
QByteArray linkedPath(int folderFd, const char* name);
}  // namespace calls

}  // namespace PowerLoss
