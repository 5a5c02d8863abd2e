// Lines written for the result box: each within its columns, broken where a reader expects it.
#include "platform/text/Cp932.h"
#include "platform/vb/VbError.h"
#include "services/ErrorReport.h"
#include "services/ResultLines.h"
#include "services/cFastAddStringEx.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// One text to fold and the lines expected from it. The indent goes before every line; the hanging
// indent is added to it from the second line on.
struct FoldCase {
    const char* name;
    const char* text;
    const char* indent;
    const char* hanging;
    QStringList lines;
};

class ResultLinesTest : public ::testing::TestWithParam<FoldCase> {};

TEST_P(ResultLinesTest, FoldsWithinTheColumns) {
    // Within the columns, a closing mark at a line's end hanging past them at most by itself.
    const FoldCase& c = GetParam();
    // The table holds UTF-8 literals, so they are converted explicitly here.
    const QStringList lines = ResultLines::Fold(QString::fromUtf8(c.text), QString::fromUtf8(c.indent),
                                                QString::fromUtf8(c.hanging));
    EXPECT_EQ(lines, c.lines) << lines.join(" | ").toStdString();
    // Checked apart from the comparison, so an expected line that was typed too wide is caught as
    // well.
    for (const QString& line : lines) EXPECT_TRUE(ResultLines::Fits(line)) << line.toStdString();
}

// Full-width characters take two columns, and the longest unbroken run put on one line here is 28
// of them, 56 columns. A closing mark may go past that: the "Windows" line has 8 + 24 * 2 = 56
// columns before its colon and 58 with it. Breaks fall after a comma, a colon or a path separator,
// at a blank, which is then dropped, or before an opening bracket. A name is split only when it is
// too wide for a line of its own, and a closing mark does not start a line.
INSTANTIATE_TEST_SUITE_P(
    Texts, ResultLinesTest,
    ::testing::Values(
        FoldCase{"FitsWhole",
                 "新しいデータベースはコンバートの途中の状態です。",
                 "",
                 "",
                 {"新しいデータベースはコンバートの途中の状態です。"}},
        FoldCase{"AfterAComma",
                 "データベースまたはオブジェクトが読み取り専用なので、更新できません。",
                 "  ",
                 "",
                 {"  データベースまたはオブジェクトが読み取り専用なので、", "  更新できません。"}},
        FoldCase{"AtABlankRatherThanInsideAWord",
                 "入力テーブルまたはクエリ '削除履歴マスタ' が見つかりません。",
                 "  ",
                 "",
                 {"  入力テーブルまたはクエリ '削除履歴マスタ'", "  が見つかりません。"}},
        FoldCase{"PathAfterItsColonWithAHangingIndent",
                 "シンボリックリンクのフォルダのため取得していません：/srv/office/velmor6/jpeg",
                 "",
                 "  ",
                 {"シンボリックリンクのフォルダのため取得していません：", "  /srv/office/velmor6/jpeg"}},
        FoldCase{"PathAfterItsLastSeparatorThatFits",
                 "/srv/office/harbel-velmor7/db/restore/CNV_20260304050607123C7VmrDB.mdb",
                 "    ",
                 "",
                 {"    /srv/office/harbel-velmor7/db/restore/", "    CNV_20260304050607123C7VmrDB.mdb"}},
        FoldCase{
            "AJapanesePathAfterItsSeparatorsOnly",
            "/srv/事務所データ/バックアップ/new/db/restore/CNV_20260304050607123C7VmrDB.mdb",
            "    ",
            "",
            {"    /srv/事務所データ/バックアップ/new/db/restore/", "    CNV_20260304050607123C7VmrDB.mdb"}},
        FoldCase{"APathInASentenceAfterItsSeparators",
                 "/srv/事務所データ/新システム/system/hbkpreset.ini をその場でコンバートしました",
                 "",
                 "",
                 {"/srv/事務所データ/新システム/system/hbkpreset.ini", "をその場でコンバートしました"}},
        FoldCase{"InsideANameOnlyWhenItAloneIsWiderThanTheLine",
                 "/srv/あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめも/a",
                 "",
                 "",
                 {"/srv/", "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふ", "へほまみむめも/a"}},
        FoldCase{"BeforeAnOpeningBracket",
                 "1 個の項目はコンバートされていません（上の一覧を確認してください）。",
                 "",
                 "",
                 {"1 個の項目はコンバートされていません", "（上の一覧を確認してください）。"}},
        FoldCase{"AClosingMarkHangs",
                 "Windows のファイル名にできない名前のため取得していません：/srv/old/a\\b.dat",
                 "",
                 "  ",
                 {"Windows のファイル名にできない名前のため取得していません：", "  /srv/old/a\\b.dat"}},
        FoldCase{"NeverBeforeAClosingMark",
                 "あああああああああああああああああああああああああああああ。いいい",
                 "",
                 "",
                 {"ああああああああああああああああああああああああああああ", "あ。いいい"}},
        FoldCase{"AFullWidthRunBetweenCharacters",
                 "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめも",
                 "",
                 "",
                 {"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふ", "へほまみむめも"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Whoever wrote a line, the box reads it folded: a long line gets its own leading blanks on each part,
// paths in native form and whole where they fit, and lines that fit are left as they are.
TEST(ResultLinesShown, FoldsEveryLineWithItsOwnIndent) {
    // Three lines with three different indents: the first fits, the second breaks at the blank
    // after its path, and the third after the last separator that fits. The paths go in with a
    // drive and backslashes and come out with slashes, so it is the converted text that is
    // measured.
    const QString text =
        "新しいデータベースはコンバートの途中の状態です。\r\n"
        "  システム設定ファイル Z:\\srv\\new\\system\\sysenv.ini "
        "の次の設定は旧バージョンのフォルダを指しています。\r\n"
        "    Z:\\srv\\事務所データ\\バックアップ\\new\\db\\restore\\CNV_20260304050607123C7VmrDB.mdb";
    EXPECT_EQ(ResultLines::Shown(text).split("\r\n"),
              (QStringList{"新しいデータベースはコンバートの途中の状態です。",
                           "  システム設定ファイル /srv/new/system/sysenv.ini",
                           "  の次の設定は旧バージョンのフォルダを指しています。",
                           "    /srv/事務所データ/バックアップ/new/db/restore/",
                           "    CNV_20260304050607123C7VmrDB.mdb"}));
    // An empty text gives an empty text, without a stray line end.
    EXPECT_EQ(ResultLines::Shown(""), "");
}

// An error entry keeps its shape; a description too long for its heading's line follows it in lines
// that fit, the log keeping it whole.
TEST(ReportError, ALongDescriptionFollowsItsHeadingInShortLines) {
    TempDir dir;
    // Gathers both outputs of the report, the text for the box and the log, so that their
    // different forms can be compared.
    LogCapture capture(dir.windows());
    ReportError(
        "[cZelkDbConvertCore.DoClear]",
        vb::VbError(3027, "データベースまたはオブジェクトが読み取り専用なので、更新できません。", "jet"));
    // The description is too long to share a line with its heading, so the heading stands alone
    // and the parts follow with two blanks each. The label is not part of the box text.
    EXPECT_EQ(capture.result(),
              "【Err.Number】3027\r\n【Err.Description】\r\n"
              "  データベースまたはオブジェクトが読み取り専用なので、\r\n  更新できません。\r\n");
    // The log gets the same description unbroken, so a search in it finds the whole sentence.
    EXPECT_TRUE(capture.log().contains(
        "【Err.Description】データベースまたはオブジェクトが読み取り専用なので、更新できません。\r\n"));
    // The label is remembered apart from the text and stays until it is forgotten explicitly.
    EXPECT_EQ(LastReportedLabel(), "[cZelkDbConvertCore.DoClear]");
    ForgetReportedLabel();
    EXPECT_EQ(LastReportedLabel(), "");
    // The result text is shared by the whole program; it is emptied so that later tests do not
    // find this entry in it.
    ResultText().Clear();
}

}  // namespace
