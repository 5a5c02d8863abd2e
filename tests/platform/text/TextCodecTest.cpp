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
