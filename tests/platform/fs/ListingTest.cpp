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

// The walk that reads each folder once sees what the walk and the separate listings see: the same
// folders in the same order, the same files with the sizes fileSize tells, the same entries left out.
TEST_F(Listing, AOneReadWalkAgreesWithTheSeparateListings) {
    make("root/b.txt", "12");
    make("root/B.TXT", "1");
    make("root/Sub/deep/f.bin", "123456");
    make("root/sub2/bad\\name.txt");
    make("outside/secret.txt", "secret");
    makeFolder("root/Empty");
    ASSERT_TRUE(QFile::link(nat("outside"), nat("root/Sub/out")));
    ASSERT_TRUE(QFile::link(nat("outside/secret.txt"), nat("root/linked.txt")));
    ASSERT_TRUE(QFile::link(nat("missing"), nat("root/dangling.txt")));

    struct Seen {
        QString folder;
        QStringList files;
        std::vector<qint64> sizes;
        QStringList folders;
        size_t skippedFiles;
    };
    std::vector<Seen> separate;
    fs::SkippedEntries separateSkipped;
    ASSERT_TRUE(fs::walkTree(
        win("root"),
        [&](const QString& folder) {
            fs::SkippedEntries files;
            Seen seen{folder, fs::listFiles(folder, &files), {}, fs::listFolders(folder), files.size()};
            for (const QString& name : seen.files) seen.sizes.push_back(fs::fileSize(folder + "\\" + name));
            separate.push_back(seen);
            return true;
        },
        &separateSkipped));

    std::vector<Seen> once;
    fs::SkippedEntries onceSkipped;
    ASSERT_TRUE(fs::walkContents(
        win("root\\"),
        [&](const QString& folder, fs::FolderContents& contents) {
            once.push_back(
                {folder, contents.files, contents.sizes, contents.folders, contents.skippedFiles.size()});
            return true;
        },
        &onceSkipped));

    ASSERT_EQ(once.size(), separate.size());
    for (size_t i = 0; i < once.size(); ++i) {
        SCOPED_TRACE(separate[i].folder.toStdString());
        EXPECT_EQ(once[i].folder, separate[i].folder);
        EXPECT_EQ(once[i].files, separate[i].files);
        EXPECT_EQ(once[i].sizes, separate[i].sizes);
        EXPECT_EQ(once[i].folders, separate[i].folders);
        EXPECT_EQ(once[i].skippedFiles, separate[i].skippedFiles);
    }
    ASSERT_EQ(onceSkipped.size(), separateSkipped.size());
    for (size_t i = 0; i < onceSkipped.size(); ++i) {
        EXPECT_EQ(onceSkipped[i].nativePath, separateSkipped[i].nativePath);
        EXPECT_EQ(onceSkipped[i].reason, separateSkipped[i].reason);
    }
    EXPECT_EQ(once.front().files, (QStringList{"B.TXT", "b.txt", "linked.txt"}));
    EXPECT_EQ(once.front().sizes, (std::vector<qint64>{1, 2, 6}));
}

TEST_F(Listing, AOneReadWalkStopsWhenTheVisitorSaysSo) {
    makeFolder("root/a");
    makeFolder("root/b");
    int visited = 0;
    EXPECT_FALSE(
        fs::walkContents(win("root"), [&](const QString&, fs::FolderContents&) { return ++visited < 2; }));
    EXPECT_EQ(visited, 2);
    EXPECT_EQ(errorOf([&] {
                  fs::walkContents(win("none"), [](const QString&, fs::FolderContents&) { return true; });
              }),
              76);
    EXPECT_EQ(errorOf([&] { fs::readFolder(win("none")); }), 76);
}
