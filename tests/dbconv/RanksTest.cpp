/*
 * Runs the rank, action and rule conversions on a few hand-made rows and checks which rows the new
 * tables hold afterwards. Each test fills the old and new databases first, then calls one
 * procedure of the shared core, then reads the new tables and the log back. Order matters: rows or
 * dropped tables set up after the call would have no effect on it. Main tables carry the plain
 * name and the branch tables the suffix 1, so most checks are made on both.
 */
#include "tests/dbconv/CoreFixture.h"

#include "db/cDbUtilities.h"

namespace {

class RanksTest : public CoreFixture {
protected:
    RanksTest() : CoreFixture(2) {}
    void addFee(const char* table, int number, const QString& fee) {
        addRow(oldDb_, table, {{"物件番号", number}, {"更新料", fee}});
    }
    // Returns the rank names of one flag in display order, so a comparison with a list checks the
    // order and the number of rows as well as the names.
    QStringList names(const QString& table, int flag) {
        QStringList result;
        jet::Recordset rs = newDb_.OpenRecordset("SELECT ランク名称 FROM [" + table + "] WHERE 切替フラグ=" +
                                                 QString::number(flag) + " ORDER BY 表示順位");
        for (; !rs.Eof(); rs.MoveNext()) result << rs.Fields(0).Value().toString();
        return result;
    }
};

TEST_F(RanksTest, OldRanksReplaceTheLowFlagsAndTheRenewalFeesFollow) {
    addRow(newDb_, "ランクマスタ",
           {{"番号", 1}, {"切替フラグ", 32}, {"ランク名称", "shipped"}, {"表示順位", 1}});
    addRow(newDb_, "ランクマスタ", {{"番号", 1}, {"切替フラグ", 5}, {"ランク名称", "new"}, {"表示順位", 1}});
    addRow(oldDb_, "ランクマスタ",
           {{"番号", 2}, {"切替フラグ", 5}, {"ランク名称", " old "}, {"表示順位", 1}});
    addRow(oldDb_, "ランクマスタ1", {{"番号", 3}, {"切替フラグ", 6}, {"ランク名称", "b1"}, {"表示順位", 1}});
    addFee("T_取扱物件", 1, "1ヶ月");
    addFee("T_取扱物件", 2, "１ヶ月");
    // Fees come from both property tables into one list. The half- and full-width 1 become one
    // entry, 2ケ月 is written 2ヶ月, and the blank fee adds nothing, which leaves two ranks under flag
    // 30.
    addFee("T_不要物件", 3, "2ケ月");
    addFee("T_不要物件", 4, "   ");

    EXPECT_EQ(core_.Doランク(), ProcedureResult::True);

    EXPECT_EQ(names("ランクマスタ", 32), QStringList{"shipped"});
    // The spaces around the name survive: old ranks are copied as they stand, not trimmed.
    EXPECT_EQ(names("ランクマスタ", 5), QStringList{" old "});
    EXPECT_EQ(names("ランクマスタ", 30), (QStringList{"1ヶ月", "2ヶ月"}));
    // The shipped row was added to the main table only, so finding it here shows that the branch
    // table takes over the new main table's flag 32 rows.
    EXPECT_EQ(names("ランクマスタ1", 32), QStringList{"shipped"});
    EXPECT_EQ(names("ランクマスタ1", 6), QStringList{"b1"});
    EXPECT_EQ(names("ランクマスタ1", 30), (QStringList{"1ヶ月", "2ヶ月"}));
    // The old branch table had no flag 5 row, so neither "new" nor the main table's " old " may
    // turn up in the branch.
    EXPECT_EQ(count(newDb_, "ランクマスタ1", "切替フラグ=5"), 0);
    EXPECT_TRUE(log_.log().contains("ランクマスタ - count:3"));
    EXPECT_EQ(bar_->shown(), 100);
}

// Old ranks of the high flags are copied too; a second run (after one that was cut off, or another
// whole one) copies them again instead of beside the first copies, and the shipped ranks stay.
TEST_F(RanksTest, ASecondRunCopiesTheHighOldRanksOnce) {
    addRow(newDb_, "ランクマスタ",
           {{"番号", 1}, {"切替フラグ", 32}, {"ランク名称", "shipped"}, {"表示順位", 1}});
    addRow(oldDb_, "ランクマスタ",
           {{"番号", 6}, {"切替フラグ", 32}, {"ランク名称", "標準1"}, {"表示順位", 6}});
    addRow(oldDb_, "ランクマスタ", {{"番号", 2}, {"切替フラグ", 5}, {"ランク名称", "old"}, {"表示順位", 1}});
    for (int run = 1; run <= 2; ++run) {
        EXPECT_EQ(core_.Doランク(), ProcedureResult::True) << run;
        EXPECT_EQ(names("ランクマスタ", 32), (QStringList{"shipped", "標準1"})) << run;
        EXPECT_EQ(names("ランクマスタ", 5), QStringList{"old"}) << run;
        // No fees are entered here, so flag 30 holds the single empty rank; a count of 2 after the
        // second run would mean that fee ranks pile up.
        EXPECT_EQ(count(newDb_, "ランクマスタ", QStringLiteral("切替フラグ=30")), 1) << run;
    }
}

// Every spelling of the month unit, full- or half-width, gives one rank.
TEST_F(RanksTest, HalfWidthMonthUnitsAreNormalisedToo) {
    addFee("T_取扱物件", 1, "3カ月");
    addFee("T_取扱物件", 2, "3ｶ月");
    addFee("T_取扱物件", 3, "3ヶ月");
    addFee("T_不要物件", 4, "3ケ月");
    // Full-width digit and half-width kana together: both have to be converted before this entry
    // equals the others.
    addFee("T_不要物件", 5, "３ｹ月");
    addFee("T_不要物件", 6, "3か月");
    EXPECT_EQ(core_.Doランク(), ProcedureResult::True);
    EXPECT_EQ(names("ランクマスタ", 30), QStringList{"3ヶ月"});
}

// A fee list that cannot be read is no silent success: a warning and a result-text line, and the
// ranks go on with the single empty entry.
TEST_F(RanksTest, AnUnreadableFeeListIsReported) {
    oldDb_.Execute("DROP TABLE T_不要物件");
    // This fee is readable, yet it must not appear below: when one table fails, the list is the
    // single empty entry and not a partial one.
    addFee("T_取扱物件", 1, "1ヶ月");
    EXPECT_EQ(core_.Doランク(), ProcedureResult::True);
    EXPECT_EQ(names("ランクマスタ", 30), QStringList{""});
    EXPECT_TRUE(log_.log().contains("【WARN】[cZelkDbConvertCore.RenewalFeeListMake]"));
    EXPECT_TRUE(log_.result().contains("更新料の一覧を作成できませんでした")) << log_.result().toStdString();
}

// Without any old action table the stage ends with the reason in the result text.
TEST_F(RanksTest, NoOldActionTableSaysWhy) {
    oldDb_.Execute("DROP TABLE アクションマスタ");
    oldDb_.Execute("DROP TABLE アクションマスタ1");
    EXPECT_EQ(core_.Doアクション(), ProcedureResult::False);
    EXPECT_TRUE(log_.result().startsWith("【Err.Number】3078\r\n")) << log_.result().toStdString();
    EXPECT_TRUE(log_.result().contains("アクションマスタ"));
}

TEST_F(RanksTest, WithoutFeesEveryBranchGetsOneEmptyRank) {
    EXPECT_EQ(core_.Doランク(), ProcedureResult::True);
    for (const char* table : {"ランクマスタ", "ランクマスタ1"}) {
        EXPECT_EQ(names(table, 30), QStringList{""}) << table;
        EXPECT_EQ(valueOf(newDb_, QString("SELECT 番号 FROM [%1] WHERE 切替フラグ=30").arg(table)).toInt(),
                  1);
    }
}

TEST_F(RanksTest, ActionAndRuleBranchTablesEndWithTheOldRowsOnly) {
    addRow(newDb_, "アクションマスタ", {{"アクションNo", 9}, {"アクション名", "new"}});
    addRow(oldDb_, "アクションマスタ1", {{"アクションNo", 2}, {"アクション名", "b1"}});
    addRow(oldDb_, "ルールマスタ1", {{"ルールNo", 4}, {"ルール名", "r1"}});

    EXPECT_EQ(core_.Doアクション(), ProcedureResult::True);
    EXPECT_EQ(core_.Doルール(), ProcedureResult::True);

    // The old main table has no actions, and still the new row is gone: clearing does not depend
    // on there being rows to replace it.
    EXPECT_EQ(count(newDb_, "アクションマスタ"), 0);
    EXPECT_EQ(count(newDb_, "アクションマスタ1"), 1);
    EXPECT_EQ(valueOf(newDb_, "SELECT アクション名 FROM アクションマスタ1").toString(), "b1");
    EXPECT_EQ(valueOf(newDb_, "SELECT ルール名 FROM ルールマスタ1").toString(), "r1");
}

TEST_F(RanksTest, AFailingCopyFailsTheProcedure) {
    oldDb_.Execute("DROP TABLE ルールマスタ1");
    // The table exists again but without ルール名, so the procedure gets as far as finding it and must
    // report the failure of the copy itself.
    oldDb_.Execute("CREATE TABLE ルールマスタ1 (ルールNo LONG, 余分 TEXT(5))");
    EXPECT_EQ(core_.Doルール(), ProcedureResult::False);
    EXPECT_TRUE(log_.result().contains("【Err.Number】"));
}

}  // namespace
