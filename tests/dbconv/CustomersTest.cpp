#include "tests/dbconv/CoreFixture.h"

#include "platform/jet/DataType.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Variant.h"
#include "services/RunShortfalls.h"

namespace {

const QString kNull = QStringLiteral("<Null>");

// The text of a value for comparisons, Null told apart from the empty text.
QString shown(const QVariant& value) {
    return vb::IsNull(value) ? kNull : vb::Text(value);
}

// Creates a table of one long column, so that converting into it or copying from it fails.
void createNarrowTable(jet::Database& db, const QString& name) {
    jet::TableDef table = db.CreateTableDef(name);
    table.AppendField(table.CreateField(QStringLiteral("顧客番号"), jet::dbLong));
    db.AppendTableDef(table);
}

struct CustomerCase {
    const char* column;
    QVariant oldValue;
    QString expected;
};

const QString kOnes150(150, QLatin1Char('1'));
const QString kOnes230(230, QLatin1Char('1'));

const CustomerCase kCustomerCases[] = {
    {"氏名", QStringLiteral("  山田 太郎\r\n"), QStringLiteral("山田 太郎")},
    {"Email", QStringLiteral("a@example.jp\r\n"), QStringLiteral("a@example.jp")},
    {"携帯Email", QStringLiteral(" m@\r\nexample.jp "), QStringLiteral("m@example.jp")},
    {"携帯Email2", QStringLiteral(" m@\r\nexample.jp "), QStringLiteral("m@\r\nexample.jp")},
    {"メモ", QStringLiteral(" line1\r\nline2 "), QStringLiteral("line1\r\nline2")},
    {"顧客コード", vb::Null(), QString()},
    {"住所", QStringLiteral("\t東京 "), QStringLiteral("\t東京")},
    {"接客状況コード", kOnes150, kOnes150 + QString(50, QLatin1Char('0'))},
    {"接客状況コード", kOnes230, kOnes230.left(200)},
    {"接客状況コード", vb::Null(), QString(200, QLatin1Char('0'))},
    {"接客状況コード", QStringLiteral(" 1"),
     (QStringLiteral(" 1") + QString(200, QLatin1Char('0'))).left(200)},
    {"年齢", vb::Null(), QStringLiteral("0")},
    {"人員", 3, QStringLiteral("3")},
    {"顧客種別", 2, QStringLiteral("2")},
    {"即入居", vb::Null(), kNull},
    {"相場可", vb::Null(), kNull},
    {"編集日", vb::Null(), kNull},
    {"接客状況", vb::Null(), kNull},
    {"携帯送信", true, QStringLiteral("True")},
};

class CustomersTest : public CoreFixture {};

// Every rule of the column table, one customer per case, all in one run.
TEST_F(CustomersTest, ConvertsEachColumnByItsRule) {
    const int n = int(std::size(kCustomerCases));
    for (int i = n - 1; i >= 0; --i) {
        addRow(
            oldDb_, "顧客マスタ",
            {{"顧客番号", i + 1}, {QString::fromUtf8(kCustomerCases[i].column), kCustomerCases[i].oldValue}});
    }
    addRow(newDb_, "顧客マスタ", {{"顧客番号", 999}});

    ASSERT_EQ(core_.Do顧客(), ProcedureResult::True) << log_.result().toStdString();

    EXPECT_EQ(count(newDb_, "顧客マスタ"), n);
    for (int i = 0; i < n; ++i) {
        const CustomerCase& c = kCustomerCases[i];
        const QVariant value = valueOf(
            newDb_, QStringLiteral("SELECT [%1] FROM 顧客マスタ WHERE 顧客番号=%2").arg(c.column).arg(i + 1));
        EXPECT_EQ(shown(value), c.expected) << c.column << " case " << i;
    }
    // The old rows were added in descending number; the new ones are written in ascending number.
    QStringList ascending;
    for (int i = 1; i <= n; ++i) ascending << QString::number(i);
    EXPECT_EQ(writeOrder(newDb_, "顧客マスタ", "顧客番号"), ascending)
        << "rows go in ascending customer number";

    EXPECT_TRUE(log_.log().contains("【INFO】[cZelkDbConvertCore.Do顧客]"));
    EXPECT_TRUE(log_.log().contains(QStringLiteral("顧客マスタ - count:%1").arg(n)));
    EXPECT_EQ(captions_->captions.value(0), QStringLiteral("コンバート中 → 顧客データ"));
    EXPECT_EQ(details_->shown(), QStringLiteral("[%1 件中 %1 件まで処理完了]").arg(n));
    EXPECT_TRUE(log_.result().isEmpty());
}

TEST_F(CustomersTest, AnEmptyOldTableEmptiesTheNewOne) {
    addRow(newDb_, "顧客マスタ", {{"顧客番号", 5}});

    EXPECT_EQ(core_.Do顧客(), ProcedureResult::True);

    EXPECT_EQ(count(newDb_, "顧客マスタ"), 0);
    EXPECT_TRUE(log_.log().contains("顧客マスタ - count:0"));
    EXPECT_TRUE(details_->captions.isEmpty());
}

TEST_F(CustomersTest, ATargetThatLacksAColumnFailsTheProcedure) {
    newDb_.Execute("DROP TABLE [顧客マスタ]");
    createNarrowTable(newDb_, "顧客マスタ");
    addRow(oldDb_, "顧客マスタ", {{"顧客番号", 1}});

    EXPECT_EQ(core_.Do顧客(), ProcedureResult::False);

    EXPECT_TRUE(log_.result().startsWith("【Err.Number】")) << log_.result().toStdString();
    EXPECT_TRUE(log_.log().contains("【WARN】[cZelkDbConvertCore.Do顧客]"));
    EXPECT_EQ(count(newDb_, "顧客マスタ"), 0);
}

// A damaged old installation without the first branch's table is a failure, not an empty success.
TEST_F(CustomersTest, AnOldDatabaseWithoutTheTableFails) {
    oldDb_.Execute("DROP TABLE [顧客マスタ]");

    EXPECT_EQ(core_.Do顧客(), ProcedureResult::False);
    EXPECT_TRUE(log_.result().contains("【Err.Number】3078"));
    EXPECT_TRUE(log_.log().contains("【WARN】[cZelkDbConvertCore.Do顧客]"));
}

TEST_F(CustomersTest, WithoutAnEditionRaisesBeforeAnyRecord) {
    cZelkDbConvertCore fresh;
    fresh.setOldDatabase(oldDb_);
    fresh.setNewDatabase(newDb_);
    using Procedure = ProcedureResult (cZelkDbConvertCore::*)();
    for (Procedure procedure : {&cZelkDbConvertCore::Do顧客, &cZelkDbConvertCore::Do顧客希望,
                                &cZelkDbConvertCore::Do送信済み, &cZelkDbConvertCore::Doスケジュール}) {
        try {
            (fresh.*procedure)();
            ADD_FAILURE() << "no error raised";
        } catch (const vb::VbError& error) {
            EXPECT_EQ(error.number(), 17);
        }
    }
    EXPECT_FALSE(log_.log().contains("cZelkDbConvertCore.Do"));
    EXPECT_TRUE(log_.result().isEmpty());
}

class CustomerBranchesTest : public CoreFixture {
protected:
    CustomerBranchesTest() : CoreFixture(3) {}
};

TEST_F(CustomerBranchesTest, EachBranchGetsItsOwnNewTable) {
    addRow(oldDb_, "顧客マスタ", {{"顧客番号", 1}, {"氏名", "first"}});
    addRow(oldDb_, "顧客マスタ1", {{"顧客番号", 2}, {"氏名", "second"}});
    addRow(oldDb_, "顧客マスタ2", {{"顧客番号", 3}, {"氏名", "third"}});
    addRow(oldDb_, "顧客マスタ2", {{"顧客番号", 4}, {"氏名", "third too"}});

    ASSERT_EQ(core_.Do顧客(), ProcedureResult::True) << log_.result().toStdString();

    EXPECT_EQ(valueOf(newDb_, "SELECT 氏名 FROM 顧客マスタ").toString(), "first");
    EXPECT_EQ(valueOf(newDb_, "SELECT 氏名 FROM 顧客マスタ1").toString(), "second");
    EXPECT_EQ(count(newDb_, "顧客マスタ2"), 2);
    EXPECT_EQ(newDb_.TableDefs("顧客マスタ2").Fields().size(),
              newDb_.TableDefs("顧客マスタ").Fields().size());
    EXPECT_TRUE(log_.log().contains("顧客マスタ1 - count:1"));
    EXPECT_TRUE(log_.log().contains("顧客マスタ2 - count:2"));
}

// The failing branch keeps what it had; the branches before it stay converted.
TEST_F(CustomerBranchesTest, AFailingBranchEndsTheWalk) {
    createNarrowTable(newDb_, "顧客マスタ1");
    addRow(oldDb_, "顧客マスタ", {{"顧客番号", 1}});
    addRow(oldDb_, "顧客マスタ1", {{"顧客番号", 2}});

    EXPECT_EQ(core_.Do顧客(), ProcedureResult::False);

    EXPECT_EQ(count(newDb_, "顧客マスタ"), 1);
    EXPECT_EQ(count(newDb_, "顧客マスタ1"), 0);
    EXPECT_EQ(log_.result().count("【Err.Number】"), 1);
}

struct MissingBranchCase {
    const char* name;
    ProcedureResult (cZelkDbConvertCore::*procedure)();
    bool mail;           // the table is dropped from the old mail database, else the old main one
    const char* table;   // dropped
    const char* kept;    // the plain table, converted all the same
    const char* column;  // of its one row
    const char* database;
};

void PrintTo(const MissingBranchCase& c, std::ostream* os) {
    *os << c.name;
}

class MissingBranchTableTest : public CoreFixture, public ::testing::WithParamInterface<MissingBranchCase> {
protected:
    MissingBranchTableTest() : CoreFixture(3) {}
};

// A branch of the sent lists without its table of a per-branch name in the old database is work the
// run cannot do: the other branches are converted, and the missing table is a shortfall named once in
// the log and the result text, however often the name is walked.
TEST_P(MissingBranchTableTest, IsAShortfallNamedOnce) {
    const MissingBranchCase& c = GetParam();
    jet::Database& old = c.mail ? oldMailDb_ : oldDb_;
    addRow(old, c.kept, {{c.column, 1}});
    old.Execute(QStringLiteral("DROP TABLE [%1]").arg(QString::fromUtf8(c.table)));

    ASSERT_EQ((core_.*c.procedure)(), ProcedureResult::True) << log_.result().toStdString();
    ASSERT_EQ((core_.*c.procedure)(), ProcedureResult::True);

    EXPECT_EQ(count(c.mail ? newMailDb_ : newDb_, c.kept), 1);
    const QString line = QString::fromUtf8(c.table) + " が旧データベース " + QString::fromUtf8(c.database) +
                         " にないため、コンバートしていません。";
    EXPECT_EQ(Shortfalls().Lines(), QStringList{line});
    EXPECT_EQ(log_.result().count(line), 1);
    EXPECT_TRUE(log_.log().contains("【WARN】" + line));
}

INSTANTIATE_TEST_SUITE_P(
    Tables, MissingBranchTableTest,
    ::testing::Values(MissingBranchCase{"Customers", &cZelkDbConvertCore::Do顧客, false, "顧客マスタ1",
                                        "顧客マスタ", "顧客番号", "C6VmrDB.mdb"},
                      MissingBranchCase{"MailRules", &cZelkDbConvertCore::Do仕訳ルール, true, "仕訳マスタ2",
                                        "仕訳マスタ", "条件項目", "C6VmrMailDB.mdb"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
