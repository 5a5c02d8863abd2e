/*
 * Runs the procedures that carry whole tables from the old database to the new one, first as one
 * parameterised suite over a list of procedures, then as a two-branch suite for the schedule
 * table. The tests set up both databases through the fixture, call the procedure on the core, and
 * read back the new rows, the log and the result text. A procedure reports failure through its
 * return value and its log entries rather than by an exception, which is why the failing tests
 * look at both.
 */
#include "tests/dbconv/CoreFixture.h"

#include "platform/jet/DataType.h"

namespace {

using Procedure = ProcedureResult (cZelkDbConvertCore::*)();

// One procedure with the table it copies. The name doubles as the label expected in the log, so it
// has to match the method's spelling exactly.
struct SideCase {
    const char* name;
    Procedure procedure;
    const char* table;
    const char* idColumn;
    const char* textColumn;
    const char* caption;
    bool reseeded;  // the counter follows the largest copied id
};

const SideCase kSideCases[] = {
    {"Doスケジュール管理", &cZelkDbConvertCore::Doスケジュール管理, "スケジュール管理", "ID", "担当者",
     "コンバート中 → スケジュール管理データ", true},
    {"Do接客状況", &cZelkDbConvertCore::Do接客状況, "接客状況マスタ", "状況No", "状況名",
     "コンバート中 → 接客状況データ", false},
    {"Do帯送信用雛型説明", &cZelkDbConvertCore::Do帯送信用雛型説明, "帯送信用雛型説明マスタ", "ID", "説明",
     "コンバート中 → 帯送信用雛形説明データ", false},
    {"Doデータパスマスタ", &cZelkDbConvertCore::Doデータパスマスタ, "データパスマスタ", "ID", "パス",
     "コンバート中 → データパスマスタデータ", true},
    {"Do客付ダウンロードマスタ", &cZelkDbConvertCore::Do客付ダウンロードマスタ, "客付ダウンロードマスタ",
     "ID", "URL", "コンバート中 → 客付ダウンロードデータ", true},
    {"Doスケジュール", &cZelkDbConvertCore::Doスケジュール, "スケジュールマスタ", "スケジュールNo", "件名",
     "コンバート中 → スケジュールデータ", true},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SideCase. Without it a failing parameter is printed as raw bytes.
void PrintTo(const SideCase& c, std::ostream* os) {
    *os << c.name;
}

class SideTablesTest : public CoreFixture, public ::testing::WithParamInterface<SideCase> {};

// The stale row has to vanish, which leaves two rows and not three. The old rows go in with the
// larger id first: a counter that followed the last row copied could offer 5, while one that
// follows the maximum of 21 offers 22.
TEST_P(SideTablesTest, CopiesTheOldRowsWithTheirIds) {
    const SideCase& c = GetParam();
    addRow(newDb_, c.table, {{c.textColumn, "stale"}});
    addRow(oldDb_, c.table, {{c.idColumn, 21}, {c.textColumn, "b"}});
    addRow(oldDb_, c.table, {{c.idColumn, 4}, {c.textColumn, "a"}});

    ASSERT_EQ((core_.*c.procedure)(), ProcedureResult::True) << log_.result().toStdString();

    EXPECT_EQ(count(newDb_, c.table), 2);
    EXPECT_EQ(
        valueOf(newDb_,
                QStringLiteral("SELECT [%1] FROM [%2] WHERE [%3]=4").arg(c.textColumn, c.table, c.idColumn))
            .toString(),
        "a");
    EXPECT_EQ(
        valueOf(newDb_,
                QStringLiteral("SELECT [%1] FROM [%2] WHERE [%3]=21").arg(c.textColumn, c.table, c.idColumn))
            .toString(),
        "b");
    if (c.reseeded) {
        // AddNew already assigns the counter value, so it can be read before the row is saved.
        // CancelUpdate then drops the row again.
        jet::Recordset next = newDb_.OpenRecordset(QStringLiteral("SELECT * FROM [%1]").arg(c.table));
        next.AddNew();
        EXPECT_EQ(next.value(c.idColumn).toInt(), 22);
        next.CancelUpdate();
    }
    EXPECT_TRUE(log_.log().contains(QStringLiteral("【INFO】[cZelkDbConvertCore.%1]").arg(c.name)));
    EXPECT_EQ(captions_->captions.value(0), QString::fromUtf8(c.caption));
    EXPECT_TRUE(log_.result().isEmpty());
}

// An empty source counts as success, and the target is still cleared of its stale row.
TEST_P(SideTablesTest, AnEmptyOldTableLeavesTheNewOneEmpty) {
    const SideCase& c = GetParam();
    addRow(newDb_, c.table, {{c.textColumn, "stale"}});

    EXPECT_EQ((core_.*c.procedure)(), ProcedureResult::True);
    EXPECT_EQ(count(newDb_, c.table), 0);
}

// Different field lists stop the copy before the target is touched.
TEST_P(SideTablesTest, AMismatchedTableFailsWithTheLabel) {
    const SideCase& c = GetParam();
    // The target is rebuilt with the id column alone, so the table name still resolves but the
    // field list falls short of the old one.
    newDb_.Execute(QStringLiteral("DROP TABLE [%1]").arg(c.table));
    jet::TableDef table = newDb_.CreateTableDef(c.table);
    table.AppendField(table.CreateField(c.idColumn, jet::dbLong));
    newDb_.AppendTableDef(table);
    addRow(oldDb_, c.table, {{c.idColumn, 1}});

    EXPECT_EQ((core_.*c.procedure)(), ProcedureResult::False);
    EXPECT_TRUE(log_.result().startsWith("【Err.Number】")) << log_.result().toStdString();
    EXPECT_TRUE(log_.log().contains(QStringLiteral("【WARN】[cZelkDbConvertCore.%1]").arg(c.name)));
}

// Six rows times three parameterised tests make eighteen runs. A row added to kSideCases goes
// through all three.
INSTANTIATE_TEST_SUITE_P(Tables, SideTablesTest, ::testing::ValuesIn(kSideCases));

class ScheduleBranchesTest : public CoreFixture {
protected:
    // Two branches: the first uses the plain table name, the second the same name with 1 appended.
    ScheduleBranchesTest() : CoreFixture(2) {}
};

// The new database starts without スケジュールマスタ1, so the procedure must create it before copying. The
// ids 3 and 7 differ so that a row landing in the wrong branch's table is noticed.
TEST_F(ScheduleBranchesTest, CreatesTheMissingBranchTable) {
    addRow(oldDb_, "スケジュールマスタ", {{"スケジュールNo", 3}, {"件名", "first"}});
    addRow(oldDb_, "スケジュールマスタ1", {{"スケジュールNo", 7}, {"件名", "second"}});

    ASSERT_EQ(core_.Doスケジュール(), ProcedureResult::True) << log_.result().toStdString();

    EXPECT_EQ(valueOf(newDb_, "SELECT 件名 FROM スケジュールマスタ WHERE スケジュールNo=3").toString(),
              "first");
    EXPECT_EQ(valueOf(newDb_, "SELECT 件名 FROM スケジュールマスタ1 WHERE スケジュールNo=7").toString(),
              "second");
    EXPECT_EQ(count(newDb_, "スケジュールマスタ1"), 1);
}

// The second target has no 件名, so its copy is refused. The branches are not undone together: the
// first one's row stays although the whole call returns False, and the failure is entered once.
TEST_F(ScheduleBranchesTest, AFailingSecondBranchKeepsTheFirst) {
    jet::TableDef table = newDb_.CreateTableDef("スケジュールマスタ1");
    table.AppendField(table.CreateField("スケジュールNo", jet::dbLong));
    newDb_.AppendTableDef(table);
    addRow(oldDb_, "スケジュールマスタ", {{"スケジュールNo", 3}, {"件名", "first"}});
    addRow(oldDb_, "スケジュールマスタ1", {{"スケジュールNo", 7}});

    EXPECT_EQ(core_.Doスケジュール(), ProcedureResult::False);

    EXPECT_EQ(count(newDb_, "スケジュールマスタ"), 1);
    EXPECT_EQ(log_.result().count("【Err.Number】"), 1);
    EXPECT_TRUE(log_.log().contains("【WARN】[cZelkDbConvertCore.Doスケジュール]"));
}

TEST_F(ScheduleBranchesTest, NoOldScheduleTableFails) {
    oldDb_.Execute("DROP TABLE [スケジュールマスタ1]");
    oldDb_.Execute("DROP TABLE [スケジュールマスタ]");

    EXPECT_EQ(core_.Doスケジュール(), ProcedureResult::False);
    // 3078 is Jet's error for a table or query it cannot find.
    EXPECT_TRUE(log_.result().contains("【Err.Number】3078"));
}

}  // namespace
