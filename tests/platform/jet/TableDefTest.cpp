/*
 * Builds, changes and drops tables through the table definition objects and through SQL, then
 * checks the description the engine gives back. Most tests reopen the database before looking, so
 * that they see what was saved and not what the objects still hold. A new definition is filled in
 * memory and written by AppendTableDef, whereas changes to a table that already exists are written
 * as they are made. Names are looked up without regard to case, and refusals are checked by number
 * through errorOf.
 */
#include "platform/jet/TableDef.h"

#include "platform/jet/DataType.h"
#include "platform/jet/Recordset.h"
#include "platform/vb/VbError.h"
#include "tests/platform/jet/JetScratch.h"

#include <gtest/gtest.h>

namespace {

// Gives the tests in this namespace the short name; the call returns the number of the error
// thrown by the lambda, or 0 if there was none.
constexpr auto errorOf = &JetScratch::errorOf;

// The administrator table as the toolkit builds it: fields first, properties after the append.
void createAdminTable(jet::Database& db) {
    jet::TableDef td = db.CreateTableDef(QStringLiteral("管理者マスタ"));
    jet::Field id = td.CreateField(QStringLiteral("管理ID"), jet::dbLong);
    id.setAttributes(jet::dbAutoIncrField);
    td.AppendField(id);
    jet::Field hardkey = td.CreateField(QStringLiteral("HardkeyID"), jet::dbLong);
    hardkey.setDefaultValue(QStringLiteral("-1"));
    td.AppendField(hardkey);
    jet::Field user = td.CreateField(QStringLiteral("使用者名"), jet::dbText, 50);
    user.setAllowZeroLength(true);
    user.setDefaultValue(QStringLiteral("\"\""));
    td.AppendField(user);
    jet::Field shown = td.CreateField(QStringLiteral("起動時表示"), jet::dbBoolean);
    shown.setDefaultValue(QStringLiteral("False"));
    shown.setRequired(true);
    td.AppendField(shown);
    // From here on the table exists in the database, and td and the fields made from it stay
    // usable: the index and properties below are added through them without another append.
    db.AppendTableDef(td);

    jet::Index primary = td.CreateIndex(QStringLiteral("PrimaryKey"));
    primary.AppendField(primary.CreateField(QStringLiteral("管理ID")));
    primary.setPrimary(true);
    td.AppendIndex(primary);
    user.AppendProperty(user.CreateProperty(QStringLiteral("UnicodeCompression"), jet::dbBoolean, true));
    // Fetched again by name, where user above is the object made before the append; both routes
    // must reach the saved field.
    jet::Field check = td.Fields(QStringLiteral("起動時表示"));
    check.AppendProperty(check.CreateProperty(QStringLiteral("DisplayControl"), jet::dbInteger, 106));
}

// What a field must report after the reopen. The size is in characters for text and follows from
// the type otherwise, so a Long reports 4 although none was given.
struct FieldExpectation {
    const char* name;
    int type;
    long size;
    long attributes;
    // The default as expression text, exactly as it was set: "-1" stays a string and is not turned
    // into a number.
    const char* defaultValue;
    bool allowZeroLength;
    bool required;
};

TEST(JetTableDef, TheCatalogueRoundTripsThroughAReopen) {
    JetScratch scratch;
    createAdminTable(scratch.db);
    // Reads the catalogue anew, so anything held only by the objects in createAdminTable would be
    // missing here.
    jet::Database db = scratch.reopen();

    const jet::TableDef td = db.TableDefs(QStringLiteral("管理者マスタ"));
    const FieldExpectation expected[] = {
        {"管理ID", jet::dbLong, 4, jet::dbAutoIncrField, "", false, false},
        {"HardkeyID", jet::dbLong, 4, 0, "-1", false, false},
        {"使用者名", jet::dbText, 50, 0, "\"\"", true, false},
        {"起動時表示", jet::dbBoolean, 1, 0, "False", false, true},
    };
    const QList<jet::Field> fields = td.Fields();
    ASSERT_EQ(fields.size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(fields[i].Name(), QString::fromUtf8(expected[i].name));
        EXPECT_EQ(fields[i].Type(), expected[i].type);
        EXPECT_EQ(fields[i].Size(), expected[i].size);
        EXPECT_EQ(fields[i].Attributes(), expected[i].attributes);
        EXPECT_EQ(fields[i].DefaultValue(), QString::fromUtf8(expected[i].defaultValue));
        EXPECT_EQ(fields[i].AllowZeroLength(), expected[i].allowZeroLength);
        EXPECT_EQ(fields[i].Required(), expected[i].required);
    }
    // Asked for in lower case although it was created as UnicodeCompression: property names ignore
    // case too.
    EXPECT_EQ(td.Fields(QStringLiteral("使用者名")).PropertyValue(QStringLiteral("unicodecompression")),
              QVariant(true));
    EXPECT_EQ(td.Fields(QStringLiteral("起動時表示")).PropertyValue(QStringLiteral("DisplayControl")),
              QVariant(106));
    // This field was never given the property, and asking for it raises 3270 instead of returning
    // an empty value.
    EXPECT_EQ(
        errorOf([&] { td.Fields(QStringLiteral("管理ID")).PropertyValue(QStringLiteral("DisplayControl")); }),
        3270);

    const QList<jet::Index> indexes = td.Indexes();
    ASSERT_EQ(indexes.size(), 1);
    EXPECT_EQ(indexes[0].Name(), QStringLiteral("PrimaryKey"));
    EXPECT_EQ(indexes[0].FieldNames(), QStringList{QStringLiteral("管理ID")});
    EXPECT_TRUE(indexes[0].Primary());
    // Only setPrimary was called on this index; being primary makes it unique as well.
    EXPECT_TRUE(indexes[0].Unique());
}

TEST(JetTableDef, TablesComeInCreationOrderAndSystemTablesAreMarked) {
    JetScratch scratch;
    // The names are out of alphabetical order on purpose, so a sorted list would fail the
    // comparison below.
    for (const char* name : {"Zeta", "Alpha", "Mid"})
        scratch.table(QString::fromUtf8(name), {{"X", jet::dbLong}});
    QStringList user;
    int system = 0;
    for (const jet::TableDef& td : scratch.reopen().TableDefs()) {
        if ((td.Attributes() & jet::dbSystemObject) != 0) {
            ++system;
            // System tables carry this flag and no other, so an exact comparison holds as well as
            // the bit test.
            EXPECT_EQ(td.Attributes(), jet::dbSystemObject);
        } else {
            user << td.Name();
        }
    }
    EXPECT_EQ(user, (QStringList{"Zeta", "Alpha", "Mid"}));
    // The number of system tables is left open; the test asks just for one or more, so adding
    // another does not break it.
    EXPECT_GT(system, 0);
}

TEST(JetTableDef, ChangesToAnExistingTableAreWrittenAtOnce) {
    JetScratch scratch;
    scratch.table(QStringLiteral("T"), {{"A", jet::dbLong}});
    // Found as "t" although it was created as "T". No AppendTableDef follows in this test, so the
    // new field, default and index must each be saved by their own call.
    jet::TableDef td = scratch.db.TableDefs(QStringLiteral("t"));
    td.AppendField(td.CreateField(QStringLiteral("B"), jet::dbText, 20));
    td.Fields(QStringLiteral("b")).setDefaultValue(QStringLiteral("\"x\""));
    jet::Index unique = td.CreateIndex(QStringLiteral("ByB"));
    unique.AppendField(unique.CreateField(QStringLiteral("B")));
    unique.setUnique(true);
    td.AppendIndex(unique);

    const jet::TableDef again = scratch.reopen().TableDefs(QStringLiteral("T"));
    EXPECT_EQ(again.Fields().size(), 2);
    // Positions count from 0, so this is B, the field appended last.
    EXPECT_EQ(again.Fields(1).Size(), 20);
    EXPECT_EQ(again.Fields(QStringLiteral("B")).DefaultValue(), QStringLiteral("\"x\""));
    ASSERT_EQ(again.Indexes().size(), 1);
    EXPECT_TRUE(again.Indexes()[0].Unique());
    EXPECT_FALSE(again.Indexes()[0].Primary());
}

TEST(JetTableDef, NamesAreCheckedWithJetsNumbers) {
    JetScratch scratch;
    scratch.table(QStringLiteral("T"), {{"A", jet::dbLong}});
    // Differs from the existing table by case alone and still counts as the same name.
    EXPECT_EQ(errorOf([&] { scratch.table(QStringLiteral("t"), {{"A", jet::dbLong}}); }), 3010);
    EXPECT_EQ(errorOf([&] { scratch.db.TableDefs(QStringLiteral("Missing")); }), 3265);
    EXPECT_EQ(errorOf([&] { scratch.db.TableDefs(QStringLiteral("T")).Fields(QStringLiteral("Nope")); }),
              3265);
    jet::TableDef td = scratch.db.CreateTableDef(QStringLiteral("U"));
    td.AppendField(td.CreateField(QStringLiteral("A"), jet::dbLong));
    // U has not been appended to the database, so the clash with A is found within the definition
    // itself.
    EXPECT_EQ(errorOf([&] { td.AppendField(td.CreateField(QStringLiteral("a"), jet::dbText)); }), 3191);
}

TEST(JetTableDef, AFailedAppendLeavesNoTable) {
    JetScratch scratch;
    jet::TableDef td = scratch.db.CreateTableDef(QStringLiteral("T"));
    td.AppendField(td.CreateField(QStringLiteral("A"), jet::dbLong));
    jet::Index index = td.CreateIndex(QStringLiteral("ByNothing"));
    index.AppendField(index.CreateField(QStringLiteral("Nothing")));
    // Accepted although the table has no field called Nothing; the missing field is noticed when
    // the table is appended.
    td.AppendIndex(index);
    EXPECT_EQ(errorOf([&] { scratch.db.AppendTableDef(td); }), 3265);
    // The table is looked up to make sure the failed append did not leave it behind without its
    // index.
    EXPECT_EQ(errorOf([&] { scratch.db.TableDefs(QStringLiteral("T")); }), 3265);
}

TEST(JetTableDef, ATableMadeByPlainSqlIsDescribedFromItsDeclaredTypes) {
    JetScratch scratch;
    scratch.db.Execute(QStringLiteral(
        "CREATE TABLE P (ID COUNTER, Name TEXT(10), Note MEMO, Amount CURRENCY, Flag YESNO, Day DATETIME)"));
    // COUNTER is described as a Long with the auto-increment attribute. The sizes follow from the
    // types: 8 for currency and dates, 0 for a memo, and the declared 10 for the text.
    const struct {
        const char* name;
        int type;
        long size;
        long attributes;
    } expected[] = {{"ID", jet::dbLong, 4, jet::dbAutoIncrField},
                    {"Name", jet::dbText, 10, 0},
                    {"Note", jet::dbMemo, 0, 0},
                    {"Amount", jet::dbCurrency, 8, 0},
                    {"Flag", jet::dbBoolean, 1, 0},
                    {"Day", jet::dbDate, 8, 0}};
    const QList<jet::Field> fields = scratch.db.TableDefs(QStringLiteral("P")).Fields();
    ASSERT_EQ(fields.size(), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(fields[i].Type(), expected[i].type);
        EXPECT_EQ(fields[i].Size(), expected[i].size);
        EXPECT_EQ(fields[i].Attributes(), expected[i].attributes);
    }
    // What is set on such a table is kept like on any other.
    jet::Field name = fields[1];
    name.setDefaultValue(QStringLiteral("\"n\""));
    // Restarts the counter at 40 with a step of 1. The change comes after the default was set, so
    // the checks below also show that altering one column keeps what was set on another.
    scratch.db.Execute(QStringLiteral("ALTER TABLE P ALTER COLUMN ID COUNTER(40, 1)"));
    const jet::TableDef again = scratch.reopen().TableDefs(QStringLiteral("P"));
    EXPECT_EQ(again.Fields(QStringLiteral("Name")).DefaultValue(), QStringLiteral("\"n\""));
    EXPECT_EQ(again.Fields(QStringLiteral("Name")).Size(), 10);
    jet::Recordset rs = scratch.db.OpenRecordset(QStringLiteral("P"));
    rs.AddNew();
    // The counter value is there as soon as AddNew has run, before any Update, and the default
    // expression "n" reads as the bare text n.
    EXPECT_EQ(rs.value(QStringLiteral("ID")), QVariant(40));
    EXPECT_EQ(rs.value(QStringLiteral("Name")), QVariant(QStringLiteral("n")));
}

TEST(JetTableDef, ADroppedTableLeavesNothingBehind) {
    JetScratch scratch;
    scratch.table(QStringLiteral("T"), {{"ID", jet::dbLong, 0, true}, {"Name", jet::dbText, 20}});
    scratch.db.Execute(QStringLiteral("DROP TABLE T"));
    // The same names come back without a counter or a size, so anything kept from the dropped
    // table would show up as an attribute on ID or as a size of 20.
    scratch.db.Execute(QStringLiteral("CREATE TABLE T (ID INTEGER, Name TEXT)"));
    const jet::TableDef td = scratch.reopen().TableDefs(QStringLiteral("T"));
    EXPECT_EQ(td.Fields(QStringLiteral("ID")).Attributes(), 0);
    // Jet's TEXT without a size: Text(255), not the size the dropped table had.
    EXPECT_EQ(td.Fields(QStringLiteral("Name")).Type(), jet::dbText);
    EXPECT_EQ(td.Fields(QStringLiteral("Name")).Size(), 255);
}

TEST(JetTableDef, QueryFieldsAreListedWithoutTheirTableNames) {
    JetScratch scratch;
    scratch.table(QStringLiteral("A"), {{"ID", jet::dbLong}, {"Name", jet::dbText, 20}});
    scratch.table(QStringLiteral("B"), {{"AID", jet::dbLong}, {"Amount", jet::dbDouble}});
    scratch.db.Execute(QStringLiteral(
        "CREATE VIEW Q AS SELECT A.Name AS Owner, B.Amount FROM A INNER JOIN B ON A.ID = B.AID"));
    // No rows are ever added to A or B, so the names have to come from the query itself and not
    // from its data.
    EXPECT_EQ(
        scratch.db.QueryFieldNames(QStringLiteral("SELECT A.ID, B.Amount, A.Name FROM A, B WHERE A.ID = 0")),
        (QStringList{"ID", "Amount", "Name"}));
    // A saved query can be given by name alone, and an alias replaces the column's own name:
    // A.Name is listed as Owner.
    EXPECT_EQ(scratch.db.QueryFieldNames(QStringLiteral("Q")), (QStringList{"Owner", "Amount"}));
    // The star is expanded in place, giving the fields of A in table order after the query's own
    // column.
    EXPECT_EQ(scratch.db.QueryFieldNames(QStringLiteral("SELECT Q.Owner, A.* FROM Q, A")),
              (QStringList{"Owner", "ID", "Name"}));
    EXPECT_EQ(errorOf([&] { scratch.db.QueryFieldNames(QStringLiteral("Missing")); }), 3078);
}

}  // namespace

// Each change reaches the description the next record set works from, on the changed table only;
// names are found without regard to case, and a record set opened before a change keeps its fields.
TEST(JetTableDef, RecordSetsSeeEachChangeToTheirTable) {
    JetScratch scratch;
    scratch.table(QStringLiteral("Owner"), {{"ID", jet::dbLong, 0, true}, {"Name", jet::dbText, 10}});
    scratch.table(QStringLiteral("Room"), {{"ID", jet::dbLong, 0, true}, {"Code", jet::dbText, 5}});
    // Both record sets are opened before Room changes: before must keep its two fields, and owners
    // is written to later, after the change to the other table.
    jet::Recordset before = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM Room"));
    jet::Recordset owners = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM Owner"));

    jet::TableDef room = scratch.db.TableDefs(QStringLiteral("ROOM"));
    room.AppendField(room.CreateField(QStringLiteral("Floor"), jet::dbInteger));
    room.Fields(QStringLiteral("code")).setAllowZeroLength(false);

    // Opened after the changes, so it must list Floor and follow the new rule for Code.
    jet::Recordset after = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM room"));
    EXPECT_EQ(before.Fields().size(), 2);
    ASSERT_EQ(after.Fields().size(), 3);
    after.AddNew();
    after.setValue(QStringLiteral("FLOOR"), 3);
    EXPECT_EQ(after.Fields(QStringLiteral("floor")).Type(), jet::dbInteger);
    // Taken without complaint at this point; the zero-length rule is applied at Update. A text
    // that is too long, by contrast, is refused by setValue, as with owners2 below.
    after.setValue(QStringLiteral("Code"), QString());
    EXPECT_EQ(JetScratch::errorOf([&] { after.Update(); }), 3315);  // zero-length now refused
    // The refused row is still being added, so correcting Code is enough for the second Update to
    // succeed.
    after.setValue(QStringLiteral("Code"), QStringLiteral("A-1"));
    after.Update();

    // The other table keeps its description; a second record set on it writes alongside the first.
    jet::Recordset owners2 = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM Owner"));
    owners.AddNew();
    // Room's new rule must not spill over: Owner was left alone, so its Name still takes a
    // zero-length text.
    owners.setValue(QStringLiteral("Name"), QString());
    owners.Update();
    owners2.AddNew();
    // Eleven characters against a limit of 10. The refusal leaves the new row open, and the next
    // store into Name completes it.
    EXPECT_EQ(JetScratch::errorOf(
                  [&] { owners2.setValue(QStringLiteral("Name"), QStringLiteral("x").repeated(11)); }),
              3163);
    owners2.setValue(QStringLiteral("Name"), QStringLiteral("Sato"));
    owners2.Update();
    EXPECT_EQ(scratch.db.OpenRecordset(QStringLiteral("SELECT COUNT(*) AS n FROM Owner"))
                  .value(QStringLiteral("n")),
              QVariant(2));
    // The row was stored as A-1 and is found with 'a-1', so text comparison in a WHERE clause
    // ignores case as well.
    EXPECT_EQ(scratch.db.OpenRecordset(QStringLiteral("SELECT Floor FROM Room WHERE Code = 'a-1'"))
                  .value(QStringLiteral("Floor")),
              QVariant(3));
}
