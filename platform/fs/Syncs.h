#pragma once

#include <sys/types.h>
#include <QHash>
#include <QString>
#include <QStringList>
#include <utility>

#include "platform/fs/Target.h"

// Helpers of the file layer's own sources: syncs made at once, or deferred while a DeferredSync is alive.
namespace fs::detail {

// The file systems written while a DeferredSync is alive, each with an open folder on it to sync
// through (held open, so that the folder may go meanwhile).
struct Deferred {
    int depth = 0;
    QHash<dev_t, std::pair<int, QString>> folders;
    // The files replaced since the last sync, while they are few: syncing those alone spares a
    // syncfs, which also waits for every other program's writes on the disk.
    QStringList files;
    // The folders made since the last sync, while the files are few: each is synced with its parent.
    QStringList madeFolders;
    bool many = false;
    // Every write noted (a file replaced, a folder made), numbered from 1; the last one's file (none
    // for a folder) and where the run of writes to that file began; the number at the last sync.
    quint64 notes = 0;
    QString lastNoted;
    quint64 streakFrom = 0;
    quint64 syncedAt = 0;
};

Deferred& deferred();

// Forces what was written through the descriptor to disk. File systems that cannot sync a folder
// say so with EINVAL; there is nothing more to do on them.
bool syncDescriptor(int fd, const QString& nativePath);

void syncFolderOf(const QString& folderNative, const Target& target);

// With a DeferredSync alive, the file system is remembered instead of syncing now: one syncfs later
// costs far less than an fsync of every file and its folder (a journal commit each).
bool deferSync(const QString& folderNative, dev_t device);

void noteDeferred(const QString& nativePath);

// A folder made meanwhile is synced with its parent, which holds its entry, while the writes are few.
void noteFolderMade(const QString& nativePath);

// A folder made outside a deferred scope is synced into its parent, which holds its entry: what is
// then written into it and synced there would otherwise be lost with the folder at a power loss.
void syncFolderMade(const Target& target, const QString& nativePath);

// Opens and syncs the file or folder: false when it cannot be opened; raises when its sync fails.
bool syncOpened(const QString& nativePath, int flags);

}  // namespace fs::detail
