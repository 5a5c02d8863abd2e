/*
 * Checks table-level database helpers against real database files: finding tables numbered after a
 * base name, copying a definition with or without rows, copying rows between existing tables, and
 * creating two fixed master tables. Each test opens a fresh file from a DDL text, calls the
 * helper, then reads the result back through the table definitions as plain values that can be
 * compared. One parameterized test also hooks the engine's events to see at which row a commit
 * falls. The hook counts in variables shared at namespace scope, so they must be reset before the
 * hook is installed, and the hook removed afterwards.
 */
#include "db/cDbUtilities.h"

#include "tests/db/PrintQString.h"

#include "platform/jet/Connection.h"
#include "platform/jet/DataType.h"
#include "platform/jet/DbEngine.h"
#include "platform/jet/EngineHook.h"
#include "platform/vb/Variant.h"
#include "tests/db/DdlDatabase.h"
#include "tests/platform/vb/ExpectError.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Apart from the real matches, each name here misses the rule in one way: text before the base
// name, four digits, an underscore, a letter, or a full-width digit. The last two tables serve the
// case-insensitive match and a base name holding characters that are special in a pattern.
const QString kBranchDdl = QStringLiteral(
    "CREATE TABLE 旧送信済みリスト (ID LONG);"
    "CREATE TABLE 送信済みリスト (ID LONG);"
    "CREATE TABLE 送信済みリスト1 (ID LONG);"
    "CREATE TABLE 送信済みリスト1234 (ID LONG);"
    "CREATE TABLE 送信済みリスト_2 (ID LONG);"
    "CREATE TABLE 送信済みリスト2 (ID LONG);"
    "CREATE TABLE 送信済みリストA (ID LONG);"
    "CREATE TABLE 送信済みリスト１ (ID LONG);"
    "CREATE TABLE category2 (ID LONG);"
    "CREATE TABLE [Cat(e)gory] (ID LONG);");

// 顧客 has a column of each type the copy must handle, nearly all with a default, plus a primary key
// and a two-column unique index. 逆順 and 正順 hold the same columns in opposite order, and 狭い has one
// column fewer, for the row-copy tests.
const QString kSourceDdl = QStringLiteral(
    "CREATE TABLE 顧客 ("
    " 顧客ID COUNTER,"
    " 名前 TEXT(40) NOZEROLENGTH NOT NULL DEFAULT \"名無し\","
    " 備考 MEMO DEFAULT \"\","
    " 件数 LONG DEFAULT 5,"
    " 小 SHORT DEFAULT 2,"
    " 率 SINGLE DEFAULT 0.5,"
    " 額 DOUBLE DEFAULT 1.25,"
    " 可 YESNO DEFAULT True,"
    " 登録日 DATETIME DEFAULT Now(),"
    " 料金 CURRENCY DEFAULT 100,"
    " 区分 BYTE DEFAULT 1,"
    " CONSTRAINT PrimaryKey PRIMARY KEY (顧客ID));"
    "CREATE UNIQUE INDEX 名前順 ON 顧客 (名前, 件数);"
    "CREATE TABLE 逆順 (額 DOUBLE, 件数 LONG, 名前 TEXT(40));"
    "CREATE TABLE 正順 (名前 TEXT(40), 件数 LONG, 額 DOUBLE);"
    "CREATE TABLE 狭い (名前 TEXT(40), 件数 LONG);");

// The comparable part of a field definition. The defaulted equality compares every member, so a
// member added here is checked by all tests that compare shapes. Required is not part of it and is
// tested separately.
struct FieldShape {
    QString name;
    int type;
    long size;
    long attributes;
    QString defaultValue;
    bool allowZeroLength;
    QVariant displayControl;
    QVariant unicodeCompression;
    bool operator==(const FieldShape&) const = default;
};

// Walks the property list instead of asking for the name, so a field without the property gives an
// invalid QVariant. Two fields that both lack it then compare equal, while an absent value differs
// from one that was set.
QVariant propertyOf(const jet::Field& field, const QString& name) {
    for (const jet::Property& p : field.Properties()) {
        if (p.Name() == name) return p.Value();
    }
    return QVariant();
}

std::vector<FieldShape> shapeOf(jet::Database& db, const QString& table) {
    std::vector<FieldShape> shapes;
    for (const jet::Field& f : db.TableDefs(table).Fields()) {
        shapes.push_back({f.Name(), f.Type(), f.Size(), f.Attributes(), f.DefaultValue(), f.AllowZeroLength(),
                          propertyOf(f, QStringLiteral("DisplayControl")),
                          propertyOf(f, QStringLiteral("UnicodeCompression"))});
    }
    return shapes;
}

// Flattens each index to one string so that a whole list compares at once, for example
// "PrimaryKey:顧客ID:primary:unique". Fields keep their index order, and the flags appear only when
// set.
QStringList indexesOf(jet::Database& db, const QString& table) {
    QStringList indexes;
    for (const jet::Index& i : db.TableDefs(table).Indexes()) {
        indexes.append(i.Name() + QLatin1Char(':') + i.FieldNames().join(QLatin1Char(',')) +
                       (i.Primary() ? QStringLiteral(":primary") : QString()) +
                       (i.Unique() ? QStringLiteral(":unique") : QString()));
    }
    return indexes;
}

class TableDefinitions : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the database file is closed while its
    // folder still exists.
    void TearDown() override { db.Close(); }
    void open(const QString& ddl) { db = createDdlDatabase(dir.windows() + QStringLiteral("t.mdb"), ddl); }

    // Must stay the first member: capture is built from its path, and members are destroyed in
    // reverse order, so the folder outlives the log capture and the database.
    TempDir dir;
    LogCapture capture{dir.windows()};
    jet::Database db;
    cDbUtilities tools;
};

}  // namespace

// "Category" finds category2 because case is ignored, but does not find Cat(e)gory. The base name
// with parentheses finds itself, so it is matched literally and not as a pattern. A base name
// without tables gives an empty list and a count of 0.
TEST_F(TableDefinitions, BranchTablesAreTheBaseNameAndUpToThreeDigits) {
    open(kBranchDdl);
    struct Case {
        const char* base;
        QStringList names;
    } cases[] = {
        {"送信済みリスト",
         {QStringLiteral("送信済みリスト"), QStringLiteral("送信済みリスト1"),
          QStringLiteral("送信済みリスト2")}},
        {"Category", {QStringLiteral("category2")}},
        {"Cat(e)gory", {QStringLiteral("Cat(e)gory")}},
        {"顧客", {}},
    };
    for (const auto& c : cases) {
        const QString base = QString::fromUtf8(c.base);
        EXPECT_EQ(tools.GetNumberedTableNames(db, base), c.names) << c.base;
        EXPECT_EQ(tools.CountNumberedTables(db, base), c.names.size()) << c.base;
    }
    // The counts are logged too: 3 comes from the first case and 0 from the last.
    EXPECT_TRUE(capture.log().contains(QStringLiteral("【DEBUG】TableCount:3")));
    EXPECT_TRUE(capture.log().contains(QStringLiteral("【DEBUG】TableCount:0")));
    EXPECT_EQ(tools.GetTableNumber(QStringLiteral("送信済みリスト"), QStringLiteral("送信済みリスト12")),
              QStringLiteral("12"));
    // The number comes back as text, and an empty string stands for both the bare base name and a
    // name outside the rule, such as one with four digits.
    EXPECT_EQ(tools.GetTableNumber(QStringLiteral("送信済みリスト"), QStringLiteral("送信済みリスト")),
              QString());
    EXPECT_EQ(tools.GetTableNumber(QStringLiteral("送信済みリスト"), QStringLiteral("送信済みリスト1234")),
              QString());
}

TEST_F(TableDefinitions, CopiedDefinitionKeepsFieldsDefaultsPropertiesAndIndexes) {
    open(kSourceDdl);
    // The counter values 3 and 9 are written explicitly and leave gaps. If the copy numbered its
    // rows anew, they would become 1 and 2, and the count of IDs 3 and 9 further down would fail.
    db.Execute(QStringLiteral("INSERT INTO 顧客 (顧客ID, 名前, 件数) VALUES (3, 'a', 1)"));
    db.Execute(QStringLiteral("INSERT INTO 顧客 (顧客ID, 名前, 件数) VALUES (9, 'b', 2)"));
    tools.CopyTableDefinition(db, QStringLiteral("顧客"), QStringLiteral("顧客2"), true);

    // The expectation starts as the source's own shape and is then changed where a copy is meant
    // to differ from its source.
    std::vector<FieldShape> expected = shapeOf(db, QStringLiteral("顧客"));
    for (FieldShape& f : expected) {
        switch (f.type) {
            case jet::dbBoolean:
                // A copied yes/no field has this display control set, whatever the source field
                // carried.
                f.displayControl = 106;
                break;
            case jet::dbText:
            case jet::dbMemo:
                f.unicodeCompression = true;
                break;
            case jet::dbDate:
            case jet::dbCurrency:
            case jet::dbByte:
                // Defaults of these three types are not carried over: Now(), 100 and 1 all come
                // out empty in the copy, while the text, number and yes/no defaults stay.
                f.defaultValue.clear();
                break;
            default:
                break;
        }
    }
    const std::vector<FieldShape> copied = shapeOf(db, QStringLiteral("顧客2"));
    // Stops the test on a length mismatch, because the loop below indexes both lists with one
    // counter.
    ASSERT_EQ(copied.size(), expected.size());
    for (size_t i = 0; i < copied.size(); ++i) {
        EXPECT_EQ(copied[i].name, expected[i].name);
        EXPECT_TRUE(copied[i] == expected[i]) << expected[i].name.toStdString();
    }
    // Field 1 is 名前. Checking it against literals guards against a comparison that passes merely
    // because both sides were read back empty. The quotes belong to the stored default expression.
    EXPECT_EQ(expected[1].defaultValue, QStringLiteral("\"名無し\""));
    EXPECT_FALSE(expected[1].allowZeroLength);
    // 名前順 is unique in the source, but the copy's index carries no unique flag. The primary key
    // keeps both of its flags.
    EXPECT_EQ(indexesOf(db, QStringLiteral("顧客2")),
              QStringList(
                  {QStringLiteral("PrimaryKey:顧客ID:primary:unique"), QStringLiteral("名前順:名前,件数")}));
    // The argument may carry a WHERE clause after the table name.
    EXPECT_EQ(tools.GetRecordCount(db, QStringLiteral("顧客2 WHERE 顧客ID IN (3, 9)")), 2);
    // 名前 is NOT NULL in the source, yet the copied field accepts Null.
    EXPECT_FALSE(db.TableDefs(QStringLiteral("顧客2")).Fields(QStringLiteral("名前")).Required());
}

// Rows written and commits made, as the engine reports them.
int rowsWritten = 0;
int timerDueAtRow = 0;  // the timer's commit falls due as this row is written; 0: never
QList<int> commitsAtRow;
// The count goes up before the comparison, so a due row of 100 fires the timer on the 100th row,
// and 0 can never match. Events other than the two row events count as commits and are stored with
// the number of rows written so far.
void countEngineEvents(jet::EngineEvent event, const QString&) {
    if (event == jet::EngineEvent::RowWritten) {
        if (++rowsWritten == timerDueAtRow) jet::Connection::fireTimerCommits();
    } else if (event != jet::EngineEvent::WritingRow) {
        commitsAtRow << rowsWritten;
    }
}

// A copied definition reaches the file whole: no commit falls among its rows, so a run killed midway
// cannot leave a table without its properties, indexes or rows, which the next run would take as made.
// A commit that fell due meanwhile is made after its last row; otherwise the copy goes with the next
// commit and makes none of its own (each syncs the file several times).
struct BatchCase {
    const char* name;
    int timerDueAtRow;
    // Whether the copy is expected to commit before it returns. If false, the commit list must
    // still be empty at that point.
    bool commitsItself;
};

class CopiedDefinitionBatch : public TableDefinitions, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(CopiedDefinitionBatch, ReachesTheFileWhole) {
    open(kSourceDdl);
    constexpr int kRows = 2000;
    for (int id = 1; id <= kRows; ++id)
        db.Execute(QStringLiteral("INSERT INTO 顧客 (顧客ID, 名前, 件数) VALUES (%1, 'n', %1)").arg(id));
    // Settles the inserts first, so that no commit still owed for them is counted against the
    // copy.
    db.Commit();
    rowsWritten = 0;
    timerDueAtRow = GetParam().timerDueAtRow;
    commitsAtRow.clear();
    jet::setEngineHook(countEngineEvents);
    tools.CopyTableDefinition(db, QStringLiteral("顧客"), QStringLiteral("顧客2"), true);
    // Taken before the explicit commit, which separates commits made inside the copy from the one
    // made by its caller.
    const QList<int> byTheCopy = commitsAtRow;
    // Makes the single commit when no timer was due. When the copy has already committed, this
    // call must add no second entry.
    db.Commit();
    jet::setEngineHook(nullptr);
    timerDueAtRow = 0;
    // A lower bound, since the hook counts written rows without looking at which table they belong
    // to.
    EXPECT_GE(rowsWritten, kRows);
    // With the timer due at row 100 of at least 2000, the list must hold the final row count and
    // not 100: the commit waited for the last row.
    EXPECT_EQ(byTheCopy, GetParam().commitsItself ? QList<int>{rowsWritten} : QList<int>{});
    EXPECT_EQ(commitsAtRow, QList<int>{rowsWritten});
    EXPECT_EQ(tools.GetRecordCount(db, QStringLiteral("顧客2")), kRows);
}

// The generator turns each case name into part of the test name, so the names may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Commits, CopiedDefinitionBatch,
                         ::testing::Values(BatchCase{"TimerDueAmongTheRows", 100, true},
                                           BatchCase{"NoneDue", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableDefinitions, SameNameDoesNothingAndAnExistingTableFails) {
    open(kSourceDdl);
    // The table count is compared around the call, since copying a table onto itself must neither
    // fail nor add a table.
    const int tables = db.TableDefs().size();
    tools.CopyTableDefinition(db, QStringLiteral("顧客"), QStringLiteral("顧客"), true);
    EXPECT_EQ(db.TableDefs().size(), tables);
    expectVbError(
        3010, [&] { tools.CopyTableDefinition(db, QStringLiteral("顧客"), QStringLiteral("正順"), false); });
    // Names that differ in case only are different names here; the engine then finds the table taken.
    tools.CopyTableDefinition(db, QStringLiteral("正順"), QStringLiteral("Order"), false);
    expectVbError(3010, [&] {
        tools.CopyTableDefinition(db, QStringLiteral("Order"), QStringLiteral("ORDER"), false);
    });
    expectVbError(
        3265, [&] { tools.CopyTableDefinition(db, QStringLiteral("無い"), QStringLiteral("新"), false); });
    // The number is appended directly to the source name, so 12 gives 正順12.
    tools.CopyTableDefinitionNumbered(db, QStringLiteral("正順"), 12, false);
    EXPECT_TRUE(tools.TableExists(db, QStringLiteral("正順12")));
}

TEST_F(TableDefinitions, RowsAreCopiedByPosition) {
    open(kSourceDdl);
    db.Execute(QStringLiteral("INSERT INTO 逆順 (額, 件数, 名前) VALUES (1, 2, '3')"));
    // Field names play no part. The source row (1, 2, '3') fills 名前, 件数 and 額 in that order, so
    // 額's 1 arrives as the text "1" and the text '3' as the number 3.
    tools.CopyTableData(db, QStringLiteral("逆順"), QStringLiteral("正順"));
    jet::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM 正順"));
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.value(QStringLiteral("名前")).toString(), QStringLiteral("1"));
    EXPECT_EQ(rs.value(QStringLiteral("件数")).toInt(), 2);
    EXPECT_DOUBLE_EQ(rs.value(QStringLiteral("額")).toDouble(), 3);
    rs.Close();
}

TEST_F(TableDefinitions, ATargetWithFewerFieldsIsRefusedBeforeAnyRowIsCopied) {
    open(kSourceDdl);
    db.Execute(QStringLiteral("INSERT INTO 正順 (名前, 件数, 額) VALUES ('a', 1, 2)"));
    // 正順 has three fields and 狭い two. The zero count that follows shows that the check comes
    // before the first insert.
    expectVbError(-2147220991L,
                  [&] { tools.CopyTableData(db, QStringLiteral("正順"), QStringLiteral("狭い")); });
    EXPECT_EQ(tools.GetRecordCount(db, QStringLiteral("狭い")), 0);
    // More target fields than source fields is fine: the rest keep their defaults.
    db.Execute(QStringLiteral("INSERT INTO 狭い (名前, 件数) VALUES ('b', 3)"));
    tools.CopyTableData(db, QStringLiteral("狭い"), QStringLiteral("正順"));
    EXPECT_EQ(tools.GetRecordCount(db, QStringLiteral("正順 WHERE 名前 = 'b' AND 件数 = 3")), 1);
}

TEST_F(TableDefinitions, AdministratorAndStepAuthenticationTables) {
    open(QString());
    tools.CreateAdminMasterTable(db);
    tools.CreateStepAuthMasterTable(db);
    // An empty brace pair is an invalid QVariant, meaning the property must be absent. The text
    // field here has Unicode compression, while the text fields of the second table must not have
    // it.
    const std::vector<FieldShape> admin = {
        {QStringLiteral("管理ID"), jet::dbLong, 4, jet::dbAutoIncrField, QString(), false, {}, {}},
        {QStringLiteral("HardkeyID"), jet::dbLong, 4, 0, QStringLiteral("-1"), false, {}, {}},
        {QStringLiteral("使用者名"), jet::dbText, 50, 0, QStringLiteral("\"\""), true, {}, true},
        {QStringLiteral("権限レベル"), jet::dbLong, 4, 0, QStringLiteral("-1"), false, {}, {}},
        {QStringLiteral("起動時表示"), jet::dbBoolean, 1, 0, QStringLiteral("False"), false, 106, {}},
    };
    const std::vector<FieldShape> auth = {
        {QStringLiteral("認証ユーザー"), jet::dbText, 255, 0, QStringLiteral("\"\""), true, {}, {}},
        {QStringLiteral("認証コード"), jet::dbText, 255, 0, QStringLiteral("\"\""), true, {}, {}},
        {QStringLiteral("認証タイプ"), jet::dbLong, 4, 0, QStringLiteral("-1"), false, {}, {}},
        {QStringLiteral("更新日時"), jet::dbDate, 8, 0, QString(), false, {}, {}},
        {QStringLiteral("更新者"), jet::dbText, 255, 0, QStringLiteral("\"\""), true, {}, {}},
    };
    for (const auto& [table, shape] : {std::pair{QStringLiteral("管理者マスタ"), admin},
                                       std::pair{QStringLiteral("ステップ認証マスタ"), auth}}) {
        const std::vector<FieldShape> actual = shapeOf(db, table);
        ASSERT_EQ(actual.size(), shape.size());
        for (size_t i = 0; i < shape.size(); ++i) {
            EXPECT_TRUE(actual[i] == shape[i]) << table.toStdString() << " " << shape[i].name.toStdString();
            // Checked apart from the shape comparison, which does not cover Required.
            EXPECT_FALSE(db.TableDefs(table).Fields(shape[i].name).Required());
        }
    }
    EXPECT_EQ(indexesOf(db, QStringLiteral("管理者マスタ")),
              QStringList({QStringLiteral("PrimaryKey:管理ID:primary:unique")}));
    EXPECT_TRUE(indexesOf(db, QStringLiteral("ステップ認証マスタ")).isEmpty());
    // Creation does not replace or skip: with the tables already present, a second call fails with
    // the same error as a copy onto an existing table.
    expectVbError(3010, [&] { tools.CreateAdminMasterTable(db); });
    expectVbError(3010, [&] { tools.CreateStepAuthMasterTable(db); });
}
