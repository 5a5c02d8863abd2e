/*
 * Appends records through a descriptor kept between calls. append reuses it while the path is the
 * same and stillThere agrees; otherwise open closes it, resolves the path and remembers the new
 * file's device and inode. Either way the change is noted before the bytes are written.
 */
#include "platform/fs/AppendHandle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fs/Changes.h"
#include "platform/fs/Target.h"

namespace fs {

AppendHandle::~AppendHandle() {
    close();
}

void AppendHandle::close() noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool AppendHandle::stillThere() const {
    struct stat st;
    // After a rename or deletion fd_ still refers to the old file, so what the path names now is
    // compared by identity.
    return ::stat(encoded_.constData(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_ &&
           (st.st_mode & S_IWUSR);
}

void AppendHandle::append(const QString& path, const QByteArray& bytes) {
    if (fd_ >= 0 && path == path_ && stillThere())
        detail::noteChanged();
    else
        open(path);
    const char* data = bytes.constData();
    qint64 size = bytes.size();
    while (size > 0) {
        // May take fewer bytes than asked: if 60 of 100 go out, the next turn writes the remaining
        // 40.
        const ssize_t written = ::write(fd_, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            const Target target(FileStatus{path_, native_});
            errno = error;
            target.fail();
        }
        data += written;
        size -= written;
    }
}

// As appendFile opens: the path resolved again, a folder or read-only file refused.
void AppendHandle::open(const QString& path) {
    close();
    Target target(path);
    struct stat st;
    // Looked up before O_CREAT, which would hide whether the name is new.
    const bool existed = native::statOf(target.native, st);
    if (existed && (S_ISDIR(st.st_mode) || !(st.st_mode & S_IWUSR))) target.failWith(70L);
    const QByteArray encoded = native::encoded(target.native);
    const int fd = ::open(encoded.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) target.fail();
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        target.fail();
    }
    if (existed)
        detail::noteChanged();
    else
        detail::noteAdded(target.native);
    // Set last: after a failed open fd_ stays -1, so the next append opens again.
    fd_ = fd;
    path_ = path;
    native_ = target.native;
    encoded_ = encoded;
    device_ = st.st_dev;
    inode_ = st.st_ino;
}

}  // namespace fs
