/*
 * Checks how the pictures of a property are summed up in a code of 29 characters and a publication
 * mode. The conversion takes the pictures from the old database, the recomputation takes them from
 * the new one, and both are held to the same table of cases. Further tests cover pictures that
 * cannot be placed, which must leave the property's stored values alone. The last group runs the
 * movie check, which deletes movie rows that have no file, and then the recomputation that has to
 * notice the deletions.
 */
#include "tests/dbconv/CoreFixture.h"

#include "platform/fs/FileSystem.h"
#include "platform/vb/Variant.h"
#include "services/ProgramFolder.h"

#include <QDir>
#include <QRegularExpression>
#include <initializer_list>

namespace {

// The two property tables share one picture table, which is why several tests run them one after
// the other.
const QString kHandled = QStringLiteral("T_取扱物件");
const QString kRetired = QStringLiteral("T_不要物件");

// One row of the picture table without its property number. The published flag is a QVariant so
// that a case can store Null as well as 0 and 1.
struct Picture {
    int kind;
    int order;
    QVariant published;
};

class ImageCodesTest : public CoreFixture {
protected:
    // Only appends: a second call for the same number adds to its earlier pictures, and equal rows
    // are allowed.
    static void addPictures(jet::Database& db, int number, std::initializer_list<Picture> pictures) {
        for (const Picture& p : pictures)
            addRow(db, "画像マスタ",
                   {{"物件番号", number}, {"種類", p.kind}, {"表示順", p.order}, {"画像公開", p.published}});
    }
    QString codeOf(const QString& table, int number) {
        return valueOf(
                   newDb_,
                   QStringLiteral("SELECT 画像有無コード FROM [%1] WHERE 物件番号=%2").arg(table).arg(number))
            .toString();
    }
    // A Null may read as 0 here, so a test that must tell them apart fetches the value itself.
    int modeOf(const QString& table, int number) {
        return valueOf(
                   newDb_,
                   QStringLiteral("SELECT 画像公開方式 FROM [%1] WHERE 物件番号=%2").arg(table).arg(number))
            .toInt();
    }
};

// The code with "1" at the given characters, counted from 1.
QString marked(std::initializer_list<int> characters) {
    // marked({5, 11}) sets indexes 4 and 10 and leaves the other 27 characters "0". Arguments must
    // lie within 1 to 29, since nothing checks them.
    QString code(29, '0');
    for (int c : characters) code[c - 1] = '1';
    return code;
}

struct CodeCase {
    // The list does not own its pictures. They live as long as the static case they initialise, so
    // do not keep a copy of a case built from a temporary.
    std::initializer_list<Picture> pictures;
    QString code;
    int mode;
};

// The cases of the summary rules, each one property's pictures.
const QVariant kNull = vb::Null();
// Must stay below kNull, which is initialised first because it is defined first. The modes follow
// from kinds 1, 2 and 5 alone: 0 with no such picture, 1 when none of them is published, 2 when
// all are, 3 when they differ. A Null flag counts as unpublished, so {2, 1, Null} beside a
// published kind 0 gives 1. Orders 21 and 30 of kind 2 together mark just character 29, without an
// error.
const CodeCase kCodeCases[] = {
    {{}, marked({}), 0},
    {{{1, 1, 1}, {2, 2, 1}, {5, 1, 1}}, marked({2, 6, 11}), 2},
    {{{1, 3, 0}}, marked({12}), 1},
    {{{2, 21, 1}, {2, 30, 1}}, marked({29}), 2},
    {{{2, 1, 1}, {2, 1, 1}}, marked({5}), 2},
    {{{0, 1, 1}, {3, 1, 1}, {4, 1, 1}}, marked({1, 4, 10}), 0},
    {{{2, 1, 1}, {5, 1, 0}}, marked({5, 11}), 3},
    {{{2, 1, kNull}, {0, 1, 1}}, marked({1, 5}), 1},
    {{{2, 0, 1}}, marked({8}), 2},
    {{{1, 0, 1}}, marked({9}), 2},
    {{{1, 2, 1}, {1, 5, 1}}, marked({3, 14}), 2},
};

// Each case becomes the property numbered by its place in the table, from 1, so the second loop
// must walk the cases in the same order.
TEST_F(ImageCodesTest, ConversionSummarisesTheOldPictures) {
    int number = 1;
    for (const CodeCase& c : kCodeCases) {
        addRow(oldDb_, kHandled, {{"物件番号", number}});
        addPictures(oldDb_, number, c.pictures);
        ++number;
    }
    // Pictures of the new installation play no part in the conversion.
    addPictures(newDb_, 1, {{0, 1, 1}});

    EXPECT_EQ(core_.Do物件(kHandled), ProcedureResult::True);

    number = 1;
    for (const CodeCase& c : kCodeCases) {
        SCOPED_TRACE(number);
        EXPECT_EQ(codeOf(kHandled, number), c.code);
        EXPECT_EQ(modeOf(kHandled, number), c.mode);
        ++number;
    }
    EXPECT_EQ(log_.result(), "");
}

TEST_F(ImageCodesTest, RecomputationReadsTheNewPictures) {
    int number = 1;
    for (const CodeCase& c : kCodeCases) {
        // No case expects "x" or 9, so a row that was not rewritten fails.
        addRow(newDb_, kRetired, {{"物件番号", number}, {"画像有無コード", "x"}, {"画像公開方式", 9}});
        addPictures(newDb_, number, c.pictures);
        ++number;
    }
    core_.BukkenMastDataCheck(kRetired);
    number = 1;
    for (const CodeCase& c : kCodeCases) {
        SCOPED_TRACE(number);
        EXPECT_EQ(codeOf(kRetired, number), c.code);
        EXPECT_EQ(modeOf(kRetired, number), c.mode);
        ++number;
    }
    EXPECT_TRUE(log_.log().contains("【INFO】[cZelkDbConvertCore.BukkenMastDataCheck( T_不要物件)]"));
    EXPECT_FALSE(log_.log().contains("count:"));
    // The total is the number of cases, one property each; it changes when a case is added.
    EXPECT_EQ(details_->shown(), QStringLiteral("[11 件中 11 件まで処理完了]"));
}

// Rows whose code and mode already hold the result are left alone; a difference in either column,
// a Null included, is written.
TEST_F(ImageCodesTest, RecomputationWritesEveryRowThatDiffers) {
    const QVariant kept = marked({5});
    // Code and mode as stored beforehand. The first pair is already the right result for one
    // published picture of kind 2, order 1; the others are wrong in the code, the mode or both.
    const std::pair<QVariant, QVariant> stored[] = {
        {kept, 2}, {kept, 0}, {marked({6}), 2}, {kNull, kNull}, {kept, kNull}, {kNull, 2}, {"", 2},
    };
    int number = 1;
    for (const auto& [code, mode] : stored) {
        addRow(newDb_, kHandled, {{"物件番号", number}, {"画像有無コード", code}, {"画像公開方式", mode}});
        addPictures(newDb_, number, {{2, 1, 1}});
        ++number;
    }
    core_.BukkenMastDataCheck(kHandled);
    for (int n = 1; n < number; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(codeOf(kHandled, n), kept.toString());
        // Read directly rather than through modeOf, so that a Null left in the column is noticed.
        const QVariant mode = valueOf(
            newDb_, QStringLiteral("SELECT 画像公開方式 FROM [%1] WHERE 物件番号=%2").arg(kHandled).arg(n));
        EXPECT_FALSE(vb::IsNull(mode));
        EXPECT_EQ(mode.toInt(), 2);
    }
    EXPECT_EQ(log_.result(), "");
}

// Pictures read for one table are not trusted for the next once the picture table changed.
TEST_F(ImageCodesTest, ConversionOfTheNextTableSeesChangedPictures) {
    addRow(oldDb_, kHandled, {{"物件番号", 1}});
    addRow(oldDb_, kRetired, {{"物件番号", 1}});
    addPictures(oldDb_, 1, {{2, 1, 1}});
    EXPECT_EQ(core_.Do物件(kHandled), ProcedureResult::True);
    // The added movie is unpublished while the first picture is published, so the mode goes from 2
    // to 3 for the table converted next. The table already converted keeps its result.
    addPictures(oldDb_, 1, {{5, 1, 0}});
    EXPECT_EQ(core_.Do物件(kRetired), ProcedureResult::True);
    EXPECT_EQ(codeOf(kHandled, 1), marked({5}));
    EXPECT_EQ(modeOf(kHandled, 1), 2);
    EXPECT_EQ(codeOf(kRetired, 1), marked({5, 11}));
    EXPECT_EQ(modeOf(kRetired, 1), 3);
}

// A picture without a slot spoils only its own property, which keeps what it had and is named.
TEST_F(ImageCodesTest, PictureOfUnknownKindLeavesItsPropertyAsItWas) {
    addRow(newDb_, kHandled, {{"物件番号", 1}, {"画像有無コード", "old"}, {"画像公開方式", 2}});
    addRow(newDb_, kHandled, {{"物件番号", 2}});
    // The good picture comes with the bad one, so a partly built code would show up as a change
    // from "old".
    addPictures(newDb_, 1, {{2, 1, 1}, {6, 1, 1}});
    addPictures(newDb_, 2, {{3, 1, 1}});

    core_.BukkenMastDataCheck(kHandled);

    EXPECT_EQ(codeOf(kHandled, 1), "old");
    EXPECT_EQ(modeOf(kHandled, 1), 2);
    EXPECT_EQ(codeOf(kHandled, 2), marked({4}));
    EXPECT_EQ(log_.result().count("【Err.Number】13"), 1);
    // The result text names the property at the end of the description, the log names it beside
    // the procedure.
    EXPECT_TRUE(log_.result().contains(QRegularExpression("【Err.Description】.+ \\(物件番号=1\\)\r\n$")))
        << log_.result().toStdString();
    EXPECT_TRUE(
        log_.log().contains("【WARN】[cZelkDbConvertCore.PhotoCodeMake] (物件番号=1)\r\n【Err.Number】13"));
}

// Order 0 of kind 2 still has a place, character 8 in the cases above; -9 has none and fails with
// error 5, leaving the stored code.
TEST_F(ImageCodesTest, OrderFarBelowOneIsAnInvalidArgument) {
    addRow(newDb_, kHandled, {{"物件番号", 1}, {"画像有無コード", "old"}});
    addPictures(newDb_, 1, {{2, -9, 1}});
    core_.BukkenMastDataCheck(kHandled);
    EXPECT_EQ(codeOf(kHandled, 1), "old");
    EXPECT_TRUE(log_.result().startsWith("【Err.Number】5\r\n"));
}

// A display order near the Long limit puts the slot beyond it: the overflow error, recorded once.
TEST_F(ImageCodesTest, AnAbsurdOrderIsAnOverflow) {
    addRow(newDb_, kHandled, {{"物件番号", 1}, {"画像有無コード", "old"}});
    addRow(newDb_, kHandled, {{"物件番号", 2}, {"画像有無コード", "old"}});
    addPictures(newDb_, 1, {{1, 2147483647, 1}});
    // This order is only 2 below the Long limit, so the sum overflows once 3 or more is added. The
    // second property failing too shows that the run goes on after the first.
    addPictures(newDb_, 2, {{2, 2147483645, 1}});
    core_.BukkenMastDataCheck(kHandled);
    EXPECT_EQ(codeOf(kHandled, 1), "old");
    EXPECT_EQ(codeOf(kHandled, 2), "old");
    EXPECT_EQ(log_.result().count("【Err.Number】6\r\n"), 2) << log_.result().toStdString();
}

// A property without a number cannot own pictures: zero summary, no failure.
TEST_F(ImageCodesTest, PropertyWithoutNumberHasNoPictures) {
    addRow(oldDb_, kHandled, {{"物件コード", "A"}});
    EXPECT_EQ(core_.Do物件(kHandled), ProcedureResult::True);
    // No WHERE here: the number is Null, so codeOf could not find the row by it.
    EXPECT_EQ(valueOf(newDb_, "SELECT 画像有無コード FROM T_取扱物件").toString(), marked({}));
    EXPECT_EQ(log_.result(), "");
}

// The failure is recorded, not thrown to the caller, and the progress bar still ends full.
TEST_F(ImageCodesTest, RecomputationOfAMissingTableIsRecorded) {
    core_.BukkenMastDataCheck("T_無い");
    EXPECT_TRUE(
        log_.log().contains("【WARN】[cZelkDbConvertCore.BukkenMastDataCheck(T_無い)]\r\n【Err.Number】"));
    EXPECT_EQ(log_.result().count("【Err.Number】"), 1);
    EXPECT_EQ(bar_->fills.back(), 100);
}

// The image check looks for movies in the program folder (the new installation).
class MovieCheckTest : public ImageCodesTest {
protected:
    void SetUp() override {
        ImageCodesTest::SetUp();
        // The folder is set without the trailing separator that windows() ends with.
        SetProgramFolder(temp_.windows().chopped(1));
    }
    // The program folder outlives the test, so it is reset before a later test can meet a deleted
    // temporary folder.
    void TearDown() override { SetProgramFolder(QString()); }
    // Creates an empty file, parent folders first because opening a file does not make them. A
    // failed assertion leaves only this helper, not the calling test.
    void addFile(const QString& relative) {
        const QString native = temp_.nativeFile(relative);
        QDir().mkpath(QFileInfo(native).path());
        QFile file(native);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    void addMovie(int number) { addPictures(newDb_, number, {{5, 1, 1}}); }
};

// Numbers 1 to 7 once each, plus 1 and 4 again, make nine movie rows. The picture of kind 2 and
// the movie of property 0 are not among them and must survive, though neither has a file.
TEST_F(MovieCheckTest, DeletesTheMoviesWithoutFile) {
    addFile("Html/kaiin/a/1pa.mp4");
    addFile("Jpeg/a/2gopano/gopano.html");
    addFile("Html/a/3pa.wmv");
    addFile("Jpeg/a/k4pa.mp4");                         // a letter before the number does not count here
    addFile("Jpeg/a/5pa");                              // no extension: not "pa.*"
    QDir().mkpath(temp_.nativeFile("Jpeg/a/6pa.dir"));  // a folder is no file
    for (int n = 1; n <= 7; ++n) addMovie(n);
    addMovie(1);
    addMovie(4);
    addPictures(newDb_, 7, {{2, 1, 1}});
    addPictures(newDb_, 0, {{5, 1, 1}});

    EXPECT_TRUE(core_.PhotoMastEggDataCheck());

    // Five rows stay: two of movie 1 and one each of 2, 3 and 5. Movie 5 shows that a file named
    // 5pa, with no extension, is enough to keep its row.
    EXPECT_EQ(count(newDb_, "画像マスタ", "種類=5 AND 物件番号 IN (1,2,3,5)"), 5);
    EXPECT_EQ(count(newDb_, "画像マスタ", "種類=5 AND 物件番号 IN (4,6,7)"), 0);
    EXPECT_EQ(count(newDb_, "画像マスタ", "種類=2 OR 物件番号=0"), 2);
    EXPECT_TRUE(log_.log().contains("【INFO】[cZelkDbConvertCore.PhotoMastEggDataCheck]"));
    EXPECT_EQ(captions_->captions.value(0), "コンバート中 → 画像マスタデータチェック");
    EXPECT_EQ(bar_->fills.back(), 100);
    // The detail counts against the nine movie rows from the first row on.
    EXPECT_EQ(details_->shown(), "[9 件中 9 件まで処理完了]");
    for (const QString& detail : details_->captions)
        if (!detail.isEmpty()) {
            EXPECT_TRUE(detail.startsWith("[9 件中 ")) << detail.toStdString();
        }
    // Every deleted row is counted: movies 4 (twice), 6 and 7.
    const QString counted = "画像マスタ の動画データ 4 件を、動画ファイルがないため削除しました。";
    // An exact match: the lines for single rows go to the log only, the result text gets just the
    // total.
    EXPECT_EQ(log_.result(), counted + "\r\n");
    EXPECT_TRUE(log_.log().contains("【INFO】" + counted));
    // The log lists each deleted row by its property.
    for (int n = 1; n <= 7; ++n) {
        const QString row =
            "【INFO】画像マスタ 物件番号=" + QString::number(n) + " の動画データを削除しました";
        EXPECT_EQ(log_.log().count(row), n == 4 ? 2 : n >= 6 ? 1 : 0) << n;
    }
}

// The recomputation after the check sees the movies it deleted, also when it ran before for the other table.
TEST_F(MovieCheckTest, RecomputationSeesTheMoviesDeleted) {
    addRow(newDb_, kHandled, {{"物件番号", 3}});
    addRow(newDb_, kRetired, {{"物件番号", 3}});
    addMovie(3);
    addPictures(newDb_, 3, {{2, 1, 1}});
    // This first run reads the pictures while the movie is still there. Anything kept from it
    // would put character 11 back into the runs after the check.
    core_.BukkenMastDataCheck(kHandled);
    EXPECT_EQ(codeOf(kHandled, 3), marked({5, 11}));
    EXPECT_TRUE(core_.PhotoMastEggDataCheck());
    core_.BukkenMastDataCheck(kRetired);
    core_.BukkenMastDataCheck(kHandled);
    EXPECT_EQ(codeOf(kRetired, 3), marked({5}));
    EXPECT_EQ(codeOf(kHandled, 3), marked({5}));
}

// The return value tells whether rows were deleted, not whether the check succeeded. It is false
// here, with no movies at all, and also when the table is missing; only the log and result text
// set the failure apart.
TEST_F(MovieCheckTest, NothingDeletedReportsFalse) {
    addFile("Jpeg/a/8pa.mp4");
    addMovie(8);
    EXPECT_FALSE(core_.PhotoMastEggDataCheck());
    EXPECT_EQ(count(newDb_, "画像マスタ"), 1);
    EXPECT_EQ(log_.result(), "");
}

TEST_F(MovieCheckTest, NoMoviesReportsFalse) {
    EXPECT_FALSE(core_.PhotoMastEggDataCheck());
}

TEST_F(MovieCheckTest, MissingPictureTableIsRecorded) {
    newDb_.Execute("DROP TABLE 画像マスタ");
    EXPECT_FALSE(core_.PhotoMastEggDataCheck());
    EXPECT_TRUE(log_.log().contains("【WARN】[cZelkDbConvertCore.PhotoMastEggDataCheck]\r\n【Err.Number】"));
    EXPECT_EQ(log_.result().count("【Err.Number】"), 1);
}

// The check and the recomputation do not need the edition.
TEST_F(MovieCheckTest, RunsWithoutEdition) {
    // This core gets nothing but the new database: no edition, no progress and no old database.
    // The movie has no file, so it is deleted and the property ends with an all-zero code.
    cZelkDbConvertCore core;
    core.setNewDatabase(newDb_);
    addMovie(9);
    EXPECT_TRUE(core.PhotoMastEggDataCheck());
    addRow(newDb_, kHandled, {{"物件番号", 9}});
    core.BukkenMastDataCheck(kHandled);
    EXPECT_EQ(codeOf(kHandled, 9), marked({}));
}

}  // namespace
