// The change count that caches of file contents trust: every change through the layer moves it,
// reads and failed calls that change nothing leave it.
#include "platform/fs/FileSystem.h"

#include <functional>

#include "tests/platform/fs/FsTest.h"

class ChangeCount : public FsTest {};

TEST_F(ChangeCount, EveryChangeThroughTheLayerMovesTheCount) {
    struct Case {
        const char* name;
        // Held as a callable so that the count can be read right before the change runs.
        std::function<void()> change;
    };
    make("a.ini", "[s]\r\nk=1\r\n");
    make("b.ini", "[s]\r\nk=2\r\n");
    makeFolder("sub/deep");
    // The cases share one folder and depend on their order. c.ini is made by a copy, moved into
    // sub and then moved over b.ini; new.ini has to be written before it can be deleted; sub goes
    // last, once c.ini has left it.
    const std::vector<Case> cases = {
        {"write a new file", [&] { fs::writeFile(win("new.ini"), "x"); }},
        {"rewrite a file", [&] { fs::writeFile(win("a.ini"), "[s]\r\nk=3\r\n"); }},
        {"append", [&] { fs::appendFile(win("a.ini"), "j=4\r\n"); }},
        {"copy over a file", [&] { fs::copyFile(win("b.ini"), win("a.ini"), true); }},
        {"copy to a new name", [&] { fs::copyFile(win("b.ini"), win("c.ini"), false); }},
        {"move", [&] { fs::moveFile(win("c.ini"), win("sub\\c.ini")); }},
        {"move over a file", [&] { fs::moveFile(win("sub\\c.ini"), win("b.ini"), true); }},
        {"delete a file", [&] { fs::deleteFile(win("new.ini")); }},
        {"make a folder", [&] { fs::createFolder(win("made")); }},
        {"make a folder path", [&] { fs::createFolderPath(win("made\\x\\y")); }},
        {"delete a folder", [&] { fs::deleteFolder(win("sub")); }},
    };
    for (const Case& c : cases) {
        const quint64 before = fs::changeCount();
        c.change();
        // Only growth is required, since one call may move the count by more than one step.
        EXPECT_GT(fs::changeCount(), before) << c.name;
    }
}

TEST_F(ChangeCount, ReadsAndRefusedChangesLeaveTheCount) {
    make("a.ini", "[s]\r\nk=1\r\n");
    make("b.ini", "x");
    const quint64 before = fs::changeCount();
    // The other spelling of the name must find a.ini, and that lookup must not move the count
    // either.
    EXPECT_EQ(fs::readFile(win("A.INI")), QByteArray("[s]\r\nk=1\r\n"));
    EXPECT_FALSE(fs::readFileIfExists(win("none.ini")));
    EXPECT_TRUE(fs::fileExists(win("a.ini")));
    // Without permission to overwrite, the existing target raises 58; deleting a missing file
    // raises 53.
    EXPECT_EQ(errorOf([&] { fs::copyFile(win("b.ini"), win("a.ini"), false); }), 58);
    EXPECT_EQ(errorOf([&] { fs::deleteFile(win("none.ini")); }), 53);
    // One comparison covers all the calls above, so a move by any of them fails here.
    EXPECT_EQ(fs::changeCount(), before);
    // The refused copy must also have left its target's bytes alone.
    EXPECT_EQ(contents("a.ini"), QByteArray("[s]\r\nk=1\r\n"));
}
