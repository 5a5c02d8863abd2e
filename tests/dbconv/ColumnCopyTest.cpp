/*
 * Copies rows between scratch tables through one ColumnCopy object and checks which values arrive.
 * The object keeps the fields it found from one row to the next, so the tests look at when that
 * memory may be used and when it has to be dropped. One test switches to tables with another
 * column order after a reset, the other leaves a column out of the target. The helpers fill the
 * old table, run the copy and turn the new table into lines of text for comparison.
 */
#include "dbconv/ColumnCopy.h"

#include "platform/jet/EngineError.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Variant.h"
#include "platform/vb/VbError.h"
#include "tests/platform/jet/JetScratch.h"

#include <gtest/gtest.h>

namespace {

// The order of the entries is the order of writing. The test with a missing column depends on ID
// standing before Name.
constexpr ColumnReading kColumns[] = {
    {"ID", Reading::Raw}, {"Name", Reading::Trimmed}, {"Rooms", Reading::Number}};

// Each row must hold its values in the order ID, Name, Rooms. They are set by column name, so the
// order of the columns in the table itself does not matter.
void fillOld(JetScratch& scratch, const QString& table, const QList<QVariantList>& rows) {
    jet::Recordset old = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM ") + table);
    for (const QVariantList& row : rows) {
        old.AddNew();
        old.setValue(QStringLiteral("ID"), row[0]);
        old.setValue(QStringLiteral("Name"), row[1]);
        old.setValue(QStringLiteral("Rooms"), row[2]);
        old.Update();
    }
}

// Each row's texts of the new table, in ID order.
QStringList copied(JetScratch& scratch, const QString& table) {
    QStringList rows;
    jet::Recordset rs =
        scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY ID"));
    // The bars keep the cells apart, so an empty one stays visible: a row with ID 6, no name and 0
    // rooms reads "6||0".
    for (; !rs.Eof(); rs.MoveNext())
        rows << vb::Text(rs.value(QStringLiteral("ID"))) + u'|' + vb::Text(rs.value(QStringLiteral("Name"))) +
                    u'|' + vb::Text(rs.value(QStringLiteral("Rooms")));
    return rows;
}

// Uses the ColumnCopy it is given for the whole loop and never resets it. A caller that moves on
// to other tables must call reset first.
void copyAll(JetScratch& scratch, ColumnCopy& columns, const QString& from, const QString& to) {
    jet::Recordset source =
        scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM ") + from + QStringLiteral(" ORDER BY ID"));
    jet::Recordset target = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM ") + to);
    for (; !source.Eof(); source.MoveNext()) {
        target.AddNew();
        // The write has to fall between AddNew and Update: the first opens the pending row that it
        // fills, the second stores that row.
        columns.write(source, target);
        target.Update();
    }
}

// The fields found at the first row serve every later one; after a reset, a second pair of tables whose
// columns stand in another order is found afresh rather than written through the first pair's fields.
TEST(ColumnCopy, FindsTheFieldsOncePerPairOfTables) {
    JetScratch scratch;
    scratch.table(QStringLiteral("Old1"),
                  {{"ID", jet::dbLong}, {"Name", jet::dbText, 20}, {"Rooms", jet::dbText, 10}});
    scratch.table(QStringLiteral("New1"),
                  {{"ID", jet::dbLong}, {"Name", jet::dbText, 20}, {"Rooms", jet::dbDouble}});
    // In both second tables the columns stand in a different order from the first pair, and the
    // orders of Old2 and New2 also differ from each other. Fields reused by position would put the
    // values into the wrong columns.
    scratch.table(QStringLiteral("Old2"),
                  {{"Rooms", jet::dbText, 10}, {"ID", jet::dbLong}, {"Name", jet::dbText, 20}});
    scratch.table(QStringLiteral("New2"),
                  {{"Name", jet::dbText, 20}, {"Rooms", jet::dbDouble}, {"ID", jet::dbLong}});
    fillOld(
        scratch, QStringLiteral("Old1"),
        {{1, QStringLiteral(" 物件 "), QStringLiteral("3LDK")}, {2, QStringLiteral("plain"), vb::Null()}});
    fillOld(scratch, QStringLiteral("Old2"),
            {{5, QStringLiteral("second"), QStringLiteral("12")}, {6, vb::Null(), QStringLiteral("x")}});

    ColumnCopy columns(kColumns);
    copyAll(scratch, columns, QStringLiteral("Old1"), QStringLiteral("New1"));
    // Drops the fields found for Old1 and New1 before the same object meets the second pair.
    columns.reset();
    copyAll(scratch, columns, QStringLiteral("Old2"), QStringLiteral("New2"));

    // The blanks around 物件 are trimmed, "3LDK" is read up to its first letter and gives 3, and the
    // missing room count becomes 0.
    EXPECT_EQ(copied(scratch, QStringLiteral("New1")), QStringList({"1|物件|3", "2|plain|0"}));
    // The Null name comes out as empty text, and "x", which begins with no digit, gives 0.
    EXPECT_EQ(copied(scratch, QStringLiteral("New2")), QStringList({"5|second|12", "6||0"}));
}

// A column the new table lacks raises 3265 at the first row, after the columns before it were written,
// and again at the next row: nothing half-found is kept as found.
TEST(ColumnCopy, AMissingColumnRaisesAtEveryRow) {
    JetScratch scratch;
    scratch.table(QStringLiteral("Old"),
                  {{"ID", jet::dbLong}, {"Name", jet::dbText, 20}, {"Rooms", jet::dbText, 10}});
    // Name is the second of the three columns to write. ID can therefore be written before the
    // error comes, while Rooms is not reached.
    scratch.table(QStringLiteral("New"), {{"ID", jet::dbLong}, {"Rooms", jet::dbDouble}});
    fillOld(scratch, QStringLiteral("Old"),
            {{1, QStringLiteral("a"), QStringLiteral("1")}, {2, QStringLiteral("b"), QStringLiteral("2")}});

    // One object serves both rows without a reset, so the second row shows what the first failure
    // left behind in it.
    ColumnCopy columns(kColumns);
    jet::Recordset source = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM Old ORDER BY ID"));
    jet::Recordset target = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM New"));
    // The counter matches the ID because the old rows are numbered 1 and 2 and are read in that
    // order.
    for (int row = 1; !source.Eof(); source.MoveNext(), ++row) {
        target.AddNew();
        try {
            columns.write(source, target);
            ADD_FAILURE() << "row " << row << " did not raise";
        } catch (const vb::VbError& error) {
            EXPECT_EQ(error.number(), jet::error::NotInCollection) << "row " << row;
        }
        // Reads the pending row, which still exists after the error. This must come before
        // CancelUpdate, which discards it.
        EXPECT_EQ(vb::Text(target.value(QStringLiteral("ID"))), QString::number(row));
        // Drops the half-written row, so that nothing is stored and the next turn can begin with a
        // new AddNew.
        target.CancelUpdate();
    }
}

}  // namespace
