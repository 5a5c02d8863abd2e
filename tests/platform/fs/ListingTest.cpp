#include "platform/fs/Listing.h"

#include <cstdio>

#include "platform/fs/FileSystem.h"
#include "tests/platform/fs/FsTest.h"

using Listing = FsTest;

TEST_F(Listing, NamesComeSortedWithoutRegardToCaseThenExactly) {
    for (const char* name : {"b.txt", "B.txt", "a.txt", "C.txt", "sub1/x", "Sub0/x"}) make(name);
    EXPECT_EQ(fs::listFiles(dir_.windows()), (QStringList{"a.txt", "B.txt", "b.txt", "C.txt"}));
    EXPECT_EQ(fs::listFolders(win("")), (QStringList{"Sub0", "sub1"}));
    EXPECT_EQ(errorOf([&] { fs::listFiles(win("none")); }), 76);
    EXPECT_EQ(errorOf([&] { fs::listFolders(win("a.txt")); }), 76);
}

TEST_F(Listing, NamesWithoutAWindowsFormAreReportedNotSplit) {
    make("ok.txt");
    make("bad\\name.txt");
    makeFolder("bad\\folder");
    // Bytes that are not text in the system's encoding.
    const QByteArray raw = QFile::encodeName(nat("")) + "/\xff\xfe.txt";
    FILE* file = std::fopen(raw.constData(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    fs::SkippedEntries skipped;
    EXPECT_EQ(fs::listFiles(win(""), &skipped), QStringList{"ok.txt"});
    EXPECT_TRUE(fs::listFolders(win(""), &skipped).isEmpty());
    ASSERT_EQ(skipped.size(), 3u);
    for (const fs::SkippedEntry& entry : skipped)
        EXPECT_EQ(entry.reason, fs::SkippedEntry::Reason::UnrepresentableName)
            << entry.nativePath.toStdString();
    EXPECT_TRUE(skipped[0].nativePath == nat("bad\\name.txt") ||
                skipped[1].nativePath == nat("bad\\name.txt"));
    EXPECT_EQ(skipped[2].nativePath, nat("bad\\folder"));
}

TEST_F(Listing, WalkIsDepthFirstAndStaysOutOfLinks) {
    make("root/b/deep/f.txt");
    make("root/A/f.txt");
    make("outside/secret.txt");
    ASSERT_TRUE(QFile::link(nat("root"), nat("root/b/loop")));
    ASSERT_TRUE(QFile::link(nat("outside"), nat("root/out")));
    ASSERT_TRUE(QFile::link(nat("outside/secret.txt"), nat("root/linked.txt")));
    QStringList visited;
    fs::SkippedEntries skipped;
    EXPECT_TRUE(fs::walkTree(
        win("root\\"),
        [&](const QString& folder) {
            visited << folder;
            return true;
        },
        &skipped));
    EXPECT_EQ(visited, (QStringList{win("root"), win("root\\A"), win("root\\b"), win("root\\b\\deep")}));
    ASSERT_EQ(skipped.size(), 2u);
    EXPECT_EQ(skipped[0].reason, fs::SkippedEntry::Reason::LinkedFolder);
    // A link to a file is a file: its content is read, nothing is walked.
    EXPECT_EQ(fs::listFiles(win("root")), QStringList{"linked.txt"});
}

TEST_F(Listing, WalkStopsWhenTheVisitorSaysSo) {
    makeFolder("root/a");
    makeFolder("root/b");
    QStringList visited;
    EXPECT_FALSE(fs::walkTree(win("root"), [&](const QString& folder) {
        visited << folder;
        return visited.size() < 2;
    }));
    EXPECT_EQ(visited.size(), 2);
    EXPECT_EQ(errorOf([&] { fs::walkTree(win("none"), [](const QString&) { return true; }); }), 76);
}

TEST_F(Listing, FindFilesUsesWildcards) {
    for (const char* name : {"F/a/123PA.MP4", "F/a/123pax.htm", "F/a/9pa.mp4"}) make(name);
    makeFolder("F/a/123pa.dir");
    EXPECT_EQ(fs::findFiles(win("f\\A"), "123pa.*"), QStringList{"123PA.MP4"});
    EXPECT_EQ(fs::findFiles(win("f\\A"), "123pax.htm*"), QStringList{"123pax.htm"});
    EXPECT_TRUE(fs::findFiles(win("f\\none"), "*").isEmpty());
}
