/*
 * Checks a jet record set against a scratch table of five rows: order of the walk, row counts,
 * field lookup, editing, and the error numbers raised for misuse. The fixture fills the table
 * through AddNew, setValue and Update, so the writing path already runs before a test body starts.
 * Tests then open SQL on the same database and compare either the names met on a walk or the
 * number that errorOf returns. Expected values lean on the insertion order, because the counter
 * numbers the rows 1 to 5 in that order.
 */
#include "platform/jet/Recordset.h"

#include "platform/jet/DataType.h"
#include "platform/vb/Variant.h"
#include "platform/vb/VbError.h"
#include "tests/platform/jet/JetScratch.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Passes on VbError only: the result is its number, or 0 when the work raises nothing. An
// exception of another type escapes to the test.
constexpr auto errorOf = &JetScratch::errorOf;

class JetRecordset : public ::testing::Test {
protected:
    void SetUp() override {
        scratch.table(QStringLiteral("Item"),
                      {{"ID", jet::dbLong, 0, true}, {"Branch", jet::dbLong}, {"Name", jet::dbText, 20}},
                      QStringLiteral("ID"));
        // ID is left to the counter, so the position here is the ID: delta 1, alpha 2, Bravo 3,
        // charlie 4, echo 5. Neither the names nor the branches are in sorted order, which lets a
        // test tell ORDER BY Name from ORDER BY ID. Reordering these rows breaks expectations
        // throughout.
        const struct {
            int branch;
            const char* name;
        } rows[] = {{0, "delta"}, {1, "alpha"}, {0, "Bravo"}, {0, "charlie"}, {1, "echo"}};
        jet::Recordset rs = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM Item"));
        for (const auto& row : rows) {
            rs.AddNew();
            rs.setValue(QStringLiteral("Branch"), row.branch);
            rs.setValue(QStringLiteral("Name"), QString::fromUtf8(row.name));
            rs.Update();
        }
    }

    // The SQL must yield a column called Name. A freshly opened set already stands on its first
    // row, so the walk needs no MoveFirst, and an empty set gives an empty list.
    QStringList names(const QString& sql) {
        QStringList found;
        jet::Recordset rs = scratch.db.OpenRecordset(sql);
        for (; !rs.Eof(); rs.MoveNext()) found << rs.value(QStringLiteral("Name")).toString();
        return found;
    }

    JetScratch scratch;
};

TEST_F(JetRecordset, WalksInTheOrderOfTheSql) {
    EXPECT_EQ(names(QStringLiteral("SELECT * FROM Item WHERE Branch = 0 ORDER BY Name")),
              (QStringList{"Bravo", "charlie", "delta"}));
    // The sort column need not be among the selected ones.
    EXPECT_EQ(names(QStringLiteral("SELECT Name FROM Item ORDER BY ID DESC")),
              (QStringList{"echo", "charlie", "Bravo", "alpha", "delta"}));
}

TEST_F(JetRecordset, TextComparesWithoutRegardToCase) {
    EXPECT_EQ(names(QStringLiteral("SELECT * FROM Item WHERE Name = 'BRAVO'")), QStringList{"Bravo"});
    // By character code 'a' comes after 'C', so a comparison that heeded case would let alpha in.
    EXPECT_EQ(names(QStringLiteral("SELECT * FROM Item WHERE Name > 'C' ORDER BY Name")),
              (QStringList{"charlie", "delta", "echo"}));
}

TEST_F(JetRecordset, ATableNameOpensAllItsRows) {
    jet::Recordset rs = scratch.db.OpenRecordset(QStringLiteral("item"));
    EXPECT_TRUE(rs.Updatable());
    // The count covers only rows reached so far, so the set must be walked to its end before 5 can
    // be expected.
    rs.MoveLast();
    EXPECT_EQ(rs.RecordCount(), 5);
}

TEST_F(JetRecordset, RecordCountCountsTheRowsReached) {
    jet::Recordset rs = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM Item"));
    // Opening reaches the first row, which counts as 1; two moves make it 3, and going back does
    // not lower it.
    EXPECT_EQ(rs.RecordCount(), 1);
    rs.MoveNext();
    rs.MoveNext();
    EXPECT_EQ(rs.RecordCount(), 3);
    rs.MoveFirst();
    EXPECT_EQ(rs.RecordCount(), 3);
    rs.MoveLast();
    EXPECT_EQ(rs.RecordCount(), 5);
    EXPECT_EQ(rs.value(QStringLiteral("Name")), QVariant(QStringLiteral("echo")));
    // Stepping off the last row is allowed and sets Eof; only a further step, or reading a value
    // there, raises 3021.
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(errorOf([&] { rs.MoveNext(); }), 3021);
    EXPECT_EQ(errorOf([&] { rs.value(QStringLiteral("Name")); }), 3021);
}

TEST_F(JetRecordset, AnEmptySetIsAtBothEnds) {
    jet::Recordset rs = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM Item WHERE Branch = 9"));
    EXPECT_TRUE(rs.Eof());
    EXPECT_TRUE(rs.Bof());
    EXPECT_EQ(rs.RecordCount(), 0);
    // The fields come from the statement, so they are there without a row.
    EXPECT_EQ(rs.Fields().size(), 3);
    EXPECT_EQ(errorOf([&] { rs.MoveFirst(); }), 3021);
}

TEST_F(JetRecordset, FieldsAreFoundByPositionAndByNameInAnyCase) {
    jet::Recordset rs = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM Item ORDER BY ID"));
    EXPECT_EQ(rs.Fields(2).Name(), QStringLiteral("Name"));
    EXPECT_EQ(rs.Fields(QStringLiteral("nAmE")).Value(), QVariant(QStringLiteral("delta")));
    EXPECT_EQ(rs.Fields(QStringLiteral("ID")).Type(), jet::dbLong);
    EXPECT_EQ(rs.Fields(QStringLiteral("ID")).Attributes(), jet::dbAutoIncrField);
    EXPECT_EQ(rs.Fields(QStringLiteral("Name")).Size(), 20);
    EXPECT_EQ(errorOf([&] { rs.Fields(QStringLiteral("Missing")); }), 3265);
    // Positions start at 0: with three columns, 2 is the last and 3 is already outside.
    EXPECT_EQ(errorOf([&] { rs.Fields(3); }), 3265);
}

TEST_F(JetRecordset, EditAndDeleteChangeTheCurrentRow) {
    {
        jet::Recordset rs =
            scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM Item WHERE Branch = 0 ORDER BY Name"));
        // The set holds Bravo, charlie, delta. The first becomes zulu, which would sort last, yet
        // it keeps its place in the walk.
        rs.Edit();
        rs.setValue(QStringLiteral("Name"), QStringLiteral("zulu"));
        rs.Update();
        EXPECT_EQ(rs.value(QStringLiteral("Name")), QVariant(QStringLiteral("zulu")));
        rs.MoveNext();
        rs.Delete();
        // A deleted row stays current but unreadable until the set is moved.
        EXPECT_EQ(errorOf([&] { rs.value(QStringLiteral("Name")); }), 3167);
        rs.MoveNext();
        EXPECT_EQ(rs.value(QStringLiteral("Name")), QVariant(QStringLiteral("delta")));
        rs.AddNew();
        rs.setValue(QStringLiteral("Branch"), 0);
        rs.setValue(QStringLiteral("Name"), QStringLiteral("foxtrot"));
        rs.Update();
        // The current row stays where it was.
        EXPECT_EQ(rs.value(QStringLiteral("Name")), QVariant(QStringLiteral("delta")));
        // Delta is still the last row of this walk: neither zulu nor the added foxtrot turns up
        // after it.
        rs.MoveNext();
        EXPECT_TRUE(rs.Eof());
    }
    // A fresh query sees the changes: ID 4 is gone, ID 3 is renamed and foxtrot has come in at the
    // end.
    EXPECT_EQ(names(QStringLiteral("SELECT * FROM Item ORDER BY ID")),
              (QStringList{"delta", "alpha", "zulu", "echo", "foxtrot"}));
}

TEST_F(JetRecordset, MoveLastAfterADeleteEndsOnTheLastRowLeft) {
    jet::Recordset rs = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM Item ORDER BY ID"));
    rs.MoveNext();
    rs.Delete();
    rs.MoveLast();
    EXPECT_EQ(rs.value(QStringLiteral("Name")), QVariant(QStringLiteral("echo")));
    // The deleted alpha was reached too but no longer counts: 5 - 1 = 4.
    EXPECT_EQ(rs.RecordCount(), 4);
}

TEST_F(JetRecordset, AWalkMeetsEveryRowOnceWhileChangingIt) {
    // With an index on the sort column, the walk could follow the very entries that the loop is
    // changing.
    scratch.db.Execute(QStringLiteral("CREATE INDEX ItemByBranch ON Item (Branch)"));
    jet::Recordset rs =
        scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM Item WHERE Branch >= 0 ORDER BY Branch"));
    int seen = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        rs.Edit();
        // Branch 0 becomes 10 and 1 becomes 11, which still match the condition but sort later. A
        // walk that followed live data would meet these rows again, and the rows added with 100 as
        // well.
        rs.setValue(QStringLiteral("Branch"), rs.value(QStringLiteral("Branch")).toInt() + 10);
        rs.Update();
        rs.AddNew();
        rs.setValue(QStringLiteral("Branch"), 100);
        rs.Update();
        ++seen;
    }
    EXPECT_EQ(seen, 5);
}

TEST_F(JetRecordset, RowsCopiedIntoTheSameTableDoNotJoinTheWalk) {
    // As the per-branch duplication does: walk branch 0 and add its copies for branch 2.
    jet::Recordset source =
        scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM Item WHERE Branch >= 0 ORDER BY ID"));
    // Empty when opened, since no row has branch 2 yet; it serves only to add rows.
    jet::Recordset target =
        scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM [Item] WHERE [Branch] = 2"));
    int copied = 0;
    // The copies match the source's condition and get higher IDs, so a source that took them in
    // would never reach its end.
    for (; !source.Eof(); source.MoveNext()) {
        target.AddNew();
        target.setValue(QStringLiteral("Branch"), 2);
        target.setValue(QStringLiteral("Name"), source.value(QStringLiteral("Name")));
        target.Update();
        ++copied;
    }
    EXPECT_EQ(copied, 5);
    EXPECT_EQ(names(QStringLiteral("SELECT Item.* FROM Item WHERE Branch = 2 ORDER BY ID")),
              (QStringList{"delta", "alpha", "Bravo", "charlie", "echo"}));
}

TEST_F(JetRecordset, OnlyPlainSingleTableSetsCanChange) {
    // Left empty, so the join yields no row: the refusal below follows from the form of the
    // statement, not from its data.
    scratch.table(QStringLiteral("Other"), {{"ItemID", jet::dbLong}});
    const char* readOnly[] = {
        "SELECT COUNT(*) AS C FROM Item",
        "SELECT DISTINCT Branch FROM Item",
        "SELECT Item.Name FROM Item INNER JOIN Other ON Item.ID = Other.ItemID",
        "SELECT Branch, COUNT(*) AS C FROM Item GROUP BY Branch",
    };
    for (const char* sql : readOnly) {
        SCOPED_TRACE(sql);
        jet::Recordset rs = scratch.db.OpenRecordset(QString::fromUtf8(sql));
        EXPECT_FALSE(rs.Updatable());
        EXPECT_EQ(errorOf([&] { rs.AddNew(); }), 3027);
    }
    jet::Recordset some = scratch.db.OpenRecordset(QStringLiteral("SELECT Name FROM Item WHERE ID = 1"));
    EXPECT_TRUE(some.Updatable());
    // A value can be set only between AddNew or Edit and Update, even in an updatable set.
    EXPECT_EQ(errorOf([&] { some.setValue(QStringLiteral("Name"), QStringLiteral("x")); }), 3020);
}

// Each field takes its type and size from the column it comes from, whatever the order of the columns
// and however the tables alternate; only the opened table's own columns can change.
TEST_F(JetRecordset, FieldsAreDescribedFromTheirOwnTables) {
    // ID and Name occur in both tables, and Name is 40 here against 20 in Item, so a column
    // matched by its bare name would show the wrong size.
    scratch.table(QStringLiteral("Label"),
                  {{"ID", jet::dbLong}, {"Name", jet::dbText, 40}, {"Note", jet::dbText, 10}});
    const struct {
        const char* sql;
        std::vector<int> sizes;
    } cases[] = {
        {"SELECT Name, Branch, ID FROM Item", {20, 4, 4}},
        {"SELECT Item.Name, Label.Name, Label.Note, Item.Name AS Again FROM Item INNER JOIN Label ON "
         "Item.ID = Label.ID",
         {20, 40, 10, 20}},
        {"SELECT Label.Note, Item.*, Label.Name FROM Item INNER JOIN Label ON Item.ID = Label.ID",
         {10, 4, 4, 20, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        jet::Recordset rs = scratch.db.OpenRecordset(QString::fromUtf8(c.sql));
        std::vector<int> sizes;
        // In the last case Item.* unfolds in place to ID, Branch and Name: 10, then 4, 4, 20, then
        // 40.
        for (const jet::Field& field : rs.Fields()) sizes.push_back(field.Size());
        EXPECT_EQ(sizes, c.sizes);
    }
    jet::Recordset outOfOrder = scratch.db.OpenRecordset(QStringLiteral("SELECT Name, ID FROM Item"));
    EXPECT_EQ(outOfOrder.Fields(QStringLiteral("ID")).Attributes(), jet::dbAutoIncrField);
    outOfOrder.AddNew();
    outOfOrder.setValue(QStringLiteral("Name"), QStringLiteral("foxtrot"));
    outOfOrder.Update();
    // The fixture used up 1 to 5, so the counter gives 6 although ID is not the first column
    // selected.
    EXPECT_EQ(names(QStringLiteral("SELECT Name FROM Item WHERE ID = 6")), QStringList{"foxtrot"});
}

TEST_F(JetRecordset, AggregatesGiveOneRow) {
    jet::Recordset count =
        scratch.db.OpenRecordset(QStringLiteral("SELECT COUNT(*) AS C FROM Item WHERE Branch = 9"));
    EXPECT_EQ(count.value(QStringLiteral("C")), QVariant(0));
    jet::Recordset max =
        scratch.db.OpenRecordset(QStringLiteral("SELECT MAX(ID) AS maxId FROM Item WHERE Branch = 9"));
    // Without this stop, an empty set would make the reads below raise an error instead of showing
    // a Null.
    ASSERT_FALSE(max.Eof());
    EXPECT_TRUE(vb::IsNull(max.value(QStringLiteral("maxId"))));
    EXPECT_EQ(max.Fields(QStringLiteral("maxId")).Name(), QStringLiteral("maxId"));
}

TEST_F(JetRecordset, UnknownNamesGiveJetsErrors) {
    // Both errors come from opening the set, before any row is asked for.
    EXPECT_EQ(errorOf([&] { scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM Missing")); }), 3078);
    EXPECT_EQ(errorOf([&] { scratch.db.OpenRecordset(QStringLiteral("SELECT Nope FROM Item")); }), 3061);
}

TEST_F(JetRecordset, AClosedSetRefusesWork) {
    jet::Recordset rs = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM Item"));
    const jet::Field name = rs.Fields(QStringLiteral("Name"));
    rs.Close();
    EXPECT_EQ(errorOf([&] { rs.MoveNext(); }), 3420);
    // A field taken before the close does not keep the set open.
    EXPECT_EQ(errorOf([&] { name.Value(); }), 3420);
}

// The fields of a record set share one block: a handle kept after its record set is gone still
// answers for itself, and the last one let go frees them.
TEST_F(JetRecordset, FieldsOutliveTheirRecordSet) {
    std::optional<jet::Field> first, last;
    {
        jet::Recordset rs = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM Item"));
        first = rs.Fields(0);
        // The first and last fields are held apart, so that one can be let go while the other is
        // still in use.
        last = rs.Fields(int(rs.Fields().size()) - 1);
    }
    EXPECT_EQ(first->Name(), QStringLiteral("ID"));
    EXPECT_EQ(errorOf([&] { first->Value(); }), 3420);
    // Once this handle is gone, the other must still know its name; its value stays out of reach
    // because the record set has ended.
    first.reset();
    EXPECT_EQ(last->Name(), QStringLiteral("Name"));
    EXPECT_EQ(errorOf([&] { last->Value(); }), 3420);
}

}  // namespace
