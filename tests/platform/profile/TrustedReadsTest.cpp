// Reads answered from memory during a run: what the run writes is what it reads, a change through
// the file layer is read again, and a change made between runs is seen by the next run.
#include "platform/profile/TrustedReads.h"

#include "platform/fs/FileSystem.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/profile/ProfileCache.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QFile>
#include <functional>

namespace {

// A test gets its own folder here and starts with an emptied cache. Files are reached by two
// routes: path() names them for the profile and fs calls, while writeOutside() goes straight to
// the disk, so that neither layer is told of the change.
class TrustedReads : public ::testing::Test {
protected:
    // The cache is shared beyond one test, so what an earlier test read could otherwise still
    // answer here.
    void SetUp() override { profile::ProfileCache::shared().clear(); }

    QString path(const QString& name) const { return dir_.windows() + name; }

    // Writes as another program would, keeping the given last-write time.
    void writeOutside(const QString& name, const QByteArray& content, const QDateTime& time) {
        QFile file(dir_.nativeFile(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
    }

    // One time for all outside writes: with content of equal length, a rewritten file then looks
    // unchanged by size and time.
    const QDateTime stamp_ = QDateTime::currentDateTime().addDays(-3);
    TempDir dir_;
};

TEST_F(TrustedReads, WhatARunWritesItReadsBack) {
    profile::TrustedReads run;
    const QString file = path("w.ini");
    EXPECT_EQ(profile::getString(file, "s", "k", "none"), "none");
    profile::writeString(file, "s", "k", "1");
    EXPECT_EQ(profile::getString(file, "s", "k"), "1");
    // Names are compared without regard to case, so this must replace k=1 and not leave it to be
    // found first.
    profile::writeString(file, "S", "K", "22");
    EXPECT_EQ(profile::getInt(file, "s", "k", 0), 22);
    profile::writeSection(file, "list", {"a=1", "b=2"});
    EXPECT_EQ(profile::getSection(file, "list"), QStringList({"a=1", "b=2"}));
    profile::deleteKey(file, "s", "k");
    EXPECT_EQ(profile::getString(file, "s", "k", "gone"), "gone");
    profile::writeString(path("W.INI"), "s", "k", "3");  // another spelling of the same file
    EXPECT_EQ(profile::getString(file, "s", "k"), "3");
}

TEST_F(TrustedReads, AChangeThroughTheFileLayerIsReadAgain) {
    struct Case {
        const char* name;
        std::function<void()> change;
        const char* expected;
    };
    const QString file = path("c.ini");
    const std::vector<Case> cases = {
        {"rewritten", [&] { fs::writeFile(file, "[s]\r\nk=2\r\n"); }, "2"},
        {"copied over", [&] { fs::copyFile(path("other.ini"), file, true); }, "9"},
        {"appended to", [&] { fs::appendFile(file, "[t]\r\n"); }, "1"},
        {"moved onto", [&] { fs::moveFile(path("other.ini"), file, true); }, "9"},
        {"deleted", [&] { fs::deleteFile(file); }, "gone"},
    };
    // Both files are laid out anew per case, since moving takes other.ini away and deleting takes
    // c.ini away.
    for (const Case& c : cases) {
        writeOutside("c.ini", "[s]\r\nk=1\r\n", stamp_);
        writeOutside("other.ini", "[s]\r\nk=9\r\n", stamp_);
        profile::TrustedReads run;
        // This first read brings k=1 into memory; without it the second read would have nothing
        // remembered to get past.
        EXPECT_EQ(profile::getString(file, "s", "k", "gone"), "1") << c.name;
        c.change();
        EXPECT_EQ(profile::getString(file, "s", "k", "gone"), c.expected) << c.name;
    }
}

TEST_F(TrustedReads, AMissingFileMadeThroughTheFileLayerIsSeen) {
    profile::TrustedReads run;
    const QString file = path("late.ini");
    // The 7 is the default for a file that does not exist yet; that absence must not outlast the
    // write below.
    EXPECT_EQ(profile::getInt(file, "s", "k", 7), 7);
    fs::writeFile(file, "[s]\r\nk=8\r\n");
    EXPECT_EQ(profile::getInt(file, "s", "k", 7), 8);
}

TEST_F(TrustedReads, AChangeBetweenRunsIsSeenByTheNextRun) {
    const QString file = path("b.ini");
    writeOutside("b.ini", "[s]\r\nk=1\r\n", stamp_);
    {
        profile::TrustedReads run;
        EXPECT_EQ(profile::getString(file, "s", "k"), "1");
    }
    // Same size and time, as a copy by another program leaves it.
    writeOutside("b.ini", "[s]\r\nk=2\r\n", stamp_);
    {
        profile::TrustedReads outer;
        // A run opened inside another must not bring back the k=1 remembered by the run that ended
        // above.
        profile::TrustedReads inner;
        EXPECT_EQ(profile::getString(file, "s", "k"), "2");
    }
    // Both runs have ended, so the read below is outside a run and must find k=3 although size and
    // time are again the same.
    writeOutside("b.ini", "[s]\r\nk=3\r\n", stamp_);
    EXPECT_EQ(profile::getString(file, "s", "k"), "3");
}

}  // namespace
