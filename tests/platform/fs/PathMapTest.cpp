/*
 * These tests pin down how Windows-style paths and native ones map onto each other. The first
 * group gives plain strings to the mapping, while the fixture tests build real entries in a
 * scratch folder, where win() spells a relative path for the layer and nat() gives the native path
 * expected back. Entries are made and removed both through the fs functions and behind their back
 * with Qt calls, because a lookup may be remembered but must not give an outdated answer. They
 * need a file system that tells letter case apart.
 */
#include "platform/fs/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <QtGlobal>
#include <ctime>
#include "tests/platform/fs/FsTest.h"

using PathMap = FsTest;

// Dot parts are worked out on the text: in Z:\a\b\..\..\..\proc two ".." drop b and a, the third
// stays at the root, and /proc is left. "..." and ".x" are ordinary names, so a following ".."
// removes them. /proc/self is itself a link on Linux and comes back unfollowed.
TEST(PathMapForms, RootedFormsMapToNative) {
    struct Case {
        const char* windows;
        const char* native;
    } cases[] = {
        {"Z:\\", "/"},
        {"Z:", "/"},
        {"z:\\proc\\self", "/proc/self"},
        {"Z:\\proc\\\\self\\", "/proc/self"},
        {"Z:/proc/self", "/proc/self"},
        {"\\proc\\self", "/proc/self"},
        {"Z:\\proc\\.\\x\\..\\self", "/proc/self"},
        {"Z:\\..\\proc", "/proc"},
        {"Z:\\a\\b\\..\\..\\..\\proc", "/proc"},
        {"Z:\\proc\\...\\..\\self", "/proc/self"},
        {"Z:\\proc\\.x\\..\\.\\self\\.", "/proc/self"},
        {"Z:\\srv\\..x", "/srv/..x"},
        {"Z:\\srv\\.x\\a.", "/srv/.x/a."},
        {"/proc/self", "/proc/self"},
        {"\\proc/self\\", "/proc/self"},
        {"Z:\\.\\proc", "/proc"},
        {"\\", "/"},
    };
    for (const Case& c : cases) EXPECT_EQ(fs::toNative(c.windows), c.native) << c.windows;
}

// The existence checks answer false for the same paths on which toNative fails with an error.
// "Z:relative" belongs here although "Z:" alone is the root, since no separator follows the drive.
TEST(PathMapForms, OtherRootsAreNotFound) {
    for (const char* path :
         {"C:\\a.b\\file", "c:\\", "\\\\server\\share\\x", "relative\\x", "Z:relative", ""}) {
        EXPECT_EQ(errorOf([&] { fs::toNative(path); }), 76) << path;
        EXPECT_FALSE(fs::fileExists(path)) << path;
        EXPECT_FALSE(fs::folderExists(path)) << path;
    }
}

TEST(PathMapForms, NativeMapsBack) {
    EXPECT_EQ(fs::toWindows("/srv/new"), "Z:\\srv\\new");
    EXPECT_EQ(fs::toWindows("/srv//new/"), "Z:\\srv\\new");
    EXPECT_EQ(fs::toWindows("/"), "Z:\\");
    // A native name may hold a backslash, but in the Windows form it would read as a separator and
    // name another path, so the mapping fails instead.
    EXPECT_EQ(errorOf([] { fs::toWindows("/srv/a\\b"); }), 75);
}

TEST_F(PathMap, ComponentsResolveWithoutRegardToCase) {
    make("system/syscfg.ini");
    EXPECT_EQ(fs::toNative(win("system\\SysCfg.ini")), nat("system/syscfg.ini"));
    EXPECT_EQ(fs::toNative(win("SYSTEM\\SYSCFG.INI")), nat("system/syscfg.ini"));
    EXPECT_TRUE(fs::fileExists(win("System\\syscfg.INI")));
    // The way back shows the case found on disk, not the case asked for.
    EXPECT_EQ(fs::toWindows(fs::toNative(win("SYSTEM\\syscfg.ini"))), win("system\\syscfg.ini"));
}

// Each folder is chosen before the next name is looked at. For sYSTEM no spelling is exact, and
// capitals sort before small letters, so SYSTEM comes before System and system and wins although
// it holds only b.ini.
TEST_F(PathMap, ExactSpellingWinsOverCaseVariant) {
    make("System/a.ini", "upper");
    make("system/a.ini", "lower");
    make("SYSTEM/b.ini");
    EXPECT_EQ(fs::toNative(win("system\\a.ini")), nat("system/a.ini"));
    EXPECT_EQ(fs::toNative(win("System\\a.ini")), nat("System/a.ini"));
    // No exact spelling: the first variant in sorted order, whatever the directory's own order.
    EXPECT_EQ(fs::toNative(win("sYSTEM\\a.ini")), nat("SYSTEM/a.ini"));
    // Resolution goes on per component: SYSTEM has no a.ini, so the name keeps its case there.
    EXPECT_EQ(fs::toNative(win("system\\B.INI")), nat("system/B.INI"));
}

TEST_F(PathMap, NewComponentsKeepTheGivenCase) {
    makeFolder("Data");
    // Data is found in its own case; from the first missing name on, the given spelling is kept.
    EXPECT_EQ(fs::toNative(win("data\\NewSub\\File.TXT")), nat("Data/NewSub/File.TXT"));
    fs::createFolderPath(win("DATA\\NewSub\\Deeper"));
    EXPECT_TRUE(QDir(nat("Data/NewSub/Deeper")).exists());
    // A folder path made under DATA has to land in the existing Data; a second folder differing
    // only in case would show in this list.
    EXPECT_EQ(QDir(nat("")).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"Data"});
}

TEST_F(PathMap, NamesMadeElsewhereAreSeenAfterALookup) {
    makeFolder("Data");
    // This lookup finds nothing, so a remembered miss would make the next one wrong once new.txt
    // has been made outside the layer.
    EXPECT_EQ(fs::toNative(win("data\\NEW.txt")), nat("Data/NEW.txt"));
    make("Data/new.txt");
    EXPECT_EQ(fs::toNative(win("data\\NEW.txt")), nat("Data/new.txt"));
    QFile::remove(nat("Data/new.txt"));
    EXPECT_EQ(fs::toNative(win("data\\NEW.txt")), nat("Data/NEW.txt"));
}

TEST_F(PathMap, NamesThisLayerMakesAreSeenWithoutRelisting) {
    makeFolder("Data");
    for (int i = 0; i < 50; ++i) fs::writeFile(win(QStringLiteral("DATA\\f%1.txt").arg(i)), "old");
    // Each name differs in case from the one written before, so these writes must replace the 50
    // files and not add 50 more.
    for (int i = 0; i < 50; ++i) fs::writeFile(win(QStringLiteral("data\\F%1.TXT").arg(i)), "new");
    fs::createFolder(win("data\\Sub"));
    fs::appendFile(win("DATA\\SUB\\log.txt"), "a");
    fs::moveFile(win("data\\sub\\LOG.txt"), win("data\\Moved.txt"));
    EXPECT_EQ(fs::toNative(win("data\\MOVED.TXT")), nat("Data/Moved.txt"));
    fs::deleteFile(win("data\\moved.txt"));
    fs::deleteFolder(win("data\\sub"));
    // Moved.txt and Sub are gone by now, leaving the 50 files. Hidden entries are listed too, so a
    // leftover dot file would break the count.
    const QStringList names =
        QDir(nat("Data")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    EXPECT_EQ(names.size(), 50);
    EXPECT_TRUE(names.contains("f7.txt"));
    EXPECT_EQ(contents("Data/f7.txt"), "new");
}

namespace {

// Sets a folder's modification time a minute back, as a folder made before the run has it.
void settle(const QString& nativeFolder) {
    const struct timespec past[2] = {{::time(nullptr) - 60, 0}, {::time(nullptr) - 60, 0}};
    // A failed assertion leaves only this helper; the calling test is marked as failed but runs
    // on.
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(nativeFolder).constData(), past, 0), 0);
}

}  // namespace

// Folders spelled in another case are resolved once; what happens in them afterwards still shows.
TEST_F(PathMap, FolderResolvedOnceSeesLaterChanges) {
    make("Data/Sub/a.txt");
    // The folders are aged after their contents are made, because adding an entry renews the
    // modification time of the folder it goes into.
    settle(nat(""));
    settle(nat("Data"));
    settle(nat("Data/Sub"));
    EXPECT_EQ(fs::toNative(win("DATA\\SUB\\a.txt")), nat("Data/Sub/a.txt"));
    EXPECT_EQ(fs::toNative(win("DATA\\SUB\\A.TXT")), nat("Data/Sub/a.txt"));
    EXPECT_EQ(fs::toNative(win("DATA\\SUB\\b.txt")), nat("Data/Sub/b.txt"));

    // Made by this layer: a folder, and a file in a folder resolved before.
    fs::createFolder(win("data\\sub\\New"));
    EXPECT_EQ(fs::toNative(win("DATA\\SUB\\NEW\\x.txt")), nat("Data/Sub/New/x.txt"));
    fs::writeFile(win("DATA\\SUB\\Written.TXT"), "w");
    EXPECT_EQ(fs::toNative(win("DATA\\SUB\\written.txt")), nat("Data/Sub/Written.TXT"));
    // x.txt was asked for above and does not exist, so its spelling must not stick to this name.
    EXPECT_EQ(fs::toNative(win("DATA\\SUB\\NEW\\X.TXT")), nat("Data/Sub/New/X.TXT"));

    // Made elsewhere: a file in the resolved folder, then the exact spelling of the folder itself.
    make("Data/Sub/Outside.txt");
    EXPECT_EQ(fs::toNative(win("DATA\\SUB\\OUTSIDE.txt")), nat("Data/Sub/Outside.txt"));
    // From here DATA/SUB is the exact spelling and wins, though a.txt lies only in Data/Sub. For
    // dATA neither folder is exact, and DATA sorts before Data.
    makeFolder("DATA/SUB");
    EXPECT_EQ(fs::toNative(win("DATA\\SUB\\a.txt")), nat("DATA/SUB/a.txt"));
    EXPECT_EQ(fs::toNative(win("dATA\\SUB\\a.txt")), nat("DATA/SUB/a.txt"));
}

// A folder resolved once and then removed, by this layer or elsewhere, is not resolved from memory.
TEST_F(PathMap, FolderResolvedOnceThenRemoved) {
    make("Data/Sub/a.txt");
    make("Other/Sub/a.txt");
    settle(nat(""));
    settle(nat("Data"));
    EXPECT_EQ(fs::toNative(win("DATA\\SUB\\a.txt")), nat("Data/Sub/a.txt"));
    fs::deleteFolder(win("data\\sub"));
    // Data still stands and resolves; SUB no longer matches anything and keeps the case given.
    EXPECT_EQ(fs::toNative(win("DATA\\SUB\\a.txt")), nat("Data/SUB/a.txt"));

    settle(nat(""));
    settle(nat("Other"));
    // This lookup gives the layer something to remember before the folder is removed without its
    // knowledge.
    EXPECT_EQ(fs::toNative(win("OTHER\\SUB\\a.txt")), nat("Other/Sub/a.txt"));
    ASSERT_TRUE(QDir(nat("Other/Sub")).removeRecursively());
    EXPECT_EQ(fs::toNative(win("OTHER\\SUB\\a.txt")), nat("Other/SUB/a.txt"));
}

namespace {

// Kept at file level because a Qt message handler is a plain function pointer and cannot capture a
// local list.
QStringList warnings;

void keepWarning(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg) warnings << message;
}

}  // namespace

TEST_F(PathMap, CaseTwinsAreWarnedAboutOnce) {
    make("Twin/x");
    make("TWIN/x");
    warnings.clear();
    // The handler serves the whole process and drops everything but warnings, so the previous one
    // is put back before the results are checked.
    QtMessageHandler previous = qInstallMessageHandler(keepWarning);
    const QString first = fs::toNative(win("twin\\x"));
    const QString again = fs::toNative(win("twin\\y"));
    qInstallMessageHandler(previous);
    EXPECT_EQ(first, nat("TWIN/x"));
    EXPECT_EQ(again, nat("TWIN/y"));
    // Must stop the test on a mismatch, as the next line reads the first element.
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains("TWIN"));
}
