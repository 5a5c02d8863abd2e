#include "platform/fs/FolderLock.h"
#include "tests/platform/fs/FsTest.h"

#include <QDir>
#include <atomic>
#include <optional>
#include <thread>

namespace {

class FolderLockTest : public FsTest {};

// A second holder, in this process as in another, waits until the first lets go, and says so first.
TEST_F(FolderLockTest, ASecondHolderWaitsForTheFirstAndIsToldItWaits) {
    makeFolder("presets");
    std::optional<fs::FolderLock> first(std::in_place, win("presets"));
    std::atomic<bool> waiting = false;
    std::atomic<bool> held = false;
    std::thread second([&] {
        const fs::FolderLock lock(win("presets"), [&] { waiting = true; });
        held = true;
    });
    while (!waiting) std::this_thread::yield();
    EXPECT_FALSE(held);
    first.reset();
    second.join();
    EXPECT_TRUE(held);
    // Nothing is made in the folder.
    EXPECT_EQ(QDir(nat("presets")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
}

TEST_F(FolderLockTest, AFreeFolderIsTakenWithoutWaitingAndAMissingOneIsNamed) {
    makeFolder("presets");
    bool waited = false;
    {
        const fs::FolderLock lock(win("presets"), [&] { waited = true; });
    }
    {
        const fs::FolderLock again(win("presets"), [&] { waited = true; });
    }
    EXPECT_FALSE(waited);
    EXPECT_EQ(errorOf([&] { fs::FolderLock lock(win("missing")); }), 76);
}

}  // namespace
