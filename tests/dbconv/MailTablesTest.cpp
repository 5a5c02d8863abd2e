/*
 * Checks the procedures that copy a family of mail tables: a plain table and its branch tables,
 * whose names add a number to the plain one. MailBranchTest runs three such procedures over an old
 * database with branches 0 to 2, once successfully and once with a middle table that cannot be
 * copied. MailTablesTest adds the cases that concern one procedure, such as a family that is
 * absent from the old database or an edition that was not set. The tests fill the old tables
 * first, call the procedure on the shared core and then compare the new tables, the log and the
 * result text.
 */
#include "tests/dbconv/CoreFixture.h"

#include "platform/jet/DataType.h"
#include "platform/vb/VbError.h"

namespace {

using Procedure = ProcedureResult (cZelkDbConvertCore::*)();

// The base is the plain table's name, from which the fixture builds the branch names. The id and
// text columns are the two that the tests write and read back.
struct BranchCase {
    const char* name;
    Procedure procedure;
    const char* base;
    const char* idColumn;
    const char* textColumn;
    const char* caption;
};

const BranchCase kBranchCopies[] = {
    {"Doメールフォルダ", &cZelkDbConvertCore::Doメールフォルダ, "メールフォルダ", "フォルダID", "フォルダ名",
     "コンバート中 → メールフォルダデータ"},
    {"DoメールID", &cZelkDbConvertCore::DoメールID, "メッセージIDマスタ", "ID", "メッセージID",
     "コンバート中 → メッセージIDデータ"},
    {"Do仕訳ルール", &cZelkDbConvertCore::Do仕訳ルール, "仕訳マスタ", "ID", "条件文字列",
     "コンバート中 → 仕訳ルールデータ"},
};

void PrintTo(const BranchCase& c, std::ostream* os) {
    *os << c.name;
}

// Old mail database with three branches, new one with the plain tables only.
class MailBranchTest : public CoreFixture, public ::testing::WithParamInterface<BranchCase> {
protected:
    MailBranchTest() : CoreFixture(3) {}
    // Branch 0 is the plain table without a number: メールフォルダ, then メールフォルダ1 and メールフォルダ2.
    QString table(int branch) const {
        const QString base = GetParam().base;
        return branch == 0 ? base : base + QString::number(branch);
    }
    // The text names its branch and has blanks at both ends, so one comparison shows both where a
    // row came from and that it was trimmed.
    void addOld(int branch, int id) {
        addRow(oldMailDb_, table(branch),
               {{GetParam().idColumn, id}, {GetParam().textColumn, QStringLiteral(" b%1 ").arg(branch)}});
    }
};

TEST_P(MailBranchTest, CreatesMissingBranchTablesAndFillsEachFromItsNamesake) {
    const BranchCase& c = GetParam();
    // This row must be replaced: with it left in place the plain table would count 2 rows instead
    // of 1.
    addRow(newMailDb_, table(0), {{c.idColumn, 99}, {c.textColumn, "before"}});
    // The ids 10, 11 and 12 differ by branch, so rows that landed in another branch's table would
    // be noticed.
    for (int branch = 0; branch < 3; ++branch) addOld(branch, 10 + branch);

    EXPECT_EQ((core_.*c.procedure)(), ProcedureResult::True);

    for (int branch = 0; branch < 3; ++branch) {
        const QString name = table(branch);
        // Ends the test if the count is wrong, because the two reads below take the value of a
        // single row.
        ASSERT_EQ(count(newMailDb_, name), 1) << name.toStdString();
        EXPECT_EQ(
            valueOf(newMailDb_, QStringLiteral("SELECT [%1] FROM [%2]").arg(c.textColumn, name)).toString(),
            QStringLiteral("b%1").arg(branch));
        EXPECT_EQ(valueOf(newMailDb_, QStringLiteral("SELECT [%1] FROM [%2]").arg(c.idColumn, name)).toInt(),
                  10 + branch);
        EXPECT_TRUE(log_.log().contains(name + " - count:1"));
    }
    // The created tables carry the plain table's counter column.
    EXPECT_TRUE(newMailDb_.TableDefs(table(2)).Fields(QString::fromUtf8(c.idColumn)).Attributes() &
                jet::dbAutoIncrField);
    EXPECT_EQ(captions_->captions.value(0), QString::fromUtf8(c.caption));
    EXPECT_EQ(log_.result(), "");
}

// A failing middle table stops the walk: earlier tables keep their new rows, later ones are not reached.
TEST_P(MailBranchTest, FailingBranchTableStopsTheWalk) {
    const BranchCase& c = GetParam();
    for (int branch = 0; branch < 3; ++branch) addOld(branch, 10 + branch);
    // The middle table gets one column more than its counterpart, while tables 0 and 2 could still
    // be copied.
    jet::TableDef broken = oldMailDb_.TableDefs(table(1));
    broken.AppendField(broken.CreateField(QStringLiteral("余分"), jet::dbLong));

    EXPECT_EQ((core_.*c.procedure)(), ProcedureResult::False);

    EXPECT_EQ(count(newMailDb_, table(0)), 1);
    // The new database starts without branch 2, and the walk creates such tables on its way. The
    // missing name is therefore the sign that branch 2 was not reached.
    QStringList names;
    for (const jet::TableDef& def : newMailDb_.TableDefs()) names << def.Name();
    EXPECT_FALSE(names.contains(table(2))) << "the walk stopped before the last table";
    EXPECT_EQ(log_.result(),
              "【Err.Number】-2147220991\r\n【Err.Description】対象フィールド数が異なります\r\n");
    EXPECT_TRUE(log_.log().contains(QStringLiteral("【WARN】[cZelkDbConvertCore.%1]").arg(c.name)));
}

INSTANTIATE_TEST_SUITE_P(Families, MailBranchTest, ::testing::ValuesIn(kBranchCopies));

class MailTablesTest : public CoreFixture {};

// A missing family is a success for DoメールID, and the existing row stays. Do仕訳ルール answers the same
// situation with a failure, as a later test shows.
TEST_F(MailTablesTest, WithoutMessageIdsNothingChanges) {
    oldMailDb_.Execute("DROP TABLE メッセージIDマスタ");
    addRow(newMailDb_, "メッセージIDマスタ", {{"ID", 5}, {"メッセージID", "kept"}});
    EXPECT_EQ(core_.DoメールID(), ProcedureResult::True);
    EXPECT_EQ(count(newMailDb_, "メッセージIDマスタ"), 1);
    EXPECT_EQ(log_.result(), "");
}

// Up to three digits after the plain name; the matched name is used on both sides.
TEST_F(MailTablesTest, ThreeDigitBranchNumbersAreFound) {
    // The fixture makes no branch 125, so it is created here. Its columns must equal the plain
    // table's in number, or the copy would fail on the field count.
    oldMailDb_.Execute(
        "CREATE TABLE [メールフォルダ125] ([フォルダID] COUNTER, [親フォルダID] LONG, [フォルダ名] "
        "TEXT(100), "
        "[フォルダ種別] SHORT, [表示順] LONG)");
    addRow(oldMailDb_, "メールフォルダ125", {{"フォルダID", 3}, {"フォルダ名", "x"}});
    EXPECT_EQ(core_.Doメールフォルダ(), ProcedureResult::True);
    EXPECT_EQ(count(newMailDb_, "メールフォルダ125"), 1);
}

// No table of the family at all: nothing is changed, and the reason is recorded.
TEST_F(MailTablesTest, NoBranchTableAtAllFails) {
    oldMailDb_.Execute("DROP TABLE 仕訳マスタ");
    addRow(newMailDb_, "仕訳マスタ", {{"ID", 2}});
    EXPECT_EQ(core_.Do仕訳ルール(), ProcedureResult::False);
    EXPECT_EQ(count(newMailDb_, "仕訳マスタ"), 1);
    // 3078 is Jet's error for a table it cannot find.
    EXPECT_TRUE(log_.result().startsWith("【Err.Number】3078\r\n"));
    EXPECT_TRUE(log_.log().contains("【WARN】[cZelkDbConvertCore.Do仕訳ルール]"));
}

// A fresh core gets its two mail databases but no edition. The error leaves the procedure as an
// exception and does not become ProcedureResult::False, and the log stays empty, so a caller has
// to set the edition before the first call.
TEST_F(MailTablesTest, EditionNotSetRaises17) {
    cZelkDbConvertCore core;
    core.setOldMailDatabase(oldMailDb_);
    core.setNewMailDatabase(newMailDb_);
    try {
        core.Doメールフォルダ();
        FAIL() << "no error";
    } catch (const vb::VbError& error) {
        EXPECT_EQ(error.number(), 17);
    }
    EXPECT_EQ(log_.log(), "");
}

}  // namespace
