#pragma once

#include <sys/types.h>
#include <exception>
#include <optional>

#include "platform/fs/FileSystem.h"

namespace fs {

// One pair's replaceByCopy split for CopyQueue: prepared and finished on the caller's thread, where
// this layer keeps its books (listings, change counts, deferred syncs, held folders), and run on a
// worker, where it only makes system calls on what the job itself holds. The three steps live in
// WorkerCopies.cpp and share their helpers with the sequential copy (Copies.h, UnnamedFiles.h,
// Replacement.h).
struct CopyJob {
    FileStatus source;
    FileStatus target;
    // What prepareCopy hands the worker.
    int sourceFolder = -1;  // held descriptors of the two folders, or -1
    int targetFolder = -1;
    dev_t device = 0;               // of the target's folder
    std::optional<mode_t> created;  // the mode an unnamed file there gets for the mode asked, when known
    // What runCopy leaves.
    qint64 copied = 0;
    bool unnamed = false;  // made as an unnamed file and named; else replaced through a temporary name
    std::exception_ptr error;
};

// Whether the pair may be copied on a worker: syncs are deferred, a SoleWriter
// is alive, both were looked at and this layer knows the target's folder from an earlier copy in the
// scope. Fills in what the worker needs.
bool prepareCopy(CopyJob& job);
// The system calls of the copy, the replace hook's turn among them; a failure is kept in the job,
// nothing else is touched.
void runCopy(CopyJob& job) noexcept;
// Notes what a copy that succeeded changed and updates both statuses as replaceByCopy does; a job
// that failed is left alone (its error stays for the caller to raise).
void finishCopy(CopyJob& job);

}  // namespace fs
