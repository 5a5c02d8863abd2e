#include "tests/app/console/ConsoleFixture.h"
#include "tests/support/BrokenConvInis.h"

namespace {

// A conv.ini that cannot serve is told as the console starts, as the wizard tells it: its path and how
// to restore it, in a critical box and the log; the program ends there and leaves the file as it was.

class ConsoleBrokenConvIniTest : public ConsoleFixture,
                                 public ::testing::WithParamInterface<BrokenConvIni> {};

TEST_P(ConsoleBrokenConvIniTest, IsToldAtStartAndTheProgramEnds) {
    const BrokenConvIni& c = GetParam();
    const QString conv = programDir_.nativeFile("conv.ini");
    ASSERT_TRUE(QFile::remove(conv));
    if (c.content) {
        QFile file(conv);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
    }
    const QString expected =
        "設定ファイル conv.ini" + QString(c.problem).arg(conv) +
        "\r\nコンバートプログラムのインストールメディアから conv.ini をプログラムフォルダにコピーし直すか、"
        "コンバートプログラムを再インストールしてください。";
    open();
    EXPECT_TRUE(console_->refusedAtStart());
    ASSERT_EQ(box_->boxes.size(), 1);
    EXPECT_EQ(box_->boxes[0].prompt, expected);
    EXPECT_EQ(box_->boxes[0].style, IMessageBox::vbCritical);
    EXPECT_EQ(box_->boxes[0].title, "データコンバート");
    console_.reset();
    const QString log = logText();
    EXPECT_TRUE(log.contains("[fConvertTest.Load] " + expected)) << log.toStdString();
    EXPECT_TRUE(log.contains("-- Test End --")) << log.toStdString();
    EXPECT_EQ(QFile::exists(conv), c.content != nullptr);
    if (c.content) {
        QFile file(conv);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), c.content);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ConsoleBrokenConvIniTest, ::testing::ValuesIn(kBrokenConvInis),
                         [](const auto& info) { return std::string(info.param.name); });

using ConsoleStartTest = ConsoleFixture;

// With the shipped conv.ini the console starts without a word.
TEST_F(ConsoleStartTest, AGoodConvIniStartsWithoutAWord) {
    open();
    EXPECT_FALSE(console_->refusedAtStart());
    EXPECT_TRUE(box_->boxes.isEmpty()) << box_->prompts().join(" / ").toStdString();
    EXPECT_NE(console_->scannedFiles(), nullptr);
}

}  // namespace
