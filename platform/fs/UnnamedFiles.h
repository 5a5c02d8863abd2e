#pragma once

#include <sys/types.h>
#include <QByteArray>
#include <QHash>
#include <QString>

#include "platform/fs/Replacement.h"
#include "platform/fs/Target.h"

// Helpers of the file layer's own sources: a new file made unnamed in its folder and named once whole.
namespace fs::detail {

// What an unnamed file made in a folder turned out to be, in the SoleWriter scope that made it: the
// file system it is on and the mode it got for the mode asked (a default ACL of the folder may
// narrow it), so that the next one made there for the same mode is not looked at.
struct UnnamedIn {
    quint64 scope = 0;
    dev_t device = 0;
    mode_t asked = 0;
    mode_t created = 0;
};

QHash<QString, UnnamedIn>& unnamedFolders();

QByteArray procPath(int fd);

// Links the unnamed file as name, relative to the folder descriptor at (or AT_FDCWD).
bool linkUnnamed(int fd, int at, const QByteArray& name);

// An unnamed file in the target's folder, made relative to the folder's held descriptor (held >= 0)
// without walking the whole path; -1 where it cannot be made.
int openUnnamed(int held, const QString& folder, mode_t mode);

// The name an unnamed file is linked under: relative to the held folder, else the whole path.
QByteArray unnamedName(int held, const Target& target);

// Makes a target that is not there yet from an unnamed file in its folder, linked under its name once
// written and synced as a replacement is: a reader never sees it partial, a process cut off meanwhile
// leaves nothing behind, and it costs neither a temporary name nor a rename. False, with no target
// made, where the folder's file system keeps no unnamed files or the link fails (the name was taken
// meanwhile, or no /proc): the caller then replaces through a temporary file, which also reports
// every failure to begin as a replacement always has. The replace hook sees the descriptor's path.
bool createUnnamed(const Target& target, const Content& content);

}  // namespace fs::detail
