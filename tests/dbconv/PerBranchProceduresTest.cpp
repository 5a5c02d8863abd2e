/*
 * Holds the procedures that convert a table for each branch to one common behaviour. kFamilies
 * supplies for each a plain table, a row to insert and a condition to find it again, so the same
 * four tests run over main and mail databases alike. The tests vary which side has a branch table:
 * none in the old database, one or two missing in the new one, or one that only the new one holds.
 * In each case the tables are arranged first, the procedure is run once, and the new tables are
 * then examined, with the log or result text where it matters.
 */
#include "tests/dbconv/CoreFixture.h"

#include "db/cDbUtilities.h"

namespace {

// One per-branch procedure: the family it walks, a row its conversion keeps, and the condition that
// finds that row again in the new table.
struct BranchFamily {
    // Must equal the label that the procedure writes to the log, because one test builds the
    // expected warning from it.
    const char* procedure;
    ProcedureResult (cZelkDbConvertCore::*run)();
    bool mail;
    const char* plain;
    QVariantMap row;
    const char* found;
    bool needsOldTable;  // false: a missing old family is no failure
};

void PrintTo(const BranchFamily& family, std::ostream* os) {
    *os << family.procedure;
}

// Each row uses the number 41 and its condition asks for that number again, so a hit means the row
// arrived with its number unchanged. DoメールID is the one entry that accepts a missing old family.
const BranchFamily kFamilies[] = {
    {"Do検索条件", &cZelkDbConvertCore::Do検索条件, false, "検索条件マスタ", {{"番号", 41}}, "番号=41", true},
    {"Doアクション",
     &cZelkDbConvertCore::Doアクション,
     false,
     "アクションマスタ",
     {{"アクションNo", 41}},
     "アクションNo=41",
     true},
    {"Doルール",
     &cZelkDbConvertCore::Doルール,
     false,
     "ルールマスタ",
     {{"ルールNo", 41}},
     "ルールNo=41",
     true},
    {"Doランク",
     &cZelkDbConvertCore::Doランク,
     false,
     "ランクマスタ",
     {{"番号", 41}, {"切替フラグ", 1}},
     "番号=41",
     true},
    {"Do顧客", &cZelkDbConvertCore::Do顧客, false, "顧客マスタ", {{"顧客番号", 41}}, "顧客番号=41", true},
    {"Do顧客希望",
     &cZelkDbConvertCore::Do顧客希望,
     false,
     "顧客希望管理",
     {{"顧客番号", 41}, {"希望番号", 1}, {"物件種別", 1}, {"賃料max", 5}},
     "顧客番号=41",
     true},
    {"Do送信済み",
     &cZelkDbConvertCore::Do送信済み,
     false,
     "送信済みリスト",
     {{"顧客番号", 41}, {"物件番号", 1}},
     "顧客番号=41",
     true},
    {"Doスケジュール",
     &cZelkDbConvertCore::Doスケジュール,
     false,
     "スケジュールマスタ",
     {{"スケジュールNo", 41}},
     "スケジュールNo=41",
     true},
    {"Do雛型署名", &cZelkDbConvertCore::Do雛型署名, false, "雛形署名マスタ", {{"番号", 41}}, "番号=41", true},
    {"Do雛形説明", &cZelkDbConvertCore::Do雛形説明, false, "雛形説明マスタ", {{"ID", 41}}, "ID=41", true},
    {"Doメールフォルダ",
     &cZelkDbConvertCore::Doメールフォルダ,
     true,
     "メールフォルダ",
     {{"フォルダID", 41}},
     "フォルダID=41",
     true},
    {"DoメールID", &cZelkDbConvertCore::DoメールID, true, "メッセージIDマスタ", {{"ID", 41}}, "ID=41", false},
    {"Do仕訳ルール", &cZelkDbConvertCore::Do仕訳ルール, true, "仕訳マスタ", {{"ID", 41}}, "ID=41", true},
};

class PerBranchProceduresTest : public CoreFixture, public ::testing::WithParamInterface<BranchFamily> {
protected:
    // The old database gets branches 0, 1 and 2. The tests rely on this when they choose 2 as an
    // existing branch and 3 or 7 as ones the fixture does not make.
    PerBranchProceduresTest() : CoreFixture(3) {}
    jet::Database& oldOf(const BranchFamily& f) { return f.mail ? oldMailDb_ : oldDb_; }
    jet::Database& newOf(const BranchFamily& f) { return f.mail ? newMailDb_ : newDb_; }
    ProcedureResult run(const BranchFamily& f) { return (core_.*f.run)(); }
    // Branch 0 is the plain name, so 検索条件マスタ becomes 検索条件マスタ2 for branch 2.
    static QString numbered(const BranchFamily& f, int branch) {
        return QString::fromUtf8(f.plain) + (branch == 0 ? QString() : QString::number(branch));
    }
};

// No table of the family in the old database: the procedure fails with the one error number, names the
// table in the result text and leaves the new tables as they were.
TEST_P(PerBranchProceduresTest, NoOldTableFailsWithOneErrorNumber) {
    const BranchFamily& f = GetParam();
    for (int branch = 0; branch < branches_; ++branch)
        oldOf(f).Execute(QStringLiteral("DROP TABLE [%1]").arg(numbered(f, branch)));
    // This row stands in the new database and must survive whether the procedure then fails or
    // succeeds.
    addRow(newOf(f), f.plain, f.row);

    const ProcedureResult result = run(f);

    EXPECT_EQ(count(newOf(f), f.plain), 1);
    // For a family that may be missing, success and the untouched row are all there is to check.
    // The lines below expect an error that such a procedure does not record.
    if (!f.needsOldTable) {
        EXPECT_EQ(result, ProcedureResult::True);
        return;
    }
    EXPECT_EQ(result, ProcedureResult::False);
    EXPECT_TRUE(log_.result().startsWith("【Err.Number】3078\r\n")) << log_.result().toStdString();
    EXPECT_TRUE(log_.result().contains(QString::fromUtf8(f.plain)));
    EXPECT_TRUE(log_.log().contains(QStringLiteral("【WARN】[cZelkDbConvertCore.%1]").arg(f.procedure)));
}

// A branch table that the new database lacks is created from its plain table and filled.
TEST_P(PerBranchProceduresTest, AMissingNewTableIsCreatedAndFilled) {
    const BranchFamily& f = GetParam();
    const QString table = numbered(f, 2);
    cDbUtilities utilities;
    // Guards the starting point: were the table already there, the test would show the filling but
    // not the creation.
    ASSERT_FALSE(utilities.TableExists(newOf(f), table));
    // Only branch 2 gets a row, so the plain table must end up without it. A hit there would mean
    // that the rows went to the wrong target.
    addRow(oldOf(f), table, f.row);

    EXPECT_EQ(run(f), ProcedureResult::True) << log_.result().toStdString();

    ASSERT_TRUE(utilities.TableExists(newOf(f), table));
    EXPECT_EQ(newOf(f).TableDefs(table).Fields().size(), newOf(f).TableDefs(f.plain).Fields().size());
    EXPECT_EQ(count(newOf(f), table, f.found), 1);
    EXPECT_EQ(count(newOf(f), f.plain, f.found), 0);
}

// Several missing branch tables are all created, in branch order, and each gets its own rows.
TEST_P(PerBranchProceduresTest, EveryMissingNewTableIsCreatedInBranchOrder) {
    const BranchFamily& f = GetParam();
    const QString second = numbered(f, 2);
    const QString third = numbered(f, 3);
    cDbUtilities utilities;
    // Branch 3 lies beyond what the fixture makes, so it is added to the old database with the
    // definition of the plain table.
    utilities.CopyTableDefinition(oldOf(f), f.plain, third, false);
    ASSERT_FALSE(utilities.TableExists(newOf(f), second));
    ASSERT_FALSE(utilities.TableExists(newOf(f), third));
    addRow(oldOf(f), second, f.row);
    addRow(oldOf(f), third, f.row);

    EXPECT_EQ(run(f), ProcedureResult::True) << log_.result().toStdString();

    // The position in this list stands for the branch order. Both names are asserted first,
    // because indexOf gives -1 for a missing name and the comparison could then hold by accident.
    const QStringList names = utilities.GetNumberedTableNames(newOf(f), f.plain);
    ASSERT_TRUE(names.contains(second) && names.contains(third)) << names.join(',').toStdString();
    EXPECT_LT(names.indexOf(second), names.indexOf(third));
    EXPECT_EQ(count(newOf(f), second, f.found), 1);
    EXPECT_EQ(count(newOf(f), third, f.found), 1);
    // A created table has to bring the plain table's indexes along, not just its columns.
    EXPECT_EQ(newOf(f).TableDefs(third).Indexes().size(), newOf(f).TableDefs(f.plain).Indexes().size());
}

// A branch table that only the new database holds is neither emptied nor filled.
TEST_P(PerBranchProceduresTest, ATableOnlyInTheNewDatabaseIsLeftAlone) {
    const BranchFamily& f = GetParam();
    // The old database has no branch 7, so this table has no source to be filled from.
    const QString table = numbered(f, 7);
    cDbUtilities().CopyTableDefinition(newOf(f), f.plain, table, false);
    addRow(newOf(f), table, f.row);
    // Gives the procedure a row to convert, so that the run does real work while branch 7 is left
    // out.
    addRow(oldOf(f), numbered(f, 1), f.row);

    EXPECT_EQ(run(f), ProcedureResult::True) << log_.result().toStdString();

    // The total and the filtered count are both 1, so the one row left is the row put in: nothing
    // was deleted and nothing was added.
    EXPECT_EQ(count(newOf(f), table), 1);
    EXPECT_EQ(count(newOf(f), table, f.found), 1);
    EXPECT_FALSE(log_.log().contains(table + " - count:"));
}

INSTANTIATE_TEST_SUITE_P(Families, PerBranchProceduresTest, ::testing::ValuesIn(kFamilies),
                         [](const ::testing::TestParamInfo<BranchFamily>& info) {
                             // GoogleTest accepts only ASCII letters, digits and underscores in
                             // these names, which rules out the Japanese procedure names. Family0
                             // is Do検索条件 and Family12 is Do仕訳ルール; an entry inserted in between
                             // shifts the numbers after it.
                             return "Family" + std::to_string(info.index);
                         });

}  // namespace
