#include "platform/fs/Listing.h"

#include <cerrno>
#include <cstdio>
#include <functional>

#include "platform/fs/FileSystem.h"
#include "tests/platform/fs/FsTest.h"

using Listing = FsTest;

namespace {

// Fails the reads of the folders the test names, until it ends.
class FailedReads {
public:
    explicit FailedReads(std::function<int(const QString& nativeFolder)> failure) {
        fs::setReadFolderHook(std::move(failure));
    }
    ~FailedReads() { fs::setReadFolderHook(nullptr); }
};

}  // namespace

TEST_F(Listing, NamesComeSortedWithoutRegardToCase) {
    for (const char* name : {"b.txt", "a2.txt", "A.txt", "C.txt", "sub1/x", "Sub0/x"}) make(name);
    EXPECT_EQ(fs::listFiles(dir_.windows()), (QStringList{"A.txt", "a2.txt", "b.txt", "C.txt"}));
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

// Names that differ only in letter case would be one file in a Windows folder, and a control
// character has no place in a Windows name: every such name is left out and reported, files and
// folders alike, a file and a folder of one folded name too.
TEST_F(Listing, NamesThatFoldTogetherOrHoldControlCharactersAreReported) {
    for (const char* name : {"Case.txt", "case.txt", "CASE.TXT", "other.txt", "line\nfeed.txt", "tab\t.txt",
                             "Sub/x", "sub/y", "a", "A/z", "ok/w", "x\ry/v"})
        make(name);
    fs::SkippedEntries files;
    fs::SkippedEntries folders;
    EXPECT_EQ(fs::listFiles(win(""), &files), QStringList{"other.txt"});
    EXPECT_EQ(fs::listFolders(win(""), &folders), QStringList{"ok"});
    const auto sorted = [](QStringList lines) {
        lines.sort();
        return lines;
    };
    const auto described = [&](const fs::SkippedEntries& entries) {
        QStringList lines;
        for (const fs::SkippedEntry& entry : entries)
            lines << QString::number(int(entry.reason)) + " " + entry.nativePath;
        return sorted(lines);
    };
    const QString folded = QString::number(int(fs::SkippedEntry::Reason::FoldedName)) + " ";
    const QString noForm = QString::number(int(fs::SkippedEntry::Reason::UnrepresentableName)) + " ";
    EXPECT_EQ(described(files),
              sorted({folded + nat("CASE.TXT"), folded + nat("Case.txt"), folded + nat("a"),
                      folded + nat("case.txt"), noForm + nat("line\nfeed.txt"), noForm + nat("tab\t.txt")}));
    EXPECT_EQ(described(folders),
              sorted({folded + nat("A"), folded + nat("Sub"), folded + nat("sub"), noForm + nat("x\ry")}));
    const fs::FolderContents contents = fs::readFolder(win(""));
    EXPECT_EQ(contents.files, QStringList{"other.txt"});
    EXPECT_EQ(contents.folders, QStringList{"ok"});
    EXPECT_EQ(described(contents.skippedFiles), described(files));
    EXPECT_EQ(described(contents.skippedFolders), described(folders));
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
    make("root/C.TXT", "1");
    make("root/Sub/deep/f.bin", "123456");
    make("root/sub2/bad\\name.txt");
    make("root/sub2/Twin.txt");
    make("root/sub2/twin.txt");
    make("outside/secret.txt", "secret");
    makeFolder("root/Empty");
    ASSERT_TRUE(QFile::link(nat("outside"), nat("root/Sub/out")));
    ASSERT_TRUE(QFile::link(nat("root/Sub/deep/f.bin"), nat("root/linked.txt")));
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
    EXPECT_EQ(once.front().files, (QStringList{"b.txt", "C.TXT", "linked.txt"}));
    EXPECT_EQ(once.front().sizes, (std::vector<qint64>{2, 1, 6}));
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

// A walk reads no file from outside its tree through a link: a link to a file outside the root's real
// folder is left out and reported, while one to a file inside, also by a path leading out and back,
// is read as the file it leads to. A plain listing, which walks no tree, lists both.
TEST_F(Listing, AOneReadWalkLeavesOutLinksToFilesOutsideItsTree) {
    make("real/root/data.txt", "1234");
    make("outside/secret.txt", "secret");
    ASSERT_TRUE(QFile::link(nat("real/root"), nat("root")));
    ASSERT_TRUE(QFile::link(nat("outside/secret.txt"), nat("real/root/out.txt")));
    ASSERT_TRUE(QFile::link("../../outside/secret.txt", nat("real/root/relative.txt")));
    ASSERT_TRUE(QFile::link(nat("root/data.txt"), nat("real/root/in.txt")));
    ASSERT_TRUE(QFile::link("../root/data.txt", nat("real/root/around.txt")));
    fs::SkippedEntries skipped;
    QStringList files;
    std::vector<qint64> sizes;
    fs::SkippedEntries skippedFiles;
    ASSERT_TRUE(fs::walkContents(
        win("root"),
        [&](const QString&, fs::FolderContents& contents) {
            files = contents.files;
            sizes = contents.sizes;
            skippedFiles = contents.skippedFiles;
            return true;
        },
        &skipped));
    EXPECT_EQ(files, (QStringList{"around.txt", "data.txt", "in.txt"}));
    EXPECT_EQ(sizes, (std::vector<qint64>{4, 4, 4}));
    ASSERT_EQ(skippedFiles.size(), 2u);
    EXPECT_EQ(skippedFiles[0].reason, fs::SkippedEntry::Reason::LinkedOutside);
    EXPECT_EQ(skippedFiles[1].reason, fs::SkippedEntry::Reason::LinkedOutside);
    QStringList paths{skippedFiles[0].nativePath, skippedFiles[1].nativePath};
    paths.sort();
    EXPECT_EQ(paths, (QStringList{nat("root/out.txt"), nat("root/relative.txt")}));
    EXPECT_EQ(fs::listFiles(win("root")).size(), 5);
}

// A folder the walk cannot read, below the root or the root itself, is reported with the read's error
// and passed over; the walk goes on. The error says what could not be read, natively, and never that
// it could not be written.
TEST_F(Listing, AOneReadWalkGoesOnPastFoldersItCannotRead) {
    make("root/a/locked/f.txt");
    make("root/b/long/g.txt");
    make("root/c/h.txt");
    QStringList visited;
    fs::SkippedEntries skipped;
    const auto walk = [&] {
        visited.clear();
        skipped.clear();
        return fs::walkContents(
            win("root"),
            [&](const QString& folder, fs::FolderContents&) {
                visited << folder;
                return true;
            },
            &skipped);
    };
    {
        const FailedReads failed([&](const QString& folder) {
            if (folder == nat("root/a/locked")) return EACCES;
            if (folder == nat("root/b/long")) return ENAMETOOLONG;
            return 0;
        });
        EXPECT_TRUE(walk());
    }
    EXPECT_EQ(visited, (QStringList{win("root"), win("root\\a"), win("root\\b"), win("root\\c")}));
    ASSERT_EQ(skipped.size(), 2u);
    for (const fs::SkippedEntry& entry : skipped) {
        EXPECT_EQ(entry.reason, fs::SkippedEntry::Reason::UnreadableFolder);
        ASSERT_TRUE(entry.error.has_value());
        EXPECT_EQ(entry.error->number(), 75);
        EXPECT_TRUE(entry.error->description().endsWith("：" + entry.nativePath))
            << entry.error->description().toStdString();
    }
    EXPECT_EQ(skipped[0].nativePath, nat("root/a/locked"));
    EXPECT_EQ(skipped[0].error->description(),
              "読み取れません（アクセス権がありません）：" + nat("root/a/locked"));
    EXPECT_EQ(skipped[1].error->description(), "読み取れません（パスが長すぎます）：" + nat("root/b/long"));
    const FailedReads failed(
        [&](const QString& folder) { return folder.startsWith(nat("root")) ? EACCES : 0; });
    // A listing of its own raises the read's error.
    EXPECT_EQ(errorOf([&] { fs::listFiles(win("root\\c")); }), 75);
    EXPECT_TRUE(walk());
    EXPECT_TRUE(visited.isEmpty());
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_EQ(skipped[0].nativePath, nat("root"));
}
