/*
 * Runs the step-mail conversions against small old and new databases and checks what reaches the
 * new one, the log, the result text and the progress display. Straight table copies share two
 * parameterized tests driven by one table of cases; a copy that needs its own expectations has a
 * separate test. The pattern is the same throughout: put rows into the databases, call one
 * procedure on the core, then read back. Old rows go in with explicit ids, so the tests can tell
 * whether ids were kept and where numbering continues.
 */
#include "tests/dbconv/StepMailFixture.h"

#include "db/cDbUtilities.h"
#include "platform/jet/DataType.h"
#include "platform/vb/Variant.h"
#include "tests/support/ShownDate.h"

#include <QDateTime>

namespace {

using Procedure = ProcedureResult (cZelkDbConvertCore::*)();

// ---- plain copies ----

struct PlainCase {
    // Serves twice: as the label of the case in test output and as the procedure name expected in
    // the log entry.
    const char* name;
    Procedure procedure;
    const char* table;
    const char* caption;
    const char* counter;  // "" when the table has none
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PlainCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const PlainCase& c, std::ostream* os) {
    *os << c.name;
}

// An empty counter skips the id checks, as for the authentication table. The caption of the last
// entry starts with 初期化中 where the others have コンバート中.
const PlainCase kPlain[] = {
    {"Doステップ認証", &cZelkDbConvertCore::Doステップ認証, "ステップ認証マスタ",
     "コンバート中 → ステップ認証データ", ""},
    {"Doステップメール区分マスタ", &cZelkDbConvertCore::Doステップメール区分マスタ,
     "ステップメール区分マスタ", "コンバート中 → ステップメール区分マスタデータ", "区分ID"},
    {"Doステップ", &cZelkDbConvertCore::Doステップ, "ステップマスタ", "コンバート中 → ステップデータ",
     "ステップID"},
    {"Do配信顧客", &cZelkDbConvertCore::Do配信顧客, "配信顧客リスト", "コンバート中 → 配信顧客リストデータ",
     "ID"},
    {"Do配信予定", &cZelkDbConvertCore::Do配信予定, "配信予定リスト", "コンバート中 → 配信予定リストデータ",
     "リストID"},
    {"Do配信履歴", &cZelkDbConvertCore::Do配信履歴, "配信履歴リスト", "コンバート中 → 配信履歴リストデータ",
     "リストID"},
    {"Doルールシナリオ", &cZelkDbConvertCore::Doルールシナリオ, "ルールシナリオ", "初期化中 → ルールシナリオ",
     "ルールシナリオID"},
};

// A value of the column's type that differs per row; texts carry blanks at both ends.
QVariantMap sampleRow(jet::Database& db, const QString& table, int row) {
    QVariantMap values;
    // Walks the live table definition, so a column added to the schema gets a value without a
    // change here. Counter columns are included and receive an explicit id.
    for (const jet::Field& field : db.TableDefs(table).Fields()) {
        switch (field.Type()) {
            case jet::dbText:
            case jet::dbMemo:
                // The tests later look for 更新者='t1', which a value that kept its leading blank
                // would not match.
                values[field.Name()] = QStringLiteral(" t%1 ").arg(row);
                break;
            case jet::dbDate:
                // The row number doubles as the day in March, so it has to lie between 1 and 31.
                values[field.Name()] = QDateTime(QDate(2024, 3, row), QTime(8, 0));
                break;
            case jet::dbBoolean:
                // Even rows get true: row 2 is true, rows 1 and 9 are false.
                values[field.Name()] = row % 2 == 0;
                break;
            default:
                // Rows 1, 2 and 9 give 13, 23 and 93, which are also the ids in tables with a
                // counter.
                values[field.Name()] = 10 * row + 3;
        }
    }
    return values;
}

class StepMailPlainTest : public StepMailFixture, public ::testing::WithParamInterface<PlainCase> {};

TEST_P(StepMailPlainTest, ReplacesTheNewRowsWithTheOldOnesIdsKept) {
    const PlainCase& c = GetParam();
    // Row 9 stands for what the new database held before and must disappear. The two old rows go
    // in with the larger id first.
    addRow(newDb_, c.table, sampleRow(newDb_, c.table, 9));
    addRow(oldDb_, c.table, sampleRow(oldDb_, c.table, 2));
    addRow(oldDb_, c.table, sampleRow(oldDb_, c.table, 1));

    EXPECT_EQ((core_.*c.procedure)(), ProcedureResult::True);

    EXPECT_EQ(count(newDb_, c.table), 2);
    EXPECT_EQ(count(newDb_, c.table, "更新者='t9'"), 0);
    EXPECT_EQ(count(newDb_, c.table, "更新者='t1'"), 1);
    const QString counter = c.counter;
    if (!counter.isEmpty()) {
        EXPECT_EQ(count(newDb_, c.table, counter + "=13"), 1) << "ids are kept";
        // AddNew shows the next counter value and CancelUpdate drops the row again. The expected
        // 24 is one past the copied 23, not one past the deleted 93.
        jet::Recordset next = newDb_.OpenRecordset(QStringLiteral("SELECT * FROM [%1]").arg(c.table));
        next.AddNew();
        EXPECT_EQ(next.value(counter).toInt(), 24) << "the counter goes on after the largest id";
        next.CancelUpdate();
    }
    EXPECT_TRUE(log_.log().contains(QStringLiteral("【INFO】[cZelkDbConvertCore.%1]").arg(c.name)));
    EXPECT_TRUE(log_.log().contains(QString(c.table) + " - count:2"));
    EXPECT_EQ(captions_->captions.value(0), QString::fromUtf8(c.caption));
    EXPECT_EQ(bar_->shown(), 100);
    EXPECT_EQ(log_.result(), "");
}

// A missing old table is a failure for every one of them but the optional authentication table.
TEST_P(StepMailPlainTest, MissingOldTableFailsWithItsEntry) {
    const PlainCase& c = GetParam();
    oldDb_.Execute(QStringLiteral("DROP TABLE [%1]").arg(c.table));
    // The QString is needed: comparing the two char pointers directly would compare addresses, not
    // text.
    if (QString(c.table) == "ステップ認証マスタ") {
        EXPECT_EQ((core_.*c.procedure)(), ProcedureResult::True);
        EXPECT_EQ(log_.result(), "");
        return;
    }

    EXPECT_EQ((core_.*c.procedure)(), ProcedureResult::False) << "never Empty";

    EXPECT_TRUE(log_.result().startsWith("【Err.Number】"));
    // Exactly one entry, so a failure must not be recorded again on its way up.
    EXPECT_EQ(log_.result().count("【Err.Number】"), 1);
    EXPECT_TRUE(
        log_.log().contains(QStringLiteral("【WARN】[cZelkDbConvertCore.%1]\r\n【Err.Number】").arg(c.name)));
    // The bar has to reach 100 after a failure too, not just after a complete copy.
    EXPECT_EQ(bar_->shown(), 100);
}

// Every entry of kPlain runs through both TEST_P bodies, so a new entry needs no further test
// code.
INSTANTIATE_TEST_SUITE_P(Tables, StepMailPlainTest, ::testing::ValuesIn(kPlain));

class StepAuthTest : public StepMailFixture {};

TEST_F(StepAuthTest, OldDatabaseWithoutTheTableLeavesTheNewOneAlone) {
    oldDb_.Execute("DROP TABLE ステップ認証マスタ");
    addRow(newDb_, "ステップ認証マスタ", {{"認証ユーザー", "keep"}});
    EXPECT_EQ(core_.Doステップ認証(), ProcedureResult::True);
    // The missing source must be noticed before the target is emptied, otherwise this row would be
    // lost.
    EXPECT_EQ(count(newDb_, "ステップ認証マスタ", "認証ユーザー='keep'"), 1);
    EXPECT_EQ(log_.result(), "");
}

TEST_F(StepAuthTest, NewDatabaseWithoutTheTableGetsItCreatedAndFilled) {
    newDb_.Execute("DROP TABLE ステップ認証マスタ");
    addRow(oldDb_, "ステップ認証マスタ", {{"認証ユーザー", "user"}, {"認証タイプ", 2}});
    EXPECT_EQ(core_.Doステップ認証(), ProcedureResult::True);
    // A fatal check, since the lines below read the table that the conversion should have created.
    ASSERT_TRUE(cDbUtilities().TableExists(newDb_, "ステップ認証マスタ"));
    EXPECT_EQ(newDb_.TableDefs("ステップ認証マスタ").Fields().size(), 5);
    EXPECT_EQ(count(newDb_, "ステップ認証マスタ", "認証ユーザー='user' AND 認証タイプ=2"), 1);
}

// ---- field-by-field copies ----

class StepMailFieldTest : public StepMailFixture {};

TEST_F(StepMailFieldTest, ScenariosFollowTheValueRules) {
    progress_->setDisplayInterval(0);  // the detail of every row is checked
    // This row has to be gone afterwards; the count of 2 below covers only the scenarios 8 and 5.
    addRow(newDb_, "シナリオマスタ", {{"シナリオID", 3}, {"シナリオ名", "new"}});
    const QDateTime stamp(QDate(2024, 5, 6), QTime(7, 8, 9));
    addRow(oldDb_, "シナリオマスタ",
           {{"シナリオID", 8},
            {"区分ID", 4},
            {"アカウントNo", vb::Null()},
            {"シナリオ名", "  名前  "},
            {"メモ", "  メモ  "},
            {"配信フラグ", true},
            {"対象SQL", " SELECT 1 "},
            {"移行シナリオID", 6},
            {"表示順", 2},
            {"分割番号", 1},
            {"更新日時", stamp},
            {"更新者", vb::Null()}});
    addRow(oldDb_, "シナリオマスタ", {{"シナリオID", 5}, {"シナリオ名", "a"}, {"更新日時", vb::Null()}});

    EXPECT_EQ(core_.Doシナリオ(), ProcedureResult::True);

    EXPECT_EQ(count(newDb_, "シナリオマスタ"), 2);
    jet::Recordset rs = newDb_.OpenRecordset("SELECT * FROM シナリオマスタ WHERE シナリオID=8");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.value("区分ID").toInt(), 4);
    EXPECT_EQ(rs.value("アカウントNo").toInt(), 0) << "a Null number is written as 0";
    // toInt() also yields 0 for a value it cannot convert, so the line above alone would not rule
    // out a stored Null.
    EXPECT_FALSE(vb::IsNull(rs.value("アカウントNo")));
    // Only the name loses its outer blanks; the memo and the SQL text must arrive unchanged.
    EXPECT_EQ(rs.value("シナリオ名").toString(), "名前");
    EXPECT_EQ(rs.value("メモ").toString(), "  メモ  ");
    EXPECT_EQ(rs.value("対象SQL").toString(), " SELECT 1 ");
    EXPECT_EQ(rs.value("配信フラグ").toBool(), true);
    EXPECT_EQ(rs.value("移行シナリオID").toInt(), 6);
    EXPECT_EQ(rs.value("分割番号").toInt(), 1);
    EXPECT_EQ(shownDate(rs.value("更新日時").toDateTime()), shownDate(stamp));
    EXPECT_EQ(rs.value("更新者").toString(), "");
    // Unlike numbers and texts, a Null date stays Null instead of turning into a default value.
    EXPECT_TRUE(vb::IsNull(valueOf(newDb_, "SELECT 更新日時 FROM シナリオマスタ WHERE シナリオID=5")));

    jet::Recordset next = newDb_.OpenRecordset("SELECT * FROM シナリオマスタ");
    next.AddNew();
    // The largest copied id is 8, so numbering goes on at 9 although 5 was added last.
    EXPECT_EQ(next.value("シナリオID").toInt(), 9);
    next.CancelUpdate();
    EXPECT_TRUE(log_.log().contains("シナリオマスタ - count:2"));
    EXPECT_EQ(captions_->captions.value(0), "コンバート中 → シナリオデータ");
    EXPECT_EQ(details_->captions, (QStringList{"[2 件中 1 件まで処理完了]", "[2 件中 2 件まで処理完了]"}));
    // Two rows make each one worth half the bar: 0 at the start, 50 after the first, 100 after the
    // second.
    EXPECT_EQ(bar_->fills, (std::vector<double>{0, 50, 100}));
}

// Here the title keeps its blanks, in contrast to the scenario name, which is trimmed. A Null
// subject is still written as an empty string.
TEST_F(StepMailFieldTest, ManuscriptsKeepTheirTextsAndIds) {
    addRow(oldDb_, "ステップ原稿マスタ",
           {{"原稿ID", 12},
            {"区分ID", 2},
            {"タイトル", " 題 "},
            {"件名テキスト", vb::Null()},
            {"本文テキスト", " 本文\r\n "},
            {"表示順", 3}});
    EXPECT_EQ(core_.Doステップ原稿(), ProcedureResult::True);
    jet::Recordset rs = newDb_.OpenRecordset("SELECT * FROM ステップ原稿マスタ");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.value("原稿ID").toInt(), 12);
    EXPECT_EQ(rs.value("タイトル").toString(), " 題 ");
    EXPECT_EQ(rs.value("件名テキスト").toString(), "");
    EXPECT_EQ(rs.value("本文テキスト").toString(), " 本文\r\n ");
    EXPECT_EQ(rs.value("メール対象").toInt(), 0);
    EXPECT_EQ(captions_->captions.value(0), "コンバート中 → ステップ原稿データ");
    EXPECT_TRUE(log_.log().contains("ステップ原稿マスタ - count:1"));
}

TEST_F(StepMailFieldTest, EmptySourceEmptiesTheTargetAndRestartsTheCounter) {
    addRow(newDb_, "ステップ原稿マスタ", {{"原稿ID", 40}});
    EXPECT_EQ(core_.Doステップ原稿(), ProcedureResult::True);
    EXPECT_EQ(count(newDb_, "ステップ原稿マスタ"), 0);
    EXPECT_TRUE(log_.log().contains("ステップ原稿マスタ - count:0"));
    jet::Recordset next = newDb_.OpenRecordset("SELECT * FROM ステップ原稿マスタ");
    next.AddNew();
    // Numbering starts at 1 again even though the removed row had id 40.
    EXPECT_EQ(next.value("原稿ID").toInt(), 1);
}

// A failing row stops the copy: rows before it stay, no count record, the counter is not re-seeded.
TEST_F(StepMailFieldTest, FailureKeepsTheRowsWrittenSoFar) {
    // Scenario 1 has no 区分ID and fits the narrowed table below; scenario 2 carries the largest
    // 32-bit value and does not.
    addRow(oldDb_, "シナリオマスタ", {{"シナリオID", 1}});
    addRow(oldDb_, "シナリオマスタ", {{"シナリオID", 2}, {"区分ID", 2147483647}});
    // The table is rebuilt with 区分ID as SHORT, a 16-bit column that ends at 32767. Writing
    // 2147483647 into it fails inside the copy, after the procedure has already started on the
    // rows.
    newDb_.Execute("DROP TABLE シナリオマスタ");
    newDb_.Execute(
        "CREATE TABLE シナリオマスタ (シナリオID COUNTER, 区分ID SHORT, アカウントNo LONG, シナリオ名 "
        "TEXT(100), メモ MEMO, 配信対象 SHORT, 配信フラグ YESNO, 削除フラグ YESNO, 重複登録 YESNO, 自動登録 "
        "YESNO, 登録アクション LONG, 対象SQL MEMO, 終了条件 SHORT, 終了アクション LONG, 移行シナリオID LONG, "
        "表示順 LONG, 分割番号 LONG, 更新日時 DATETIME, 更新者 TEXT(50))");

    EXPECT_EQ(core_.Doシナリオ(), ProcedureResult::False);

    // The one row left is scenario 1, so nothing written before the failure is rolled back.
    EXPECT_EQ(count(newDb_, "シナリオマスタ"), 1);
    EXPECT_FALSE(log_.log().contains("シナリオマスタ - count:"));
    EXPECT_TRUE(log_.log().contains("【WARN】[cZelkDbConvertCore.Doシナリオ]"));
    EXPECT_TRUE(log_.result().startsWith("【Err.Number】"));
}

}  // namespace
