#include "platform/text/TextCodec.h"

#include <gtest/gtest.h>

using text::Encoding;

TEST(TextCodec, Utf8IsWrittenWithAMarkAndReadWithout) {
    QString sample = QString::fromUtf8("物件\r\nａ");
    QByteArray bytes = text::encode(sample, Encoding::Utf8);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(text::decode(bytes, Encoding::Utf8), sample);
    EXPECT_EQ(text::decode(sample.toUtf8(), Encoding::Utf8), sample);
}

TEST(TextCodec, EmptyBytesAreEmptyText) {
    EXPECT_TRUE(text::decode(QByteArray(), Encoding::Cp932).isEmpty());
    EXPECT_TRUE(text::decode(QByteArray(), Encoding::Utf8).isEmpty());
    EXPECT_TRUE(text::decode(QByteArray("\xEF\xBB\xBF"), Encoding::Utf8).isEmpty());
}

TEST(TextCodec, Cp932KeepsLineEndingsAsGiven) {
    EXPECT_EQ(text::encode(QString::fromUtf8("a\r\nb\n"), Encoding::Cp932), QByteArray("a\r\nb\n"));
}

// A file that is mostly UTF-8 but holds stray bytes (a CP932 line pasted in, a cut sequence) must come
// back byte for byte when rewritten; a replacement character would lose them.
TEST(TextCodec, Utf8KeepsBytesThatDoNotDecode) {
    const QByteArray cases[] = {
        QByteArray("a\x95\x5C"
                   "b"),                              // CP932 表
        QByteArray("\xE7\x89\xA9\xE4\xBB"),           // 物 then a cut sequence at the end
        QByteArray("\xC0\xAF"),                       // overlong "/"
        QByteArray("\xED\xA0\x80"),                   // an encoded surrogate
        QByteArray("\xF4\x90\x80\x80"),               // above U+10FFFF
        QByteArray("\xFF\xFE\x80 \xF0\x9F\x98\x80"),  // stray bytes, then a character outside the BMP
    };
    for (const QByteArray& bytes : cases) {
        const QString text = text::decode(bytes, Encoding::Utf8);
        EXPECT_FALSE(text.contains(QChar(0xFFFD))) << bytes.toHex().constData();
        EXPECT_EQ(text::encode(text, Encoding::Utf8), QByteArray("\xEF\xBB\xBF") + bytes)
            << bytes.toHex().constData();
        EXPECT_EQ(text::encodeContinuation(text, Encoding::Utf8), bytes);
    }
}

TEST(TextCodec, Utf8DecodesWellFormedTextAsQtDoes) {
    const QByteArray bytes("\xE7\x89\xA9\xE4\xBB\xB6 \xF0\x9F\x98\x80 \xC3\xA9");
    EXPECT_EQ(text::decode(bytes, Encoding::Utf8), QString::fromUtf8(bytes));
}
