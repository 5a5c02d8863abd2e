/*
 * Checks the regular expression helpers on plain text and group lists, and the file helpers on
 * real files in a temporary tree. File tests hand the utilities Windows paths from win() and look
 * at the result through Qt on the native path, so a fault in the utilities cannot hide itself.
 * Failures are compared as error numbers through errorOf or as thrown VbError.
 */
#include "services/cFileUtilities.h"
#include "tests/platform/fs/FsTest.h"

#include "platform/vb/VbError.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

// The file layer's temporary tree, with the utilities under test.
class FileUtilitiesFilesTest : public FsTest {
protected:
    // Asks Qt for the owner's write permission, independently of the utilities that changed it.
    bool writable(const QString& relative) const {
        return QFile(dir_.nativeFile(relative)).permissions() & QFileDevice::WriteOwner;
    }

    cFileUtilities util_;
};

// Escaped text must match itself literally. Closing brackets are left as they are, and 表 must stay
// whole: its second CP932 byte is 0x5C, the backslash, so escaping byte by byte would damage it.
TEST(FileUtilitiesPatterns, EscapeRegExp) {
    struct Case {
        QString text, escaped;
    };
    const Case cases[] = {
        {"C:\\a.b", "C:\\\\a\\.b"},
        {"$()*+.[?^{|", "\\$\\(\\)\\*\\+\\.\\[\\?\\^\\{\\|"},
        {"]}", "]}"},
        {"表示", "表示"},
    };
    const cFileUtilities util;
    for (const Case& c : cases) {
        EXPECT_EQ(cFileUtilities::EscapeRegExp(c.text), c.escaped);
        // The added x and y show that the escaped pattern is found inside a longer text and
        // carries no anchors.
        EXPECT_TRUE(util.RegExpTest("x" + c.text + "y", cFileUtilities::EscapeRegExp(c.text)));
    }
}

// Matching ignores letter case, and a pattern that does not compile gives false from a test and
// empty text from a replacement, without an error.
TEST(FileUtilitiesPatterns, TestAndReplace) {
    const cFileUtilities util;
    EXPECT_TRUE(util.RegExpTest("Z:\\OLD\\LOGS", "\\\\logs$"));
    EXPECT_FALSE(util.RegExpTest("anything", "(unbalanced"));
    EXPECT_FALSE(util.RegExpTest("abc", "^b"));
    EXPECT_EQ(util.RegExpReplace(QString("a1b22"), "\\d+", "#"), "a#b#");
    // The number is taken as the text "12". The replacement is a backslash and group 1, so "1"
    // becomes "\1" and the untouched "2" follows, giving "\12".
    EXPECT_EQ(util.RegExpReplace(12, "(1)", "\\$1"), "\\12");
    EXPECT_EQ(util.RegExpReplace(QString("x"), "(", "y"), "");
}

// One object tests many patterns in turn, more than it keeps compiled: each text is tested against
// the pattern given, never one given before it.
TEST(FileUtilitiesPatterns, TestsEachTextAgainstThePatternGiven) {
    const cFileUtilities util;
    // Later rounds come back to patterns used before the other nineteen, so an answer from a
    // wrongly reused compiled pattern would show.
    for (int round = 0; round < 3; ++round) {
        for (int n = 0; n < 20; ++n) {
            const QString pattern = QStringLiteral("^p%1$").arg(n);
            EXPECT_TRUE(util.RegExpTest(QStringLiteral("P%1").arg(n), pattern)) << round << " " << n;
            // The neighbour's number must not match; for n = 19 it wraps round to 0.
            EXPECT_FALSE(util.RegExpTest(QStringLiteral("p%1").arg((n + 1) % 20), pattern))
                << round << " " << n;
            // A broken pattern between good ones must give false and leave the following tests
            // right.
            EXPECT_FALSE(util.RegExpTest(QStringLiteral("p%1").arg(n), QStringLiteral("(p%1").arg(n)));
        }
    }
}

TEST(FileUtilitiesPatterns, GroupFilters) {
    const cFileUtilities util;
    cGroupItems list;
    // An empty list and a null list both answer false.
    EXPECT_FALSE(util.AnyGroupNameMatches(&list, "x"));
    EXPECT_FALSE(util.AnyGroupNameMatches(nullptr, "x"));
    auto photo = list.Add("", "Z:\\old\\Photo");
    photo->cSubItems().Add("", "Z:\\old\\Photo\\a.jpg")->setValue(100);
    photo->cSubItems().Add("", "Z:\\old\\Photo\\b.txt")->setValue(5);
    list.Add("", "Z:\\old\\html");
    EXPECT_TRUE(util.AnyGroupNameMatches(&list, "\\\\PHOTO$"));
    EXPECT_FALSE(util.AnyGroupNameMatches(&list, "(("));

    // No match gives null rather than an empty list. An empty pattern does too, although as a
    // regular expression it would match every name.
    EXPECT_EQ(util.FilterGroupsByName(&list, "nomatch"), nullptr);
    EXPECT_EQ(util.FilterGroupsByName(&list, ""), nullptr);
    // A broken pattern raises an error here, while AnyGroupNameMatches above answers false for
    // one.
    EXPECT_THROW(util.FilterGroupsByName(&list, "(("), vb::VbError);
    auto filtered = util.FilterGroupsByName(&list, "photo");
    ASSERT_TRUE(filtered);
    ASSERT_EQ(filtered->Count(), 1);
    auto copy = filtered->Item(1);
    EXPECT_EQ(copy->Name(), "Z:\\old\\Photo");
    ASSERT_EQ(copy->cSubItems().Count(), 2);
    // The copied entry starts with the initial empty text, not the 100 set on the original.
    EXPECT_EQ(copy->cSubItems().Item(1)->Value(), QVariant(QString(""))) << "sizes are not copied";

    auto items = util.FilterItemsByName("\\.jpg$", photo.get());
    ASSERT_TRUE(items);
    EXPECT_EQ(items->Count(), 1);
    EXPECT_EQ(util.FilterItemsByName("\\.gif$", photo.get()), nullptr);
}

TEST_F(FileUtilitiesFilesTest, ClearFileAttribute) {
    struct Case {
        bool readOnly;
        qint32 bits;
        bool writableAfter;
    };
    // With bits 1 a read-only file becomes writable and a writable one stays so. Bits 3, which
    // include 1, and bits 0 leave the file read-only.
    const Case cases[] = {{true, 1, true}, {false, 1, true}, {true, 3, false}, {true, 0, false}};
    for (const Case& c : cases) {
        make("f.txt");
        QFile::setPermissions(
            dir_.nativeFile("f.txt"),
            c.readOnly ? QFileDevice::ReadOwner : QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        util_.ClearFileAttribute(win("f.txt"), c.bits);
        EXPECT_EQ(writable("f.txt"), c.writableAfter) << c.readOnly << " " << c.bits;
        // Bits 3 and 0 leave the file read-only, and Windows can refuse to delete such a file, so
        // write permission is given back before the next case makes it anew.
        QFile::setPermissions(dir_.nativeFile("f.txt"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile::remove(dir_.nativeFile("f.txt"));
    }
    EXPECT_NO_THROW(util_.ClearFileAttribute(win("missing.txt"), 1));
}

TEST_F(FileUtilitiesFilesTest, Cp932TextFiles) {
    QString text = "unchanged";
    // A missing file raises 53 and leaves the caller's text as it was.
    EXPECT_EQ(errorOf([&] { util_.ReadTextFile(win("missing.txt"), text); }), 53);
    EXPECT_EQ(text, "unchanged");
    make("empty.txt", "");
    EXPECT_TRUE(util_.ReadTextFile(win("empty.txt"), text));
    EXPECT_EQ(text, "") << "an empty file is empty text";

    // The last argument says whether a missing file may be created; with false the write raises
    // 53.
    EXPECT_EQ(errorOf([&] { util_.WriteTextFile(win("new.txt"), "a", cFileUtilities::ForWriting, false); }),
              53);
    EXPECT_TRUE(util_.WriteTextFile(win("new.txt"), "表\r\n", cFileUtilities::ForWriting, true));
    EXPECT_TRUE(util_.WriteTextFile(win("new.txt"), "ソ", cFileUtilities::ForAppending, true));
    // 表 is 95 5C and ソ is 83 5C in CP932. The 5C bytes must not be taken for backslashes, and the
    // line end is written as given, with nothing added between the two writes.
    EXPECT_EQ(contents("new.txt"), QByteArray("\x95\x5C\r\n\x83\x5C"));
    // Writing replaces the whole file: the six bytes from before are gone and "x" alone is read
    // back. The file exists, so false is no hindrance.
    EXPECT_TRUE(util_.WriteTextFile(win("new.txt"), "x", cFileUtilities::ForWriting, false));
    EXPECT_TRUE(util_.ReadTextFile(win("new.txt"), text));
    EXPECT_EQ(text, "x");
    EXPECT_TRUE(util_.WriteTextFile(win("app.txt"), "y", cFileUtilities::ForAppending, true));
    EXPECT_EQ(contents("app.txt"), "y");
    // A mode meant for reading is refused with some error; the number itself is left open.
    EXPECT_NE(errorOf([&] { util_.WriteTextFile(win("app.txt"), "y", cFileUtilities::ForReading, true); }),
              0);
}

TEST_F(FileUtilitiesFilesTest, Utf8TextFilesRoundTrip) {
    const QString text = "髙橋 ㎡\r\n①";
    EXPECT_TRUE(util_.WriteUtf8TextFile(win("u.txt"), text));
    // The byte order mark is written to the file, yet reading drops it, since the text read back
    // equals the text without it.
    EXPECT_TRUE(contents("u.txt").startsWith("\xEF\xBB\xBF"));
    QString back;
    EXPECT_TRUE(util_.ReadUtf8TextFile(win("u.txt"), back));
    EXPECT_EQ(back, text);
}

TEST_F(FileUtilitiesFilesTest, ListFolderTree) {
    make("root/a.txt", "12345");
    make("root/sub/b.txt", "1");
    make("root/sub/deeper/c.txt", "");
    make("root/other/d.txt", "");
    // A second pointer to the old list keeps it alive, so the test can see that it was emptied
    // after the call put another list in its place.
    auto previous = std::make_shared<cGroupItems>();
    previous->Add("", "stale");
    cGroupItemsPtr list = previous;

    EXPECT_TRUE(util_.ListFolderTree(win("root"), list, ""));
    EXPECT_EQ(previous->Count(), 0) << "the old list is emptied";
    ASSERT_NE(list, previous);
    QStringList groups;
    for (const auto& g : *list) groups << g->Name();
    const QString root = win("root");
    // The root comes first, siblings follow by name and a subfolder comes after its parent.
    EXPECT_EQ(groups, (QStringList{root, root + "\\other", root + "\\sub", root + "\\sub\\deeper"}));
    EXPECT_EQ(list->Item(1)->cSubItems().Item(1)->Name(), root + "\\a.txt");
    // A file's entry holds its full Windows path as name and its size as value: "12345" is 5
    // bytes.
    EXPECT_EQ(list->Item(1)->cSubItems().Item(1)->Value().toLongLong(), 5);

    // The pattern is tested on the folder's whole path. "\sub" at the end keeps root\sub with its
    // own file b.txt, but neither its parent nor root\sub\deeper.
    EXPECT_TRUE(util_.ListFolderTree(win("root"), list, "\\\\sub$"));
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->Item(1)->Name(), root + "\\sub");
    EXPECT_EQ(list->Item(1)->cSubItems().Count(), 1);

    // A missing root gives false but still a list, an empty one, so a caller can go through it
    // without a null check.
    EXPECT_FALSE(util_.ListFolderTree(win("missing"), list, ""));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Count(), 0);
}
