/*
 * Text is written, appended and read back in two encodings, with the raw bytes checked beside the
 * decoded text. The UTF-8 form starts with a byte order mark, which reading takes off again.
 */
#include "platform/fs/TextFile.h"

#include "tests/platform/fs/FsTest.h"

using text::Encoding;
using TextFile = FsTest;

TEST_F(TextFile, RoundTripsInBothEncodings) {
    const QString sample = QString::fromUtf8("物件番号=１２３\r\n㎡\r\n");
    struct Case {
        Encoding encoding;
        QByteArray head;
    } cases[] = {{Encoding::Cp932, QByteArray("\x95\xA8\x8C\x8F")},
                 {Encoding::Utf8, QByteArray("\xEF\xBB\xBF")}};
    for (const Case& c : cases) {
        fs::writeTextFile(win("t.txt"), sample, c.encoding);
        EXPECT_TRUE(contents("t.txt").startsWith(c.head));
        EXPECT_EQ(fs::readTextFile(win("T.TXT"), c.encoding), sample);
    }
    // Both rounds write the same file, so the UTF-8 one is left: the mark, then E7 89 A9 for the
    // first character.
    EXPECT_TRUE(contents("t.txt").startsWith("\xEF\xBB\xBF\xE7\x89\xA9"));
}

TEST_F(TextFile, EmptyFileIsEmptyText) {
    make("empty.ini", "");
    EXPECT_EQ(fs::readTextFile(win("empty.ini"), Encoding::Cp932), QString());
    EXPECT_EQ(fs::readTextFile(win("empty.ini"), Encoding::Utf8), QString());
    EXPECT_EQ(errorOf([&] { fs::readTextFile(win("none.ini"), Encoding::Cp932); }), 53);
}

TEST_F(TextFile, AppendAddsTheMarkOnlyAtTheStart) {
    fs::appendTextFile(win("u.txt"), "a", Encoding::Utf8);
    fs::appendTextFile(win("u.txt"), "b", Encoding::Utf8);
    // The literal is split because a hex escape would otherwise take in the letters a and b as
    // further digits.
    EXPECT_EQ(contents("u.txt"),
              "\xEF\xBB\xBF"
              "ab");
    fs::appendTextFile(win("c.log"), QString::fromUtf8("物"), Encoding::Cp932);
    fs::appendTextFile(win("c.log"), "\r\n", Encoding::Cp932);
    EXPECT_EQ(contents("c.log"), "\x95\xA8\r\n");
}
