/*
 * Tests cFolderDialog against a fake browser in place of a real folder window. The fixture and the
 * dialog share one FakeFolderBrowser: a test puts the folder to be chosen in picks and reads from
 * last what the dialog asked for. Paths are given in Windows form, while SetUp creates old/app by
 * its native path.
 */
#include "services/mFolderDialog.h"
#include "tests/fakes/FakeFolderBrowser.h"
#include "tests/support/TempDir.h"
#include "widgets/cFolderDialog.h"

#include <gtest/gtest.h>
#include <QDir>

class FolderDialogTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(dir_.nativeFile("old/app"))); }
    QString folder(const QString& relative) const { return dir_.windows() + relative; }

    TempDir dir_;
    // Must stay above dialog_, which is initialised from it; members are built in the order they
    // are declared.
    std::shared_ptr<FakeFolderBrowser> browser_ = std::make_shared<FakeFolderBrowser>();
    cFolderDialog dialog_{browser_};
};

TEST_F(FolderDialogTest, StartsOnTheDesktop) {
    EXPECT_EQ(dialog_.FolderPath(), SpecialFolderPath(0));
    EXPECT_EQ(dialog_.RootFolderPath(), SpecialFolderPath(0));
    EXPECT_EQ(dialog_.RootFolderID(), 0);
    EXPECT_EQ(dialog_.DialogStyle(), 0);
}

TEST_F(FolderDialogTest, FolderPathAcceptsOnlyExistingFolders) {
    dialog_.setFolderPath(folder("old\\app\\"));
    EXPECT_EQ(dialog_.FolderPath(), folder("old\\app"));
    dialog_.setFolderPath(folder("missing"));
    EXPECT_EQ(dialog_.FolderPath(), folder("old\\app"));
    dialog_.setFolderPath("Z:\\");
    EXPECT_EQ(dialog_.FolderPath(), "Z:\\");
}

TEST_F(FolderDialogTest, BrowseHandsOverTheSettingsAndKeepsTheChoice) {
    dialog_.setFolderPath(folder("old"));
    dialog_.setDialogTitle("旧システムのフォルダを選択してください");
    dialog_.setDialogCaption("フォルダの選択");
    dialog_.setDialogStyle(GetWindowsVersion() >= 5 ? cFolderDialog::kStatusTextUsageHintNoNewFolder
                                                    : cFolderDialog::kStatusText);
    browser_->picks = {folder("old\\app")};
    EXPECT_TRUE(dialog_.FolderBrowse());
    EXPECT_EQ(browser_->last.startFolder, folder("old"));
    EXPECT_EQ(browser_->last.title, "旧システムのフォルダを選択してください");
    EXPECT_EQ(browser_->last.caption, "フォルダの選択");
    // 772 belongs to the branch for version 5 and up, which GetWindowsVersion must take here.
    EXPECT_EQ(browser_->last.style, 772);
    EXPECT_EQ(dialog_.FolderPath(), folder("old\\app"));
    EXPECT_EQ(dialog_.FolderDisplayName(), "app");

    // picks held a single folder, so this call gets no choice, and the earlier path and display
    // name must survive.
    EXPECT_FALSE(dialog_.FolderBrowse());
    EXPECT_EQ(dialog_.FolderPath(), folder("old\\app"));
    EXPECT_EQ(dialog_.FolderDisplayName(), "app");
    EXPECT_EQ(browser_->last.startFolder, folder("old\\app")) << "the chosen folder opens next time";
}

TEST_F(FolderDialogTest, RootFolderRules) {
    dialog_.setRootFolderID(0);
    EXPECT_EQ(dialog_.RootFolderID(), 0);
    dialog_.setRootFolderPath(folder("missing"));
    EXPECT_EQ(dialog_.RootFolderID(), 0);
    // A root set by path reports the ID -1; setting -1 in turn keeps that path.
    dialog_.setRootFolderPath(folder("old"));
    EXPECT_EQ(dialog_.RootFolderID(), -1);
    EXPECT_EQ(dialog_.RootFolderPath(), folder("old"));
    dialog_.setRootFolderID(-1);
    EXPECT_EQ(dialog_.RootFolderPath(), folder("old"));
    dialog_.setRootFolderID(12345);
    EXPECT_EQ(dialog_.RootFolderID(), -1) << "a number without a folder changes nothing";
    EXPECT_FALSE(dialog_.FolderIDSet(12345));
}

TEST(FolderDialogHelpers, ConfirmationAndVersion) {
    EXPECT_TRUE(CanConfirmFolder("Z:\\"));
    EXPECT_FALSE(CanConfirmFolder("Z:"));
    EXPECT_FALSE(CanConfirmFolder(""));
    EXPECT_GE(GetWindowsVersion(), 5.0f);
    EXPECT_TRUE(IsWindowsNT());
}
