/*
 * Runs a list of table copies through one parameterised test, then checks edge cases on a few of
 * them. Each case pairs a conversion function with its table and first caption, and the rows are
 * generated from the field list the table itself reports, so no table needs data written by hand.
 * The test seeds both databases, calls the function, then reads the new table, the log and the
 * captions through the fixture. The row numbers 1, 2 and 7 tie the steps together, since they
 * settle the texts and ids that the assertions expect.
 */
#include "tests/dbconv/CoreFixture.h"

#include "platform/jet/DataType.h"
#include "platform/vb/Variant.h"

#include <QDateTime>

namespace {

using Procedure = ProcedureResult (cZelkDbConvertCore::*)();

// The name has to equal the function's name as logged, because the test searches the log for it
// after "cZelkDbConvertCore.".
struct CopyCase {
    const char* name;
    Procedure procedure;
    const char* table;
    const char* caption;
};

// A further copy needs only a new entry here, provided its columns are of types that sampleValue
// can fill.
const CopyCase kCopies[] = {
    {"Do種目", &cZelkDbConvertCore::Do種目, "種目マスタ", "コンバート中 → 種目データ"},
    {"Do特選", &cZelkDbConvertCore::Do特選, "特選マスタ", "コンバート中 → 特選データ"},
    {"Do特色", &cZelkDbConvertCore::Do特色, "特色マスタ", "コンバート中 → 特色データ"},
    {"Doエリア", &cZelkDbConvertCore::Doエリア, "エリアマスタ", "コンバート中 → エリアデータ"},
    {"Do駅名", &cZelkDbConvertCore::Do駅名, "駅名マスタ", "コンバート中 → 駅名データ"},
    {"Doエリア駅", &cZelkDbConvertCore::Doエリア駅, "エリア駅", "コンバート中 → エリア駅データ"},
    {"Do間取", &cZelkDbConvertCore::Do間取, "B_間取マスタ", "コンバート中 → 間取データ"},
    {"Do検索条件グループマスタ", &cZelkDbConvertCore::Do検索条件グループマスタ, "検索条件グループマスタ",
     "コンバート中 → 検索条件グループデータ"},
    {"Do画像マスタ", &cZelkDbConvertCore::Do画像マスタ, "画像マスタ", "コンバート中 → 画像マスタデータ"},
    {"Do棟削除履歴", &cZelkDbConvertCore::Do棟削除履歴, "棟削除履歴", "コンバート中 → 棟削除履歴データ"},
    {"Doお勧め一覧", &cZelkDbConvertCore::Doお勧め一覧, "お勧め一覧", "コンバート中 → お勧め一覧データ"},
    {"Doレインズ上書き", &cZelkDbConvertCore::Doレインズ上書き, "レインズ上書きマスタ",
     "コンバート中 → レインズ上書きデータ"},
    {"Do価格履歴", &cZelkDbConvertCore::Do価格履歴, "価格履歴マスタ", "コンバート中 → 価格履歴データ"},
    {"Do物件分類履歴", &cZelkDbConvertCore::Do物件分類履歴, "物件分類変更履歴",
     "コンバート中 → 物件分類履歴データ"},
    {"Do物件削除履歴", &cZelkDbConvertCore::Do物件削除履歴, "物件削除履歴",
     "コンバート中 → 物件削除履歴データ"},
    {"DoCategory", &cZelkDbConvertCore::DoCategory, "Category",
     "コンバート中 → Categoryデータ(動的ページ用)"},
    {"DoRecommend", &cZelkDbConvertCore::DoRecommend, "Recommend",
     "コンバート中 → Recommendデータ(動的ページ用)"},
    {"DoTrait", &cZelkDbConvertCore::DoTrait, "Trait", "コンバート中 → Traitデータ(動的ページ用)"},
    {"DoSearchConditions", &cZelkDbConvertCore::DoSearchConditions, "SearchConditions",
     "コンバート中 → SearchConditionsデータ(動的ページ用)"},
    {"DoSearchSet", &cZelkDbConvertCore::DoSearchSet, "SearchSet",
     "コンバート中 → SearchSetデータ(動的ページ用)"},
    {"DoCategoryType", &cZelkDbConvertCore::DoCategoryType, "CategoryType",
     "コンバート中 → CategoryTypeデータ(動的ページ用)"},
    {"DoKind", &cZelkDbConvertCore::DoKind, "Kind", "コンバート中 → Kindデータ(動的ページ用)"},
};

// A value of the column's type that differs per row; texts carry blanks at both ends.
QVariant sampleValue(const jet::Field& field, int row) {
    // The row number doubles as the day of January 2020, so it must stay within 1 to 31 for tables
    // with a date column.
    switch (field.Type()) {
        case jet::dbText:
        case jet::dbMemo:
            return QStringLiteral(" t%1 ").arg(row);
        case jet::dbDate:
            return QDateTime(QDate(2020, 1, row), QTime(9, 30));
        case jet::dbBoolean:
            return row % 2 == 0;
        default:
            // Rows 1, 2 and 7 give 11, 21 and 71. Counter columns take this branch too, which is
            // where the expected next id of 22 comes from.
            return 10 * row + 1;
    }
}

// Fills the counter column like any other, so the ids are known beforehand instead of being handed
// out by the engine.
QVariantMap sampleRow(jet::Database& db, const QString& table, int row) {
    QVariantMap values;
    for (const jet::Field& field : db.TableDefs(table).Fields())
        values[field.Name()] = sampleValue(field, row);
    return values;
}

// Finds the first Long field with the auto-increment bit set; an empty name means the table has no
// counter and the caller skips that check.
QString counterColumn(jet::Database& db, const QString& table) {
    for (const jet::Field& field : db.TableDefs(table).Fields()) {
        if (field.Type() == jet::dbLong && (field.Attributes() & jet::dbAutoIncrField) != 0)
            return field.Name();
    }
    return QString();
}

// googletest finds this overload by argument-dependent lookup and prints the case name in failures
// instead of the raw bytes of the struct.
void PrintTo(const CopyCase& c, std::ostream* os) {
    *os << c.name;
}

class PlainCopyTest : public CoreFixture, public ::testing::WithParamInterface<CopyCase> {};

// Every old row replaces the new table's rows, ids and values kept, texts trimmed; the counter
// ends just above the largest copied id.
TEST_P(PlainCopyTest, ReplacesTheNewRowsWithTheOldOnes) {
    const CopyCase& c = GetParam();
    const QString table = c.table;
    // The row to be replaced has the text t7 and, where there is a counter, the id 71. That lies
    // above both old ids, so the counter has to come back down to pass.
    addRow(newDb_, table, sampleRow(newDb_, table, 7));
    addRow(oldDb_, table, sampleRow(oldDb_, table, 1));
    addRow(oldDb_, table, sampleRow(oldDb_, table, 2));

    // The inner parentheses are required, because a call binds tighter than the .* operator.
    EXPECT_EQ((core_.*c.procedure)(), ProcedureResult::True);

    EXPECT_EQ(count(newDb_, table), 2);
    jet::Recordset rs = newDb_.OpenRecordset(QStringLiteral("SELECT * FROM [%1]").arg(table));
    // Collects the texts of all rows and columns, so the check holds for any layout and row order;
    // a table without text columns leaves the list empty.
    QStringList seen;
    for (; !rs.Eof(); rs.MoveNext()) {
        for (const jet::Field& field : rs.Fields()) {
            if (field.Type() == jet::dbText || field.Type() == jet::dbMemo) seen << field.Value().toString();
        }
    }
    for (const QString& text : seen) EXPECT_TRUE(text == "t1" || text == "t2") << text.toStdString();
    EXPECT_FALSE(seen.contains("t7"));

    const QString counter = counterColumn(newDb_, table);
    if (!counter.isEmpty()) {
        jet::Recordset next = newDb_.OpenRecordset(QStringLiteral("SELECT * FROM [%1]").arg(table));
        // The new record shows its counter value before it is saved, and cancelling it leaves the
        // table with the two copied rows.
        next.AddNew();
        EXPECT_EQ(next.value(counter).toInt(), 22) << "the next id follows the largest copied one";
        next.CancelUpdate();
    }
    EXPECT_TRUE(log_.log().contains(QStringLiteral("【INFO】[cZelkDbConvertCore.%1]").arg(c.name)));
    EXPECT_TRUE(log_.log().contains(table + " - count:2"));
    EXPECT_EQ(captions_->captions.value(0), QString::fromUtf8(c.caption));
    EXPECT_EQ(details_->captions.last(), "2 件中 2 件まで処理しました。");
    EXPECT_EQ(log_.result(), "");
}

INSTANTIATE_TEST_SUITE_P(Tables, PlainCopyTest, ::testing::ValuesIn(kCopies));

// Kept apart from the parameterised fixture, since these tests name their tables directly and have
// no case to ask for.
class PlainCopyEdgeTest : public CoreFixture {};

TEST_F(PlainCopyEdgeTest, EmptyOldTableEmptiesTheNewOneAndRestartsItsCounter) {
    // With the id 40 in place, a counter that merely carried on would not give the 1 expected
    // below.
    addRow(newDb_, "特選マスタ", {{"ID", 40}, {"特選名", "x"}});
    EXPECT_EQ(core_.Do特選(), ProcedureResult::True);
    EXPECT_EQ(count(newDb_, "特選マスタ"), 0);
    EXPECT_TRUE(log_.log().contains("特選マスタ - count:0"));
    jet::Recordset next = newDb_.OpenRecordset("SELECT * FROM 特選マスタ");
    next.AddNew();
    EXPECT_EQ(next.value("ID").toInt(), 1);
}

TEST_F(PlainCopyEdgeTest, NullTextArrivesEmptyAndNullDateStaysNull) {
    addRow(oldDb_, "価格履歴マスタ", {{"ID", 3}, {"物件No", 5}, {"変更日", vb::Null()}});
    addRow(oldDb_, "特選マスタ", {{"ID", 4}, {"特選名", vb::Null()}});
    EXPECT_EQ(core_.Do価格履歴(), ProcedureResult::True);
    EXPECT_EQ(core_.Do特選(), ProcedureResult::True);
    EXPECT_TRUE(vb::IsNull(valueOf(newDb_, "SELECT 変更日 FROM 価格履歴マスタ WHERE ID=3")));
    EXPECT_EQ(valueOf(newDb_, "SELECT 特選名 FROM 特選マスタ WHERE ID=4").toString(), "");
}

// The field lists are compared before the new table is emptied.
TEST_F(PlainCopyEdgeTest, DifferentColumnCountsFailAndKeepTheNewRows) {
    // Rebuilds the old table with four columns, so that its field count no longer agrees with the
    // new table's.
    oldDb_.Execute("DROP TABLE 特選マスタ");
    oldDb_.Execute("CREATE TABLE 特選マスタ (ID COUNTER, 切替フラグ SHORT, 特選No SHORT, 特選名 TEXT(50))");
    addRow(oldDb_, "特選マスタ", {{"ID", 1}});
    addRow(newDb_, "特選マスタ", {{"ID", 9}});
    EXPECT_EQ(core_.Do特選(), ProcedureResult::False);
    // The surviving row is the new table's own, as the copy stopped before deleting or adding
    // anything.
    EXPECT_EQ(count(newDb_, "特選マスタ"), 1);
    EXPECT_EQ(log_.result(),
              "【Err.Number】-2147220991\r\n【Err.Description】対象フィールド数が異なります\r\n");
    EXPECT_TRUE(log_.log().contains("【WARN】[cZelkDbConvertCore.Do特選]"));
}

}  // namespace
