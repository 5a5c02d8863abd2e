#pragma once

#include <sys/types.h>
#include <QHash>
#include <QString>

// Helpers of the file layer's own sources: what lets a copy go to a CopyQueue's worker (CopyJob.h has
// the steps).
namespace fs::detail {

// The file system of each folder a SoleWriter scope copied into, so that the next copy there may go to
// a worker with its deferred sync already arranged.
struct FolderDevice {
    quint64 scope = 0;
    dev_t device = 0;
};

QHash<QString, FolderDevice>& folderDevices();
void noteFolderDevice(const QString& folderNative, dev_t device);

}  // namespace fs::detail
