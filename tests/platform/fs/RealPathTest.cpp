/*
 * These tests check that different spellings of one existing place lead to the same real path, and
 * that containment is judged on such paths and not on the text. The fixture sets up a file and a
 * link to one of its parent folders, so a path can reach the file from two sides.
 */
#include "platform/fs/FileSystem.h"

#include <unistd.h>

#include "tests/platform/fs/FsTest.h"

namespace {

// Paths that name one place in other spellings (letter case, a link, "..") agree on their real path.
class RealPathTest : public FsTest {
protected:
    void SetUp() override {
        make("Old/system/output/a.set");
        makeFolder("Other");
        ASSERT_EQ(::symlink(QFile::encodeName(nat("Old/system")).constData(),
                            QFile::encodeName(nat("Other/linked")).constData()),
                  0);
    }
};

TEST_F(RealPathTest, SpellingsOfOnePlaceAgree) {
    const QString real = fs::realPath(win("Old\\system\\output\\a.set"));
    // Without this check, empty results would agree with each other below and prove nothing.
    ASSERT_FALSE(real.isEmpty());
    EXPECT_EQ(fs::realPath(win("OLD\\System\\OUTPUT\\A.SET")), real);
    EXPECT_EQ(fs::realPath(win("Other\\linked\\output\\a.set")), real);
    EXPECT_EQ(fs::realPath(win("Other\\..\\Old\\system\\output\\a.set")), real);
    EXPECT_TRUE(fs::realPath(win("Old\\system\\output\\none.set")).isEmpty());
    EXPECT_TRUE(fs::realPath("\\\\server\\share\\a.set").isEmpty());
}

TEST_F(RealPathTest, WithinComparesRealPlaces) {
    struct Case {
        const char* path;
        const char* folder;
        bool within;
    };
    // A folder counts as within itself, "Ol" does not contain "Old" merely by being its prefix,
    // and a missing file is within nothing.
    const Case cases[] = {
        {"Old\\system\\output\\a.set", "Old", true},    {"old\\SYSTEM\\output\\a.set", "OLD\\system", true},
        {"Other\\linked\\output\\a.set", "Old", true},  {"Old\\system", "Old\\system", true},
        {"Old\\system\\output\\a.set", "Other", false}, {"Old\\system\\output\\a.set", "Ol", false},
        {"Old\\system\\output\\none.set", "Old", false}};
    for (const Case& c : cases)
        EXPECT_EQ(fs::isWithin(win(c.path), win(c.folder)), c.within) << c.path << " in " << c.folder;
}

}  // namespace
