#pragma once

#include <QString>

// What a disk holds after the power goes: only what was synced. The databases are written through a
// VFS over SQLite's default one that remembers, per file, the bytes each write since the file's last
// xSync covered; the file layer's replacements are remembered with the target's bytes before them
// until a sync of a folder (the file layer syncs a replaced file before its folder, and a deferred
// sync of a whole file system reports itself as one folder). restore() puts every file back as the
// disk last held it: unsynced database writes undone, unsynced replacements taken back.
// Deletions and moves are taken as durable when made.
namespace PowerLoss {

// Registers the VFS as the default one and takes the file layer's sync and replace reports (through
// the calls below, from the child's hooks).
void install();
void noteSync(const QString& nativePath);
void noteReplace(const QString& targetNativePath);
// Puts back the last synced state of every file written; the process is to die right after.
void restore();

}  // namespace PowerLoss
