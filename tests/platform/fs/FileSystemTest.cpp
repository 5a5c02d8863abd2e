/*
 * Exercises the fs functions on real files: calls take Windows paths from win(), often in another
 * letter case, and the outcome is checked through native paths from nat() and direct system calls.
 * Expected failures are compared by the runtime error number that errorOf hands back. Two hooks
 * open up the inside of a write: the replace hook is called before a finished temporary file takes
 * its target's name, and the sync hook is called for each sync with its path. Tests use them to
 * record the order of steps or to make a step fail. Deferred scopes hold syncs back, so those
 * tests compare the recorded list before, during and after a scope.
 */
#include "platform/fs/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFileInfo>

#include <functional>
#include <stdexcept>

#include "tests/platform/fs/FsTest.h"

namespace {

// Sets a native file's modification time with a sub-second part.
void setNativeTime(const QString& path, time_t seconds, long nanoseconds) {
    // utimensat takes the access time first, then the modification time. Both get the same value,
    // so a later test can change one and see that the other stayed.
    const struct timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    // A failed ASSERT leaves this helper, not the test that called it; the failure is still
    // recorded.
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path), times, 0), 0);
}

struct timespec nativeTime(const QString& path) {
    // Zeroed first, so a stat that fails gives second 0 instead of stray bytes.
    struct stat st {};
    ::stat(QFile::encodeName(path), &st);
    return st.st_mtim;
}

struct timespec nativeAccessTime(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path), &st);
    return st.st_atim;
}

}  // namespace

// Clears both hooks after each test, also when an ASSERT has left the test body early. The hooks
// capture the test's local variables by reference, so one left in place would write to variables
// that are gone.
class FileSystem : public FsTest {
protected:
    void TearDown() override {
        fs::setReplaceHook({});
        fs::setSyncHook({});
    }
};

// The same two names are asked as file and as folder, in varying letter case. A trailing backslash
// still names the folder.
TEST_F(FileSystem, FilesAndFoldersAreToldApart) {
    make("db/main.mdb", "12345");
    EXPECT_TRUE(fs::fileExists(win("DB\\Main.mdb")));
    EXPECT_FALSE(fs::folderExists(win("db\\main.mdb")));
    EXPECT_TRUE(fs::folderExists(win("Db")));
    EXPECT_TRUE(fs::folderExists(win("db\\")));
    EXPECT_FALSE(fs::fileExists(win("db")));
    EXPECT_FALSE(fs::fileExists(win("db\\none.mdb")));
    EXPECT_EQ(fs::fileSize(win("db\\main.mdb")), 5);
}

// Reading where the file may be missing answers as fileExists and readFile together would.
TEST_F(FileSystem, ReadIfExistsAgreesWithExistsAndRead) {
    make("Data/a.ini", "key=1");
    makeFolder("Data/Folder");
    // Opening a pipe for reading normally blocks until a writer comes, so an implementation that
    // simply opened whatever it found would hang on this entry.
    ASSERT_EQ(::mkfifo(QFile::encodeName(nat("Data/pipe")).constData(), 0600), 0);
    ASSERT_EQ(::symlink("missing", QFile::encodeName(nat("Data/dangling")).constData()), 0);
    for (const char* relative :
         {"data\\A.INI", "Data\\none.ini", "nodir\\a.ini", "Data\\Folder", "Data\\pipe", "Data\\dangling"}) {
        const QString path = win(relative);
        const std::optional<QByteArray> read = fs::readFileIfExists(path);
        ASSERT_EQ(read.has_value(), fs::fileExists(path)) << relative;
        if (read) {
            EXPECT_EQ(*read, fs::readFile(path)) << relative;
        }
    }
    // The fallback text turns a missing result into a readable mismatch instead of an access to an
    // empty optional.
    EXPECT_EQ(fs::readFileIfExists(win("DATA\\a.ini")).value_or("<none>"), "key=1");
    // A path on another drive counts as missing here, while readFile raises 76 for the same path.
    EXPECT_FALSE(fs::readFileIfExists("C:\\a.b\\file").has_value());
    // A file that is present but may not be opened must raise 75, not pass for a missing one. Root
    // is not held back by mode bits, so the check is skipped for user 0.
    ASSERT_EQ(::chmod(QFile::encodeName(nat("Data/a.ini")).constData(), 0), 0);
    if (::geteuid() != 0) {
        EXPECT_EQ(errorOf([&] { fs::readFileIfExists(win("Data\\a.ini")); }), 75);
    }
}

// The number depends on what is wrong: 53 for a missing file in a present folder, 76 when the
// folder itself can't be reached, 58 when the new name is taken and 70 when a folder stands where
// the copy should go. Every row is expected to fail without changing the disk, which is why all of
// them can share a.txt and sub.
TEST_F(FileSystem, MissingNamesRaiseTheRuntimeNumbers) {
    make("a.txt");
    makeFolder("sub");
    struct Case {
        const char* what;
        std::function<void()> call;
        long number;
    } cases[] = {
        {"size of missing file", [&] { fs::fileSize(win("none.txt")); }, 53},
        {"size of folder", [&] { fs::fileSize(win("sub")); }, 53},
        {"read missing file", [&] { fs::readFile(win("none.txt")); }, 53},
        {"read in missing folder", [&] { fs::readFile(win("nodir\\a.txt")); }, 76},
        {"write in missing folder", [&] { fs::writeFile(win("nodir\\a.txt"), "x"); }, 76},
        {"append in missing folder", [&] { fs::appendFile(win("nodir\\a.txt"), "x"); }, 76},
        {"copy missing source", [&] { fs::copyFile(win("none.txt"), win("b.txt"), true); }, 53},
        {"copy into missing folder", [&] { fs::copyFile(win("a.txt"), win("nodir\\b.txt"), true); }, 76},
        {"copy onto existing", [&] { fs::copyFile(win("a.txt"), win("a.txt"), false); }, 58},
        {"copy onto folder", [&] { fs::copyFile(win("a.txt"), win("sub"), true); }, 70},
        {"move onto existing", [&] { fs::moveFile(win("a.txt"), win("a.txt")); }, 58},
        {"move missing", [&] { fs::moveFile(win("none.txt"), win("b.txt")); }, 53},
        {"delete missing file", [&] { fs::deleteFile(win("none.txt")); }, 53},
        {"delete missing folder", [&] { fs::deleteFolder(win("nodir")); }, 76},
        {"create existing folder", [&] { fs::createFolder(win("sub")); }, 58},
        {"create folder in missing folder", [&] { fs::createFolder(win("nodir\\x")); }, 76},
        {"folder path through a file", [&] { fs::createFolderPath(win("a.txt\\x")); }, 76},
        {"folder path onto a file", [&] { fs::createFolderPath(win("a.txt")); }, 58},
        {"time of missing file", [&] { fs::lastWriteTime(win("none.txt")); }, 53},
        {"free space of missing folder", [&] { fs::freeSpace(win("nodir")); }, 76},
        {"other drive", [&] { fs::readFile("C:\\a.b\\file"); }, 76},
    };
    for (const Case& c : cases) EXPECT_EQ(errorOf(c.call), c.number) << c.what;
}

TEST_F(FileSystem, ErrorsNameThePathNotTheContent) {
    try {
        fs::readFile(win("none.txt"));
        FAIL();
    } catch (const vb::VbError& error) {
        // The description stays the standard text for 53; the path travels in the source field, in
        // the Windows form the caller passed.
        EXPECT_EQ(error.description(), vb::standardDescription(53));
        EXPECT_EQ(error.source(), win("none.txt"));
    }
}

TEST_F(FileSystem, WriteReadAndAppend) {
    // The length is given because a plain C string would end at the zero byte, leaving "ab" of the
    // four bytes.
    fs::writeFile(win("new.bin"), QByteArray("ab\0c", 4));
    EXPECT_EQ(fs::readFile(win("NEW.bin")), QByteArray("ab\0c", 4));
    fs::writeFile(win("new.bin"), "replaced");
    fs::appendFile(win("new.bin"), "+more");
    // Log.txt does not exist yet: appending creates it.
    fs::appendFile(win("Log.txt"), "first");
    EXPECT_EQ(contents("new.bin"), "replaced+more");
    EXPECT_EQ(contents("Log.txt"), "first");
    // Hidden entries are listed too, because the temporary files have names starting with a dot
    // and a leftover would otherwise go unseen.
    EXPECT_EQ(QDir(nat("")).entryList(QDir::Files | QDir::Hidden), (QStringList{"Log.txt", "new.bin"}));
}

TEST_F(FileSystem, ReadOnlyFilesAreNotWrittenButCanBeReplacedByCopy) {
    make("src.txt", "new");
    make("dst.txt", "old");
    fs::setReadOnly(win("dst.txt"), true);
    EXPECT_TRUE(fs::isReadOnly(win("dst.txt")));
    EXPECT_EQ(errorOf([&] { fs::writeFile(win("dst.txt"), "x"); }), 70);
    EXPECT_EQ(errorOf([&] { fs::appendFile(win("dst.txt"), "x"); }), 70);
    // With overwriting not allowed, the taken name is reported as 58, ahead of the 70 that the
    // read-only mark gives to writes.
    EXPECT_EQ(errorOf([&] { fs::copyFile(win("src.txt"), win("dst.txt"), false); }), 58);
    fs::copyFile(win("src.txt"), win("dst.txt"), true);
    EXPECT_EQ(contents("dst.txt"), "new");
    // The read-only mark belonged to the replaced file; the new one takes its write bit from
    // src.txt.
    EXPECT_FALSE(fs::isReadOnly(win("dst.txt")));
    // Marked again to show that deleteFile, unlike writeFile, is not stopped by the mark.
    fs::setReadOnly(win("dst.txt"), true);
    fs::deleteFile(win("dst.txt"));
    EXPECT_FALSE(QFileInfo::exists(nat("dst.txt")));
}

TEST_F(FileSystem, CopyKeepsTimeAndReadOnlyOfTheSource) {
    make("src.txt", "data");
    setNativeTime(nat("src.txt"), 1600000000, 700000000);
    fs::setReadOnly(win("src.txt"), true);
    fs::copyFile(win("src.txt"), win("dst.txt"), false);
    EXPECT_EQ(contents("dst.txt"), "data");
    EXPECT_TRUE(fs::isReadOnly(win("dst.txt")));
    EXPECT_EQ(fs::lastWriteTime(win("dst.txt")), fs::lastWriteTime(win("src.txt")));
    // lastWriteTime drops the fraction, so the comparison above would pass even if the 0.7 s were
    // lost. The native time shows that copyFile carries it over.
    EXPECT_EQ(nativeTime(nat("dst.txt")).tv_nsec, 700000000);
}

TEST_F(FileSystem, TimesCompareAndSetToTheWholeSecond) {
    make("a.txt");
    make("b.txt");
    setNativeTime(nat("a.txt"), 1600000000, 900000000);
    setNativeTime(nat("b.txt"), 1600000000, 100000000);
    // a is later by 0.8 s, which does not count as newer.
    EXPECT_FALSE(fs::lastWriteTime(win("a.txt")) > fs::lastWriteTime(win("b.txt")));
    EXPECT_EQ(fs::lastWriteTime(win("a.txt")), QDateTime::fromSecsSinceEpoch(1600000000));

    // 1700000000123 ms is second 1700000000 and 123 ms; the 123 ms are dropped, so the nanoseconds
    // end up 0.
    fs::setLastWriteTime(win("b.txt"), QDateTime::fromMSecsSinceEpoch(1700000000123));
    EXPECT_EQ(nativeTime(nat("b.txt")).tv_sec, 1700000000);
    EXPECT_EQ(nativeTime(nat("b.txt")).tv_nsec, 0);
    // A default QDateTime is invalid and is refused with 5 instead of being turned into some time.
    EXPECT_EQ(errorOf([&] { fs::setLastWriteTime(win("b.txt"), QDateTime()); }), 5);
}

TEST_F(FileSystem, AccessTimeIsSetAloneAndCreationTimeIsWholeSeconds) {
    make("a.txt");
    setNativeTime(nat("a.txt"), 1600000000, 900000000);
    EXPECT_EQ(fs::lastAccessTime(win("A.txt")), QDateTime::fromSecsSinceEpoch(1600000000));
    // As with the write time, the 123 ms are cut off. The write time must keep its 0.9 s, which it
    // would lose if it were read through lastWriteTime and written back.
    fs::setLastAccessTime(win("a.txt"), QDateTime::fromMSecsSinceEpoch(1700000000123));
    EXPECT_EQ(nativeAccessTime(nat("a.txt")).tv_sec, 1700000000);
    EXPECT_EQ(nativeAccessTime(nat("a.txt")).tv_nsec, 0);
    EXPECT_EQ(nativeTime(nat("a.txt")).tv_nsec, 900000000);  // the write time stays
    EXPECT_EQ(errorOf([&] { fs::setLastAccessTime(win("a.txt"), QDateTime()); }), 5);

    const QDateTime created = fs::creationTime(win("a.txt"));
    EXPECT_EQ(created.time().msec(), 0);
    // Holds because the fraction is cut off: rounded up, the time of a file made just now could
    // lie ahead of the clock.
    EXPECT_LE(created, QDateTime::currentDateTime());
    EXPECT_EQ(errorOf([&] { fs::creationTime(win("none.txt")); }), 53);
    EXPECT_EQ(errorOf([&] { fs::lastAccessTime(win("none.txt")); }), 53);
}

TEST_F(FileSystem, FailedReplaceKeepsTheOldFile) {
    make("dst.txt", "old");
    make("src.txt", "new");
    // Raising here stands for a failure after the new bytes are written and before they take the
    // target's name. An overwriting copy, a write and a copy to a new name must all pass the
    // number on.
    fs::setReplaceHook([](const QString&, const QString&) { vb::raise(61); });
    EXPECT_EQ(errorOf([&] { fs::copyFile(win("src.txt"), win("dst.txt"), true); }), 61);
    EXPECT_EQ(errorOf([&] { fs::writeFile(win("dst.txt"), "other"); }), 61);
    EXPECT_EQ(errorOf([&] { fs::copyFile(win("src.txt"), win("fresh.txt"), true); }), 61);
    EXPECT_EQ(contents("dst.txt"), "old");
    // No temporary file is left behind.
    EXPECT_EQ(QDir(nat("")).entryList(QDir::Files | QDir::Hidden), (QStringList{"dst.txt", "src.txt"}));
}

TEST_F(FileSystem, AReplacementIsSyncedBeforeItsRenameAndTheFolderAfterIt) {
    // The order matters on a power loss: a rename that reached the disk before the bytes could
    // leave the target's name on an incomplete file, and without the folder's sync the rename
    // itself could be lost.
    make("src.txt", "new");
    for (const auto& replace : std::initializer_list<std::function<void()>>{
             [&] { fs::copyFile(win("src.txt"), win("dst.txt"), true); },
             [&] { fs::writeFile(win("dst.txt"), "new"); }}) {
        make("dst.txt", "old");
        // What the target held when each sync was made.
        QStringList syncs;
        // Each entry is the synced path, "=", and the target's content at that moment, so "=old"
        // means before the rename and "=new" after it.
        fs::setSyncHook([&](const QString& path, int) {
            syncs << path + u'=' + QString::fromLatin1(contents("dst.txt"));
        });
        replace();
        // ASSERT, because the checks below index both entries.
        ASSERT_EQ(syncs.size(), 2);
        // First the new bytes, in a temporary file beside the target, while the target is untouched.
        EXPECT_TRUE(syncs[0].startsWith(dir_.native() + QStringLiteral("/."))) << syncs[0].toStdString();
        EXPECT_TRUE(syncs[0].endsWith(QStringLiteral("=old"))) << syncs[0].toStdString();
        // Then the folder, once the rename has put them in place.
        EXPECT_EQ(syncs[1], dir_.native() + QStringLiteral("=new"));
        fs::setSyncHook({});
    }
}

// Within a deferred scope a replacement is still atomic but not synced by itself: many files are
// synced by one sync of their file system, when asked and when the last scope ends.
TEST_F(FileSystem, ADeferredScopeSyncsItsFileSystemOnceInsteadOfEachFile) {
    make("src.txt", "new");
    makeFolder("sub");
    QStringList syncs;
    fs::setSyncHook([&](const QString& path, int) { syncs << path; });
    {
        fs::DeferredSync outer;
        {
            // Ending this inner scope must sync nothing, since the outer one is still open; the
            // empty list checked below covers that.
            fs::DeferredSync inner;
            fs::copyFile(win("src.txt"), win("sub\\a.txt"), true);
            fs::writeFile(win("b.txt"), "b");
        }
        // With the two files above, 22 files now wait, enough to choose one sync of the file
        // system over one for each file.
        for (int i = 0; i < 20; ++i) fs::writeFile(win(QStringLiteral("sub\\c%1.txt").arg(i)), "c");
        EXPECT_TRUE(syncs.isEmpty()) << syncs.join(' ').toStdString();
        EXPECT_EQ(contents("sub/a.txt"), "new");
        fs::syncDeferred();
        EXPECT_EQ(syncs, QStringList{nat("sub")});
        // Nothing has been written since the last sync, so asking again adds no entry.
        fs::syncDeferred();
        EXPECT_EQ(syncs.size(), 1);
        // Left waiting on purpose, so that the end of the outer scope has something to sync.
        fs::writeFile(win("d.txt"), "d");
    }
    // A single file written since is synced by itself, then its folder.
    EXPECT_EQ(syncs, (QStringList{nat("sub"), nat("d.txt"), dir_.native()}));
    // Outside any scope each replacement syncs itself again.
    fs::writeFile(win("e.txt"), "e");
    // Three entries so far, plus two for e.txt: its temporary file and then its folder.
    EXPECT_EQ(syncs.size(), 5);
    fs::setSyncHook({});
}

// A few files are synced one by one with their folders, sparing a sync of the whole file system; a
// folder made meanwhile is synced with its parent, which holds its entry.
TEST_F(FileSystem, AFewDeferredFilesAndFoldersAreSyncedByThemselves) {
    makeFolder("sub");
    QStringList syncs;
    fs::setSyncHook([&](const QString& path, int) { syncs << path; });
    {
        fs::DeferredSync scope;
        fs::writeFile(win("a.txt"), "a");
        fs::writeFile(win("sub\\b.txt"), "b");
        // A second write to the same file must not add a second sync.
        fs::writeFile(win("a.txt"), "a2");
        EXPECT_TRUE(syncs.isEmpty());
        fs::syncDeferred();
        // Files come first, in the order they were first written, then their folders, each once:
        // the bytes are on disk before the entries that name them.
        EXPECT_EQ(syncs, (QStringList{nat("a.txt"), nat("sub/b.txt"), dir_.native(), nat("sub")}));
        syncs.clear();
        fs::createFolder(win("made"));
        fs::writeFile(win("made\\c.txt"), "c");
        fs::syncDeferred();
        // The folder "made" needs two syncs: its own, for the entry of c.txt, and its parent's,
        // for the entry of "made".
        EXPECT_EQ(syncs, (QStringList{nat("made/c.txt"), nat("made"), dir_.native()}));
        syncs.clear();
        fs::createFolderPath(win("sub\\x\\y"));
        fs::syncDeferred();
        // Making x lists x and its parent sub; making y lists y and its parent x. As x is already
        // listed, three syncs remain out of four.
        EXPECT_EQ(syncs, (QStringList{nat("sub/x"), nat("sub"), nat("sub/x/y")}));
        syncs.clear();
        // Many folders and no file: the file system they are on is synced whole.
        for (int i = 0; i < 20; ++i) fs::createFolder(win(QStringLiteral("many%1").arg(i)));
        fs::syncDeferred();
        EXPECT_EQ(syncs, QStringList{dir_.native()});
        syncs.clear();
    }
    // Everything was synced before the scope closed, so its end has nothing to do.
    EXPECT_TRUE(syncs.isEmpty());
    EXPECT_EQ(contents("made/c.txt"), "c");
    fs::setSyncHook({});
}

// Whether a stamp written into a file must first sync other writes: only writes since the mark that
// still wait for their sync count, and only those of another file or a folder made.
TEST_F(FileSystem, OnlyPendingWritesOfOtherFilesSinceTheMarkNeedASyncFirst) {
    makeFolder("sub");
    struct Case {
        const char* name;
        std::function<void()> before;  // before the mark
        std::function<void()> after;   // after it
        // The expected answer of deferredBesides for a.txt.
        bool besides;
    };
    // Builds a function that writes the named file when called. The inner lambda copies the name
    // pointer, because the outer lambda's parameter is gone by the time it runs.
    const auto write = [this](const char* name) { return [this, name] { fs::writeFile(win(name), "x"); }; };
    const auto none = [] {};
    const Case cases[] = {
        {"nothing written", write("b.txt"), none, false},
        {"the file alone, twice", write("b.txt"),
         [&] {
             write("a.txt")();
             // Another letter case is still the same file, so this write does not count as one to
             // another file.
             write("A.TXT")();
         },
         false},
        {"another file", none, write("sub\\b.txt"), true},
        {"another file, then the file", none,
         [&] {
             write("b.txt")();
             write("a.txt")();
         },
         true},
        {"the file, then another", none,
         [&] {
             write("a.txt")();
             write("b.txt")();
         },
         true},
        {"a folder made", none, [this] { fs::createFolder(win("made")); }, true},
        {"another file, synced", none,
         [&] {
             write("b.txt")();
             fs::syncDeferred();
             write("a.txt")();
         },
         false},
        {"a copy to another file", none, [this] { fs::copyFile(win("a.txt"), win("c.txt"), true); }, true},
    };
    make("a.txt", "a");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened inside the loop, so each row starts with no writes waiting from the row before.
        fs::DeferredSync scope;
        c.before();
        // Taken after before() has run: in the first row b.txt still waits for its sync, but it
        // was written ahead of the mark and so does not count.
        const quint64 mark = fs::deferredMark();
        c.after();
        EXPECT_EQ(fs::deferredBesides(mark, win("a.txt")), c.besides);
        fs::syncDeferred();
        // The mark is still the old one, but a sync has emptied the waiting list, so the answer
        // turns to false in every row.
        EXPECT_FALSE(fs::deferredBesides(mark, win("a.txt")));
        if (fs::folderExists(win("made"))) fs::deleteFolder(win("made"));
    }
    // Outside a deferred scope every write is synced at once: nothing waits.
    const quint64 mark = fs::deferredMark();
    write("b.txt")();
    EXPECT_FALSE(fs::deferredBesides(mark, win("a.txt")));
}

// A deferred file whose sync fails raises an I/O error: what the disk refused may be gone from
// memory too, and a sync of the whole file system after it would not bring it back.
TEST_F(FileSystem, AFailedSyncOfADeferredFileRaises) {
    QStringList syncs;
    fs::setSyncHook([&](const QString& path, int) {
        syncs << path;
        // A plain exception, not a runtime error: syncDeferred has to turn it into number 57. Just
        // the first call throws, so a sync made when the scope ends could not throw out of a
        // destructor.
        if (syncs.size() == 1) throw std::runtime_error("I/O error");
    });
    {
        fs::DeferredSync scope;
        fs::writeFile(win("a.txt"), "a");
        EXPECT_EQ(errorOf([] { fs::syncDeferred(); }), 57);
        // The failure stops the work at once: neither the folder nor the whole file system is
        // synced after it.
        EXPECT_EQ(syncs, QStringList{nat("a.txt")});
    }
    fs::setSyncHook({});
}

// What a replacement cut off by a kill leaves beside its target goes; nothing else does.
TEST_F(FileSystem, LeftTemporariesAreRemovedAndNothingElse) {
    // A temporary is known by ".vmr~" followed by exactly six characters. "short" has five,
    // "toolong1" has eight and the third kept name lacks the dot, so those three must stay.
    make("a/.vmr~Ab3dEf", "partial");
    make("a/b/.vmr~zzzzzz", "partial");
    make("a/.vmr~short", "kept");
    make("a/.vmr~toolong1", "kept");
    make("a/vmr~Ab3dEf", "kept");
    make("a/b/file.ini", "kept");
    // The result is the number of files removed, one in a and one in its subfolder b.
    EXPECT_EQ(fs::removeLeftTemporaries(win("A")), 2);
    EXPECT_FALSE(QFileInfo::exists(nat("a/.vmr~Ab3dEf")));
    EXPECT_FALSE(QFileInfo::exists(nat("a/b/.vmr~zzzzzz")));
    EXPECT_EQ(QDir(nat("a")).entryList(QDir::Files | QDir::Hidden),
              (QStringList{".vmr~short", ".vmr~toolong1", "vmr~Ab3dEf"}));
    EXPECT_EQ(contents("a/b/file.ini"), "kept");
    EXPECT_EQ(fs::removeLeftTemporaries(win("a")), 0);
    EXPECT_EQ(errorOf([&] { fs::removeLeftTemporaries(win("none")); }), 76);
}

// A folder made outside a deferred scope is synced into its parent (each level of a path made), or a
// power loss could take it, with what was synced into it, away.
TEST_F(FileSystem, AFolderMadeIsSyncedIntoItsParent) {
    QStringList syncs;
    fs::setSyncHook([&](const QString& path, int) { syncs << path; });
    fs::createFolder(win("made"));
    // Just the parent is synced, as it holds the new entry; the empty new folder is not.
    EXPECT_EQ(syncs, QStringList{dir_.native()});
    syncs.clear();
    fs::createFolderPath(win("made\\x\\y"));
    // made holds the entry of x and made/x the entry of y, so they are synced from the top down,
    // and y itself is not.
    EXPECT_EQ(syncs, (QStringList{nat("made"), nat("made/x")}));
    fs::setSyncHook({});
}

TEST_F(FileSystem, SyncingAFileAlsoSyncsItsFolder) {
    make("db/main.mdb", "x");
    QStringList syncs;
    fs::setSyncHook([&](const QString& path, int) { syncs << path; });
    fs::syncFile(win("DB\\main.mdb"));
    fs::syncFolder(win("db"));
    // syncFile gives the file and then its folder, syncFolder the folder alone. The paths bear the
    // spelling on disk, although the call said "DB".
    EXPECT_EQ(syncs, (QStringList{nat("db/main.mdb"), nat("db"), nat("db")}));
    EXPECT_EQ(errorOf([&] { fs::syncFile(win("db\\none.mdb")); }), 53);
}

TEST_F(FileSystem, RewrittenFileKeepsItsModeAndOwner) {
    make("conf.ini", "old");
    // Writing puts a new file in the old one's place, so mode and owner have to be carried over;
    // 0640 is unlike the usual mode of a new file and would show a loss.
    ASSERT_EQ(::chmod(QFile::encodeName(nat("conf.ini")), 0640), 0);
    const bool root = ::geteuid() == 0;
    // Giving a file to another user needs root, so the owner is set and checked just when the test
    // runs as root.
    if (root) {
        ASSERT_EQ(::chown(QFile::encodeName(nat("conf.ini")), 12345, 23456), 0);
    }
    fs::writeFile(win("conf.ini"), "new");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(nat("conf.ini")), &st), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(st.st_uid, 12345u);
    }
    EXPECT_EQ(contents("conf.ini"), "new");
}

TEST_F(FileSystem, ReplaceWritesBesideTheTarget) {
    makeFolder("sub");
    QString seen;
    // The temporary has to lie in the target's own folder, because a rename can't cross file
    // systems. The hook keeps its path for the check below.
    fs::setReplaceHook([&](const QString& temporary, const QString&) { seen = temporary; });
    fs::writeFile(win("SUB\\a.txt"), "x");
    EXPECT_EQ(QFileInfo(seen).absolutePath(), nat("sub"));
    EXPECT_EQ(contents("sub/a.txt"), "x");
}

TEST_F(FileSystem, MoveRenamesFilesAndFolders) {
    make("a/one.txt", "1");
    make("two.txt", "2");
    // Moves a whole folder with its content, found under another letter case.
    fs::moveFile(win("A"), win("b"));
    EXPECT_EQ(contents("b/one.txt"), "1");
    EXPECT_EQ(errorOf([&] { fs::moveFile(win("two.txt"), win("b\\one.txt")); }), 58);
    // The third argument allows replacing, so the call that has just failed with 58 now succeeds.
    fs::moveFile(win("two.txt"), win("b\\one.txt"), true);
    EXPECT_EQ(contents("b/one.txt"), "2");
    EXPECT_FALSE(QFileInfo::exists(nat("two.txt")));
    // The target name finds the source file itself, as lookups ignore case. That must not count as
    // a taken name; the listing below shows the new spelling on disk.
    fs::moveFile(win("b\\one.txt"), win("B\\One.TXT"));
    EXPECT_EQ(QDir(nat("b")).entryList(QDir::Files), QStringList{"One.TXT"});
}

TEST_F(FileSystem, FoldersAreCreatedAndDeleted) {
    fs::createFolder(win("one"));
    fs::createFolderPath(win("one\\two\\three"));
    // A path that is already there, here in another case and with a trailing backslash, is
    // accepted, while createFolder raises 58 for an existing folder.
    fs::createFolderPath(win("ONE\\two\\three\\"));
    make("one/two/three/f.txt");
    // A read-only file inside must not stop the folder's deletion.
    fs::setReadOnly(win("one\\two\\three\\f.txt"), true);
    makeFolder("outside");
    make("outside/keep.txt");
    // One link lies inside the deleted folder and the other is itself passed to deleteFolder. In
    // both cases the link goes and the folder it points to stays, which keep.txt proves.
    ASSERT_TRUE(QFile::link(nat("outside"), nat("one/link")));
    ASSERT_TRUE(QFile::link(nat("outside"), nat("alias")));
    fs::deleteFolder(win("One"));
    fs::deleteFolder(win("alias"));
    EXPECT_FALSE(QFileInfo::exists(nat("one")));
    EXPECT_FALSE(QFileInfo(nat("alias")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(nat("outside/keep.txt")));
}

TEST_F(FileSystem, FreeSpaceIsReported) {
    // The amount depends on the machine, so the test asks for no more than a positive number.
    EXPECT_GT(fs::freeSpace(dir_.windows()), 0);
}
