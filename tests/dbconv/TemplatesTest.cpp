/*
 * Checks how signature templates and template descriptions are copied branch by branch. With two
 * branches the old database has a plain table and one with the suffix 1, while the new one starts
 * with the plain table, so the conversion must create the second itself. The two procedures follow
 * different rules: signatures keep their blanks and write an entry record, descriptions are
 * trimmed and write none. Each test fills the tables, runs one procedure and reads back rows and
 * log.
 */
#include "tests/dbconv/CoreFixture.h"

#include "platform/jet/DataType.h"
#include "platform/vb/Variant.h"

namespace {

// Old main database with two branches, new one with the plain tables only.
class TemplatesTest : public CoreFixture {
protected:
    // Two branches mean the table names without suffix and with 1; any higher suffix lies outside
    // the conversion.
    TemplatesTest() : CoreFixture(2) {}
    // Used after a conversion to see whether a branch table was created.
    QStringList newTables() {
        QStringList names;
        for (const jet::TableDef& def : newDb_.TableDefs()) names << def.Name();
        return names;
    }
};

TEST_F(TemplatesTest, EachBranchTableIsFilledFromItsNamesake) {
    // Number 99 must be replaced; the count of 1 below leaves room only for the old row.
    addRow(newDb_, "雛形署名マスタ", {{"番号", 99}});
    addRow(oldDb_, "雛形署名マスタ", {{"番号", 1}, {"タイトル", "a"}});
    addRow(oldDb_, "雛形署名マスタ1", {{"番号", 2}, {"タイトル", "b"}});
    addRow(oldDb_, "雛形署名マスタ1", {{"番号", 3}, {"タイトル", "c"}});

    // The procedure name spells 雛型 but the tables spell 雛形. The log checks depend on keeping the
    // two spellings apart.
    EXPECT_EQ(core_.Do雛型署名(), ProcedureResult::True);

    EXPECT_TRUE(newTables().contains("雛形署名マスタ1"));
    EXPECT_EQ(count(newDb_, "雛形署名マスタ"), 1);
    EXPECT_EQ(valueOf(newDb_, "SELECT タイトル FROM 雛形署名マスタ").toString(), "a");
    // Just numbers 2 and 3 belong here. Number 1 is from the plain table and would show a mix-up
    // between branches.
    EXPECT_EQ(count(newDb_, "雛形署名マスタ1"), 2);
    EXPECT_EQ(count(newDb_, "雛形署名マスタ1", "番号=1"), 0) << "rows copied at creation are gone";
    EXPECT_TRUE(log_.log().contains("雛形署名マスタ - count:1"));
    EXPECT_TRUE(log_.log().contains("雛形署名マスタ1 - count:2"));
    EXPECT_TRUE(log_.log().contains("【INFO】[cZelkDbConvertCore.Do雛型署名]"));
    EXPECT_EQ(captions_->captions.value(0), "コンバート中 → 雛型署名データ");
}

TEST_F(TemplatesTest, TextsKeepTheirBlanksAndNullNumbersBecomeZero) {
    addRow(oldDb_, "雛形署名マスタ",
           {{"番号", 5},
            {"タイトル", vb::Null()},
            {"本体", "  本文\r\n"},
            {"切替フラグ", vb::Null()},
            {"携帯フラグ", vb::Null()},
            {"動作", vb::Null()},
            {"表示順", vb::Null()},
            {"動作Index", vb::Null()}});

    EXPECT_EQ(core_.Do雛型署名(), ProcedureResult::True);

    EXPECT_EQ(valueOf(newDb_, "SELECT タイトル FROM 雛形署名マスタ WHERE 番号=5").toString(), "");
    EXPECT_EQ(valueOf(newDb_, "SELECT 本体 FROM 雛形署名マスタ WHERE 番号=5").toString(), "  本文\r\n");
    // Both checks are needed, because toInt() would turn a remaining Null into 0 as well.
    for (const char* column : {"切替フラグ", "携帯フラグ", "動作", "表示順", "動作Index"}) {
        const QVariant value =
            valueOf(newDb_, QStringLiteral("SELECT %1 FROM 雛形署名マスタ WHERE 番号=5").arg(column));
        EXPECT_FALSE(vb::IsNull(value)) << column;
        EXPECT_EQ(value.toInt(), 0) << column;
    }
}

TEST_F(TemplatesTest, TemplatesArriveInActionThenDisplayOrder) {
    // Sorted by action, then display order, the keys are 4 (0,9), 3 (1,1), 2 (1,2) and 1 (2,1).
    // That is the reverse of the insertion order, and sorting by display order alone would put 4
    // last.
    const int rows[][3] = {{1, 2, 1}, {2, 1, 2}, {3, 1, 1}, {4, 0, 9}};  // 番号, 動作, 表示順
    for (const auto& row : rows)
        addRow(oldDb_, "雛形署名マスタ", {{"番号", row[0]}, {"動作", row[1]}, {"表示順", row[2]}});
    EXPECT_EQ(core_.Do雛型署名(), ProcedureResult::True);
    // Without ORDER BY the rows come as the table delivers them; sorting here would hide the order
    // in which they were written.
    jet::Recordset rs = newDb_.OpenRecordset("SELECT 番号 FROM 雛形署名マスタ");
    QList<int> order;
    for (; !rs.Eof(); rs.MoveNext()) order << rs.Fields(0).Value().toInt();
    EXPECT_EQ(order, QList<int>({4, 3, 2, 1}));
}

// Descriptions: no entry record of their own, ids copied, counters left alone.
TEST_F(TemplatesTest, DescriptionsAreCopiedPerBranchWithoutAnEntryRecord) {
    addRow(oldDb_, "雛形説明マスタ", {{"ID", 7}, {"説明", " x "}});
    addRow(oldDb_, "雛形説明マスタ1", {{"ID", 8}, {"説明", "y"}});
    addRow(newDb_, "雛形説明マスタ", {{"ID", 1}});

    EXPECT_EQ(core_.Do雛形説明(), ProcedureResult::True);

    // The old text is " x ", so this procedure trims, whereas the signature copy keeps blanks.
    EXPECT_EQ(valueOf(newDb_, "SELECT 説明 FROM 雛形説明マスタ WHERE ID=7").toString(), "x");
    EXPECT_EQ(count(newDb_, "雛形説明マスタ"), 1);
    EXPECT_EQ(valueOf(newDb_, "SELECT 説明 FROM 雛形説明マスタ1 WHERE ID=8").toString(), "y");
    EXPECT_FALSE(log_.log().contains("[cZelkDbConvertCore.Do雛形説明]"));
    EXPECT_TRUE(log_.log().contains("雛形説明マスタ1 - count:1"));
}

// The description copy keeps the old ids without re-seeding; the next added row must still get a
// fresh id.
TEST_F(TemplatesTest, TheNextDescriptionIdDoesNotCollide) {
    // This row takes its id from the engine, so the counter has already moved before the copy
    // brings in 2 and 7.
    addRow(newDb_, "雛形説明マスタ", {{"説明", "shipped"}});
    addRow(oldDb_, "雛形説明マスタ", {{"ID", 2}, {"説明", "a"}});
    addRow(oldDb_, "雛形説明マスタ", {{"ID", 7}, {"説明", "b"}});

    EXPECT_EQ(core_.Do雛形説明(), ProcedureResult::True) << log_.result().toStdString();

    // One past the largest copied id, 7. A lower value could run into a copied row.
    EXPECT_EQ(nextCounter(newDb_, "雛形説明マスタ", "ID"), 8);
}

TEST_F(TemplatesTest, FailingDescriptionCopyIsRecordedUnderItsLabel) {
    // Only the old table of the second branch gets the additional column, so the plain pair still
    // matches and the failure comes from the field count of this one.
    jet::TableDef def = oldDb_.TableDefs("雛形説明マスタ1");
    def.AppendField(def.CreateField("余分", jet::dbLong));
    EXPECT_EQ(core_.Do雛形説明(), ProcedureResult::False);
    EXPECT_TRUE(log_.log().contains("【WARN】[cZelkDbConvertCore.Do雛形説明]"));
    // The log names the column that one side lacks.
    EXPECT_TRUE(log_.log().contains("【WARN】コピー先にない列: 余分")) << log_.log().toStdString();
    // The result text gives just the error; the column name is found in the log alone.
    EXPECT_EQ(log_.result(),
              "【Err.Number】-2147220991\r\n【Err.Description】対象フィールド数が異なります\r\n");
}

// A branch table only the new database has is left as it is.
TEST_F(TemplatesTest, NewOnlyBranchTableIsUntouched) {
    // With two branches, suffix 5 has no old counterpart, so neither emptying nor filling may
    // reach it.
    newDb_.Execute("CREATE TABLE 雛形署名マスタ5 (番号 LONG)");
    addRow(newDb_, "雛形署名マスタ5", {{"番号", 1}});
    EXPECT_EQ(core_.Do雛型署名(), ProcedureResult::True);
    EXPECT_EQ(count(newDb_, "雛形署名マスタ5"), 1);
}

}  // namespace
