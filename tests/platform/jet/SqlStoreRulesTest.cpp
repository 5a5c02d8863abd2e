/*
 * Checks that a value written by SQL through Execute is stored, converted or refused just as the
 * same value written through a record set. Fixture helpers turn one write into one QVariant,
 * either the value read back from the row or the error number, so that a table of cases can
 * compare both paths by plain equality. The other tests cover what one value cannot show: updates
 * of several columns, the shared autonumber counter, statements that fail part-way, joined
 * updates, and tables made by CREATE TABLE, whose definitions are read back and then written to.
 */
#include "platform/jet/Database.h"

#include "platform/jet/DataType.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Variant.h"
#include "platform/vb/VbError.h"
#include "tests/platform/jet/StoreRulesFixture.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <ostream>

// A failed comparison shows the value and its type.
void PrintTo(const QVariant& value, std::ostream* os) {
    *os << value.metaType().name() << " " << value.toString().toStdString();
}

namespace {

using storerules::err;

// The table of the record-set store rules, written to through Execute as well.
class JetSqlStoreRules : public storerules::Fixture {
protected:
    // Takes the highest ID for the newest row. That holds while the counter only rises, so a test
    // that inserts a lower ID by hand cannot use this to find it.
    qint64 lastId() {
        jet::Recordset rs = db().OpenRecordset(QStringLiteral("SELECT MAX(ID) AS M FROM T"));
        return rs.value(QStringLiteral("M")).toLongLong();
    }

    long rows() {
        jet::Recordset rs = db().OpenRecordset(QStringLiteral("SELECT COUNT(*) AS C FROM T"));
        return rs.value(QStringLiteral("C")).toInt();
    }

    // The value stored by "INSERT INTO T (column) VALUES (literal)", or the error.
    QVariant addBySql(const char* column, const char* literal) {
        try {
            // Both texts go in by one arg() call, so a percent sign in the literal is not taken
            // for a place marker. The brackets let a column be named like an SQL word, such as
            // When.
            db().Execute(QStringLiteral("INSERT INTO T ([%1]) VALUES (%2)")
                             .arg(QString::fromUtf8(column), QString::fromUtf8(literal)));
            return read(lastId(), column);
        } catch (const vb::VbError& e) {
            return err(int(e.number()));
        }
    }

    // The value after a record set's Edit and Update of a fresh row, or the error.
    QVariant editByRecordset(const char* column, const QVariant& value) {
        const qint64 id = freshRow();
        try {
            jet::Recordset rs =
                db().OpenRecordset(QStringLiteral("SELECT * FROM T WHERE ID = ") + QString::number(id));
            rs.Edit();
            rs.setValue(QString::fromUtf8(column), value);
            rs.Update();
            return read(id, column);
        } catch (const vb::VbError& e) {
            return err(int(e.number()));
        }
    }

    // The value after "UPDATE T SET column = literal" on a fresh row, or the error; a refused UPDATE
    // leaves the row as it was.
    QVariant editBySql(const char* column, const char* literal) {
        const qint64 id = freshRow();
        const QVariant before = read(id, column);
        try {
            // The two texts are put in first and the ID last, in a second pass, so a literal here
            // must not hold a percent sign followed by a digit.
            db().Execute(QStringLiteral("UPDATE T SET [%1] = %2 WHERE ID = %3")
                             .arg(QString::fromUtf8(column), QString::fromUtf8(literal))
                             .arg(id));
            return read(id, column);
        } catch (const vb::VbError& e) {
            EXPECT_EQ(read(id, column), before);
            return err(int(e.number()));
        }
    }

    qint64 freshRow() {
        db().Execute(QStringLiteral("INSERT INTO T (Needed) VALUES (1)"));
        return lastId();
    }
};

struct SqlCase {
    const char* column;
    const char* literal;  // as an SQL text writes it
    QVariant value;       // as a record set is handed it
    QVariant stored;      // what both paths store, or the error both raise
};

// The limits behind the cases: Code holds 5 characters, Short runs from -32768 to 32767, Small
// from 0 to 255, Whole ends at 2147483647 and Single near 3.4e38. Halves round to the even
// neighbour, so 2.5 gives 2 and 3.5 gives 4, and Money keeps four decimals, so 1.23456 gives
// 1.2346. Null turns into false for Flag but is refused with 3314 for Needed. 3163 is a text too
// long, 6 an overflow, 3421 a value that cannot be converted, 3315 an empty text.
const SqlCase kCases[] = {
    {"Code", "'abcde'", QStringLiteral("abcde"), QStringLiteral("abcde")},
    {"Code", "'abcdefg'", QStringLiteral("abcdefg"), err(3163)},
    {"Code", "12", 12, QStringLiteral("12")},
    {"Whole", "'oops'", QStringLiteral("oops"), err(3421)},
    {"Whole", "'12'", QStringLiteral("12"), 12},
    {"Whole", "2.5", 2.5, 2},
    {"Whole", "3.5", 3.5, 4},
    {"Whole", "2147483648", 2147483648.0, err(6)},
    {"Short", "40000", 40000, err(6)},
    {"Short", "-32768", -32768, -32768},
    {"Small", "256", 256, err(6)},
    {"Small", "-1", -1, err(6)},
    {"Flag", "TRUE", true, true},
    {"Flag", "'maybe'", QStringLiteral("maybe"), err(3421)},
    {"Flag", "NULL", vb::Null(), false},
    {"Money", "1.23456", 1.23456, 1.2346},
    {"Single", "1e39", 1e39, err(6)},
    {"Real", "'1.5x'", QStringLiteral("1.5x"), err(3421)},
    {"Real", "'1.5e3'", QStringLiteral("1.5e3"), 1500.0},
    {"When", "#2024/01/05 09:30:07#", vb::ZoneFree(QDate(2024, 1, 5), QTime(9, 30, 7)),
     vb::ZoneFree(QDate(2024, 1, 5), QTime(9, 30, 7))},
    {"When", "'soon'", QStringLiteral("soon"), err(3421)},
    {"When", "'2024/02/30'", QStringLiteral("2024/02/30"), err(3421)},
    {"Strict", "''", QStringLiteral(""), err(3315)},
    {"Needed", "NULL", vb::Null(), err(3314)},
    {"Note", "'長い文'", QStringLiteral("長い文"), QStringLiteral("長い文")},
};

std::string trace(const SqlCase& c) {
    return (QString::fromUtf8(c.column) + QStringLiteral(" <- ") + QString::fromUtf8(c.literal))
        .toStdString();
}

TEST_F(JetSqlStoreRules, AnInsertStoresWhatARecordsetStoresAndRefusesWhatItRefuses) {
    for (const SqlCase& c : kCases) {
        SCOPED_TRACE(trace(c));
        const long before = rows();
        const QVariant bySql = addBySql(c.column, c.literal);
        const QVariant byRecordset = addByRecordset(c.column, c.value);
        // QVariant calls an int and a double of the same value equal, so the type is compared by
        // itself; otherwise 12 and 12.0 would pass as the same.
        EXPECT_EQ(bySql.metaType(), c.stored.metaType());
        EXPECT_EQ(bySql, c.stored);
        EXPECT_EQ(bySql, byRecordset);
        // A refused row is not there at all.
        const bool refused = c.stored.toString().startsWith(QLatin1String("error"));
        // One row comes from each path, so an accepted case adds 2 and a refused one 0. Error
        // values are told by their text, so no case may expect a stored text that begins with
        // "error".
        EXPECT_EQ(rows(), before + (refused ? 0 : 2));
    }
}

TEST_F(JetSqlStoreRules, AnUpdateStoresWhatARecordsetEditStoresAndRefusesWhatItRefuses) {
    for (const SqlCase& c : kCases) {
        SCOPED_TRACE(trace(c));
        const QVariant bySql = editBySql(c.column, c.literal);
        const QVariant byRecordset = editByRecordset(c.column, c.value);
        EXPECT_EQ(bySql.metaType(), c.stored.metaType());
        EXPECT_EQ(bySql, c.stored);
        EXPECT_EQ(bySql, byRecordset);
    }
}

// Several columns in one UPDATE, in another order than the table's, each named as the statement
// names it: each stores what it stores alone.
TEST_F(JetSqlStoreRules, AnUpdateOfSeveralColumnsStoresWhatEachStoresAlone) {
    const qint64 id = freshRow();
    // Splitting this statement at its commas alone would go wrong: there is a comma inside the
    // quoted Note, beside a value in parentheses and a date between hash signs. Whole is set twice
    // and the last one counts, so 3.5 stores 4 and the '12' before it is lost.
    db().Execute(
        QStringLiteral("UPDATE T SET Whole = '12', [Code] = 12, Money = 1.23456, Flag = (TRUE), "
                       "Note = '長い,文', [When] = #2024/01/05 09:30:07#, Real = '1.5e3', Whole = 3.5 "
                       "WHERE ID = %1")
            .arg(id));
    EXPECT_EQ(read(id, "Whole"), QVariant(4));
    EXPECT_EQ(read(id, "Code"), QVariant(QStringLiteral("12")));
    EXPECT_EQ(read(id, "Money"), QVariant(1.2346));
    EXPECT_EQ(read(id, "Flag"), QVariant(true));
    EXPECT_EQ(read(id, "Note"), QVariant(QStringLiteral("長い,文")));
    EXPECT_EQ(read(id, "When"), QVariant(vb::ZoneFree(QDate(2024, 1, 5), QTime(9, 30, 7))));
    EXPECT_EQ(read(id, "Real"), QVariant(1500.0));
    db().Execute(QStringLiteral("UPDATE T SET T.Short = '5', T.Code = 'q' WHERE ID = %1").arg(id));
    EXPECT_EQ(read(id, "Short"), QVariant(5));
    EXPECT_EQ(read(id, "Code"), QVariant(QStringLiteral("q")));
    const qint64 other = freshRow();
    // Code = 'abc' would be accepted alone, yet the refusal of Whole undoes the whole statement,
    // so Code stays Null.
    EXPECT_EQ(JetScratch::errorOf([&] {
                  db().Execute(
                      QStringLiteral("UPDATE T SET Code = 'abc', Whole = 'oops' WHERE ID = %1").arg(other));
              }),
              3421);
    EXPECT_TRUE(vb::IsNull(read(other, "Code")));
}

// An UPDATE whose words up to a "where" inside a name mislead the reading of its columns is still
// held to the rules in every column it sets.
TEST_F(JetSqlStoreRules, AnUpdateWhoseWordsMisleadIsStillHeldToTheRules) {
    scratch.table(
        QStringLiteral("W"),
        {{"ID", jet::dbLong}, {"Nowhere", jet::dbText, 5}, {"Note", jet::dbText, 5}, {"Whole", jet::dbLong}});
    db().Execute(QStringLiteral("INSERT INTO W (ID, Nowhere, Whole) VALUES (1, 'x', 7)"));
    // A search for the word "where" that stopped inside Nowhere would never reach Whole = 'oops'.
    // The statement must still fail with 3421.
    EXPECT_EQ(JetScratch::errorOf([&] {
                  db().Execute(QStringLiteral("UPDATE W SET Note = Nowhere, Whole = 'oops' WHERE ID = 1"));
              }),
              3421);
    jet::Recordset back = db().OpenRecordset(QStringLiteral("SELECT * FROM W"));
    EXPECT_EQ(back.value(QStringLiteral("Whole")), QVariant(7));
    EXPECT_TRUE(vb::IsNull(back.value(QStringLiteral("Note"))));
}

// The numbers run as follows: SQL takes 1, the record set 2, the given ID 10 moves the counter
// past itself, a NULL ID counts as left out and gets 11, the INSERT from a SELECT takes 12 and 13,
// the cancelled AddNew uses up 14, and the insert after the reopen gets 15.
TEST_F(JetSqlStoreRules, AnInsertThatLeavesTheAutonumberOutGetsTheNextOneOfTheSameCounter) {
    db().Execute(QStringLiteral("INSERT INTO T (Code) VALUES ('a')"));
    EXPECT_EQ(lastId(), 1);
    EXPECT_EQ(addByRecordset("Code", QStringLiteral("b")), QVariant(QStringLiteral("b")));
    EXPECT_EQ(lastId(), 2);
    db().Execute(QStringLiteral("INSERT INTO T (ID, Code) VALUES (10, 'c')"));
    db().Execute(QStringLiteral("INSERT INTO T (ID, Code) VALUES (NULL, 'd')"));
    EXPECT_EQ(read(11, "Code"), QVariant(QStringLiteral("d")));
    // Several rows at once take one number each, in order; the defaults fill what is left out.
    db().Execute(QStringLiteral("INSERT INTO T (Code) SELECT Code FROM T WHERE ID <= 2 ORDER BY ID"));
    EXPECT_EQ(read(12, "Code"), QVariant(QStringLiteral("a")));
    EXPECT_EQ(read(13, "Code"), QVariant(QStringLiteral("b")));
    EXPECT_EQ(read(13, "Needed"), QVariant(0));
    EXPECT_EQ(read(13, "Flag"), QVariant(false));
    jet::Recordset rs = db().OpenRecordset(QStringLiteral("SELECT * FROM T"));
    rs.AddNew();
    EXPECT_EQ(rs.value(QStringLiteral("ID")), QVariant(14));
    rs.CancelUpdate();
    // The counter is kept with the file.
    scratch.reopen();
    db().Execute(QStringLiteral("INSERT INTO T (Code) VALUES ('e')"));
    EXPECT_EQ(lastId(), 15);
}

TEST_F(JetSqlStoreRules, AnUpdateNeitherChangesAnAutonumberNorHalfDoesItsWork) {
    db().Execute(QStringLiteral("INSERT INTO T (Short) VALUES (30)"));
    db().Execute(QStringLiteral("INSERT INTO T (Short) VALUES (300)"));
    EXPECT_EQ(JetScratch::errorOf([&] { db().Execute(QStringLiteral("UPDATE T SET ID = 7 WHERE ID = 1")); }),
              3164);
    EXPECT_EQ(editByRecordset("ID", 7), err(3164));
    // The second row overflows: the first keeps its value too.
    EXPECT_EQ(JetScratch::errorOf([&] { db().Execute(QStringLiteral("UPDATE T SET Short = Short * 1000")); }),
              6);
    EXPECT_EQ(read(1, "Short"), QVariant(30));
    EXPECT_EQ(read(2, "Short"), QVariant(300));
    // Now 30 gives 3000 and 300 gives 30000, both below 32767. Execute returns the number of rows
    // changed; the WHERE leaves out the third row, made by the record-set edit above, which has no
    // Short above 0.
    EXPECT_EQ(db().Execute(QStringLiteral("UPDATE T SET Short = Short * 100 WHERE Short > 0")), 2);
    EXPECT_EQ(read(2, "Short"), QVariant(30000));
}

TEST_F(JetSqlStoreRules, AJoinedUpdateIsHeldToTheRulesOfTheTableItChanges) {
    scratch.table(QStringLiteral("S"), {{"TID", jet::dbLong}, {"Text", jet::dbText, 50}});
    db().Execute(QStringLiteral("INSERT INTO T (Code) VALUES ('a')"));
    db().Execute(QStringLiteral("INSERT INTO S (TID, Text) VALUES (1, 'too long for five')"));
    // The text has 17 characters: it fits Text, which takes 50, but not Code, which takes 5. S
    // comes first in the statement, so limits taken from the first table named would let it
    // through.
    EXPECT_EQ(JetScratch::errorOf([&] {
                  db().Execute(QStringLiteral("UPDATE S INNER JOIN T ON S.TID = T.ID SET T.Code = S.Text"));
              }),
              3163);
    EXPECT_EQ(read(1, "Code"), QVariant(QStringLiteral("a")));
    db().Execute(QStringLiteral("UPDATE S INNER JOIN T ON S.TID = T.ID SET T.Whole = '42'"));
    EXPECT_EQ(read(1, "Whole"), QVariant(42));
}

TEST(JetSqlCreateTable, ATableMadeThroughExecuteIsKnownToTheCatalogue) {
    JetScratch scratch;
    scratch.db.Execute(QStringLiteral(
        "CREATE TABLE [N] ([ID] COUNTER(100, 5) CONSTRAINT PrimaryKey PRIMARY KEY, [Code] TEXT(5) NOT NULL "
        "DEFAULT \"x\", [Short] SHORT, [Flag] YESNO DEFAULT TRUE, [Memo] MEMO WITH COMPRESSION NOZEROLENGTH,"
        " [Price] CURRENCY)"));
    scratch.db.Execute(QStringLiteral("CREATE UNIQUE INDEX ByCode ON N (Code)"));
    const jet::TableDef td = scratch.reopen().TableDefs(QStringLiteral("N"));
    const struct {
        const char* name;
        int type;
        long size;
        long attributes;
        // The default is kept as an expression, not a value: the quotes round x are part of it,
        // and TRUE reads back as True.
        const char* defaultValue;
        bool required;
    } expected[] = {{"ID", jet::dbLong, 4, jet::dbAutoIncrField, "", false},
                    {"Code", jet::dbText, 5, 0, "\"x\"", true},
                    {"Short", jet::dbInteger, 2, 0, "", false},
                    {"Flag", jet::dbBoolean, 1, 0, "True", false},
                    {"Memo", jet::dbMemo, 0, 0, "", false},
                    {"Price", jet::dbCurrency, 8, 0, "", false}};
    const QList<jet::Field> fields = td.Fields();
    ASSERT_EQ(fields.size(), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(fields[i].Name(), QString::fromUtf8(expected[i].name));
        EXPECT_EQ(fields[i].Type(), expected[i].type);
        EXPECT_EQ(fields[i].Size(), expected[i].size);
        EXPECT_EQ(fields[i].Attributes(), expected[i].attributes);
        EXPECT_EQ(fields[i].DefaultValue(), QString::fromUtf8(expected[i].defaultValue));
        EXPECT_EQ(fields[i].Required(), expected[i].required);
    }
    EXPECT_FALSE(td.Fields(QStringLiteral("Memo")).AllowZeroLength());
    const QList<jet::Index> indexes = td.Indexes();
    ASSERT_EQ(indexes.size(), 2);
    EXPECT_EQ(indexes[0].Name(), QStringLiteral("PrimaryKey"));
    EXPECT_TRUE(indexes[0].Primary());
    EXPECT_EQ(indexes[1].Name(), QStringLiteral("ByCode"));
    EXPECT_TRUE(indexes[1].Unique());

    // Its rows follow the same rules on both paths: seed, default, size, 16-bit overflow, keys.
    jet::Recordset rs = scratch.db.OpenRecordset(QStringLiteral("N"));
    rs.AddNew();
    // The seed 100 and the default x are there as soon as the row is begun. The default appears as
    // the bare text, without the quotes its definition keeps.
    EXPECT_EQ(rs.value(QStringLiteral("ID")), QVariant(100));
    EXPECT_EQ(rs.value(QStringLiteral("Code")), QVariant(QStringLiteral("x")));
    // The overflow is raised by setValue itself, not by Update, and the begun row stays usable:
    // the Update below stores it with ID 100 and Code x.
    EXPECT_EQ(JetScratch::errorOf([&] { rs.setValue(QStringLiteral("Short"), 40000); }), 6);
    rs.Update();
    rs.Close();
    scratch.db.Execute(QStringLiteral("INSERT INTO N (Code) VALUES ('y')"));
    jet::Recordset back = scratch.db.OpenRecordset(QStringLiteral("SELECT ID, Flag FROM N WHERE Code = 'y'"));
    // 100 plus the step of 5: SQL draws from the counter the record set used.
    EXPECT_EQ(back.value(QStringLiteral("ID")), QVariant(105));
    EXPECT_EQ(back.value(QStringLiteral("Flag")), QVariant(true));
    back.Close();
    // Code is left out, so its default x would repeat the first row's Code under ByCode. The
    // expected 6 instead of 3022 shows that the value is checked before the unique index.
    EXPECT_EQ(JetScratch::errorOf(
                  [&] { scratch.db.Execute(QStringLiteral("INSERT INTO N (Short) VALUES (40000)")); }),
              6);
    EXPECT_EQ(JetScratch::errorOf(
                  [&] { scratch.db.Execute(QStringLiteral("INSERT INTO N (Code) VALUES ('abcdef')")); }),
              3163);
    EXPECT_EQ(
        JetScratch::errorOf([&] { scratch.db.Execute(QStringLiteral("INSERT INTO N (Code) VALUES ('y')")); }),
        3022);
}

TEST(JetSqlCreateTable, WhatTheCatalogueCannotTakeIsNotCreated) {
    JetScratch scratch;
    scratch.db.Execute(QStringLiteral("CREATE TABLE A (ID LONG)"));
    const struct {
        const char* sql;
        long error;
    } cases[] = {
        {"CREATE TABLE B (ID WIDGET)", 3290},
        {"CREATE TABLE B (ID LONG, ID TEXT)", 3191},
        {"CREATE TABLE B (ID LONG, CONSTRAINT K PRIMARY KEY (Missing))", 3290},
        {"CREATE TABLE B (ID LONG); CREATE TABLE C (ID LONG)", 3142},
        {"CREATE TABLE a (ID LONG)", 3010},
        {"CREATE INDEX X ON Missing (ID)", 3078},
        {"CREATE INDEX X ON A (Missing)", 3265},
    };
    // Names are matched without regard to case, so a meets A and gives 3010. The text with two
    // statements is refused as a whole with 3142, so its valid first half makes no B either.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(JetScratch::errorOf([&] { scratch.db.Execute(QString::fromUtf8(c.sql)); }), c.error);
    }
    // Four of the cases try to make B, each refused for a different reason, and none may leave it
    // behind.
    EXPECT_EQ(JetScratch::errorOf([&] { scratch.db.TableDefs(QStringLiteral("B")); }), 3265);
    EXPECT_EQ(JetScratch::errorOf([&] { scratch.db.TableDefs(QStringLiteral("C")); }), 3265);
    EXPECT_TRUE(scratch.db.TableDefs(QStringLiteral("A")).Indexes().isEmpty());
}

}  // namespace
