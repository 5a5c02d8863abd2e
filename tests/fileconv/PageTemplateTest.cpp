// The style sheet appended to the option pages' content.css, and the design templates of temp.
#include "tests/fileconv/FileCoreFixture.h"

#include "platform/fs/FileSystem.h"
#include "platform/jet/DbEngine.h"
#include "platform/text/Cp932.h"
#include "platform/vb/VbError.h"
#include "services/ProgramFolder.h"

#include <QFile>

namespace {

const QByteArray kSheet = "body { font-size: 12px; }\r\n";
// Holds the interior_movie marker, by which a sheet is known to have the addition already. The
// leading line break keeps it apart from a last rule that has no line end of its own.
const QString kAddition = QStringLiteral("\r\n/* interior_movie */\r\n.interior_movie { width: 480px; }\r\n");

// A support database with the CSS row the driver's copy of it holds (or without it).
class SupportFixture : public FileCoreFixture {
protected:
    // The table gets one row in both cases: withRow only chooses whether its ID is 1 or 2. With ID
    // 2 the name is still content.css, so a lookup by name would find it; the append has to go by
    // the ID.
    void makeSupport(bool withRow, const QString& text = kAddition) {
        jet::Database support = jet::CreateDatabase(temp_.windows() + QStringLiteral("ConvertDB.mdb"));
        support.Execute(QStringLiteral("CREATE TABLE [CSS] ([ID] LONG, [名称] TEXT(50), [内容] MEMO)"));
        jet::Recordset rows = support.OpenRecordset(QStringLiteral("SELECT * FROM CSS"));
        rows.AddNew();
        rows.setValue(QStringLiteral("ID"), withRow ? 1 : 2);
        rows.setValue(QStringLiteral("名称"), QStringLiteral("content.css"));
        rows.setValue(QStringLiteral("内容"), text);
        rows.Update();
        rows.Close();
        // The core reads the addition from the database set here, so this must come before DoHtml
        // or AppendContentCss is called.
        core_.setConvertDatabase(support);
    }

    QString css() const { return newFolder_ + QStringLiteral("\\html\\option\\css\\content.css"); }
};

// One starting state of the old and new folders, with the bytes content.css must hold after a
// single run.
struct CssCase {
    const char* name;
    QByteArray source;
    bool withRow;
    // When set, the new folder already has a content.css with the bytes "kept", 60 seconds newer
    // than the old one.
    bool targetNewer;
    bool force;
    QByteArray expected;  // the target's bytes afterwards
};

// GoogleTest finds this overload by the argument's type and prints the case name in its messages
// instead of a dump of the struct's bytes.
void PrintTo(const CssCase& c, std::ostream* os) {
    *os << c.name;
}

class ContentCssTest : public SupportFixture, public ::testing::WithParamInterface<CssCase> {};

TEST_P(ContentCssTest, AppendsTheStyleSheetOnce) {
    const CssCase& c = GetParam();
    makeSupport(c.withRow);
    addOldFile(QStringLiteral("html\\option\\css\\content.css"), c.source);
    if (c.targetNewer)
        addNewFile(QStringLiteral("html\\option\\css\\content.css"), "kept", baseTime().addSecs(60));
    core_.setForceOverride(c.force);
    EXPECT_EQ(core_.DoHtml(false), ProcedureResult::True);
    EXPECT_EQ(fs::readFile(css()), c.expected);
    // Appending writes to the file, which would stamp it with the current time, so the old file's
    // time has to be put back. Only the unforced case with a newer target keeps baseTime plus 60
    // seconds, as that file is not touched.
    EXPECT_EQ(fs::lastWriteTime(css()), c.targetNewer && !c.force ? baseTime().addSecs(60) : baseTime());
    EXPECT_EQ(log_.result(), "");
}

// Joined from kSheet and kAddition at start-up, so both must stay above it: objects at namespace
// scope in one file are initialised in the order of their definitions.
const QByteArray kAppended = kSheet + text::encodeCp932(kAddition);
// Has the marker comment at its top but not the rule of the addition, so the check can neither ask
// for the whole text nor look just at the end of the file.
const QByteArray kMarked = "/* interior_movie */\r\n" + kSheet;
// Begins with the UTF-8 byte order mark. The addition is plain ASCII, the same bytes in UTF-8 and
// in the code page, so this case shows that the sheet's own bytes, the mark included, pass through
// unchanged.
const QByteArray kUtf8Sheet = "\xEF\xBB\xBF/* \xE6\x97\xA5\xE6\x9C\xAC */\r\n";

// targetNewer and targetNewerForced differ only in force: without it "kept" survives, with it the
// old sheet is copied over and the addition follows. emptySheet ends up as the addition alone, its
// leading line break included.
INSTANTIATE_TEST_SUITE_P(
    Css, ContentCssTest,
    ::testing::Values(CssCase{"appended", kSheet, true, false, false, kAppended},
                      CssCase{"alreadyHasIt", kMarked, true, false, false, kMarked},
                      CssCase{"noRowOne", kSheet, false, false, false, kSheet},
                      CssCase{"targetNewer", kSheet, true, true, false, "kept"},
                      CssCase{"targetNewerForced", kSheet, true, true, true, kAppended},
                      CssCase{"utf8Sheet", kUtf8Sheet, true, false, false, kUtf8Sheet + kAddition.toUtf8()},
                      CssCase{"emptySheet", "", true, false, false, text::encodeCp932(kAddition)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SupportFixture, SecondRunAppendsNothingMore) {
    makeSupport(true);
    addOldFile(QStringLiteral("html\\option\\css\\content.css"), kSheet);
    ASSERT_EQ(core_.DoHtml(false), ProcedureResult::True);
    // Emptied so that what the first run registered cannot decide the second, which has to judge
    // by the files.
    processedSource_->Clear();
    processedTarget_->Clear();
    EXPECT_EQ(core_.DoHtml(false), ProcedureResult::True);
    core_.setForceOverride(true);
    processedSource_->Clear();
    EXPECT_EQ(core_.DoHtml(false), ProcedureResult::True);
    EXPECT_EQ(fs::readFile(css()), kAppended);
}

// Japanese text in the row goes into the file in the system code page.
TEST_F(SupportFixture, AppendsInTheSystemCodePage) {
    // The row has the same marker but also Japanese text, which unlike kAddition has different
    // bytes in UTF-8 and in the code page, so a wrong encoding shows.
    makeSupport(true, QStringLiteral("/* interior_movie 動画 */\r\n"));
    const QString path = addNewFile(QStringLiteral("x.css"), "a{}\r\n");
    EXPECT_TRUE(core_.AppendContentCss(path));
    EXPECT_EQ(fs::readFile(path),
              "a{}\r\n" + text::encodeCp932(QStringLiteral("/* interior_movie 動画 */\r\n")));
    // The return value says whether anything was appended: the first call wrote the marker, so the
    // second finds it and leaves the file.
    EXPECT_FALSE(core_.AppendContentCss(path));
}

TEST_F(SupportFixture, MissingCssTableFailsTheOptionPagesUntilTheNextRun) {
    jet::Database support = jet::CreateDatabase(temp_.windows() + QStringLiteral("Empty.mdb"));
    // This database has no CSS table at all, which is an error, whereas a table without row 1 just
    // leaves the sheet as it is.
    core_.setConvertDatabase(support);
    addOldFile(QStringLiteral("html\\option\\css\\content.css"), kSheet);
    addOldFile(QStringLiteral("html\\top.htm"));
    EXPECT_EQ(core_.DoHtml(false), ProcedureResult::False);
    // The copy comes before the append, so the failed run leaves the plain sheet in the new
    // folder.
    EXPECT_EQ(fs::readFile(css()), kSheet);
    // The option pages are done before the other pages and their failure ends DoHtml, so top.htm
    // is not reached.
    EXPECT_FALSE(fs::fileExists(newFolder_ + QStringLiteral("\\html\\top.htm")));
    EXPECT_TRUE(log_.log().contains("【WARN】[cZelkFileConvertCore.DoHtmlOptions]"));
    EXPECT_EQ(log_.result().count("【Err.Number】"), 1);
    // Once the row is there, the next run without forced overwriting appends it.
    processedSource_->Clear();
    processedTarget_->Clear();
    makeSupport(true);
    EXPECT_EQ(core_.DoHtml(false), ProcedureResult::True);
    EXPECT_EQ(fs::readFile(css()), kAppended);
}

// ---- design templates ----

class TemplateTest : public FileCoreFixture {
protected:
    QString target(const QString& relative) const { return newFolder_ + QLatin1Char('\\') + relative; }
};

// A template's path and its text before and after a run. The texts are UTF-8 here, while the file
// on disk is in the code page.
struct TemplateCase {
    const char* name;
    const char* file;  // below temp\temptou unless it names temp itself
    const char* before;
    const char* after;
};

void PrintTo(const TemplateCase& c, std::ostream* os) {
    *os << c.name;
}

class DesignTemplateTest : public TemplateTest, public ::testing::WithParamInterface<TemplateCase> {};

// Has every text that one of the rows replaces, so an expected string also shows what its row must
// leave alone. The analytics placeholder stands at both ends to show that each occurrence is
// replaced, not just the first.
const char* const kAllTexts =
    "%GoogleAnlytics%|%タイトル%|%価格(棟)%|k_bukken.css|z_bukken.css|p_bukken.css|%GoogleAnlytics%";

TEST_P(DesignTemplateTest, RewritesThePlaceholdersOfItsRow) {
    const TemplateCase& c = GetParam();
    const QString relative = QString::fromUtf8(c.file);
    addOldFile(relative, text::encodeCp932(QString::fromUtf8(c.before)));
    EXPECT_EQ(core_.DoTemp(false), ProcedureResult::True);
    // Compared as decoded text so that a failure is readable; RewriteKeepsEveryOtherByte checks
    // the bytes.
    EXPECT_EQ(text::decodeCp932(fs::readFile(target(relative))), QString::fromUtf8(c.after));
    EXPECT_EQ(fs::lastWriteTime(target(relative)), baseTime());
}

// The path picks the row, ignoring case and character width, and a folder name counts too, as in
// DesignTemplate_H_TP\index.html. For designtemplate_h_tk.html the title placeholder becomes
// %Title% and k_bukken.css becomes k_toulist.css, while the z_ and p_ sheets stay;
// designtemplate_tz.html is the one whose price label changes. The tk and tp templates get only
// the analytics placeholder replaced. The texts themselves match by exact case, so %TITLE% stays.
INSTANTIATE_TEST_SUITE_P(
    Temp, DesignTemplateTest,
    ::testing::Values(
        TemplateCase{
            "tz", "temp\\temptou\\designtemplate_tz.html", kAllTexts,
            "%GoogleAnalytics%|%Title%|%賃料(棟)%|k_bukken.css|z_bukken.css|p_bukken.css|%GoogleAnalytics%"},
        TemplateCase{
            "htk", "temp\\temptou\\designtemplate_h_tk.html", kAllTexts,
            "%GoogleAnalytics%|%Title%|%価格(棟)%|k_toulist.css|z_bukken.css|p_bukken.css|%GoogleAnalytics%"},
        TemplateCase{
            "htz", "temp\\temptou\\designtemplate_h_tz.html", kAllTexts,
            "%GoogleAnalytics%|%Title%|%価格(棟)%|k_bukken.css|z_toulist.css|p_bukken.css|%GoogleAnalytics%"},
        TemplateCase{
            "htp", "temp\\temptou\\DesignTemplate_H_TP\\index.html", kAllTexts,
            "%GoogleAnalytics%|%Title%|%価格(棟)%|k_bukken.css|z_bukken.css|p_toulist.css|%GoogleAnalytics%"},
        TemplateCase{"tk", "temp\\temptou\\designtemplate_tk.html", kAllTexts,
                     "%GoogleAnalytics%|%タイトル%|%価格(棟)%|k_bukken.css|z_bukken.css|p_bukken.css|%"
                     "GoogleAnalytics%"},
        TemplateCase{"tpFullWidth", "temp\\temptou\\ＤｅｓｉｇｎＴｅｍｐｌａｔｅ_ＴＰ.html", kAllTexts,
                     "%GoogleAnalytics%|%タイトル%|%価格(棟)%|k_bukken.css|z_bukken.css|p_bukken.css|%"
                     "GoogleAnalytics%"},
        TemplateCase{"otherTemplate", "temp\\temptou\\designtemplate_x.html", kAllTexts, kAllTexts},
        TemplateCase{"outsideTemptou", "temp\\designtemplate_tz.html", kAllTexts, kAllTexts},
        TemplateCase{"caseOfTexts", "temp\\temptou\\designtemplate_tz.html", "%googleanlytics%|%TITLE%",
                     "%googleanlytics%|%TITLE%"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TemplateTest, UntouchedTemplateKeepsItsBytesAndTime) {
    // The placeholder here is one that none of the table's rows replaces, so a template with a
    // known name has nothing to change.
    const QByteArray bytes = text::encodeCp932(QStringLiteral("<html>%物件名%</html>\r\n"));
    addOldFile(QStringLiteral("temp\\temptou\\designtemplate_h_tz.html"), bytes, baseTime().addDays(-3));
    EXPECT_EQ(core_.DoTemp(false), ProcedureResult::True);
    EXPECT_EQ(fs::readFile(target("temp\\temptou\\designtemplate_h_tz.html")), bytes);
    EXPECT_EQ(fs::lastWriteTime(target("temp\\temptou\\designtemplate_h_tz.html")), baseTime().addDays(-3));
}

// Bytes the rewrite does not replace stay as they were: the code page's duplicate characters (NEC
// row 13 and the NEC-selected IBM row), bytes that do not decode, and UTF-8 text.
TEST_F(TemplateTest, RewriteKeepsEveryOtherByte) {
    // Decoding the whole file and encoding it back would give a character with two codes just one
    // of them and could lose the bytes that do not decode, so only the matched ranges may change.
    const QByteArray head = QByteArray("\xED\x40\xEE\xF9\x87\x90\xFA\x55\x80\xFD", 10);
    // Has the word of the title placeholder in another encoding and without percent signs, so it
    // must not match.
    const QByteArray utf8 = QStringLiteral("日本語のタイトル").toUtf8();
    const QByteArray before =
        head + "%GoogleAnlytics%" + utf8 + text::encodeCp932(QStringLiteral("%タイトル%")) + "z_bukken.css";
    const QByteArray after = head + "%GoogleAnalytics%" + utf8 + "%Title%" + "z_toulist.css";
    addOldFile(QStringLiteral("temp\\temptou\\designtemplate_h_tz.html"), before);
    EXPECT_EQ(core_.DoTemp(false), ProcedureResult::True);
    EXPECT_EQ(fs::readFile(target("temp\\temptou\\designtemplate_h_tz.html")), after);
}

// The rewrite replaces the copy in one step: a failed write leaves the copy whole, and a later run
// copies and rewrites it again.
TEST_F(TemplateTest, FailedRewriteLeavesTheCopyWholeAndToBeDoneAgain) {
    const QByteArray before = "%GoogleAnlytics% template";
    addOldFile(QStringLiteral("temp\\temptou\\designtemplate_tk.html"), before);
    // Comes after the template in the run, so its absence later shows that the failed rewrite
    // ended the loop.
    addOldFile(QStringLiteral("temp\\temptou\\z.txt"));
    // Only the rewrite puts the new placeholder into a temporary file, so the plain copy gets
    // through and just the step that would replace it with the rewritten text fails.
    fs::setReplaceHook([](const QString& temporary, const QString&) {
        QFile file(temporary);
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains("%GoogleAnalytics%"))
            throw vb::VbError(61, QStringLiteral("ディスクの空き容量が不足しています。"), QString());
    });
    EXPECT_EQ(core_.DoTemp(false), ProcedureResult::False);
    // Has to go before the second run, whose rewrite would fail on it as well.
    fs::setReplaceHook(nullptr);
    EXPECT_EQ(fs::readFile(target("temp\\temptou\\designtemplate_tk.html")), before);
    EXPECT_TRUE(log_.log().contains("【WARN】[cZelkFileConvertCore.DoTemp]"));
    EXPECT_FALSE(fs::fileExists(target("temp\\temptou\\z.txt")));
    // The next run, without forced overwriting, does not take the unconverted copy for done.
    processedSource_->Clear();
    processedTarget_->Clear();
    EXPECT_EQ(core_.DoTemp(false), ProcedureResult::True);
    EXPECT_EQ(fs::readFile(target("temp\\temptou\\designtemplate_tk.html")), "%GoogleAnalytics% template");
    EXPECT_EQ(fs::lastWriteTime(target("temp\\temptou\\designtemplate_tk.html")), baseTime());
}

TEST_F(TemplateTest, ExcludedTemplatesLeaveEverythingAlone) {
    addOldFile(QStringLiteral("temp\\temptou\\designtemplate_tk.html"), "%GoogleAnlytics%");
    // Excluding returns True and still writes the method's name to the log, but makes no folder
    // and registers no source.
    EXPECT_EQ(core_.DoTemp(true), ProcedureResult::True);
    EXPECT_FALSE(fs::folderExists(target("temp")));
    EXPECT_EQ(processedSource_->Count(), 0);
    EXPECT_TRUE(log_.log().contains("[cZelkFileConvertCore.DoTemp]"));
}

TEST_F(TemplateTest, SecondRunChangesNothing) {
    addOldFile(QStringLiteral("temp\\temptou\\designtemplate_tk.html"), "%GoogleAnlytics%");
    // The old folder b_temp has temp as its target folder, so mail.txt lands beside temptou.
    addOldFile(QStringLiteral("b_temp\\mail.txt"), "mail");
    ASSERT_EQ(core_.DoTemp(false), ProcedureResult::True);
    const QString copied = target("temp\\temptou\\designtemplate_tk.html");
    EXPECT_EQ(fs::readFile(copied), "%GoogleAnalytics%");
    EXPECT_EQ(fs::readFile(target("temp\\mail.txt")), "mail");
    processedSource_->Clear();
    processedTarget_->Clear();
    EXPECT_EQ(core_.DoTemp(false), ProcedureResult::True);
    EXPECT_EQ(fs::readFile(copied), "%GoogleAnalytics%");
    // The bytes would be the same if the file were copied and rewritten again, so the last message
    // shown, that a file was excluded, is what tells a skip from a repeat.
    EXPECT_TRUE(details_->shown().endsWith(" を除外しました。"));
}

// A program folder whose own path names a design template does not make every file one.
TEST_F(TemplateTest, ProgramFolderPathIsNotATemplateName) {
    // This path contains temp\temptou\designtemplate_tz, and notes.txt has placeholders that such
    // a template would have replaced. They stay, as only the path below the program folder may be
    // matched.
    const QString program = temp_.windows() + QStringLiteral("temp\\temptou\\designtemplate_tz\\new");
    fs::createFolderPath(program);
    // From here the run writes below this folder, so the result is read from program and not
    // through target().
    SetProgramFolder(program);
    const QByteArray bytes = text::encodeCp932(QStringLiteral("%タイトル% %GoogleAnlytics%"));
    addOldFile(QStringLiteral("temp\\notes.txt"), bytes);
    EXPECT_EQ(core_.DoTemp(false), ProcedureResult::True);
    EXPECT_EQ(fs::readFile(program + QStringLiteral("\\temp\\notes.txt")), bytes);
}

}  // namespace
