/*
 * Checks the shortening of a path to a byte limit, with lengths counted in code page 932, where a
 * full-width character takes two bytes and a half-width kana one. A table pins exact results, a
 * long Japanese path pins the shape of the result, and a sweep over the limits checks that the
 * result stays within each one and holds no half characters.
 */
#include "platform/win/PathCompaction.h"

#include "platform/text/Cp932.h"

#include <gtest/gtest.h>

using win::PathCompactPathEx;

namespace {

struct CompactCase {
    const char* path;
    // Counts no terminator: C:\aaa\bbb\ccc\file.txt has 23 bytes and passes unchanged at 23.
    int maxBytes;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup and names a failing row by its path and limit
// instead of dumping raw bytes.
void PrintTo(const CompactCase& c, std::ostream* os) {
    *os << c.path << " / " << c.maxBytes;
}

class PathCompaction : public ::testing::TestWithParam<CompactCase> {};

TEST_P(PathCompaction, ShortensLikeThePlatform) {
    const CompactCase& c = GetParam();
    QString result = PathCompactPathEx(QString::fromUtf8(c.path), c.maxBytes);
    EXPECT_EQ(result, QString::fromUtf8(c.expected));
    EXPECT_LE(text::cp932Length(result), std::max(c.maxBytes, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PathCompaction,
    ::testing::Values(
        CompactCase{"C:\\a\\b.txt", 79, "C:\\a\\b.txt"},                                // fits
        CompactCase{"C:\\aaa\\bbb\\ccc\\file.txt", 23, "C:\\aaa\\bbb\\ccc\\file.txt"},  // exactly fits
        CompactCase{"C:\\aaa\\bbb\\ccc\\file.txt", 22, "C:\\aaa\\...\\file.txt"},
        CompactCase{"C:\\aaa\\bbb\\ccc\\file.txt", 18, "C:\\...\\file.txt"},
        CompactCase{"C:\\aaa\\bbb\\ccc\\file.txt", 14, "...\\file.txt"},
        CompactCase{"C:\\aaa\\bbb\\ccc\\file.txt", 11, "...\\file..."},
        CompactCase{"C:\\aaa\\bbb\\ccc\\file.txt", 7, "file..."},
        CompactCase{"C:\\aaa\\bbb\\ccc\\file.txt", 3, "..."},
        CompactCase{"C:\\aaa\\bbb\\ccc\\file.txt", 2, ".."},
        CompactCase{"C:\\aaa\\bbb\\ccc\\file.txt", 0, ""},
        CompactCase{"C:\\aaa\\bbb\\ccc\\", 12, "C:\\...\\ccc\\"},  // a folder keeps its last name
        CompactCase{"abcdefghij", 8, "abcde..."},                  // no backslash: one name
        CompactCase{"表表表表表", 8, "表表..."},                   // no half character
        CompactCase{"ｱｲｳｴｵｶｷｸ", 7, "ｱｲｳｴ..."},                     // half-width kana are one byte
        CompactCase{"C:\\データ\\物件\\写真\\画像.jpg", 26, "C:\\データ\\...\\画像.jpg"},
        CompactCase{"C:\\データ\\物件\\写真\\画像.jpg", 21, "C:\\...\\画像.jpg"},
        CompactCase{"\\\\server\\share\\dir\\f.txt", 18, "\\\\server\\...\\f.txt"},
        CompactCase{"ファイル C:\\old\\c6\\agent\\x.jpg を取得しています。", 45,
                    "ファイル C:\\old\\...\\x.jpg を取得しています。"}));

// A long Japanese path as the progress and scan windows show it.
TEST(PathCompaction, LongJapanesePathKeepsWholeCharactersAndTheFileName) {
    QString path = QStringLiteral("Z:\\旧システム\\賃貸物件管理");
    for (int i = 0; i < 20; ++i) path += QStringLiteral("\\物件写真フォルダ%1").arg(i);
    // The second byte of ソ in code page 932 is 0x5C, the backslash, so a search for separators in
    // the encoded bytes would cut this name in the wrong place.
    const QString name = QStringLiteral("外観写真（表示用）ソ.jpg");
    path += QStringLiteral("\\") + name;
    for (int maxBytes : {79, 75, 40}) {
        QString result = PathCompactPathEx(path, maxBytes);
        EXPECT_LE(text::cp932Length(result), maxBytes);
        // Folders are dropped whole, and one of the numbered ones takes up to 19 bytes with its
        // backslash, so the result can stop well short of the limit; 30 bytes is the slack
        // allowed.
        EXPECT_GE(text::cp932Length(result), maxBytes - 30) << "gives away too much";
        EXPECT_TRUE(result.endsWith(QStringLiteral("\\...\\") + name)) << result.toStdString();
        EXPECT_TRUE(path.startsWith(result.left(result.indexOf(QStringLiteral("\\...\\")))));
        EXPECT_EQ(text::decodeCp932(text::encodeCp932(result)), result);
    }
}

TEST(PathCompaction, EveryLimitGivesWholeCharactersWithinIt) {
    struct Sample {
        QString path;
        bool inCodePage;  // encodes without loss, so a split character would show in a round trip
    };
    // The third sample holds surrogate pairs, which must not be split. The fourth holds lone low
    // surrogates, so it is malformed before any shortening and is there mainly for the length
    // rule.
    const Sample samples[] = {
        {QStringLiteral("C:\\表示\\ソフト\\ｶﾀｶﾅ\\絵\\長いファイル名の表示.txt"), true},
        {QStringLiteral("表示ソフトの長い名前だけ"), true},
        {QStringLiteral("C:\\😀絵\\長い😀名前.txt"), false},
        {QStringLiteral("a") + QChar(0xDC81) + QStringLiteral("表\\b") + QChar(0xDC82) +
             QStringLiteral("表示.ini"),
         false},
    };
    for (const Sample& sample : samples) {
        // Runs to one past the full length, so the limit is also met exactly and with a byte to
        // spare.
        for (int maxBytes = 0; maxBytes <= text::cp932Length(sample.path) + 1; ++maxBytes) {
            QString result = PathCompactPathEx(sample.path, maxBytes);
            EXPECT_LE(text::cp932Length(result), maxBytes) << maxBytes;
            if (sample.inCodePage) {
                EXPECT_EQ(text::decodeCp932(text::encodeCp932(result)), result) << maxBytes;
            }
            for (qsizetype i = 0; i + 1 < result.size(); ++i) {
                if (result.at(i).isHighSurrogate()) {
                    EXPECT_TRUE(result.at(i + 1).isLowSurrogate()) << maxBytes;
                }
            }
            // The loop above stops before the last position; this covers a cut there, 0xD83D being
            // the first half of the emoji in the samples.
            EXPECT_FALSE(result.endsWith(QChar(0xD83D))) << maxBytes;
        }
    }
}

}  // namespace
