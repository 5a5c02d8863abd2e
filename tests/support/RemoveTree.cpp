/*
 * Deletes a tree depth first: removeTree opens the top folder, emptyFolder clears it and calls
 * itself for each inner folder, and the last rmdir gives the verdict, since it fails while
 * anything is left.
 */
#include "tests/support/RemoveTree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Empties the open folder `folder` (a descriptor it takes over) of every entry.
void emptyFolder(int folder) {
    DIR* listing = ::fdopendir(folder);
    if (!listing) {
        ::close(folder);
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        // Each entry is tried as a file first. EISDIR or EPERM hints at a folder; after any other
        // error the entry stays and the rmdir of its parent fails.
        if (::unlinkat(folder, entry->d_name, 0) == 0 || (errno != EISDIR && errno != EPERM)) continue;
        ::fchmodat(folder, entry->d_name, S_IRWXU, 0);
        const int inner = ::openat(folder, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (inner < 0) continue;
        emptyFolder(inner);
        ::unlinkat(folder, entry->d_name, AT_REMOVEDIR);
    }
    ::closedir(listing);
}

}  // namespace

bool removeTree(const QByteArray& nativePath) {
    struct stat st {};
    // A path that is already gone counts as removed.
    if (::lstat(nativePath.constData(), &st) != 0) return errno == ENOENT;
    if (!S_ISDIR(st.st_mode)) return ::unlink(nativePath.constData()) == 0;
    ::chmod(nativePath.constData(), st.st_mode | S_IRWXU);
    const int folder = ::open(nativePath.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder >= 0) emptyFolder(folder);
    return ::rmdir(nativePath.constData()) == 0;
}
