#include "dbconv/KeyedRows.h"
#include "platform/jet/DbEngine.h"
#include "platform/vb/Variant.h"
#include "tests/db/PrintQString.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

class KeyedRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        db_ = jet::CreateDatabase(temp_.windows() + "side.mdb");
        db_.Execute("CREATE TABLE T (K LONG, V TEXT(10), R DOUBLE)");
    }
    void add(const QVariant& key, const QString& value, const QVariant& real = vb::Null()) {
        jet::Recordset rs = db_.OpenRecordset("SELECT * FROM T");
        rs.AddNew();
        rs.setValue("K", key);
        rs.setValue("V", value);
        rs.setValue("R", real);
        rs.Update();
    }
    QStringList values(KeyedRows& rows, qint64 key) {
        QStringList result;
        for (const KeyedRows::Row& row : rows.rowsOf(key)) result << row.at(0).toString();
        return result;
    }

    TempDir temp_;
    jet::Database db_;
};

// Rows keep the query's order within their key; a Null key is met by no lookup.
TEST_F(KeyedRowsTest, GroupsRowsByKeyInQueryOrder) {
    add(2, "b2");
    add(1, "a1");
    add(2, "b1");
    add(vb::Null(), "none");
    KeyedRows rows(db_, "SELECT * FROM T ORDER BY K, V", "K", {"V"});
    EXPECT_EQ(values(rows, 2), QStringList({"b1", "b2"}));
    EXPECT_EQ(values(rows, 1), QStringList({"a1"}));
    EXPECT_TRUE(values(rows, 0).isEmpty());
    EXPECT_TRUE(values(rows, 3).isEmpty());
    ASSERT_NE(rows.firstOf(2), nullptr);
    EXPECT_EQ(rows.firstOf(2)->at(0).toString(), "b1");
    EXPECT_EQ(rows.firstOf(9), nullptr);
}

// Keys met in any order still give each key's rows in the query's order, every column of each.
TEST_F(KeyedRowsTest, InterleavedKeysKeepTheQueryOrderWithinEachKey) {
    add(2, "b2", 1.5);
    add(1, "a1", 2.5);
    add(2, "b1", 3.5);
    add(1, "a2", 4.5);
    KeyedRows rows(db_, "SELECT * FROM T ORDER BY R DESC", "K", {"V", "R"});
    EXPECT_EQ(values(rows, 2), QStringList({"b1", "b2"}));
    EXPECT_EQ(values(rows, 1), QStringList({"a2", "a1"}));
    ASSERT_NE(rows.firstOf(1), nullptr);
    EXPECT_EQ(rows.firstOf(1)->at(1).toDouble(), 4.5);
}

// A double key is met when it holds a whole number, as "R=3" meets 3.0 and not 3.5.
TEST_F(KeyedRowsTest, DoubleKeysMeetOnlyWholeNumbers) {
    add(1, "whole", 3.0);
    add(2, "half", 3.5);
    KeyedRows rows(db_, "SELECT * FROM T", "R", {"V"});
    EXPECT_EQ(values(rows, 3), QStringList({"whole"}));
    EXPECT_TRUE(values(rows, 4).isEmpty());
}

// Nothing is read before the first lookup, so rows added until then are seen.
TEST_F(KeyedRowsTest, ReadsAtTheFirstLookup) {
    KeyedRows rows(db_, "SELECT * FROM T", "K", {"V"});
    add(5, "late");
    EXPECT_EQ(values(rows, 5), QStringList({"late"}));
}

// A query that cannot be read raises its engine error at every lookup, as a query per row would.
TEST_F(KeyedRowsTest, AFailingQueryRaisesAtEveryLookup) {
    KeyedRows rows(db_, "SELECT * FROM Missing", "K", {"V"});
    long first = 0;
    long second = 0;
    try {
        rows.rowsOf(1);
    } catch (const vb::VbError& error) {
        first = error.number();
    }
    try {
        rows.firstOf(2);
    } catch (const vb::VbError& error) {
        second = error.number();
    }
    EXPECT_NE(first, 0);
    EXPECT_EQ(second, first);

    KeyedRows badColumn(db_, "SELECT * FROM T", "K", {"Nope"});
    EXPECT_THROW(badColumn.rowsOf(1), vb::VbError);
}

// A table of more values than a block holds, with rows of three: each row's values stay its own,
// also the rows that begin a new block.
TEST_F(KeyedRowsTest, ManyRowsKeepTheirOwnValues) {
    constexpr int kRows = 6000;
    jet::Recordset rs = db_.OpenRecordset("SELECT * FROM T");
    for (int i = 0; i < kRows; ++i) {
        rs.AddNew();
        rs.setValue("K", kRows - i);
        rs.setValue("V", QString::number(i));
        rs.setValue("R", i + 0.5);
        rs.Update();
    }
    rs.Close();
    KeyedRows rows(db_, "SELECT * FROM T", "K", {"V", "R", "K"});
    int wrong = 0;
    for (int i = 0; i < kRows; ++i) {
        const KeyedRows::Row* row = rows.firstOf(kRows - i);
        const bool same = row && row->at(0).toString() == QString::number(i) &&
                          row->at(1).toDouble() == i + 0.5 && row->at(2).toInt() == kRows - i;
        if (!same) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
