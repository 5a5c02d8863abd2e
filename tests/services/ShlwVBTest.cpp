/*
 * Checks the path and text helpers against tables of expected results. Most tables are run through
 * the free functions and again through the matching cShlwVB members, so the two sets cannot drift
 * apart. Several rows pin down results that are easy to take for mistakes, and callers may rely on
 * them.
 */
#include "services/cShlwVB.h"
#include "services/mDebug.h"
#include "services/mShlwVB.h"

#include "platform/vb/VbError.h"

#include <gtest/gtest.h>

namespace {

// One input with the result expected from each path function.
struct PathCase {
    QString text;
    QString pathWith;     // FindPathName(text, true)
    QString pathWithout;  // FindPathName(text, false)
    QString fileName;     // FindFileName
    QString extWith;      // FindExtension(text, true)
    QString extWithout;   // FindExtension(text, false)
    QString stripped;     // StripPath
    QString noExtension;  // VBRemoveExtension
};

// The last point is looked for in the whole text, not just in the file name: "C:\a.b\file" has the
// extension ".b\file" and becomes "C:\a" without it. Where there is no point, the extension
// functions return the whole text, and where there is no backslash the path functions do the same.
// Only the last point counts, so "a.tar.gz" keeps "a.tar".
const PathCase kPathCases[] = {
    {"C:\\data\\plan\\k12p1.zch", "C:\\data\\plan\\", "C:\\data\\plan", "k12p1", ".zch", "zch", "k12p1.zch",
     "C:\\data\\plan\\k12p1"},
    {"C:\\a.b\\file", "C:\\a.b\\", "C:\\a.b", "file", ".b\\file", "b\\file", "file", "C:\\a"},
    {".htaccess", ".htaccess", ".htaccess", "", ".htaccess", "htaccess", ".htaccess", ""},
    {"a.tar.gz", "a.tar.gz", "a.tar.gz", "a.tar", ".gz", "gz", "a.tar.gz", "a.tar"},
    {"C:\\", "C:\\", "C:", "", "C:\\", "C:\\", "", "C:\\"},
    {"readme", "readme", "readme", "readme", "readme", "readme", "readme", "readme"},
    {"C:\\data\\", "C:\\data\\", "C:\\data", "", "C:\\data\\", "C:\\data\\", "", "C:\\data\\"},
    {"b.c.txt", "b.c.txt", "b.c.txt", "b.c", ".txt", "txt", "b.c.txt", "b.c"},
    // A full-width backslash and point are ordinary characters of a name.
    {"C:\\dir\\名前＼ａ．txt", "C:\\dir\\", "C:\\dir", "名前＼ａ．txt", "C:\\dir\\名前＼ａ．txt",
     "C:\\dir\\名前＼ａ．txt", "名前＼ａ．txt", "C:\\dir\\名前＼ａ．txt"},
    {"C:\\dir\\x.y＼z", "C:\\dir\\", "C:\\dir", "x", ".y＼z", "y＼z", "x.y＼z", "C:\\dir\\x"},
};

}  // namespace

TEST(ShlwVB, PathRules) {
    const cShlwVB shlw;
    for (const PathCase& c : kPathCases) {
        // Added to each message, because a failure inside the loop would not show which row it
        // came from.
        const std::string at = c.text.toStdString();
        EXPECT_EQ(FindPathName(c.text, true), c.pathWith) << at;
        EXPECT_EQ(FindPathName(c.text, false), c.pathWithout) << at;
        EXPECT_EQ(FindFileName(c.text), c.fileName) << at;
        EXPECT_EQ(FindExtension(c.text, true), c.extWith) << at;
        EXPECT_EQ(FindExtension(c.text, false), c.extWithout) << at;
        EXPECT_EQ(StripPath(c.text), c.stripped) << at;
        EXPECT_EQ(VBRemoveExtension(c.text), c.noExtension) << at;
        EXPECT_EQ(shlw.VBFindPathName(c.text, true), c.pathWith) << at;
        EXPECT_EQ(shlw.VBFindFileName(c.text), c.fileName) << at;
        EXPECT_EQ(shlw.VBStripPath(c.text), c.stripped) << at;
    }
}

TEST(ShlwVB, Backslashes) {
    struct Case {
        QString text, added, removed;
    };
    // Adding does nothing when the text already ends in a backslash, and an empty text becomes a
    // single one. Removing takes off just one, so a doubled backslash leaves one behind.
    const Case cases[] = {
        {"", "\\", ""},
        {"C:\\", "C:\\", "C:"},
        {"C:\\data", "C:\\data\\", "C:\\data"},
        {"C:\\data\\\\", "C:\\data\\\\", "C:\\data\\"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AddBackslash(c.text), c.added);
        EXPECT_EQ(RemoveBackslash(c.text), c.removed);
        EXPECT_EQ(cShlwVB().VBAddBackslash(c.text), c.added);
    }
}

TEST(ShlwVB, MembersWithoutFreeFunctions) {
    const cShlwVB shlw;
    EXPECT_EQ(shlw.VBRenameExtension("C:\\a\\b.txt", "bak"), "C:\\a\\b.bak");
    // Without an extension to replace, the new one is appended.
    EXPECT_EQ(shlw.VBRenameExtension("C:\\a\\b", "bak"), "C:\\a\\b.bak");
    // The trailing backslash is passed over, so the last folder is found and not an empty name.
    EXPECT_EQ(shlw.VBFindFolderName("C:\\data\\plan\\"), "plan");
    EXPECT_EQ(shlw.VBFindFolderName("plan"), "plan");
    EXPECT_TRUE(shlw.VBIsUNC("\\\\server\\share"));
    EXPECT_FALSE(shlw.VBIsUNC("C:\\share"));
    EXPECT_TRUE(shlw.VBIsURL("http://example"));
    EXPECT_FALSE(shlw.VBIsURL("C:\\x"));
    // Returns the text from the match to its end, or an empty text when there is none. The last
    // argument turns case sensitivity on.
    EXPECT_EQ(shlw.VBStrStr("C:\\Data\\x", "data", false), "Data\\x");
    EXPECT_EQ(shlw.VBStrStr("C:\\Data\\x", "data", true), "");
    EXPECT_EQ(shlw.VBStrStr("C:\\Data\\x", "Data", true), "Data\\x");
    EXPECT_FALSE(IsDebugMode());
}

TEST(ShlwVB, FormatKBSize) {
    struct Case {
        qint64 bytes;
        QString text;
    };
    // The next unit is used once a size is more than half of it: 512 stays in bytes, while 513 is
    // 0.501 KB and shows as 0.5. Up to two decimals are kept and the point stays even when none
    // follow, as in "1. KB". 1152 bytes are 1.125 KB and round up to 1.13. There is no unit above
    // TB, so large sizes grow there with a thousands separator.
    const Case cases[] = {
        {0, "0 ﾊﾞｲﾄ"},
        {512, "512 ﾊﾞｲﾄ"},
        {513, "0.5 KB"},
        {600, "0.59 KB"},
        {1024, "1. KB"},
        {1152, "1.13 KB"},
        {1536, "1.5 KB"},
        {524288, "512. KB"},
        {524289, "0.5 MB"},
        {1048576, "1. MB"},
        {Q_INT64_C(1234567890123), "1.12 TB"},
        {Q_INT64_C(1099511627776) * 1500, "1,500. TB"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatKBSize(c.bytes), c.text) << c.bytes;
        EXPECT_EQ(cShlwVB().VBFormatKBSize(c.bytes), c.text) << c.bytes;
    }
}

TEST(ShlwVB, FormatKBSizeOverflowsAtHalfOfThe16BitRange) {
    const qint64 tb = Q_INT64_C(1099511627776);
    EXPECT_NO_THROW(FormatKBSize(tb * 32767));
    try {
        // 32767.5 TB rounds to 32768, one more than 16 bits can hold, so it raises error 6, while
        // 32767 TB still passes.
        FormatKBSize(tb * 32767 + tb / 2);
        FAIL();
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), 6);
    }
}

TEST(ShlwVB, FromTimeInterval) {
    struct Case {
        qint32 ms;
        QString text;
    };
    // Seconds round halves to the even number, so 1500 and 2500 both give 2. A larger unit starts
    // only beyond its full length: 60000 ms is still 60 seconds and 60001 is 1 minute, and 3659000
    // still counts 60 minutes where 3660000 gives 1 hour 1 minute. Parts that are zero are left
    // out, and a negative time keeps its sign.
    const Case cases[] = {
        {500, "0秒"},          {1500, "2秒"},      {2500, "2秒"},     {60000, "60秒"},
        {60001, "1分"},        {61500, "1分2秒"},  {3600000, "60分"}, {3659000, "60分59秒"},
        {3660000, "1時間1分"}, {7200000, "2時間"}, {-5000, "-5秒"},   {0, "0秒"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FromTimeInterval(c.ms), c.text) << c.ms;
        EXPECT_EQ(cShlwVB().VBFromTimeInterval(c.ms), c.text) << c.ms;
    }
}
