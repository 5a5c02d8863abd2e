/*
 * Checks the creation of nested folders in a temporary directory, with a fake message box
 * recording what the user would be shown. The function returns false on success and true on
 * failure, so the expectations read the opposite way to its name.
 */
#include "services/MessageBoxService.h"
#include "services/mShlwVB.h"
#include "tests/fakes/FakeMessageBox.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

class MakeSureDirectoryPathExistsTest : public ::testing::Test {
protected:
    // Takes the fake box out of service, so that later tests do not reach it.
    void TearDown() override { SetMessageBoxService(nullptr); }

    TempDir dir_;
    std::shared_ptr<FakeMessageBox> box_ = FakeMessageBox::install();
};

TEST_F(MakeSureDirectoryPathExistsTest, CreatesEveryMissingLevel) {
    // The doubled backslash counts as a single separator.
    EXPECT_FALSE(MakeSureDirectoryPathExists(dir_.windows() + "a\\\\b\\c"));
    EXPECT_TRUE(QDir(dir_.nativeFile("a/b/c")).exists());
    EXPECT_TRUE(box_->boxes.empty());
}

TEST_F(MakeSureDirectoryPathExistsTest, ExistingFoldersAndTheRootCreateNothing) {
    ASSERT_TRUE(QDir().mkpath(dir_.nativeFile("x/y")));
    EXPECT_FALSE(MakeSureDirectoryPathExists(dir_.windows() + "x\\y\\"));
    EXPECT_FALSE(MakeSureDirectoryPathExists("Z:\\"));
    EXPECT_TRUE(box_->boxes.empty());
}

TEST_F(MakeSureDirectoryPathExistsTest, AFileInTheWayStopsWithTheErrorBox) {
    QFile file(dir_.nativeFile("taken"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A plain file holds the name of the first level, so no folder can be made below it.
    EXPECT_TRUE(MakeSureDirectoryPathExists(dir_.windows() + "taken\\below"));
    ASSERT_EQ(box_->boxes.size(), 1u);
    EXPECT_TRUE(box_->boxes[0].prompt.startsWith("58\r\n")) << box_->boxes[0].prompt.toStdString();
    EXPECT_EQ(box_->boxes[0].style, IMessageBox::vbCritical);
    EXPECT_TRUE(box_->boxes[0].title.isEmpty());
    EXPECT_FALSE(QDir(dir_.nativeFile("taken/below")).exists());
}
