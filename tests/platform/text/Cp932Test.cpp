/*
 * Checks the conversion between QString and CP932 bytes in both directions, together with the
 * functions that give byte lengths and byte offsets for a text. The samples must survive encoding
 * and decoding exactly, and the length must agree with the bytes really produced. Further tests
 * cover bytes that do not decode and characters that have no code.
 */
#include "platform/text/Cp932.h"

#include <gtest/gtest.h>

using namespace text;

namespace {

struct Sample {
    const char* utf8;
    // Built with an explicit length, so the size compared below does not depend on a terminator.
    QByteArray cp932;
};

void PrintTo(const Sample& s, std::ostream* os) {
    *os << s.utf8;
}

class Cp932RoundTrip : public ::testing::TestWithParam<Sample> {};

TEST_P(Cp932RoundTrip, EncodesAndDecodesLikeTheCodePage) {
    const Sample& s = GetParam();
    QString text = QString::fromUtf8(s.utf8);
    EXPECT_EQ(encodeCp932(text), s.cp932) << s.utf8;
    EXPECT_EQ(decodeCp932(s.cp932), text) << s.utf8;
    EXPECT_EQ(cp932Length(text), s.cp932.size()) << s.utf8;
}

INSTANTIATE_TEST_SUITE_P(
    Characters, Cp932RoundTrip,
    ::testing::Values(Sample{"表", QByteArray("\x95\x5c", 2)},  // trail byte is a backslash
                      Sample{"ソ", QByteArray("\x83\x5c", 2)}, Sample{"①", QByteArray("\x87\x40", 2)},
                      Sample{"㎡", QByteArray("\x87\x75", 2)}, Sample{"髙", QByteArray("\xfb\xfc", 2)},
                      Sample{"～", QByteArray("\x81\x60", 2)}, Sample{"－", QByteArray("\x81\x7c", 2)},
                      Sample{"＼", QByteArray("\x81\x5f", 2)}, Sample{"\\", QByteArray("\x5c", 1)},
                      Sample{"~", QByteArray("~", 1)}, Sample{"ｶﾞ", QByteArray("\xb6\xde", 2)},
                      Sample{"C:\\表\\a.ini", QByteArray("C:\\\x95\x5c\\a.ini", 11)}));

TEST(Cp932, UndecodableBytesSurviveARoundTrip) {
    // 0x81 opens a double-byte character, but the space after it cannot complete one; 0xA0 and
    // 0xFD stand for no character by themselves.
    QByteArray bytes("ab\x81\x20\xa0\xfdz", 7);
    EXPECT_EQ(encodeCp932(decodeCp932(bytes)), bytes);
}

TEST(Cp932, CharacterOutsideTheCodePageBecomesQuestionMark) {
    EXPECT_EQ(encodeCp932(QString::fromUtf8("a😀b")), QByteArray("a?b"));
    EXPECT_EQ(encodeCp932(QString::fromUtf8("x\u00e9")), QByteArray("x?"));
    // The A must not be swallowed as the missing second half of the pair.
    EXPECT_EQ(encodeCp932(QChar(0xD800) + QStringLiteral("A")), QByteArray("?A"));  // a lone high half
}

TEST(Cp932, ByteLengthOfMixedText) {
    // Three ASCII letters and two half-width kana take one byte each, the two kanji two each: 3 +
    // 2 + 4 = 9.
    EXPECT_EQ(cp932Length(QString::fromUtf8("abcｱｲ表示")), 9);
    EXPECT_EQ(cp932Length(QString()), 0);
}

TEST(Cp932, OffsetsStepOverWholeCharacters) {
    // ASCII, half-width kana, a double-byte character, a pair outside the code page, a kept byte.
    const QString text = QStringLiteral("aｱ表") + QString::fromUtf8("😀") + QChar(0xDC81);
    // One entry per UTF-16 unit plus the end, so six units give seven. The pair becomes a single
    // question mark at 4, and its low half already shows 5, the offset after it.
    EXPECT_EQ(cp932Offsets(text), (QList<int>{0, 1, 2, 4, 5, 5, 6}));
    EXPECT_EQ(cp932Offsets(QString()), QList<int>{0});
}

}  // namespace
