#pragma once

#include <sys/types.h>
#include <QByteArray>
#include <QString>
#include <ctime>
#include <functional>
#include <optional>
#include <utility>

#include "platform/fs/FileSystem.h"
#include "platform/fs/Target.h"

// Helpers of the file layer's own sources: a file replaced whole through a temporary file beside it.
namespace fs::detail {

// For a copy made on a CopyQueue's worker the replace hook is called on that worker's thread, while
// the caller's thread goes on (and may call the hooks meanwhile); every other call of it, and every
// call of the sync and folder-read hooks, is on the caller's thread.
ReplaceHook& replaceHook();

struct Content {
    std::function<void(int fd)> fill;
    mode_t mode;
    std::optional<struct timespec> modified;
    std::optional<std::pair<uid_t, gid_t>> owner;  // kept from the file replaced, where allowed
};

void writeAll(int fd, const char* data, qint64 size, const Target& target);

// Fills a new file and gives it its owner, mode and time. Its mode is set unless the file was
// created with exactly the mode wanted (writing may clear set-id bits, so those are always set).
void fillFile(int fd, const Content& content, const Target& target, mode_t created);

// The mkostemp pattern of a temporary file in the folder.
QByteArray temporaryPattern(const QString& folder);

// A new temporary file in the folder, its path in temporary and its status (the file system it
// shares with the folder, the mode it was made with) in st. A missing folder (or a file in its place)
// fails as not found, 76; a failure after it was made removes it first.
int makeTemporary(const QString& folder, const Target& target, QByteArray& temporary, struct stat& st);

// Writes a temporary file beside the target, syncs it and renames it over the target, then syncs
// the folder: a failure at any step leaves the target as it was, and once this returns the new
// content is on disk under the target's name (or, with a DeferredSync alive, will be at its sync).
void replaceAtomically(const Target& target, const Content& content);

}  // namespace fs::detail
