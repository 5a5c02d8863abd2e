#include "convert/common/OldInstallation.h"

#include "platform/fs/FileSystem.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>

namespace {

// A folder with the old main database in its db folder is an old installation, whatever way a path
// reaches it.
class OldInstallationTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::createFolderPath(root_.windows() + "Original\\db");
        fs::writeFile(root_.windows() + "Original\\db\\C6VmrDB.mdb", "db");
        fs::createFolderPath(root_.windows() + "Original\\system\\output");
        fs::writeFile(root_.windows() + "Original\\system\\output\\a.set", "[Fields]");
        fs::createFolderPath(root_.windows() + "Elsewhere");
        fs::writeFile(root_.windows() + "Elsewhere\\b.set", "[Fields]");
        ASSERT_EQ(
            ::symlink(QFile::encodeName(fs::toNative(root_.windows() + "Original\\system")).constData(),
                      QFile::encodeName(fs::toNative(root_.windows() + "Elsewhere\\linked")).constData()),
            0);
    }

    TempDir root_;
    const OldInstallation rule_{QStringLiteral("C6VmrDB.mdb")};
};

TEST_F(OldInstallationTest, AFolderIsOneByItsMainDatabase) {
    EXPECT_TRUE(rule_.Is(root_.windows() + "Original"));
    EXPECT_TRUE(rule_.Is(root_.windows() + "ORIGINAL\\"));
    EXPECT_FALSE(rule_.Is(root_.windows() + "Elsewhere"));
    EXPECT_FALSE(OldInstallation(QStringLiteral("C7VmrDB.mdb")).Is(root_.windows() + "Original"));
    EXPECT_FALSE(OldInstallation().Is(root_.windows() + "Original"));
    EXPECT_EQ(OldInstallation::DatabasePath("Z:\\old", "C6VmrDB.mdb"), "Z:\\old\\db\\C6VmrDB.mdb");
    EXPECT_EQ(OldInstallation::DatabasePath("Z:\\old\\", "C6VmrDB.mdb"), "Z:\\old\\db\\C6VmrDB.mdb");
}

TEST_F(OldInstallationTest, TheEnclosingInstallationIsFoundHoweverThePathSpellsIt) {
    const QString original = fs::toWindows(fs::realPath(root_.windows() + "Original"));
    EXPECT_EQ(rule_.Enclosing(root_.windows() + "Original\\system\\output\\a.set"), original);
    EXPECT_EQ(rule_.Enclosing(root_.windows() + "original\\SYSTEM\\Output\\A.set"), original);
    EXPECT_EQ(rule_.Enclosing(root_.windows() + "Elsewhere\\linked\\output\\a.set"), original);
    EXPECT_EQ(rule_.Enclosing(root_.windows() + "Elsewhere\\b.set"), QString());
    EXPECT_EQ(rule_.Enclosing(root_.windows() + "Original\\system\\output\\none.set"), QString());
    EXPECT_EQ(OldInstallation().Enclosing(root_.windows() + "Original\\system\\output\\a.set"), QString());
}

// A setting may name a folder of an installation that is made later (its daily backup folder): it lies
// in that installation all the same, however the path spells it; a missing path elsewhere does not.
TEST_F(OldInstallationTest, APathNotThereYetLiesInTheInstallationAroundItsNearestFolder) {
    const QString original = fs::toWindows(fs::realPath(root_.windows() + "Original"));
    for (const char* path : {"Original\\db\\backup\\daily", "ORIGINAL\\New\\deeper",
                             "Original\\system\\output\\a.set", "Elsewhere\\linked\\none\\x.set"})
        EXPECT_EQ(rule_.EnclosingNamed(root_.windows() + path), original) << path;
    for (const char* path : {"Elsewhere\\none\\x", "Missing\\db", "Elsewhere\\b.set"})
        EXPECT_EQ(rule_.EnclosingNamed(root_.windows() + path), QString()) << path;
    EXPECT_EQ(OldInstallation().EnclosingNamed(root_.windows() + "Original\\db\\backup"), QString());
}

// What a user without the right to read a folder of the installation is told: the folder, not a
// missing database. Asked with the system's own permissions, as a user they stop.
struct UnreadableCase {
    const char* name;
    const char* folder;  // made unreadable, below the installation
    mode_t mode;
    const char* named;  // what Unreadable names, below the installation; nullptr: nothing
};

const UnreadableCase kUnreadableCases[] = {
    {"Readable", "db", 0755, nullptr},
    {"NoRightsOnTheFolder", "", 0, ""},
    {"NoRightsOnItsDbFolder", "db", 0, "\\db"},
    {"DbFolderListedButNotEntered", "db", 0444, "\\db"},
};

class UnreadableInstallationTest : public OldInstallationTest,
                                   public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableInstallationTest, NamesTheFolderThatCannotBeRead) {
    const UnreadableCase& c = GetParam();
    const QString installation = root_.windows() + "Original";
    for (const QString& folder : {root_.native(), fs::toNative(installation)})
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    const QString locked = fs::toNative(installation + (*c.folder ? "\\" : "") + c.folder);
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), c.mode), 0);
    const QString expected = c.named ? installation + c.named : QString();
    EXPECT_TRUE(unprivileged([&] { return rule_.Is(installation) == !c.named; }));
    EXPECT_TRUE(unprivileged([&] { return rule_.Unreadable(installation) == expected; }));
    EXPECT_EQ(rule_.Unreadable(root_.windows() + "Missing"), QString());
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0755), 0);  // removable when not run as root
}

INSTANTIATE_TEST_SUITE_P(Rights, UnreadableInstallationTest, ::testing::ValuesIn(kUnreadableCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
