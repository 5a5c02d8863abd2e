// The system stage of the real driver over a generated pair of installations: what the image, page,
// template and drawing folders leave in the new installation, and the movie rows that survive.
#include "convert/cC7VmrConverterEx.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/Listing.h"
#include "platform/jet/DbEngine.h"
#include "platform/text/Cp932.h"
#include "services/ProgramFolder.h"
#include "services/cFastAddStringEx.h"
#include "services/cFileUtilities.h"
#include "services/cProcessProgress.h"
#include "services/mShlwVB.h"
#include "tests/support/TempDir.h"
#include "tools/mkinstall/Conventions.h"
#include "tools/mkinstall/InstallationGenerator.h"

#include <gtest/gtest.h>
#include <QMap>
#include <QSet>

namespace {

// One generated pair with three branches, converted once (master and system stages) for the suite.
class PageStageTest : public ::testing::Test {
protected:
    // The steps depend on each other: the folders come from temp_, the movie is removed before the
    // old tree is scanned, and Convert runs only if OpenDb and Backup both succeeded. Nothing is
    // asserted here; the outcome is kept in opened_, converted_ and result_, which the tests check
    // first, so a failed conversion is reported with its text rather than as missing files.
    static void SetUpTestSuite() {
        temp_ = new TempDir;
        GeneratorOptions options;
        options.oldFolder = oldRoot();
        options.newFolder = newRoot();
        options.branches = 3;
        InstallationGenerator::run(options);
        // Must come before ListFolderTree, so that the file list handed to the converter does not
        // name the removed movie.
        removeOneMovie();
        SetProgramFolder(newRoot());
        // The result text is shared by the process; cleared here, it gives result_ only what this
        // set-up and conversion wrote.
        ResultText().Clear();
        profile_ = new cC7VmrConverterEx;
        profile_->setApplicationType(1);
        profile_->setOldApplicationPath(oldRoot());
        profile_->setProcessProgress(std::make_shared<cProcessProgress>([] {}));
        profile_->setAbort(false);
        cGroupItemsPtr scanned;
        cFileUtilities().ListFolderTree(oldRoot(), scanned, QString());
        profile_->setOldApplicationFiles(scanned);
        opened_ = profile_->OpenDb() && profile_->Backup();
        // Each digit switches one stage: 1100 runs the master and the system stage, while the
        // later 0100 runs the system stage alone.
        if (opened_) converted_ = profile_->Convert(QStringLiteral("1100"));
        result_ = ResultText().Text();
    }

    // The databases lie inside the temporary folder, so they are closed before it is deleted, and
    // the process-wide program folder is reset so that it does not point into a deleted tree. The
    // null check covers a set-up that ended before the converter was made.
    static void TearDownTestSuite() {
        if (profile_) profile_->CloseDb();
        delete profile_;
        profile_ = nullptr;
        SetProgramFolder(QString());
        delete temp_;
        temp_ = nullptr;
    }

    // The movie folders of the old installation, each below the installation folder.
    static QStringList movieFolders() { return {"html\\a\\", "html\\kaiin\\a\\", "jpeg\\a\\"}; }

    // One movie row whose file is gone, so that the image check has a row to delete.
    static void removeOneMovie() {
        jet::Database old =
            jet::OpenDatabase(oldFile(Conventions::oldMainDatabase()), ";pwd=" + Conventions::oldPassword());
        jet::Recordset movies =
            old.OpenRecordset(QStringLiteral("SELECT ファイル名 FROM 画像マスタ WHERE 種類=5"));
        // The flag ends the outer loop and blocks the inner one, so at most one file is deleted
        // even if a name occurs in several folders; rows whose file is in none of them are passed
        // over.
        for (bool removed = false; !removed && !movies.Eof(); movies.MoveNext())
            for (const QString& folder : movieFolders()) {
                const QString path = oldFile(folder + movies.value(QStringLiteral("ファイル名")).toString());
                if (!removed && fs::fileExists(path)) {
                    fs::deleteFile(path);
                    removed = true;
                }
            }
        movies.Close();
        old.Close();
    }

    static QString oldRoot() { return temp_->windows() + QStringLiteral("old"); }
    static QString newRoot() { return temp_->windows() + QStringLiteral("new"); }
    static QString oldFile(const QString& relative) { return oldRoot() + QLatin1Char('\\') + relative; }
    static QString newFile(const QString& relative) { return newRoot() + QLatin1Char('\\') + relative; }

    // Bytes and last-write time of every file below the folders of the new installation.
    static QMap<QString, QString> snapshot(const QStringList& folders) {
        // Keyed by full path, so a file added, lost or renamed shows as well as a changed one.
        // Each value is the content in hex followed by the time: the bytes 41 0A give 410a and
        // then the time to the second.
        QMap<QString, QString> files;
        for (const QString& folder : folders) {
            // A folder missing from the new installation adds no entries, so its absence shows
            // only against a snapshot in which it had files.
            if (!fs::folderExists(newFile(folder))) continue;
            fs::walkTree(newFile(folder), [&](const QString& path) {
                for (const QString& name : fs::listFiles(path)) {
                    const QString file = AddBackslash(path) + name;
                    files.insert(file, QString::fromLatin1(fs::readFile(file).toHex()) +
                                           fs::lastWriteTime(file).toString(Qt::ISODate));
                }
                return true;
            });
        }
        return files;
    }

    static TempDir* temp_;
    static cC7VmrConverterEx* profile_;
    static bool opened_;
    static bool converted_;
    static QString result_;
};

TempDir* PageStageTest::temp_ = nullptr;
cC7VmrConverterEx* PageStageTest::profile_ = nullptr;
bool PageStageTest::opened_ = false;
bool PageStageTest::converted_ = false;
QString PageStageTest::result_;

TEST_F(PageStageTest, TheRunCompletes) {
    ASSERT_TRUE(opened_) << result_.toStdString();
    EXPECT_TRUE(converted_) << result_.toStdString();
}

TEST_F(PageStageTest, PagesAndImagesLandWhereTheRulesSay) {
    ASSERT_TRUE(converted_) << result_.toStdString();
    // The two lists are read together: in draw, 0P3.TXT is copied but memo.txt and sub\3p3.txt are
    // not, so lying in a converted folder is not enough.
    for (const char* copied :
         {"html\\kaiin\\7\\Photo7.JPG", "html\\kaiin\\a\\Tour.MP4", "html\\top.htm",
          "html\\kaiin\\list\\p1.html", "html\\Kaiin\\List\\P2.html", "html\\mail\\list\\m.htm",
          "html\\css\\Style.CSS", "html\\option\\img\\Banner.GIF", "html\\option\\Guide.htm",
          "jpeg\\drw\\12.JPG", "jpeg\\Logo\\Logo.GIF", "jpeg\\Stamp.PNG", "draw\\0P3.TXT", "draw\\Plan.EMS",
          "agent\\layout\\Room.DCF", "temp\\mailtemplate.txt", "temp\\temptou\\other.html"})
        EXPECT_TRUE(fs::fileExists(newFile(QString::fromUtf8(copied)))) << copied;
    // These must be absent from the new installation. Keep the names in step with those the
    // generator writes, since a name it never made passes as well.
    for (const char* left :
         {"html\\index.html", "html\\kaiin\\index.html", "html\\mail\\index.html", "html\\syousai\\s1.html",
          "html\\kaiin\\i\\list.html", "html\\mail\\syousai\\m1.html", "html\\i\\top.html",
          "html\\i\\list\\p1.html", "html\\a\\e3D.jar", "html\\a\\applet.ear", "html\\a\\9001.egg",
          "html\\a\\9001pax.html", "html\\kaiin\\a\\e3D.jar", "jpeg\\a\\e3D.jar", "jpeg\\Thumbs.db",
          "draw\\memo.txt", "draw\\sub\\3p3.txt"})
        EXPECT_FALSE(fs::fileExists(newFile(QString::fromUtf8(left)))) << left;
}

TEST_F(PageStageTest, StyleSheetAndTemplatesAreRewritten) {
    ASSERT_TRUE(converted_) << result_.toStdString();
    const QString css =
        text::decodeCp932(fs::readFile(newFile(QStringLiteral("html\\option\\css\\content.css"))));
    // The sheet still has to open with its body rule, and the interior_movie marker may occur just
    // once, so a block added twice would fail.
    EXPECT_TRUE(css.startsWith(QStringLiteral("body { font-size: 12px; }\r\n")));
    EXPECT_EQ(css.count(QStringLiteral("/* interior_movie */")), 1);
    EXPECT_EQ(fs::lastWriteTime(newFile(QStringLiteral("html\\option\\css\\content.css"))),
              fs::lastWriteTime(oldFile(QStringLiteral("html\\option\\css\\content.css"))));

    const QString hz =
        text::decodeCp932(fs::readFile(newFile(QStringLiteral("temp\\temptou\\designtemplate_h_tz.html"))));
    EXPECT_EQ(hz.count(QStringLiteral("%GoogleAnalytics%")), 2);
    EXPECT_TRUE(hz.contains(QStringLiteral("z_toulist.css")));
    // The Japanese title tag must be gone and its English form present; checking only one of the
    // two would miss a lost tag or a partial replacement.
    EXPECT_TRUE(hz.contains(QStringLiteral("%Title%")));
    EXPECT_FALSE(hz.contains(QStringLiteral("%タイトル%")));
    const QString tz =
        text::decodeCp932(fs::readFile(newFile(QStringLiteral("temp\\temptou\\designtemplate_tz.html"))));
    EXPECT_TRUE(tz.contains(QStringLiteral("%賃料(棟)%")));
    const QString tp = text::decodeCp932(
        fs::readFile(newFile(QStringLiteral("temp\\temptou\\designtemplate_h_tp\\Index.html"))));
    EXPECT_TRUE(tp.contains(QStringLiteral("p_toulist.css")));
    // A template without any of its texts and a file that is no design template stay as they were.
    for (const char* same : {"temp\\temptou\\designtemplate_tp.html", "temp\\temptou\\other.html"})
        EXPECT_EQ(fs::readFile(newFile(QString::fromUtf8(same))),
                  fs::readFile(oldFile(QString::fromUtf8(same))))
            << same;
}

// Every movie row whose file the old installation holds survives the image check; the others go.
TEST_F(PageStageTest, MovieRowsWithTheirFilesSurvive) {
    ASSERT_TRUE(converted_) << result_.toStdString();
    jet::Database old =
        jet::OpenDatabase(oldFile(Conventions::oldMainDatabase()), ";pwd=" + Conventions::oldPassword());
    jet::Database fresh =
        jet::OpenDatabase(newFile(Conventions::newMainDatabase()), ";pwd=" + Conventions::newPassword());
    // Rows are matched by 物件番号 alone, so the check needs the movie rows of one number to agree on
    // whether their file exists.
    QSet<int> kept;
    jet::Recordset rows = fresh.OpenRecordset(QStringLiteral("SELECT 物件番号 FROM 画像マスタ WHERE 種類=5"));
    for (; !rows.Eof(); rows.MoveNext()) kept.insert(rows.value(QStringLiteral("物件番号")).toInt());
    rows.Close();
    jet::Recordset movies =
        old.OpenRecordset(QStringLiteral("SELECT 物件番号, ファイル名 FROM 画像マスタ WHERE 種類=5"));
    int withFile = 0;
    int without = 0;
    for (; !movies.Eof(); movies.MoveNext()) {
        const int number = movies.value(QStringLiteral("物件番号")).toInt();
        const QString name = movies.value(QStringLiteral("ファイル名")).toString();
        bool exists = false;
        for (const QString& folder : movieFolders())
            exists = exists || fs::fileExists(oldFile(folder + name));
        (exists ? withFile : without)++;
        EXPECT_EQ(kept.contains(number), exists) << number;
    }
    movies.Close();
    // Both counts must be above zero, or the loop would have proved only one side; removeOneMovie
    // is there to supply a row without a file.
    EXPECT_GT(withFile, 0);
    EXPECT_GT(without, 0);
    old.Close();
    fresh.Close();
}

// A second system stage without forced overwriting leaves these folders exactly as the first did.
TEST_F(PageStageTest, SecondRunChangesNothing) {
    ASSERT_TRUE(converted_) << result_.toStdString();
    const QStringList folders = {"html", "jpeg", "temp", "draw", "agent"};
    const QMap<QString, QString> before = snapshot(folders);
    // Two empty snapshots would compare equal, so an empty first one ends the test here.
    ASSERT_FALSE(before.isEmpty());
    // The stage runs on the same profile and installation as the first, so files already converted
    // meet the overwrite rule, and texts already rewritten must not be changed or added to again.
    EXPECT_TRUE(profile_->Convert(QStringLiteral("0100"))) << ResultText().Text().toStdString();
    EXPECT_EQ(snapshot(folders), before);
}

}  // namespace
