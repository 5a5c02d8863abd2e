/*
 * Tests the first step of the conversion, which empties the work tables, makes the tables of
 * further branches and then carries the numbering columns of the common table over. A single call
 * to Do共通定義 drives all of it: the log shows DoClear running first, and a failure there keeps the
 * numbering from starting. The tests seed the old and new databases, make that call and compare
 * tables, progress bar, captions and log. A derived fixture raises the branch count to three, and
 * an engine hook counts the commits.
 */
#include "tests/dbconv/CoreFixture.h"

#include "db/cDbUtilities.h"
#include "platform/jet/EngineHook.h"
#include "platform/vb/Variant.h"

#include <QRegularExpression>

namespace {

// The order matters to the failure test: it drops the fourth table and expects the third to be
// emptied and the fifth to keep its row.
const char* const kWorkTables[] = {"削除履歴マスタ", "ワークエリアマスタ", "ワーク駅名マスタ", "抜取表",
                                   "重複チェックリスト"};
// The position in this list is the offset that numbering adds, so 棟番号, at index 5, becomes 105 for
// a base of 100.
const char* const kNumbering[] = {"物件番号", "顧客番号",     "沿線オートNo",
                                  "ルールNo", "アクションNo", "棟番号"};

// Gives each column a different value, so that a mix-up between two columns would show.
QVariantMap numbering(int base) {
    QVariantMap row;
    int i = 0;
    for (const char* column : kNumbering) row[column] = base + i++;
    return row;
}

class PreambleTest : public CoreFixture {
protected:
    // One row without given values is enough, as the tests only count what is left.
    void fillWorkTables() {
        for (const char* table : kWorkTables) addRow(newDb_, table, {});
    }
};

TEST_F(PreambleTest, EmptiesTheWorkTablesAndCarriesTheNumberingOver) {
    progress_->setDisplayInterval(0);  // the bar of every row is checked
    fillWorkTables();
    QVariantMap old = numbering(100);
    // Replaces the 105 with Null, to show that a Null is carried over as such and not turned into
    // 0.
    old["棟番号"] = vb::Null();
    old["会社名"] = "旧社名";
    addRow(oldDb_, "共通定義マスタ", old);

    EXPECT_EQ(core_.Do共通定義(), ProcedureResult::True);

    for (const char* table : kWorkTables) EXPECT_EQ(count(newDb_, table), 0) << table;
    jet::Recordset rs = newDb_.OpenRecordset("SELECT * FROM 共通定義マスタ");
    ASSERT_FALSE(rs.Eof());
    for (const char* column : kNumbering) EXPECT_EQ(rs.value(column), old[column]) << column;
    EXPECT_TRUE(vb::IsNull(rs.value("棟番号")));
    EXPECT_EQ(rs.value("会社名").toString(), "") << "other columns keep the new installation's values";
    EXPECT_EQ(rs.value("データバージョン").toString(), "7.0");
    // The new table had no row before the call, so this one was added by the conversion itself.
    EXPECT_EQ(count(newDb_, "共通定義マスタ"), 1);
    EXPECT_FALSE(cDbUtilities().TableExists(newMailDb_, "メールフォルダ1"));
    EXPECT_FALSE(cDbUtilities().TableExists(newDb_, "雛形説明マスタ1"));

    // The bar runs from 0 to 100 twice, once for the preparation and once for the numbering,
    // matching the two captions below.
    EXPECT_EQ(bar_->fills, (std::vector<double>{0, 14, 57, 71, 86, 100, 0, 100}));
    EXPECT_EQ(captions_->captions,
              (QStringList{"データ初期化しています...", "コンバート中 → 共通定義データ"}));
    const QString log = log_.log();
    EXPECT_LT(log.indexOf("[cZelkDbConvertCore.DoClear]"), log.indexOf("[cZelkDbConvertCore.Do共通定義]"));
    EXPECT_EQ(log_.result(), "");
}

// The first new row changes from base 1 to base 100, while the second keeps its 50 and the old 900
// appears nowhere.
TEST_F(PreambleTest, OnlyTheFirstRowOfEachSideCounts) {
    addRow(oldDb_, "共通定義マスタ", numbering(100));
    addRow(oldDb_, "共通定義マスタ", numbering(900));
    addRow(newDb_, "共通定義マスタ", numbering(1));
    addRow(newDb_, "共通定義マスタ", numbering(50));

    EXPECT_EQ(core_.Do共通定義(), ProcedureResult::True);

    EXPECT_EQ(count(newDb_, "共通定義マスタ"), 2);
    EXPECT_EQ(count(newDb_, "共通定義マスタ", "物件番号=100 AND 棟番号=105"), 1);
    EXPECT_EQ(count(newDb_, "共通定義マスタ", "物件番号=50"), 1);
}

// A missing old row is reported as a plain message, without an error number or a warning in the
// log, unlike a failing statement.
TEST_F(PreambleTest, EmptyOldCommonTableEndsWithItsOwnMessage) {
    fillWorkTables();
    EXPECT_EQ(core_.Do共通定義(), ProcedureResult::False);
    EXPECT_EQ(log_.result(), "共通定義マスタが異常です。\r\n");
    EXPECT_FALSE(log_.log().contains("【WARN】"));
    EXPECT_EQ(count(newDb_, "削除履歴マスタ"), 0) << "the preparation has run";
    EXPECT_EQ(bar_->shown(), 100);
}

TEST_F(PreambleTest, FailingPreparationStopsBeforeTheNumbering) {
    fillWorkTables();
    // The missing table makes the preparation fail midway, after some work tables have already
    // been emptied.
    newDb_.Execute("DROP TABLE 抜取表");
    addRow(oldDb_, "共通定義マスタ", numbering(100));

    EXPECT_EQ(core_.Do共通定義(), ProcedureResult::False);

    EXPECT_EQ(count(newDb_, "ワーク駅名マスタ"), 0);
    EXPECT_EQ(count(newDb_, "重複チェックリスト"), 1) << "tables after the failure are left alone";
    EXPECT_EQ(count(newDb_, "共通定義マスタ"), 0);
    EXPECT_TRUE(log_.result().startsWith("【Err.Number】"));
    EXPECT_TRUE(log_.log().contains("【WARN】[cZelkDbConvertCore.DoClear]\r\n【Err.Number】"));
    EXPECT_FALSE(log_.log().contains("[cZelkDbConvertCore.Do共通定義]"));
}

class BranchPreambleTest : public PreambleTest {
protected:
    // The constructor runs before SetUp and the test body, so the count is in place for both.
    BranchPreambleTest() { branches_ = 3; }
};

// Three branches: the further two get their tables in the new databases; mail tables start empty,
// template tables with the plain table's rows; a table already there is left as it is.
TEST_F(BranchPreambleTest, CreatesTheTablesOfTheFurtherBranches) {
    addRow(oldDb_, "共通定義マスタ", numbering(100));
    // Gives the plain mail table a row, so that the empty copies prove only the definition was
    // taken.
    addRow(newMailDb_, "メールフォルダ", {});
    addRow(newDb_, "雛形説明マスタ", {{"番号", 4}, {"説明", "見本"}});
    addRow(newDb_, "帯送信用雛型説明マスタ", {{"番号", 5}});
    // This table exists beforehand without the row numbered 5, so a count of 1 later would mean
    // the conversion had filled it.
    cDbUtilities().CopyTableDefinition(newDb_, "帯送信用雛型説明マスタ", "帯送信用雛型説明マスタ1", false);

    EXPECT_EQ(core_.Do共通定義(), ProcedureResult::True);

    cDbUtilities tools;
    for (const char* plain : {"メールフォルダ", "メッセージIDマスタ", "仕訳マスタ"}) {
        // The first branch uses the plain names, so three branches need the suffixes 1 and 2 and
        // there must be no 3.
        for (const QString suffix : {"1", "2"}) {
            ASSERT_TRUE(tools.TableExists(newMailDb_, plain + suffix)) << plain << suffix.toStdString();
            EXPECT_EQ(count(newMailDb_, plain + suffix), 0);
        }
        EXPECT_FALSE(tools.TableExists(newMailDb_, QString(plain) + "3"));
        EXPECT_FALSE(tools.TableExists(newDb_, QString(plain) + "1"));
    }
    EXPECT_EQ(count(newDb_, "雛形説明マスタ1", "番号=4 AND 説明='見本'"), 1);
    EXPECT_EQ(count(newDb_, "雛形説明マスタ2"), 1);
    EXPECT_EQ(count(newDb_, "帯送信用雛型説明マスタ1"), 0) << "an existing table is not touched";
    EXPECT_EQ(count(newDb_, "帯送信用雛型説明マスタ2"), 1);
    EXPECT_FALSE(tools.TableExists(newDb_, "雛形説明マスタ3"));
}

// Global because the hook is a plain function that cannot reach the fixture; a test has to clear
// it before use.
QStringList committedPaths;
void noteCommits(jet::EngineEvent event, const QString& path) {
    if (event == jet::EngineEvent::Committing) committedPaths << path;
}

// The further branches' tables reach each database in at most one commit (each commit syncs the
// file), in the order the branches and tables come, each with its full definition.
TEST_F(BranchPreambleTest, MakesTheFurtherTablesOfEachDatabaseInOneCommit) {
    addRow(oldDb_, "共通定義マスタ", numbering(100));
    // Cleared after the seeding and just before the hook is set, so that only commits of the
    // conversion are counted.
    committedPaths.clear();
    jet::setEngineHook(noteCommits);
    EXPECT_EQ(core_.Do共通定義(), ProcedureResult::True);
    // The hook is global as well and would go on recording in later tests if it stayed set.
    jet::setEngineHook(nullptr);

    EXPECT_LE(committedPaths.count(newMailDb_.Name()), 1);
    EXPECT_LE(committedPaths.count(newDb_.Name()), 2) << "the tables with rows, then the numbering";
    QStringList made;
    for (const jet::TableDef& table : newMailDb_.TableDefs())
        if (QRegularExpression("\\d$").match(table.Name()).hasMatch()) made << table.Name();
    EXPECT_EQ(made, (QStringList{"メールフォルダ1", "メッセージIDマスタ1", "仕訳マスタ1", "メールフォルダ2",
                                 "メッセージIDマスタ2", "仕訳マスタ2"}));
    // Dropping the last character gives the plain table's name, whose number of indexes each copy
    // must match.
    for (const QString& table : made)
        EXPECT_EQ(newMailDb_.TableDefs(table).Indexes().size(),
                  newMailDb_.TableDefs(table.chopped(1)).Indexes().size())
            << table.toStdString();
}

}  // namespace
