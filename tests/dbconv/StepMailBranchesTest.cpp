/*
 * Covers the two ways step mail data reaches the branches of the new database. The first suites
 * run the common definitions procedure, which on its way copies branch 0's categories, scenarios,
 * manuscripts and steps to the further branches. The others run the merge of the support
 * database's series into the branches, beside or into categories already there. Rows are linked by
 * generated ids, so the tests mostly follow a step to its scenario and manuscript by joins and
 * check that both belong to the same branch.
 */
#include "tests/dbconv/StepMailFixture.h"

#include "platform/jet/DbEngine.h"
#include "platform/vb/Variant.h"
#include "tools/mkinstall/Conventions.h"
#include "tools/mkinstall/NewInstallation.h"
#include "tools/mkinstall/Prng.h"

namespace {

// The old numbering row, which the common definitions procedure needs. Its 物件番号 of 1 is looked up
// in the new database later to show that the procedure went on to the end.
const QVariantMap kNumbering = {{"物件番号", 1}, {"顧客番号", 2},     {"沿線オートNo", 3},
                                {"ルールNo", 4}, {"アクションNo", 5}, {"棟番号", 6}};

// The branch copy runs inside the first master key, between the preparation and the numbering.
class StepMailDuplicateTest : public StepMailFixture {
protected:
    // Three branches, so branches 1 and 2 are the ones that receive copies.
    StepMailDuplicateTest() : StepMailFixture(3) {}
    void SetUp() override {
        StepMailFixture::SetUp();
        addRow(oldDb_, "共通定義マスタ", kNumbering);
    }
    // Branch 0: one category with two scenarios and two manuscripts, and three steps.
    void addTemplate() {
        // The ids are generated by the database, so they are kept for linking the rows and for
        // telling copies from originals later.
        category_ = addCategory(newDb_, 0, 1);
        scenario_ = addScenario(newDb_, 0, category_);
        otherScenario_ = addScenario(newDb_, 0, category_, 2);
        manuscript_ = addManuscript(newDb_, 0, category_);
        otherManuscript_ = addManuscript(newDb_, 0, category_, 2);
        addStep(newDb_, scenario_, manuscript_, 1);
        addStep(newDb_, scenario_, manuscript_, 9);  // same pair: only the first is copied
        addStep(newDb_, otherScenario_, otherManuscript_, 2);
    }
    // An id of 0 stands for none here, since toInt turns a Null into 0.
    qint32 idIn(const QString& sql) { return valueOf(newDb_, sql).toInt(); }

    qint32 category_ = 0, scenario_ = 0, otherScenario_ = 0, manuscript_ = 0, otherManuscript_ = 0;
};

TEST_F(StepMailDuplicateTest, EveryFurtherBranchGetsLinkedCopiesOfBranchZero) {
    addTemplate();

    // The copy is not called directly: it runs as part of this procedure, so its outcome is seen
    // through the rows and the log.
    EXPECT_EQ(core_.Do共通定義(), ProcedureResult::True);

    for (int branch : {1, 2}) {
        const QString b = QString::number(branch);
        EXPECT_EQ(count(newDb_, "ステップメール区分マスタ", "分割番号=" + b), 1);
        const qint32 category = idIn("SELECT 区分ID FROM ステップメール区分マスタ WHERE 分割番号=" + b);
        // The copy needs a category id of its own. Had it shared branch 0's id, the two counts
        // below could not tell the branches apart.
        EXPECT_NE(category, category_);
        EXPECT_EQ(
            count(newDb_, "シナリオマスタ", "分割番号=" + b + " AND 区分ID=" + QString::number(category)), 2);
        EXPECT_EQ(
            count(newDb_, "ステップ原稿マスタ", "分割番号=" + b + " AND 区分ID=" + QString::number(category)),
            2);
        // 移行シナリオID is carried over as it is, unlike the links to category, scenario and
        // manuscript, which are replaced by the ids of the copies.
        EXPECT_EQ(count(newDb_, "シナリオマスタ", "分割番号=" + b + " AND 移行シナリオID=77"), 2)
            << "not re-linked";
        // Each step of the branch names the branch's own scenario and manuscript.
        jet::Recordset steps = newDb_.OpenRecordset(
            "SELECT S.ステップNo, S.携帯原稿ID, C.分割番号 AS SB, M.分割番号 AS MB FROM (ステップマスタ AS S "
            "INNER "
            "JOIN シナリオマスタ AS C ON S.シナリオID=C.シナリオID) INNER JOIN ステップ原稿マスタ AS M ON "
            "S.PC原稿ID=M.原稿ID WHERE C.分割番号=" +
            b + " ORDER BY S.ステップNo");
        // Ordered by step number, so the comparison does not depend on the order of copying. Step
        // 9 is missing because it shares its scenario and manuscript with step 1.
        QList<int> numbers;
        for (; !steps.Eof(); steps.MoveNext()) {
            numbers << steps.value("ステップNo").toInt();
            EXPECT_EQ(steps.value("MB").toInt(), branch);
            EXPECT_EQ(steps.value("携帯原稿ID").toInt(), 55);
        }
        EXPECT_EQ(numbers, (QList<int>{1, 2}));
    }
    // Three original steps plus two copies for each of two branches make seven rows.
    EXPECT_EQ(count(newDb_, "ステップマスタ"), 3 + 4);
    EXPECT_TRUE(captions_->captions.contains("コンバート中 → 分割用ステップデータ"));
    EXPECT_TRUE(details_->captions.contains("[3 件中 2 件まで処理完了]"));
    const QString log = log_.log();
    // The inner procedure writes its entry before the outer one, because it finishes while the
    // outer one is still at work.
    EXPECT_LT(log.indexOf("[cZelkDbConvertCore.Doステップ分割]"),
              log.indexOf("[cZelkDbConvertCore.Do共通定義]"));
    EXPECT_EQ(log_.result(), "");
}

TEST_F(StepMailDuplicateTest, SecondRunAddsNothing) {
    addTemplate();
    ASSERT_EQ(core_.Do共通定義(), ProcedureResult::True);
    // Taken after the first run, so the sum already includes the copies. A second run that copied
    // again would raise it.
    const long rows = count(newDb_, "ステップマスタ") + count(newDb_, "シナリオマスタ") +
                      count(newDb_, "ステップ原稿マスタ") + count(newDb_, "ステップメール区分マスタ");
    ASSERT_EQ(core_.Do共通定義(), ProcedureResult::True);
    EXPECT_EQ(count(newDb_, "ステップマスタ") + count(newDb_, "シナリオマスタ") +
                  count(newDb_, "ステップ原稿マスタ") + count(newDb_, "ステップメール区分マスタ"),
              rows);
}

// A branch with a category of its own keeps it; only branch-0 rows filed under that same id come.
TEST_F(StepMailDuplicateTest, ExistingCategoriesMapToThemselves) {
    // The template's two scenarios and manuscripts belong to another category id, and branch 1
    // does not take them over. Branch 1 thus ends with one scenario, the copy of the row added
    // here, and with the one manuscript it already had. Branch 2 has no category and receives the
    // copy as usual.
    addTemplate();
    const qint32 own = addCategory(newDb_, 1, 1);
    addScenario(newDb_, 0, own);  // a branch-0 scenario filed under branch 1's category id
    addManuscript(newDb_, 1, own);

    ASSERT_EQ(core_.Do共通定義(), ProcedureResult::True);

    EXPECT_EQ(count(newDb_, "ステップメール区分マスタ", "分割番号=1"), 1);
    EXPECT_EQ(count(newDb_, "シナリオマスタ", "分割番号=1 AND 区分ID=" + QString::number(own)), 1);
    EXPECT_EQ(count(newDb_, "ステップ原稿マスタ", "分割番号=1"), 1) << "the branch had its own";
    EXPECT_EQ(count(newDb_, "ステップメール区分マスタ", "分割番号=2"), 1) << "branch 2 still gets its copy";
}

TEST_F(StepMailDuplicateTest, FailureIsRecordedAndTheFirstKeyGoesOn) {
    addTemplate();
    // Steps hang on scenarios and manuscripts and are copied after the categories, so without the
    // step table the copy breaks off halfway.
    newDb_.Execute("DROP TABLE ステップマスタ");

    // The outer procedure still returns True: a failed branch copy is logged and counted once in
    // the result text but does not stop the numbering. Nothing is rolled back, so the category
    // already copied to branch 1 remains.
    EXPECT_EQ(core_.Do共通定義(), ProcedureResult::True);

    EXPECT_TRUE(log_.log().contains("【WARN】[cZelkDbConvertCore.Doステップ分割]\r\n【Err.Number】"));
    EXPECT_EQ(log_.result().count("【Err.Number】"), 1);
    EXPECT_EQ(count(newDb_, "ステップメール区分マスタ", "分割番号=1"), 1) << "rows added before stay";
    EXPECT_EQ(count(newDb_, "共通定義マスタ", "物件番号=1"), 1);
}

class StepMailSingleBranchTest : public StepMailFixture {};

// With a single branch there is nothing to copy to. The procedure still logs its normal entry but
// shows no caption, so its absence is what tells an idle run from a working one.
TEST_F(StepMailSingleBranchTest, OneBranchShowsAndWritesNothing) {
    addRow(oldDb_, "共通定義マスタ", kNumbering);
    addCategory(newDb_, 0, 1);
    EXPECT_EQ(core_.Do共通定義(), ProcedureResult::True);
    EXPECT_EQ(count(newDb_, "ステップメール区分マスタ"), 1);
    EXPECT_FALSE(captions_->captions.contains("コンバート中 → 分割用ステップデータ"));
    EXPECT_TRUE(log_.log().contains("【INFO】[cZelkDbConvertCore.Doステップ分割]"));
}

// ---- the support database's series ----

const QString kSeries = QStringLiteral("＠harbel標準ステップメール");

class StepMailMergeTest : public StepMailFixture {
protected:
    // Two branches, 0 and 1, are enough to show that the merge treats them separately.
    StepMailMergeTest() : StepMailFixture(2) {}
    // Support: the series (id 1) with two scenarios, two manuscripts and three steps, and a second
    // category (id 2) with one scenario, one manuscript and one step.
    void addSupportSeries() {
        const qint32 series = addCategory(convertDb_, 0, 1, kSeries);
        const qint32 second = addCategory(convertDb_, 0, 2, "季節のご案内");
        // The comment above counts on id 1. A failed ASSERT leaves only this helper, not the test
        // that called it, and it needs a function that returns void.
        ASSERT_EQ(series, 1);
        const qint32 s1 = addScenario(convertDb_, 0, series);
        const qint32 s1b = addScenario(convertDb_, 0, series, 2);
        const qint32 m1 = addManuscript(convertDb_, 0, series, 1);
        const qint32 m2 = addManuscript(convertDb_, 0, series, 2);
        addStep(convertDb_, s1, m1, 1);
        addStep(convertDb_, s1, m2, 2);
        addStep(convertDb_, s1b, m1, 3);  // not the category's first scenario: left out
        const qint32 s2 = addScenario(convertDb_, 0, second);
        const qint32 m3 = addManuscript(convertDb_, 0, second, 1);
        addStep(convertDb_, s2, m3, 4);
        addStep(convertDb_, s2, 999, 5);  // no merged manuscript: left out
    }
    // Gives 0 when the category has no id to read, so callers check for that before they use the
    // result in another query.
    qint32 categoryOf(int branch, const QString& name) {
        return valueOf(newDb_,
                       QStringLiteral("SELECT 区分ID FROM ステップメール区分マスタ WHERE 分割番号=%1 AND "
                                      "区分名='%2'")
                           .arg(branch)
                           .arg(name))
            .toInt();
    }
    // Sorted by display order, so the list shows the numbering and its gaps, whatever order the
    // rows were added in.
    QList<int> ordersOf(const QString& table, qint32 category) {
        QList<int> orders;
        jet::Recordset rs = newDb_.OpenRecordset(
            QStringLiteral("SELECT 表示順 FROM %1 WHERE 区分ID=%2 ORDER BY 表示順").arg(table).arg(category));
        for (; !rs.Eof(); rs.MoveNext()) orders << rs.value("表示順").toInt();
        return orders;
    }
    // Both joins and both branch conditions must hold, so a step linked to another branch's
    // scenario or manuscript drops out of the list. The one arg call fills both places of %1.
    QList<int> stepsOf(int branch) {
        QList<int> numbers;
        jet::Recordset rs = newDb_.OpenRecordset(
            QStringLiteral(
                "SELECT S.ステップNo FROM (ステップマスタ AS S INNER JOIN シナリオマスタ AS C ON "
                "S.シナリオID=C.シナリオID) INNER JOIN ステップ原稿マスタ AS M ON S.PC原稿ID=M.原稿ID WHERE "
                "C.分割番号=%1 AND M.分割番号=%1 ORDER BY S.ステップNo")
                .arg(branch));
        for (; !rs.Eof(); rs.MoveNext()) numbers << rs.value("ステップNo").toInt();
        return numbers;
    }
};

TEST_F(StepMailMergeTest, BranchWithoutTheSeriesGetsBothCategories) {
    addSupportSeries();
    addCategory(newDb_, 0, 4, "自社区分");
    addCategory(newDb_, 1, 2, "自社区分");

    EXPECT_TRUE(core_.Doステップメールコンバート());

    // The highest display order that each branch holds before the merge. The series goes right
    // behind it, at 5 in branch 0 and at 3 in branch 1, so the numbering is worked out per branch.
    const int lastOrder[] = {4, 2};
    for (int branch : {0, 1}) {
        const qint32 series = categoryOf(branch, kSeries);
        const qint32 second = categoryOf(branch, "季節のご案内");
        ASSERT_NE(series, 0);
        ASSERT_NE(second, 0);
        EXPECT_EQ(
            valueOf(newDb_,
                    QStringLiteral("SELECT 表示順 FROM ステップメール区分マスタ WHERE 区分ID=%1").arg(series))
                .toInt(),
            lastOrder[branch] + 1);
        EXPECT_EQ(ordersOf("シナリオマスタ", series), (QList<int>{1})) << "only the first scenario";
        EXPECT_EQ(ordersOf("シナリオマスタ", second), (QList<int>{1}));
        EXPECT_EQ(ordersOf("ステップ原稿マスタ", series), (QList<int>{1, 2}));
        EXPECT_EQ(ordersOf("ステップ原稿マスタ", second), (QList<int>{1}));
        EXPECT_EQ(stepsOf(branch), (QList<int>{1, 2, 4}));
    }
    EXPECT_EQ(captions_->captions.value(0), "コンバート中 → ステップメールコンバート");
    EXPECT_EQ(details_->captions.last(), "[4 件中 6 件まで処理完了]");
    EXPECT_EQ(bar_->shown(), 100);
    EXPECT_TRUE(log_.log().contains("【INFO】[cZelkDbConvertCore.Doステップメールコンバート]"));
    EXPECT_EQ(log_.result(), "");
}

// The series category of a branch is reused, wherever it stands in display order; the numbering
// of its scenarios and manuscripts goes on after what it holds.
TEST_F(StepMailMergeTest, BranchWithTheSeriesReusesItsCategory) {
    addSupportSeries();
    // This category stands first, yet it must stay without scenarios: the series is found by its
    // name and not by its place. Behind scenario 3 the new one gets 4, and behind manuscript 5 the
    // two new ones get 6 and 7. The second support category is new to the branch and follows order
    // 2 with 3.
    const qint32 first = addCategory(newDb_, 0, 1, "自社区分");
    const qint32 series = addCategory(newDb_, 0, 2, kSeries);
    addScenario(newDb_, 0, series, 3);
    addManuscript(newDb_, 0, series, 5);
    addCategory(newDb_, 1, 1, kSeries);

    EXPECT_TRUE(core_.Doステップメールコンバート());

    EXPECT_EQ(count(newDb_, "ステップメール区分マスタ", "分割番号=0 AND 区分名='" + kSeries + "'"), 1);
    EXPECT_EQ(ordersOf("シナリオマスタ", first), QList<int>{});
    EXPECT_EQ(ordersOf("シナリオマスタ", series), (QList<int>{3, 4}));
    EXPECT_EQ(ordersOf("ステップ原稿マスタ", series), (QList<int>{5, 6, 7}));
    EXPECT_EQ(valueOf(newDb_, QStringLiteral(
                                  "SELECT 表示順 FROM ステップメール区分マスタ WHERE 区分名='季節のご案内' "
                                  "AND 分割番号=0"))
                  .toInt(),
              3);
    EXPECT_EQ(stepsOf(0), (QList<int>{1, 2, 4}));
    EXPECT_EQ(count(newDb_, "ステップメール区分マスタ", "分割番号=1 AND 区分名='" + kSeries + "'"), 1);
    EXPECT_EQ(stepsOf(1), (QList<int>{1, 2, 4}));
}

// The merge has room for two support categories. A third one ends in error 9, VB's subscript out
// of range, after both of its predecessors were added to branch 0, and these stay. The progress
// bar reaches 100 on failure too.
TEST_F(StepMailMergeTest, ThirdSupportCategoryFailsAndKeepsWhatWasAdded) {
    addSupportSeries();
    addCategory(convertDb_, 0, 3, "三つ目");

    EXPECT_FALSE(core_.Doステップメールコンバート());

    EXPECT_EQ(count(newDb_, "ステップメール区分マスタ", "分割番号=0"), 2);
    EXPECT_TRUE(
        log_.log().contains("【WARN】[cZelkDbConvertCore.Doステップメールコンバート]\r\n【Err.Number】9"));
    EXPECT_TRUE(log_.result().startsWith("【Err.Number】9\r\n"));
    EXPECT_EQ(bar_->shown(), 100);
}

// The support series has a scenario and a step but no manuscript at all. That is a failure with
// error 9, unlike a step that misses its manuscript while others were merged, which is merely left
// out.
TEST_F(StepMailMergeTest, StepsWithoutAnyMergedManuscriptFail) {
    const qint32 series = addCategory(convertDb_, 0, 1, kSeries);
    addStep(convertDb_, addScenario(convertDb_, 0, series), 3);
    EXPECT_FALSE(core_.Doステップメールコンバート());
    EXPECT_TRUE(log_.result().startsWith("【Err.Number】9\r\n"));
}

// A fresh core has no edition set. Here the error leaves the method as a VbError, where the
// failures above come back as false with a log entry, so a caller must set the edition first. The
// log stays empty.
TEST_F(StepMailMergeTest, EditionNotSetRaises17) {
    cZelkDbConvertCore fresh;
    try {
        fresh.Doステップメールコンバート();
        FAIL() << "no error";
    } catch (const vb::VbError& error) {
        EXPECT_EQ(error.number(), 17);
    }
    EXPECT_EQ(log_.log(), "");
}

// The series as a fresh installation ships it: the first merge adds it beside the installation's
// own category, a second one finds it and adds only a further scenario to it.
class StepMailInstalledSeriesTest : public StepMailFixture {
protected:
    StepMailInstalledSeriesTest() : StepMailFixture(2) {}
};

TEST_F(StepMailInstalledSeriesTest, SecondMergeReusesTheSeriesCategory) {
    // Writes a complete installation into a folder of its own and opens its databases, so the
    // merge meets data as shipped and not rows built by the helpers.
    const QString root = temp_.windows() + QStringLiteral("new\\");
    NewInstallation(root, Prng(7)).write();
    jet::Database newDb =
        jet::OpenDatabase(root + Conventions::newMainDatabase(), ";pwd=" + Conventions::newPassword());
    jet::Database support = jet::OpenDatabase(root + Conventions::supportDatabase(), QString());
    // Both databases of the core are swapped before the first merge. From here on the checks have
    // to read newDb, since the fixture's newDb_ is no longer the target.
    core_.setNewDatabase(newDb);
    core_.setConvertDatabase(support);
    const QString series = "区分名='" + NewInstallation::seriesName() + "'";

    ASSERT_TRUE(core_.Doステップメールコンバート());
    // One series category for each of the two branches. In branch 0 it stands at order 2, behind
    // the installation's own category.
    EXPECT_EQ(count(newDb, "ステップメール区分マスタ", series), 2);
    EXPECT_EQ(count(newDb, "ステップメール区分マスタ", series + " AND 分割番号=0 AND 表示順=2"), 1);

    // The same merge again: still two series categories, since each branch finds its own by name.
    // Scenarios and manuscripts are not matched in that way, so they are added once more.
    ASSERT_TRUE(core_.Doステップメールコンバート());
    EXPECT_EQ(count(newDb, "ステップメール区分マスタ", series), 2);
    const qint32 category =
        valueOf(newDb, "SELECT 区分ID FROM ステップメール区分マスタ WHERE 分割番号=1 AND " + series).toInt();
    jet::Recordset rs = newDb.OpenRecordset(
        QStringLiteral("SELECT 表示順 FROM シナリオマスタ WHERE 区分ID=%1 ORDER BY 表示順").arg(category));
    QList<int> orders;
    for (; !rs.Eof(); rs.MoveNext()) orders << rs.value("表示順").toInt();
    EXPECT_EQ(orders, (QList<int>{1, 2}));
    EXPECT_EQ(count(newDb, "ステップ原稿マスタ", QStringLiteral("区分ID=%1").arg(category)), 4);
    // Ten rows: two besides the merged ones, plus two steps for each of two branches in each of
    // two merges.
    EXPECT_EQ(count(newDb, "ステップマスタ"), 2 + 2 * 2 * 2);
    EXPECT_EQ(log_.result(), "");
}

}  // namespace
