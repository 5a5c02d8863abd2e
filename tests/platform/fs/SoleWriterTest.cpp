// While a SoleWriter is alive, a folder looked at once is trusted: what this layer changes in it is
// seen at once (by any spelling), and what another program changes is seen by the next scope.
#include "platform/fs/SoleWriter.h"

#include <sys/stat.h>
#include <QDir>

#include <functional>
#include <vector>

#include "platform/fs/FileSystem.h"
#include "tests/platform/fs/FsTest.h"

using SoleWriter = FsTest;

namespace {

// What one look at a path tells: "file NAME", "folder NAME", "missing in folder" or "missing".
QString seen(const QString& path) {
    const fs::FileStatus status = fs::fileStatus(path);
    const QString name = status.native.section('/', -1);
    if (status.isFile) return "file " + name;
    if (status.isFolder) return "folder " + name;
    return status.folderFound ? QStringLiteral("missing in folder") : QStringLiteral("missing");
}

}  // namespace

TEST_F(SoleWriter, AChangeByTheLayerIsSeenAtOnceByEverySpelling) {
    struct Case {
        const char* name;
        bool there;  // d/New.txt exists before the change
        std::function<void()> change;
        QString after;
    };
    const auto copyByOneLook = [&] {
        fs::FileStatus source = fs::fileStatus(win("src.txt"));
        fs::FileStatus target = fs::fileStatus(win("d\\New.txt"));
        fs::replaceByCopy(source, target);
    };
    const std::vector<Case> cases = {
        {"written", false, [&] { fs::writeFile(win("d\\New.txt"), "x"); }, "file New.txt"},
        {"appended", false, [&] { fs::appendFile(win("d\\New.txt"), "x"); }, "file New.txt"},
        {"copied", false, [&] { fs::copyFile(win("src.txt"), win("d\\New.txt"), false); }, "file New.txt"},
        {"copied by one look", false, copyByOneLook, "file New.txt"},
        {"moved in", false, [&] { fs::moveFile(win("src.txt"), win("d\\New.txt")); }, "file New.txt"},
        {"folder made", false, [&] { fs::createFolder(win("d\\New.txt")); }, "folder New.txt"},
        {"folder path made", false, [&] { fs::createFolderPath(win("d\\New.txt\\x")); }, "folder New.txt"},
        {"deleted", true, [&] { fs::deleteFile(win("d\\new.txt")); }, "missing in folder"},
        {"moved out", true, [&] { fs::moveFile(win("d\\NEW.txt"), win("elsewhere.txt")); },
         "missing in folder"},
        {"renamed in case", true, [&] { fs::moveFile(win("d\\New.txt"), win("d\\NEW.TXT")); },
         "file NEW.TXT"},
        {"folder removed", false, [&] { fs::deleteFolder(win("d")); }, "missing"},
        {"folder made again", true,
         [&] {
             fs::deleteFolder(win("d"));
             fs::createFolder(win("d"));
         },
         "missing in folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(nat("d")).removeRecursively();
        QFile::remove(nat("elsewhere.txt"));
        make("src.txt", "source");
        make("d/a.txt");
        if (c.there) make("d/New.txt");
        fs::SoleWriter scope;
        const QString before = c.there ? "file New.txt" : "missing in folder";
        EXPECT_EQ(seen(win("d\\new.txt")), before);
        EXPECT_EQ(seen(win("D\\NEW.TXT")), before);
        c.change();
        EXPECT_EQ(seen(win("d\\new.txt")), c.after);
        EXPECT_EQ(seen(win("D\\NEW.TXT")), c.after);
        EXPECT_EQ(fs::fileExists(win("D\\new.txt")), c.after.startsWith("file"));
        EXPECT_EQ(fs::folderExists(win("d\\New.txt")), c.after.startsWith("folder"));
    }
}

TEST_F(SoleWriter, AChangeByAnotherProgramIsSeenByTheNextScope) {
    make("d/a.txt");
    {
        fs::SoleWriter scope;
        EXPECT_EQ(seen(win("d\\new.txt")), "missing in folder");
        EXPECT_EQ(seen(win("D\\new.txt")), "missing in folder");
    }
    make("d/NEW.TXT");
    {
        fs::SoleWriter outer;
        fs::SoleWriter inner;
        EXPECT_EQ(seen(win("d\\new.txt")), "file NEW.TXT");
        EXPECT_EQ(seen(win("D\\new.txt")), "file NEW.TXT");
    }
    make("d/other.txt");
    EXPECT_EQ(seen(win("D\\Other.txt")), "file other.txt");
    // A folder spelled exactly, made meanwhile, wins over the other case resolved in a scope before.
    make("D/new.txt");
    fs::SoleWriter scope;
    EXPECT_EQ(seen(win("D\\new.txt")), "file new.txt");
    EXPECT_EQ(fs::fileStatus(win("D\\new.txt")).native, nat("D/new.txt"));
}

// A folder this layer wrote to in a scope is looked at afresh once the scope ends: what the scope
// wrote and what another program changed after it are both seen, by any spelling.
TEST_F(SoleWriter, AFolderWrittenInAScopeIsSeenAfreshAfterIt) {
    const struct {
        const char* what;
        std::function<void()> after;  // done by another program once the scope ends
        QString copied;               // how the copy made in the scope is seen then
        QString other;                // how D\other.txt is seen then
    } cases[] = {
        {"nothing", [] {}, "file New.txt", "missing in folder"},
        {"another file", [&] { make("d/OTHER.txt"); }, "file New.txt", "file OTHER.txt"},
        {"the copy removed", [&] { QFile::remove(nat("d/New.txt")); }, "missing in folder",
         "missing in folder"},
        {"the folder removed", [&] { QDir(nat("d")).removeRecursively(); }, "missing", "missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(nat("d")).removeRecursively();
        make("src.txt", "source");
        make("d/a.txt");
        {
            fs::SoleWriter scope;
            EXPECT_EQ(seen(win("d\\new.txt")), "missing in folder");
            fs::copyFile(win("src.txt"), win("d\\New.txt"), false);
            EXPECT_EQ(seen(win("D\\NEW.TXT")), "file New.txt");
        }
        c.after();
        EXPECT_EQ(seen(win("D\\new.txt")), c.copied);
        EXPECT_EQ(seen(win("d\\Other.TXT")), c.other);
        EXPECT_EQ(seen(win("d\\A.txt")), c.copied == "missing" ? "missing" : "file a.txt");
    }
}

// The movie check's shape: names below a folder given in another case, in folders that may be missing.
TEST_F(SoleWriter, NamesBelowAFolderInAnotherCaseFollowTheLayersChanges) {
    make("jpeg/a/1pa.mp4");
    {
        fs::SoleWriter scope;
        for (int round = 0; round < 2; ++round) {
            EXPECT_TRUE(fs::fileExists(win("Jpeg\\a\\1pa.mp4")));
            EXPECT_FALSE(fs::fileExists(win("Jpeg\\a\\2pa.mp4")));
            EXPECT_EQ(seen(win("Jpeg\\a\\1gopano\\gopano.html")), "missing");
        }
        fs::createFolderPath(win("Jpeg\\A\\1gopano"));
        fs::writeFile(win("Jpeg\\a\\1gopano\\gopano.html"), "x");
        EXPECT_EQ(fs::fileStatus(win("JPEG\\a\\1gopano\\gopano.html")).native,
                  nat("jpeg/a/1gopano/gopano.html"));
        fs::deleteFolder(win("jpeg\\a\\1gopano"));
        EXPECT_EQ(seen(win("Jpeg\\a\\1gopano\\gopano.html")), "missing");
        EXPECT_TRUE(fs::fileExists(win("Jpeg\\a\\1pa.mp4")));
    }
    make("jpeg/a/2pa.mp4");
    fs::SoleWriter scope;
    EXPECT_TRUE(fs::fileExists(win("Jpeg\\a\\2pa.mp4")));
}

// Copies made into one folder within a scope each keep their own source's mode.
TEST_F(SoleWriter, CopiesIntoOneFolderKeepTheirOwnModes) {
    makeFolder("d");
    fs::SoleWriter scope;
    int n = 0;
    for (mode_t mode : {0644, 0600, 0755, 0640, 0444, 0644}) {
        SCOPED_TRACE(mode);
        const QString name = QString::number(n++);
        make("src/" + name);
        ASSERT_EQ(::chmod(QFile::encodeName(nat("src/" + name)).constData(), mode), 0);
        fs::FileStatus source = fs::fileStatus(win("src\\" + name));
        fs::FileStatus target = fs::fileStatus(win("d\\" + name));
        fs::replaceByCopy(source, target);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(nat("d/" + name)).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode | S_IWUSR);
    }
}

// Within a scope, copies go by the folders their paths name now: a folder this layer moved away or
// removed, and another made in its place, is neither copied from nor copied into.
TEST_F(SoleWriter, CopiesFollowAFolderPutInPlaceOfAnother) {
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"target moved away", [&] { fs::moveFile(win("d"), win("e")); }},
        {"target removed", [&] { fs::deleteFolder(win("d")); }},
        {"source moved away",
         [&] {
             fs::moveFile(win("src"), win("e"));
             fs::createFolder(win("src"));
         }},
        {"source removed",
         [&] {
             fs::deleteFolder(win("src"));
             fs::createFolder(win("src"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* folder : {"src", "d", "e"}) QDir(nat(folder)).removeRecursively();
        make("src/1.txt", "first");
        make("src/2.txt", "old second");
        makeFolder("d");
        fs::SoleWriter scope;
        fs::FileStatus first = fs::fileStatus(win("src\\1.txt"));
        fs::FileStatus firstCopy = fs::fileStatus(win("d\\1.txt"));
        fs::replaceByCopy(first, firstCopy);
        c.change();
        if (!fs::folderExists(win("d"))) fs::createFolder(win("d"));
        fs::writeFile(win("src\\2.txt"), "new second");
        fs::FileStatus second = fs::fileStatus(win("src\\2.txt"));
        fs::FileStatus secondCopy = fs::fileStatus(win("d\\2.txt"));
        fs::replaceByCopy(second, secondCopy);
        EXPECT_EQ(contents("d/2.txt"), "new second");
        EXPECT_FALSE(QFile::exists(nat("e/2.txt")) && contents("e/2.txt") == "new second");
    }
}

// A folder another program puts in place of one copied into in a scope is the one the next scope
// copies into.
TEST_F(SoleWriter, TheNextScopeCopiesIntoAFolderAnotherProgramPutInPlace) {
    make("src/1.txt", "first");
    make("src/2.txt", "second");
    makeFolder("d");
    {
        fs::SoleWriter scope;
        fs::FileStatus source = fs::fileStatus(win("src\\1.txt"));
        fs::FileStatus target = fs::fileStatus(win("d\\1.txt"));
        fs::replaceByCopy(source, target);
    }
    ASSERT_TRUE(QDir().rename(nat("d"), nat("e")));
    ASSERT_TRUE(QDir().rename(nat("src"), nat("old")));
    make("src/2.txt", "replaced second");
    makeFolder("d");
    fs::SoleWriter scope;
    fs::FileStatus source = fs::fileStatus(win("src\\2.txt"));
    fs::FileStatus target = fs::fileStatus(win("d\\2.txt"));
    fs::replaceByCopy(source, target);
    EXPECT_EQ(contents("d/2.txt"), "replaced second");
    EXPECT_FALSE(QFile::exists(nat("e/2.txt")));
}
