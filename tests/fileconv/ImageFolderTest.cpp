// The html, jpeg and drawing folders: which files are copied, passed over or excluded.
#include "tests/fileconv/FileCoreFixture.h"

#include "platform/fs/FileSystem.h"
#include "platform/jet/DbEngine.h"
#include "services/ProgramFolder.h"
#include "services/cFileUtilities.h"
#include "services/mShlwVB.h"

#include <algorithm>

namespace {

// NotCopied and Excluded both leave the target absent. They differ in the detail text: an excluded
// file is reported to the user, while one that is merely not copied is passed over in silence.
enum class Fate { Copied, NotCopied, Excluded };

// One row of a path table. The target is given even for files that must not be copied, because the
// check then looks for its absence.
struct PathCase {
    const char* name;
    const char* source;  // below the old installation
    const char* target;  // below the program folder
    Fate fate;
};

// GoogleTest finds this function through the argument type and uses it in failure messages;
// without it a case would be printed as raw bytes.
void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.name;
}

// Targets are registered in the case the old installation spelled them.
bool registeredAnyCase(const cGroupItems& list, const QString& path) {
    // The last argument asks for a comparison that ignores case. The movie case needs it: it is
    // stored as HTML\A\12PA.MP4 and looked up as html\a\12pa.mp4.
    for (const cGroupItemPtr& group : list)
        if (group->cSubItems().FindItem(1, path, 1)) return true;
    return false;
}

// Files are held as sub-items inside groups, so the Count of the list itself is not the number of
// files. This adds up the sub-items of all groups.
int entries(const cGroupItems& list) {
    int count = 0;
    for (const cGroupItemPtr& group : list) count += group->cSubItems().Count();
    return count;
}

// The support database the driver hands over, with no CSS row: the style sheet is not under test here.
class FolderFixture : public FileCoreFixture {
protected:
    // The table has to exist even though it stays empty, and the database is handed over here so
    // that it is in place before a test calls DoHtml.
    FolderFixture() {
        jet::Database support = jet::CreateDatabase(temp_.windows() + QStringLiteral("ConvertDB.mdb"));
        support.Execute(QStringLiteral("CREATE TABLE [CSS] ([ID] LONG, [名称] TEXT(50), [内容] MEMO)"));
        core_.setConvertDatabase(support);
    }

    // Builds on newFolder_, so it does not fit a test that moves the program folder elsewhere.
    QString target(const char* relative) const {
        return newFolder_ + QLatin1Char('\\') + QString::fromUtf8(relative);
    }

    // Call this after the run. A copied file must be on disk and in both processed lists; any
    // other fate must leave all three without it, so a file registered but not copied fails too.
    void expectFate(const PathCase& c, const QString& source) {
        const QString path = target(c.target);
        const bool copied = c.fate == Fate::Copied;
        EXPECT_EQ(fs::fileExists(path), copied) << c.target;
        EXPECT_EQ(registered(*processedSource_, source) != nullptr, copied) << c.source;
        EXPECT_EQ(registeredAnyCase(*processedTarget_, path), copied) << c.target;
        const bool reported =
            std::any_of(details_->captions.cbegin(), details_->captions.cend(), [&](const QString& text) {
                // The detail text is compacted to the window's width; the file name stays.
                return text.endsWith(StripPath(source) + QStringLiteral(" を除外しました。"));
            });
        // A copied option page is left alone, with its detail text, by the rest of html.
        if (!copied) {
            // This is the one check that tells Excluded from NotCopied.
            EXPECT_EQ(reported, c.fate == Fate::Excluded) << c.source;
        }
    }
};

// A class of its own for each folder keeps the path tables apart, so case names such as viewerJar
// can be used again in another suite.
class HtmlPathTest : public FolderFixture, public ::testing::WithParamInterface<PathCase> {};

TEST_P(HtmlPathTest, CopiesPassesOverOrExcludes) {
    const PathCase& c = GetParam();
    // The case file is the only one added, so the fate seen comes from its own path and not from a
    // neighbour.
    const QString source = addOldFile(QString::fromUtf8(c.source));
    EXPECT_EQ(core_.DoHtml(false), ProcedureResult::True);
    expectFate(c, source);
    // Passing over or excluding a file is normal, so nothing may reach the result text.
    EXPECT_EQ(log_.result(), "");
}

// Prefixed folders merge into the plain one, so b_html\3\7p3.jpg lands in html\3. The rule for
// recreated pages is narrow: index.html is left out but index.htm is copied, and html\i\list is
// left out but html\kaiin\list is copied. A folder whose name merely begins with html is not
// taken. The case name becomes part of the test name, so it has to be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Html, HtmlPathTest,
    ::testing::Values(
        PathCase{"numberedImage", "html\\1\\12p1.jpg", "html\\1\\12p1.jpg", Fate::Copied},
        PathCase{"memberImage", "html\\kaiin\\25\\12p25.jpg", "html\\kaiin\\25\\12p25.jpg", Fate::Copied},
        PathCase{"movie", "HTML\\A\\12PA.MP4", "html\\a\\12pa.mp4", Fate::Copied},
        PathCase{"prefixedImage", "b_html\\3\\7p3.jpg", "html\\3\\7p3.jpg", Fate::Copied},
        PathCase{"viewerJar", "html\\a\\e3D.jar", "html\\a\\e3D.jar", Fate::Excluded},
        PathCase{"viewerEar", "html\\kaiin\\a\\applet.ear", "html\\kaiin\\a\\applet.ear", Fate::Excluded},
        PathCase{"egg", "html\\a\\12.egg", "html\\a\\12.egg", Fate::Excluded},
        PathCase{"eggPage", "html\\a\\pax.html", "html\\a\\pax.html", Fate::Excluded},
        PathCase{"topPage", "html\\index.html", "html\\index.html", Fate::NotCopied},
        PathCase{"memberTopPage", "html\\kaiin\\index.html", "html\\kaiin\\index.html", Fate::NotCopied},
        PathCase{"mailTopPage", "html\\mail\\index.html", "html\\mail\\index.html", Fate::NotCopied},
        PathCase{"listPage", "html\\i\\list\\p1.html", "html\\i\\list\\p1.html", Fate::NotCopied},
        PathCase{"detailPage", "Html\\Kaiin\\Syousai\\P2.HTML", "html\\kaiin\\syousai\\p2.html",
                 Fate::NotCopied},
        PathCase{"mailDetailPage", "html\\mail\\syousai\\x\\d.html", "html\\mail\\syousai\\x\\d.html",
                 Fate::NotCopied},
        PathCase{"memberListPage", "html\\kaiin\\list\\p1.html", "html\\kaiin\\list\\p1.html", Fate::Copied},
        PathCase{"htmPage", "html\\index.htm", "html\\index.htm", Fate::Copied},
        PathCase{"prefixedPage", "t_html\\top.htm", "html\\top.htm", Fate::Copied},
        PathCase{"optionPage", "html\\option\\top.htm", "html\\option\\top.htm", Fate::Copied},
        PathCase{"otherFolder", "htmlx\\a.htm", "htmlx\\a.htm", Fate::NotCopied}),
    [](const auto& info) { return std::string(info.param.name); });

class JpegPathTest : public FolderFixture, public ::testing::WithParamInterface<PathCase> {};

TEST_P(JpegPathTest, CopiesPassesOverOrExcludes) {
    const PathCase& c = GetParam();
    const QString source = addOldFile(QString::fromUtf8(c.source));
    EXPECT_EQ(core_.DoJpeg(false), ProcedureResult::True);
    expectFate(c, source);
}

// The page rule of the html folder does not apply here, so jpeg\index.html is copied. Files
// outside the picture folders, even one lying directly in jpeg, are copied too, while the viewer
// jar stays excluded.
INSTANTIATE_TEST_SUITE_P(
    Jpeg, JpegPathTest,
    ::testing::Values(PathCase{"numbered", "jpeg\\4\\3p4.jpg", "jpeg\\4\\3p4.jpg", Fate::Copied},
                      PathCase{"drawing", "JPEG\\Drw\\3.JPG", "jpeg\\drw\\3.jpg", Fate::Copied},
                      PathCase{"movie", "b_jpeg\\a\\3pa.mp4", "jpeg\\a\\3pa.mp4", Fate::Copied},
                      PathCase{"viewerJar", "jpeg\\a\\e3D.jar", "jpeg\\a\\e3D.jar", Fate::Excluded},
                      PathCase{"otherFolder", "jpeg\\logo\\l.gif", "jpeg\\logo\\l.gif", Fate::Copied},
                      PathCase{"loose", "jpeg\\x.txt", "jpeg\\x.txt", Fate::Copied},
                      PathCase{"page", "jpeg\\index.html", "jpeg\\index.html", Fate::Copied}),
    [](const auto& info) { return std::string(info.param.name); });

class DrawPathTest : public FolderFixture, public ::testing::WithParamInterface<PathCase> {};

TEST_P(DrawPathTest, CopiesTheListsAndTheDrawingFiles) {
    const PathCase& c = GetParam();
    // Makes sure a draw folder exists in every case. Without it the cases that lie elsewhere, such
    // as agent\x\plan.dcf, would not be copied.
    addOldFile(QStringLiteral("draw\\1p3.txt"));
    const QString source = addOldFile(QString::fromUtf8(c.source));
    EXPECT_EQ(core_.DoDraw(false), ProcedureResult::True);
    expectFate(c, source);
}

// Two rules meet here. Text lists count only when they lie directly in the draw folder and end in
// p3.txt, so 15p1.txt and sub\15p3.txt stay behind. Files ending in dcf or ems are taken from any
// folder, even the root, in either case.
INSTANTIATE_TEST_SUITE_P(
    Draw, DrawPathTest,
    ::testing::Values(PathCase{"list", "draw\\15p3.txt", "draw\\15p3.txt", Fate::Copied},
                      PathCase{"listMixedCase", "B_Draw\\16P3.TXT", "draw\\16p3.txt", Fate::Copied},
                      PathCase{"otherList", "draw\\15p1.txt", "draw\\15p1.txt", Fate::NotCopied},
                      PathCase{"deeperList", "draw\\sub\\15p3.txt", "draw\\sub\\15p3.txt", Fate::NotCopied},
                      PathCase{"photo", "draw\\photo.jpg", "draw\\photo.jpg", Fate::NotCopied},
                      PathCase{"dcfElsewhere", "agent\\x\\plan.dcf", "agent\\x\\plan.dcf", Fate::Copied},
                      PathCase{"emsAtRoot", "a.EMS", "a.EMS", Fate::Copied}),
    [](const auto& info) { return std::string(info.param.name); });

// The same kind of file is copied in the table above, where a draw folder exists. No caption is
// shown either, so the step ends before it starts copying.
TEST_F(FolderFixture, DrawingFilesNeedADrawingFolder) {
    addOldFile(QStringLiteral("agent\\plan.dcf"));
    EXPECT_EQ(core_.DoDraw(false), ProcedureResult::True);
    EXPECT_FALSE(fs::fileExists(target("agent\\plan.dcf")));
    EXPECT_TRUE(captions_->captions.isEmpty());
}

TEST_F(FolderFixture, ExcludedDrawingsLeaveEverythingAlone) {
    addOldFile(QStringLiteral("draw\\1p3.txt"));
    addOldFile(QStringLiteral("html\\x.dcf"));
    // True means the user left the drawings out. The step still succeeds and logs its name, but it
    // shows no caption, registers nothing and does not create the folder.
    EXPECT_EQ(core_.DoDraw(true), ProcedureResult::True);
    EXPECT_EQ(processedSource_->Count(), 0);
    EXPECT_FALSE(fs::folderExists(target("draw")));
    EXPECT_TRUE(log_.log().contains("[cZelkFileConvertCore.DoDraw]"));
    EXPECT_TRUE(captions_->captions.isEmpty());
}

// Drawings and property images are copied even when this run has handled the source already.
TEST_F(FolderFixture, DrawingsAndImagesIgnoreTheRunsProcessedList) {
    const QString drawing = addOldFile(QStringLiteral("draw\\2p3.txt"));
    const QString image = addOldFile(QStringLiteral("jpeg\\1\\2p1.jpg"));
    // Enters both files as handled before the run. A copy that respected the list would skip them,
    // and the two target files would be missing.
    core_.RegisterProcessed(drawing, drawing, 1);
    core_.RegisterProcessed(image, image, 1);
    EXPECT_EQ(core_.DoDraw(false), ProcedureResult::True);
    EXPECT_EQ(core_.DoJpeg(false), ProcedureResult::True);
    EXPECT_TRUE(fs::fileExists(target("draw\\2p3.txt")));
    EXPECT_TRUE(fs::fileExists(target("jpeg\\1\\2p1.jpg")));
    // The log must show each of these numbered steps, which proves that the copies ran through to
    // their end.
    for (const char* line : {"DoDraw.copy.1->", "DoDraw.copy.2->", "DoImages.0->", "DoImages.1->",
                             "DoImages.2->", "DoImages.3->", "DoJpeg.0->", "DoJpeg.1->"})
        EXPECT_TRUE(log_.log().contains(QString::fromUtf8(line))) << line;
}

TEST_F(FolderFixture, ExcludedHtmlImagesStillCopyTheRest) {
    addOldFile(QStringLiteral("html\\1\\1p1.jpg"));
    addOldFile(QStringLiteral("html\\kaiin\\a\\1pa.mp4"));
    addOldFile(QStringLiteral("html\\option\\top.htm"));
    addOldFile(QStringLiteral("html\\top.htm"));
    // True leaves out the image copy only; the option pages and the other html files are still
    // handled.
    EXPECT_EQ(core_.DoHtml(true), ProcedureResult::True);
    EXPECT_FALSE(fs::fileExists(target("html\\1\\1p1.jpg")));
    EXPECT_FALSE(fs::fileExists(target("html\\kaiin\\a\\1pa.mp4")));
    EXPECT_TRUE(fs::fileExists(target("html\\option\\top.htm")));
    EXPECT_TRUE(fs::fileExists(target("html\\top.htm")));
    // Just the two htm files are registered. The images left out are not entered as processed.
    EXPECT_EQ(entries(*processedSource_), 2);
    EXPECT_TRUE(log_.log().contains("画像フォルダのファイルコピーをスキップします"));
    // The count covers the files looked at, not those copied: two images and two pages make 4.
    EXPECT_TRUE(log_.log().contains("DoHtml - count:4"));
    EXPECT_FALSE(log_.log().contains("DoImages"));
}

TEST_F(FolderFixture, ExcludedJpegImagesStillCopyTheRest) {
    addOldFile(QStringLiteral("jpeg\\4\\1p4.jpg"));
    addOldFile(QStringLiteral("jpeg\\logo.gif"));
    // The picture in the numbered folder is held back, while logo.gif, which lies directly in
    // jpeg, belongs to the rest and is copied.
    EXPECT_EQ(core_.DoJpeg(true), ProcedureResult::True);
    EXPECT_FALSE(fs::fileExists(target("jpeg\\4\\1p4.jpg")));
    EXPECT_TRUE(fs::fileExists(target("jpeg\\logo.gif")));
    EXPECT_EQ(entries(*processedSource_), 1);
}

// The image copy, the option pages and the rest each show their caption and count their files.
TEST_F(FolderFixture, HtmlRunsItsThreeCopiesInOrder) {
    addOldFile(QStringLiteral("html\\1\\1p1.jpg"));
    addOldFile(QStringLiteral("html\\option\\top.htm"));
    addOldFile(QStringLiteral("html\\index.html"));
    EXPECT_EQ(core_.DoHtml(false), ProcedureResult::True);
    // The list is compared whole, so a missing, additional or reordered caption fails the test.
    EXPECT_EQ(captions_->captions, QStringList({"コピー中 → Htmlフォルダ (画像ファイル)",
                                                "コピー中 → Optionフォルダ", "コピー中 → Htmlフォルダ"}));
    const QString log = log_.log();
    EXPECT_TRUE(log.contains("DoImages - count:1"));
    EXPECT_TRUE(log.contains("DoHtmlOptions - count:1"));
    // The last step looks at all three files again, including the image and the option page that
    // the earlier steps have copied.
    EXPECT_TRUE(log.contains("DoHtml - count:3"));
    EXPECT_TRUE(log.contains("システムで再作成される為コピーされません (index.html)"));
    EXPECT_LT(log.indexOf("[cZelkFileConvertCore.DoImages]"),
              log.indexOf("[cZelkFileConvertCore.DoHtmlOptions]"));
    // The image passed over and the page recreated show no detail text; the option page, already
    // copied, is left alone.
    EXPECT_EQ(details_->captions.size(), 3);
    EXPECT_TRUE(details_->shown().endsWith("top.htm を除外しました。"));
}

// An option folder below some other folder does not count. Without an html folder the step ends
// early, with success and no caption.
TEST_F(FolderFixture, HtmlWithoutItsFolderDoesNothing) {
    addOldFile(QStringLiteral("pages\\option\\top.htm"));
    EXPECT_EQ(core_.DoHtml(false), ProcedureResult::True);
    EXPECT_TRUE(captions_->captions.isEmpty());
    EXPECT_FALSE(log_.log().contains("DoHtmlOptions"));
}

// A program folder whose own path fits the image and page rules: only the part below it counts.
TEST_F(FolderFixture, ProgramFolderPathDoesNotSteerTheRules) {
    // The path holds html\1, a and syousai, which the rules look for in a file's path. Matched
    // against the full path, html\top.htm could be taken for an image or a detail page and be left
    // out.
    const QString program = temp_.windows() + QStringLiteral("html\\1\\a\\syousai\\new");
    fs::createFolderPath(program);
    SetProgramFolder(program);
    addOldFile(QStringLiteral("html\\top.htm"));
    addOldFile(QStringLiteral("html\\kaiin\\list\\p1.html"));
    addOldFile(QStringLiteral("jpeg\\x.gif"));
    addOldFile(QStringLiteral("jpeg\\a\\x.egg"));
    EXPECT_EQ(core_.DoHtml(false), ProcedureResult::True);
    EXPECT_EQ(core_.DoJpeg(false), ProcedureResult::True);
    // The paths are built from the local program folder, because the target helper still points to
    // newFolder_.
    for (const char* copied : {"html\\top.htm", "html\\kaiin\\list\\p1.html", "jpeg\\x.gif"})
        EXPECT_TRUE(fs::fileExists(program + QLatin1Char('\\') + QString::fromUtf8(copied))) << copied;
    // The exclusion must still work on the part below the program folder, where jpeg\a\x.egg fits
    // it.
    EXPECT_FALSE(fs::fileExists(program + QStringLiteral("\\jpeg\\a\\x.egg")));
}

TEST_F(FolderFixture, AbortStopsTheImageCopyAndTheFolder) {
    addOldFile(QStringLiteral("jpeg\\1\\1p1.jpg"));
    addOldFile(QStringLiteral("jpeg\\x.gif"));
    // The abort is set before the start, so DoJpeg has to notice it before its first copy.
    core_.setAbort(true);
    EXPECT_EQ(core_.DoJpeg(false), ProcedureResult::False);
    EXPECT_EQ(core_.DoHtml(false), ProcedureResult::True);  // no html folder: nothing to stop
    EXPECT_EQ(processedSource_->Count(), 0);
    // An abort makes the step return False but is no error, so the result text stays empty. No
    // count line is written either, since no step reached its end.
    EXPECT_EQ(log_.result(), "");
    EXPECT_FALSE(log_.log().contains("count:"));
}

TEST_F(FolderFixture, ImageFilterNarrowsTheSearch) {
    addOldFile(QStringLiteral("jpeg\\1\\1p1.jpg"));
    addOldFile(QStringLiteral("jpeg\\2\\1p2.jpg"));
    // The folder path goes into a regular expression, where its backslashes would act as escapes,
    // so it is escaped first. The group captures the part below the old installation, for example
    // jpeg\1\1p1.jpg.
    const QString pattern =
        cFileUtilities::EscapeRegExp(oldFolder_) + QStringLiteral(R"(\\(jpeg\\\d+\\.*)$)");
    // The filter is matched against folders and ends in a dollar sign, so it picks jpeg\2 itself.
    // The pattern alone would take both images.
    EXPECT_EQ(core_.DoImages(pattern, QStringLiteral("Jpegフォルダ"), QStringLiteral(R"(\\jpeg\\2$)")),
              ProcedureResult::True);
    EXPECT_FALSE(fs::fileExists(target("jpeg\\1\\1p1.jpg")));
    EXPECT_TRUE(fs::fileExists(target("jpeg\\2\\1p2.jpg")));
    // A filter that matches no folder searches everything.
    EXPECT_EQ(core_.DoImages(pattern, QStringLiteral("Jpegフォルダ"), QStringLiteral("nowhere")),
              ProcedureResult::True);
    // This image was absent after the first call, so it can only come from the second one.
    EXPECT_TRUE(fs::fileExists(target("jpeg\\1\\1p1.jpg")));
}

TEST_F(FolderFixture, ImageFailureEndsTheFolderWithOneEntry) {
    addOldFile(QStringLiteral("jpeg\\1\\1p1.jpg"));
    // A file named jpeg\1 blocks the folder of the same name, so the copy of the image fails.
    addNewFile(QStringLiteral("jpeg\\1"), "a file where the folder should be");
    EXPECT_EQ(core_.DoJpeg(false), ProcedureResult::False);
    // The failure passes through DoImages and then DoJpeg, yet it may be reported once. The
    // warning comes from the inner step, and the outer one just returns False.
    EXPECT_EQ(log_.result().count("【Err.Number】"), 1);
    EXPECT_TRUE(log_.log().contains("【WARN】[cZelkFileConvertCore.DoImages]"));
    EXPECT_FALSE(log_.log().contains("【WARN】[cZelkFileConvertCore.DoJpeg]"));
}

}  // namespace
