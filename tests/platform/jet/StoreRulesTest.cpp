/*
 * Checks what a table column holds after a store: how a value is converted, which error refuses
 * it, and what a new row starts with. Most tests share the fixture's table T, add rows through a
 * record set and read them back by the ID noted before Update. Later tests compare the ways of
 * storing with each other: a plain double against a Variant, and a record set's defaults against
 * those of an INSERT, the latter read straight from the file with SQLite. A refused store must
 * leave the row being added usable, so several tests correct a value and call Update again.
 */
#include "platform/jet/Recordset.h"

#include "platform/jet/DataType.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Variant.h"
#include "platform/vb/VbError.h"
#include "tests/platform/jet/RowLaneOff.h"
#include "tests/platform/jet/StoreRulesFixture.h"
#include "tests/platform/jet/StoredColumn.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <tuple>

namespace {

using storerules::err;

class JetStoreRules : public storerules::Fixture {};

// One store into T: the column, the value given, and what reading the row back must return. A
// refusal is written as err(number), a string, so values and errors are compared the same way.
struct StoreCase {
    const char* column;
    QVariant in;
    QVariant out;
};

// Ties round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, and the text "2.5" follows the
// same rule. A number outside the column's range raises 6, while text that is no number, date or
// yes/no word raises 3421. A date given as a number counts days from 1899-12-30 with the time as
// the fraction: 45296.5 is 2024-01-05 at 12:00. A time alone, such as 13:05, falls on that day
// zero.
TEST_F(JetStoreRules, ValuesAreConvertedWithJetsRulesAndErrors) {
    // Null is column dependent: a date or text column keeps it, Flag turns it into false, and the
    // required column Needed refuses it with 3314. True becomes -1 in a number column and "True"
    // in a text column. Money keeps four decimals, so 1.23456 is stored as 1.2346.
    const StoreCase cases[] = {
        {"Whole", QStringLiteral("123"), 123},
        {"Whole", QStringLiteral(" -12 "), -12},
        {"Whole", QStringLiteral("1,234"), 1234},
        {"Whole", QStringLiteral("abc"), err(3421)},
        {"Whole", QStringLiteral(""), err(3421)},
        {"Whole", QStringLiteral("  "), err(3421)},
        {"When", QStringLiteral(""), err(3421)},
        {"Flag", QStringLiteral(""), err(3421)},
        {"Needed", QStringLiteral(""), err(3421)},
        {"Whole", 2.5, 2},
        {"Whole", 3.5, 4},
        {"Whole", -2.5, -2},
        {"Whole", QStringLiteral("2.5"), 2},
        {"Whole", true, -1},
        {"Whole", 2147483647.0, 2147483647},
        {"Whole", 2147483648.0, err(6)},
        {"Short", 32767, 32767},
        {"Short", 32768, err(6)},
        {"Short", -32769, err(6)},
        {"Small", 255, 255},
        {"Small", -1, err(6)},
        {"Small", 256, err(6)},
        {"Flag", true, true},
        {"Flag", 0, false},
        {"Flag", 5, true},
        {"Flag", QStringLiteral("Yes"), true},
        {"Flag", QStringLiteral("false"), false},
        {"Flag", vb::Null(), false},
        {"Flag", QStringLiteral("maybe"), err(3421)},
        {"Money", 1.23456, 1.2346},
        {"Money", QStringLiteral("100"), 100.0},
        {"Single", 0.5, QVariant(0.5f)},
        {"Single", 1e39, err(6)},
        {"Real", QStringLiteral("1.5e3"), 1500.0},
        {"Real", QStringLiteral("1.5x"), err(3421)},
        {"When", QStringLiteral("2024/01/05 09:30:07"), vb::ZoneFree(QDate(2024, 1, 5), QTime(9, 30, 7))},
        {"When", QStringLiteral("2024-1-5"), vb::ZoneFree(QDate(2024, 1, 5))},
        {"When", QDate(2023, 12, 31), vb::ZoneFree(QDate(2023, 12, 31))},
        {"When", 45296.5, vb::ZoneFree(QDate(2024, 1, 5), QTime(12, 0))},
        {"When", QStringLiteral("2024/02/30"), err(3421)},
        {"When", QStringLiteral("soon"), err(3421)},
        {"When", vb::Null(), vb::Null()},
        {"Code", QStringLiteral("abcde"), QStringLiteral("abcde")},
        {"Code", QStringLiteral("abcdef"), err(3163)},
        {"Code", 12, QStringLiteral("12")},
        {"Code", true, QStringLiteral("True")},
        {"Code", 1.5, QStringLiteral("1.5")},
        {"Code", vb::Null(), vb::Null()},
        {"Note", QString(3000, QLatin1Char('m')), QString(3000, QLatin1Char('m'))},
        {"Note", vb::ZoneFree(QDate(2024, 1, 5), QTime(9, 30, 7)), QStringLiteral("2024/01/05 9:30:07")},
        {"Note", QDate(2024, 1, 5), QStringLiteral("2024/01/05")},
        {"Note", 0.1, QStringLiteral("0.1")},
        {"Note", 1e20, QStringLiteral("1E+20")},
        {"When", QStringLiteral("13:05"), vb::ZoneFree(QDate(1899, 12, 30), QTime(13, 5))},
        {"When", QStringLiteral("2024年1月5日"), vb::ZoneFree(QDate(2024, 1, 5))},
        {"Strict", QStringLiteral(""), err(3315)},
        {"Strict", QStringLiteral("x"), QStringLiteral("x")},
        {"Needed", vb::Null(), err(3314)},
        {"Needed", 7, 7},
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1 <- %2").arg(QString::fromUtf8(c.column), c.in.toString()).toStdString());
        const QVariant out = addByRecordset(c.column, c.in);
        // QVariant compares numbers of different types by value, so an int 2 would equal a double
        // 2.0; the type needs a check of its own.
        EXPECT_EQ(out.metaType(), c.out.metaType());
        EXPECT_EQ(out, c.out);
    }
}

// A number handed over as a double (a copy between record sets) must read, store and fail exactly as
// the same number handed over as a Variant: while the row is being added, after Update, and with the
// same error; a refused number leaves the column's earlier value.
TEST_F(JetStoreRules, ANumberGivenAsADoubleStoresAsItsVariantWould) {
    // Ten columns times eighteen numbers, each stored in both ways, gives 180 compared pairs.
    // Needed is left out because add fills it itself.
    const char* columns[] = {"Small", "Short", "Whole", "Money", "Single",
                             "Real",  "Flag",  "When",  "Code",  "Note"};
    // Chosen around the edges: 255 and 256 for a Byte, 32768 just past an Integer, 2147483647 and
    // 2147483648 for a Long, 1e39 beyond a Single, and halves for the rounding of ties.
    const double numbers[] = {0,       -0.0, 2.5,  3.5,     -2.5,  255,          256,          -1,   32768,
                              1.23456, 0.5,  1e39, 45296.5, 12345, 2147483647.0, 2147483648.0, 1e20, 0.1};
    // Returns the value read while the row is being added (or the error), the value kept after a
    // refusal, and the value read back after Update. All return statements must build a tuple of
    // three QVariants, since the lambda's return type is deduced from them.
    auto add = [this](const char* column, double number, bool asDouble) {
        const QString name = QString::fromUtf8(column);
        QVariant during;
        QVariant kept;
        try {
            jet::Recordset rs = db().OpenRecordset(QStringLiteral("SELECT * FROM T"));
            rs.AddNew();
            rs.setValue(QStringLiteral("Needed"), 3);
            try {
                if (asDouble) {
                    rs.Fields(name).setNumber(number);
                } else {
                    rs.setValue(name, number);
                }
            } catch (const vb::VbError& e) {
                // Read before CancelUpdate, which gives up the row and with it the earlier value
                // being checked.
                kept = rs.value(name);
                rs.CancelUpdate();
                return std::tuple(err(int(e.number())), kept, QVariant());
            }
            during = rs.value(name);
            const qint64 id = rs.value(QStringLiteral("ID")).toLongLong();
            rs.Update();
            return std::tuple(during, kept, read(id, column));
        } catch (const vb::VbError& e) {
            return std::tuple(err(int(e.number())), kept, QVariant());
        }
    };
    for (const char* column : columns) {
        for (const double number : numbers) {
            SCOPED_TRACE(QStringLiteral("%1 <- %2").arg(QString::fromUtf8(column)).arg(number).toStdString());
            const auto [viaVariant, keptVariant, storedVariant] = add(column, number, false);
            const auto [viaDouble, keptDouble, storedDouble] = add(column, number, true);
            EXPECT_EQ(viaDouble.metaType(), viaVariant.metaType());
            EXPECT_EQ(viaDouble, viaVariant);
            EXPECT_EQ(keptDouble.metaType(), keptVariant.metaType());
            EXPECT_EQ(keptDouble, keptVariant);
            EXPECT_EQ(storedDouble.metaType(), storedVariant.metaType());
            EXPECT_EQ(storedDouble, storedVariant);
        }
    }
}

// A column stored again in another form (a number, a text as stored, a Variant) holds the last one.
TEST_F(JetStoreRules, TheLastStoreOfAColumnWinsWhateverItsForm) {
    // The fields are handles on the row being added: what is stored through note or whole is read
    // back at once through rs, before Update.
    jet::Recordset rs = db().OpenRecordset(QStringLiteral("SELECT * FROM T"));
    rs.AddNew();
    const jet::Field note = rs.Fields(QStringLiteral("Note"));
    const jet::Field whole = rs.Fields(QStringLiteral("Whole"));
    // A number put into a memo column reads back as text, here "12".
    note.setNumber(12);
    EXPECT_EQ(rs.value(QStringLiteral("Note")), QVariant(QStringLiteral("12")));
    ASSERT_TRUE(note.setStoredText("as stored"));
    EXPECT_EQ(rs.value(QStringLiteral("Note")), QVariant(QStringLiteral("as stored")));
    note.setValue(vb::Null());
    EXPECT_TRUE(vb::IsNull(rs.value(QStringLiteral("Note"))));
    ASSERT_TRUE(note.setStoredText("last"));
    whole.setNumber(7);
    whole.setValue(QStringLiteral("8"));
    EXPECT_EQ(rs.value(QStringLiteral("Whole")), QVariant(8));
    whole.setNumber(9);
    // 1e10 does not fit a Long. The throw must leave the 9 stored just before, and that 9 is what
    // Update writes.
    EXPECT_THROW(whole.setNumber(1e10), vb::VbError);
    EXPECT_EQ(rs.value(QStringLiteral("Whole")), QVariant(9));
    rs.setValue(QStringLiteral("Needed"), 1);
    const qint64 id = rs.value(QStringLiteral("ID")).toLongLong();
    rs.Update();
    EXPECT_EQ(read(id, "Note"), QVariant(QStringLiteral("last")));
    EXPECT_EQ(read(id, "Whole"), QVariant(9));
}

// One true and one false row are added, so a count of 1 shows both that True matches -1 and that
// the false row matches neither form.
TEST_F(JetStoreRules, YesNoIsStoredAsMinusOneForSqlComparisons) {
    addByRecordset("Flag", true);
    addByRecordset("Flag", false);
    jet::Recordset rs =
        scratch.db.OpenRecordset(QStringLiteral("SELECT COUNT(*) AS C FROM T WHERE Flag = True"));
    EXPECT_EQ(rs.value(QStringLiteral("C")), QVariant(1));
    rs = scratch.db.OpenRecordset(QStringLiteral("SELECT COUNT(*) AS C FROM T WHERE Flag = -1"));
    EXPECT_EQ(rs.value(QStringLiteral("C")), QVariant(1));
}

TEST_F(JetStoreRules, DatesCompareWithDateLiterals) {
    addByRecordset("When", vb::ZoneFree(QDate(2024, 1, 5), QTime(9, 30)));
    // One second before the literal's midnight, so this row must fall outside the comparison while
    // the January row falls inside.
    addByRecordset("When", vb::ZoneFree(QDate(2023, 12, 31), QTime(23, 59, 59)));
    jet::Recordset rs =
        scratch.db.OpenRecordset(QStringLiteral("SELECT COUNT(*) AS C FROM T WHERE [When] >= #2024/01/01#"));
    EXPECT_EQ(rs.value(QStringLiteral("C")), QVariant(1));
}

// Written in place; the row lane's own timing is in RowLaneTest.
TEST_F(JetStoreRules, ADuplicateKeyIsRefusedAtUpdate) {
    const RowLaneOff inPlace;
    jet::Recordset rs = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM T"));
    rs.AddNew();
    // ID is a counter column, but a value set by hand replaces the generated one; that is how the
    // test brings about a clash.
    rs.setValue(QStringLiteral("ID"), 10);
    rs.Update();
    rs.AddNew();
    rs.setValue(QStringLiteral("ID"), 10);
    try {
        rs.Update();
        FAIL();
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), 3022);
    }
    // The failed row is still being added; cancelling it leaves the one row.
    EXPECT_EQ(rs.EditMode(), 2);
    rs.CancelUpdate();
    jet::Recordset count = scratch.db.OpenRecordset(QStringLiteral("SELECT COUNT(*) AS C FROM T"));
    EXPECT_EQ(count.value(QStringLiteral("C")), QVariant(1));
}

TEST_F(JetStoreRules, ANewRowStartsWithTheDefaults) {
    jet::Recordset rs = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM T"));
    rs.AddNew();
    EXPECT_EQ(rs.value(QStringLiteral("Needed")), QVariant(0));
    EXPECT_EQ(rs.value(QStringLiteral("Flag")), QVariant(false));
    EXPECT_TRUE(vb::IsNull(rs.value(QStringLiteral("Code"))));
    // Nothing was set, so this also shows that the default 0 satisfies the required column Needed.
    rs.Update();
}

// What one new row, an edit or a refused store wrote never carries into the next new row.
TEST_F(JetStoreRules, EveryNewRowStartsFromTheDefaultsAgain) {
    {
        // This record set ends with its block, before rs is opened, so rs finds the row whose Code
        // is "kept" as its current row.
        jet::Recordset first = db().OpenRecordset(QStringLiteral("SELECT * FROM T"));
        first.AddNew();
        first.setValue(QStringLiteral("Code"), QStringLiteral("kept"));
        first.Update();
    }
    jet::Recordset rs = db().OpenRecordset(QStringLiteral("SELECT * FROM T"));
    auto expectDefaults = [&rs](const char* after) {
        EXPECT_EQ(rs.value(QStringLiteral("Needed")), QVariant(0)) << after;
        EXPECT_EQ(rs.value(QStringLiteral("Flag")), QVariant(false)) << after;
        EXPECT_TRUE(vb::IsNull(rs.value(QStringLiteral("Code")))) << after;
        EXPECT_TRUE(vb::IsNull(rs.value(QStringLiteral("Note")))) << after;
    };
    // Changes a number, a yes/no, a text and a memo given as stored text, so that a leftover of
    // any of these forms would show in the next new row.
    rs.AddNew();
    rs.setValue(QStringLiteral("Needed"), 7);
    rs.setValue(QStringLiteral("Flag"), true);
    rs.setValue(QStringLiteral("Code"), QStringLiteral("abc"));
    rs.Fields(QStringLiteral("Note")).setStoredText("text as stored");
    const QVariant firstId = rs.value(QStringLiteral("ID"));
    rs.Update();
    rs.AddNew();
    expectDefaults("an added row");
    EXPECT_NE(rs.value(QStringLiteral("ID")), firstId);
    rs.setValue(QStringLiteral("Needed"), 8);
    // Eight characters against a limit of 5. Needed was already set to 8 in this row, and the
    // cancel must discard that as well.
    EXPECT_THROW(rs.setValue(QStringLiteral("Code"), QStringLiteral("too long")), vb::VbError);
    rs.CancelUpdate();
    rs.AddNew();
    expectDefaults("a cancelled row");
    rs.CancelUpdate();
    // Adding rows has not moved the record set: Edit works on the row it was opened on, not on the
    // one just added or cancelled.
    rs.Edit();
    EXPECT_EQ(rs.value(QStringLiteral("Code")), QVariant(QStringLiteral("kept")));
    rs.setValue(QStringLiteral("Needed"), 9);
    rs.Update();
    rs.AddNew();
    expectDefaults("an edit");
    const qint64 lastId = rs.value(QStringLiteral("ID")).toLongLong();
    rs.Update();
    // Reading the row back shows that the defaults were written too, and not merely displayed
    // during AddNew.
    EXPECT_EQ(read(lastId, "Needed"), QVariant(0));
    EXPECT_TRUE(vb::IsNull(read(lastId, "Code")));
}

// A record set makes, checks and writes out its defaults once: row after row it stores byte for byte
// what an INSERT that leaves the columns out stores, and a default the rules refuse raises at every row.
TEST(JetStoreRulesDefaults, EveryNewRowStoresTheDefaultsAsAnInsertWithoutThemDoes) {
    JetScratch scratch;
    // 3000 characters of three UTF-8 bytes each, so the memo default is far longer than the other
    // columns' texts.
    const QString memo = QLatin1Char('"') + QString(3000, QChar(0x9577)) + QLatin1Char('"');
    // The column list takes a bare pointer into this array, so the array must live until the table
    // has been created.
    const QByteArray memoDefault = memo.toUtf8();
    // The braces' backing array lives as long as this variable because it is initialised from them
    // directly; the list is used again below to build the query.
    const std::initializer_list<JetScratch::Column> columns = {
        {"ID", jet::dbLong},
        {"Blank", jet::dbText, 20, false, "\"\u3000\u5168\u89d2\u3000\""},
        {"Cp932", jet::dbText, 20, false, "'\u2460\u3231\u9ad9\ufa11\uff5e\u2225\uff0d\uffe2'"},
        {"Astral", jet::dbText, 20, false, "\"\U00020BB7\u91ce\u5bb6\""},
        {"Quoted", jet::dbText, 20, false, "=\"a\"\"b\""},
        {"Empty", jet::dbText, 20, false, "\"\""},
        {"TooLong", jet::dbText, 3, false, "\"abcd\""},
        {"Long", jet::dbMemo, 0, false, memoDefault.constData()},
        {"None", jet::dbText, 20},
        {"Byte", jet::dbByte, 0, false, "255"},
        {"Over", jet::dbByte, 0, false, "256"},
        {"Short", jet::dbInteger, 0, false, "-32768"},
        {"Whole", jet::dbLong, 0, false, "2147483647"},
        {"Half", jet::dbLong, 0, false, "2.5"},
        {"Money", jet::dbCurrency, 0, false, "0.12345"},
        {"Real", jet::dbDouble, 0, false, "-0.1"},
        {"Tiny", jet::dbDouble, 0, false, "4.9e-324"},
        {"Single", jet::dbSingle, 0, false, "1.1"},
        {"When", jet::dbDate, 0, false, "2024/02/29 23:59:59"},
        {"Day", jet::dbDate, 0, false, "\"1900/01/01\""},
        {"Flag", jet::dbBoolean, 0, false, "Yes"},
        {"NoFlag", jet::dbBoolean},
    };
    scratch.table(QStringLiteral("T"), columns);
    {
        // Rows 1 to 3 come from one record set, so the second and third show whether defaults
        // prepared once are still right when used again. Rows 4 and 5 come from INSERT.
        jet::Recordset rs = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM T"));
        for (int id = 1; id <= 3; ++id) {
            rs.AddNew();
            rs.setValue(QStringLiteral("ID"), id);
            rs.Update();
        }
    }
    for (int id = 4; id <= 5; ++id)
        scratch.db.Execute(QStringLiteral("INSERT INTO T (ID) VALUES (%1)").arg(id));
    // Closed first, because the rows are next read from the file through a separate SQLite
    // connection.
    scratch.db.Close();
    // quote() turns each value into an SQL literal. That keeps NULL apart from text, and it keeps
    // a single NULL from making the whole concatenation NULL. ID is skipped because it differs
    // from row to row.
    QStringList quoted;
    for (const JetScratch::Column& c : columns)
        if (qstrcmp(c.name, "ID") != 0)
            quoted << QStringLiteral("quote(\"%1\")").arg(QString::fromLatin1(c.name));
    const QByteArray rows =
        QStringLiteral("SELECT %1 FROM T ORDER BY ID").arg(quoted.join(QStringLiteral("||'|'||"))).toUtf8();
    const QList<QByteArray> stored = storedColumn(scratch.nativePath(), rows.constData());
    // Stops the test here on a wrong count, since the lines below index the list.
    ASSERT_EQ(stored.size(), 5);
    for (int i = 1; i < 5; ++i) EXPECT_EQ(stored[i], stored[0]) << "row " << i + 1;
    EXPECT_TRUE(stored[0].startsWith(QStringLiteral("'\u3000\u5168\u89d2\u3000'|'\u2460").toUtf8()))
        << stored[0].left(80).constData();
    // These are Astral, Quoted, Empty and TooLong in column order. The doubled quote in the
    // default becomes one, and "abcd", too long for Text(3), is stored as NULL without an error
    // because that column is not required.
    EXPECT_TRUE(stored[0].contains(QStringLiteral("'\U00020BB7\u91ce\u5bb6'|'a\"b'|''|NULL|'").toUtf8()))
        << stored[0].left(80).constData();
}

TEST(JetStoreRulesDefaults, ADefaultTheRulesRefuseRaisesAtEveryRow) {
    JetScratch scratch;
    scratch.table(QStringLiteral("T"), {{"ID", jet::dbLong},
                                        {"Needed", jet::dbLong, 0, false, "none", true, true},
                                        {"Strict", jet::dbText, 5, false, "\"\"", false, false}});
    jet::Recordset rs = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM T"));
    for (int id = 1; id <= 3; ++id) {
        rs.AddNew();
        rs.setValue(QStringLiteral("ID"), id);
        // "none" is no number, so Needed ends up without a value and fails as a missing required
        // value, not as a failed conversion.
        EXPECT_EQ(JetScratch::errorOf([&] { rs.Update(); }), 3314) << "row " << id;
        rs.setValue(QStringLiteral("Needed"), id);
        // The same row is still being added, so one correction uncovers the next refusal: with
        // Needed filled in, Strict's default is refused with 3315. After the third Update errorOf
        // returns 0, meaning nothing was thrown.
        EXPECT_EQ(JetScratch::errorOf([&] { rs.Update(); }), 3315) << "row " << id;
        rs.setValue(QStringLiteral("Strict"), QStringLiteral("x"));
        EXPECT_EQ(JetScratch::errorOf([&] { rs.Update(); }), 0) << "row " << id;
    }
    EXPECT_EQ(
        JetScratch::errorOf([&] { scratch.db.Execute(QStringLiteral("INSERT INTO T (ID) VALUES (9)")); }),
        3314);
}

}  // namespace
