#include "platform/fs/FolderLock.h"

#include "platform/fs/FileSystem.h"
#include "platform/fs/Native.h"
#include "platform/vb/VbError.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>

namespace fs {

// flock, not fcntl: its lock belongs to the open folder, so a second lock in this process waits as
// another process's would, and closing another descriptor of the folder does not drop it.
FolderLock::FolderLock(const QString& folder, const std::function<void()>& beforeWaiting) {
    const QString native = toNative(folder);
    const int descriptor = ::open(native::encoded(native), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // No folder there is a path not found, as for every folder the runtime looks for.
    if (descriptor < 0 && (errno == ENOENT || errno == ENOTDIR)) vb::raise(76, folder);
    if (descriptor < 0) native::raiseReadErrno(errno, native, folder);
    int how = LOCK_EX | LOCK_NB;
    while (::flock(descriptor, how) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK && how != LOCK_EX) {
            how = LOCK_EX;
            if (beforeWaiting) beforeWaiting();
            continue;
        }
        const int error = errno;
        ::close(descriptor);
        native::raiseReadErrno(error, native, folder);
    }
    descriptor_ = descriptor;
}

FolderLock::~FolderLock() {
    ::close(descriptor_);
}

}  // namespace fs
