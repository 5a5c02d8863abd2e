#include "platform/fs/HeldFolders.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/fs/CopyQueue.h"
#include "platform/fs/Native.h"
#include "platform/fs/SoleWriter.h"

namespace fs {

namespace {

// A bound on descriptors held at once; past it, further folders go by their paths.
constexpr qsizetype kMostHeld = 64;

}  // namespace

HeldFolders& HeldFolders::instance() {
    static HeldFolders held;
    return held;
}

HeldFolders::~HeldFolders() {
    drop();
}

int HeldFolders::hold(const QString& folderNative) {
    const quint64 scope = SoleWriter::scope();
    if (scope == 0) return -1;
    if (scope != scope_) {
        drop();
        scope_ = scope;
    }
    if (const auto found = folders_.constFind(folderNative); found != folders_.cend()) return *found;
    if (folders_.size() >= kMostHeld) return -1;
    const int fd = ::open(native::encoded(folderNative), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    folders_.insert(folderNative, fd);
    return fd;
}

int HeldFolders::find(const QString& folderNative) const {
    if (folders_.isEmpty() || SoleWriter::scope() != scope_) return -1;
    return folders_.value(folderNative, -1);
}

void HeldFolders::drop() {
    // A copy on a worker may still be opening files through them.
    if (!folders_.isEmpty()) CopyQueue::awaitAll();
    for (const int fd : std::as_const(folders_)) ::close(fd);
    folders_.clear();
}

}  // namespace fs
