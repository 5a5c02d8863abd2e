/*
 * Checks the conversion of two kinds of layout records, lists and drawings, by adding rows to the
 * old database, running the procedure and reading the new one. For lists, a table of cases shows
 * how four parallel comma-separated texts are rebuilt together when columns are dropped or entries
 * are missing. The remaining tests cover single values, row order, the emptying of the target
 * table and a missing source table.
 */
#include "tests/dbconv/CoreFixture.h"

#include "platform/vb/Variant.h"

namespace {

// Entries of the four texts belong together by position, so dropping a column has to drop its
// width, name and alignment too. The kind is a QVariant to allow Null.
struct ListCase {
    const char* name;
    QVariant kind;
    const char* columns;
    const char* widths;
    const char* names;
    const char* alignments;
    const char* expected[4];  // columns, widths, names, alignments
};

// Kinds 0, 1, 2, 5 and Null drop certain columns, 3 and 4 keep them. In the first case 駅番号 goes
// along with width 60, and 賃料, which has no third width, gets 10. A missing name falls back to the
// column's own, and a missing alignment, or 中央 as in the second case, becomes 左寄せ. With an empty
// width or alignment text nothing is dropped, even for kind 0.
const ListCase kLists[] = {
    {"FilteredColumnTakesItsEntries",
     0,
     "物件番号,駅番号,賃料",
     "80,60",
     "番号,駅,賃料",
     "右寄せ,中央,左寄せ",
     {"物件番号,賃料", "80,10", "番号,賃料", "右寄せ,左寄せ"}},
    {"OtherKindsKeepEveryColumn",
     3,
     "物件番号,駅番号,賃料",
     "80,60",
     "番号,駅,賃料",
     "右寄せ,中央,左寄せ",
     {"物件番号,駅番号,賃料", "80,60,10", "番号,駅,賃料", "右寄せ,左寄せ,左寄せ"}},
    {"ShortNameListFallsBackToColumns",
     3,
     "物件番号,賃料",
     "1,2",
     "番号",
     "左寄せ,左寄せ",
     {"物件番号,賃料", "1,2", "番号,賃料", "左寄せ,左寄せ"}},
    {"EmptyAlignmentsKeepEverything",
     0,
     " 駅番号,賃料 ",
     "1,2",
     "a,b",
     "",
     {"駅番号,賃料", "1,2", "a,b", ""}},
    {"EmptyWidthsKeepEverything", 0, "駅番号", "", "a", "左寄せ", {"駅番号", "", "a", "左寄せ"}},
    {"AllDroppedGivesEmptyLists", 1, "駅番号,沿線番号", "1,2", "a,b", "左寄せ,右寄せ", {"", "", "", ""}},
    {"BlankAroundNameIsNoMatch",
     2,
     "賃料, 駅番号",
     "1,2",
     "a,b",
     "左寄せ,右寄せ",
     {"賃料, 駅番号", "1,2", "a,b", "左寄せ,右寄せ"}},
    {"NullKindFilters",
     vb::Null(),
     "駅番号,賃料",
     "1,2",
     "a,b",
     "中央寄せ,右寄せ",
     {"賃料", "2", "b", "右寄せ"}},
    {"Kind5Filters", 5, "元付業者No,賃料", "1,2", "a,b", "左寄せ,右寄せ", {"賃料", "2", "b", "右寄せ"}},
    {"Kind4Keeps",
     4,
     "元付業者No,賃料",
     "1,2",
     "a,b",
     "左寄せ,右寄せ",
     {"元付業者No,賃料", "1,2", "a,b", "左寄せ,右寄せ"}},
    // Empty entries of a kept column get the defaults, so the lists stay parallel.
    {"EmptyEntriesGetDefaults",
     3,
     "物件番号,賃料",
     ",5",
     "番号,",
     "左寄せ,",
     {"物件番号,賃料", "10,5", "番号,賃料", "左寄せ,左寄せ"}},
};

// The suite below has no name generator, so its cases are numbered; this puts the readable name
// into the failure output.
void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.name;
}

class ListLayoutTest : public CoreFixture, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ListLayoutTest, ListsAreRebuilt) {
    const ListCase& c = GetParam();
    addRow(oldDb_, "一覧表マスタ",
           {{"区分", c.kind},
            {"パターン", 1},
            {"設定項目", c.columns},
            {"設定項目幅", c.widths},
            {"設定項目表示名", c.names},
            {"設定項目位置", c.alignments}});

    EXPECT_EQ(core_.Do一覧表(), ProcedureResult::True);

    jet::Recordset rs = newDb_.OpenRecordset("SELECT * FROM 一覧表マスタ");
    ASSERT_FALSE(rs.Eof());
    // Same order as the expected texts, which are matched by index.
    const char* columns[] = {"設定項目", "設定項目幅", "設定項目表示名", "設定項目位置"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(rs.value(columns[i]).toString(), QString::fromUtf8(c.expected[i])) << columns[i];
    // A Null kind filters like 0 and is also stored as 0.
    EXPECT_EQ(rs.value("区分").toInt(), vb::IsNull(c.kind) ? 0 : c.kind.toInt());
}

INSTANTIATE_TEST_SUITE_P(Rows, ListLayoutTest, ::testing::ValuesIn(kLists));

class LayoutsTest : public CoreFixture {};

TEST_F(LayoutsTest, ListLayoutValuesAndRecords) {
    // A row left from before; the count of 1 below shows that the table is emptied first.
    addRow(newDb_, "一覧表マスタ", {{"パターン", 9}});
    addRow(oldDb_, "一覧表マスタ",
           {{"区分", 3},
            {"種別", vb::Null()},
            {"印刷モード", 2},
            {"パターン", 4},
            {"パターン名", " 標準 "},
            {"用紙方向", 1}});
    EXPECT_EQ(core_.Do一覧表(), ProcedureResult::True);
    EXPECT_EQ(count(newDb_, "一覧表マスタ"), 1);
    EXPECT_EQ(valueOf(newDb_, "SELECT パターン名 FROM 一覧表マスタ").toString(), "標準");
    EXPECT_EQ(valueOf(newDb_, "SELECT 種別 FROM 一覧表マスタ").toInt(), 0);
    EXPECT_EQ(valueOf(newDb_, "SELECT 印刷モード FROM 一覧表マスタ").toInt(), 2);
    EXPECT_EQ(valueOf(newDb_, "SELECT 用紙方向 FROM 一覧表マスタ").toInt(), 1);
    EXPECT_TRUE(log_.log().contains("【INFO】[cZelkDbConvertCore.Do一覧表]"));
    EXPECT_TRUE(log_.log().contains("一覧表マスタ - count:1"));
    EXPECT_EQ(captions_->captions.value(0), "コンバート中 → 一覧表データ");
}

TEST_F(LayoutsTest, DrawingsWithoutSplitColumnGetOne) {
    // Recreated without 項目分割: the new rows then get 1, whereas a Null in an existing column
    // becomes 0, as the next test shows.
    oldDb_.Execute("DROP TABLE 図面マスタ");
    oldDb_.Execute(
        "CREATE TABLE 図面マスタ (マスタ YESNO, 区分 SHORT, 既定 YESNO, 種別 SHORT, パターン LONG, "
        "パターン名 TEXT(100), 設定項目 MEMO, 設定項目表示名 MEMO, 表示位置 MEMO)");
    addRow(oldDb_, "図面マスタ", {{"パターン", 2}, {"設定項目", " 駅番号 "}});
    EXPECT_EQ(core_.Do図面(), ProcedureResult::True);
    EXPECT_EQ(valueOf(newDb_, "SELECT 項目分割 FROM 図面マスタ").toInt(), 1);
    // Unlike the list layouts, drawings keep the outer blanks and the column 駅番号.
    EXPECT_EQ(valueOf(newDb_, "SELECT 設定項目 FROM 図面マスタ").toString(), " 駅番号 ");
    EXPECT_EQ(captions_->captions.value(0), "コンバート中 → 図面データ");
}

TEST_F(LayoutsTest, DrawingsInPatternOrderWithNullSplitAsZero) {
    addRow(oldDb_, "図面マスタ", {{"パターン", 5}, {"項目分割", 2}});
    addRow(oldDb_, "図面マスタ", {{"パターン", 3}, {"項目分割", vb::Null()}});
    EXPECT_EQ(core_.Do図面(), ProcedureResult::True);
    // Read without ORDER BY to see the rows as written. Added as 5 then 3, they come back as the
    // pairs 3 with 0 and 5 with 2.
    jet::Recordset rs = newDb_.OpenRecordset("SELECT パターン, 項目分割 FROM 図面マスタ");
    QList<int> seen;
    for (; !rs.Eof(); rs.MoveNext()) seen << rs.Fields(0).Value().toInt() << rs.Fields(1).Value().toInt();
    EXPECT_EQ(seen, QList<int>({3, 0, 5, 2}));
    EXPECT_TRUE(log_.log().contains("図面マスタ - count:2"));
}

// No source rows is a success, and the old contents of the target still go.
TEST_F(LayoutsTest, EmptyDrawingsEmptyTheNewTable) {
    addRow(newDb_, "図面マスタ", {{"パターン", 1}});
    EXPECT_EQ(core_.Do図面(), ProcedureResult::True);
    EXPECT_EQ(count(newDb_, "図面マスタ"), 0);
    EXPECT_TRUE(log_.log().contains("図面マスタ - count:0"));
}

TEST_F(LayoutsTest, MissingOldDrawingTableFails) {
    oldDb_.Execute("DROP TABLE 図面マスタ");
    EXPECT_EQ(core_.Do図面(), ProcedureResult::False);
    EXPECT_TRUE(log_.log().contains("【WARN】[cZelkDbConvertCore.Do図面]"));
    EXPECT_TRUE(log_.result().startsWith("【Err.Number】"));
}

}  // namespace
