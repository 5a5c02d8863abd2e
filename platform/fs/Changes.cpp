#include "platform/fs/Changes.h"

#include <atomic>

#include "platform/fs/FileSystem.h"
#include "platform/fs/HeldFolders.h"
#include "platform/fs/Native.h"
#include "platform/fs/PathMap.h"
#include "platform/fs/UnnamedFiles.h"
#include "platform/fs/WorkerCopies.h"

namespace fs {

namespace {

std::atomic<quint64> changes{0};
std::atomic<quint64> nameChanges{0};  // the part of the changes that added or removed a name

}  // namespace

void detail::noteAdded(const QString& nativePath) {
    changes.fetch_add(1, std::memory_order_relaxed);
    nameChanges.fetch_add(1, std::memory_order_relaxed);
    PathMap::instance().added(nativePath);
}

void detail::noteRemoved(const QString& nativePath) {
    changes.fetch_add(1, std::memory_order_relaxed);
    nameChanges.fetch_add(1, std::memory_order_relaxed);
    // A folder removed may come back with other rules for what is made in it, and a descriptor of
    // it (or of one below) would name the old one.
    detail::unnamedFolders().clear();
    detail::folderDevices().clear();
    HeldFolders::instance().drop();
    PathMap::instance().changed(native::parentOf(nativePath));
}

void detail::noteChanged() {
    changes.fetch_add(1, std::memory_order_relaxed);
}

quint64 changeCount() {
    return changes.load(std::memory_order_relaxed);
}

quint64 nameChangeCount() {
    return nameChanges.load(std::memory_order_relaxed);
}

}  // namespace fs
