#pragma once

#include <QString>
#include <functional>

namespace fs {

// An exclusive lock on a folder, held while alive, for work on a file there that another process may
// do at the same moment (two runs converting one file outside both installations). It waits for a
// holder in any process, this one included, and makes nothing in the folder: the folder itself is
// locked, so a file replaced by a rename meanwhile does not escape it. A folder that cannot be
// opened or locked raises the runtime error, naming it.
class FolderLock {
public:
    // beforeWaiting runs once, when another holder makes this one wait.
    explicit FolderLock(const QString& folder, const std::function<void()>& beforeWaiting = {});
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int descriptor_ = -1;
};

}  // namespace fs
