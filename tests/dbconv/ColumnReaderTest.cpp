/*
 * Checks how a cell's value is changed on its way from an old column to a new one, first as a
 * value in memory and then as a direct store between two fields. The first half works from tables
 * of inputs and expected results, along with checks on number texts and column names. The second
 * half writes each case twice, once with store and once by setting the result of read, and demands
 * the same errors and the same stored content. The reading of a value is thus the measure for the
 * store. Where a cell must hold what the engine itself would not write, or where the stored form
 * matters, the database is closed and SQLite is used on the file directly.
 */
#include "dbconv/ColumnReader.h"

#include "platform/vb/Conversion.h"
#include "platform/vb/Variant.h"
#include "platform/vb/VbError.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <cmath>
#include <limits>

namespace {

// The name becomes part of the test's name, so it must be unique in the table and made of letters,
// digits or underscores.
struct ReadingCase {
    const char* name;
    Reading reading;
    QVariant value;
    QVariant expected;  // Null stands for "Null comes out"
};

// Has to stay above the table that uses it: objects of one source file are initialized in the
// order in which they are defined.
const QString k200Zeros(200, QLatin1Char('0'));

// The type of the expected value matters as much as the value. A negative line number gives a
// 16-bit -1, for instance, while zero stays a Double 0.0. The cases also mark limits of the
// readings: trimming takes blanks but leaves tabs and ideographic spaces, and number reading skips
// blanks between digits, so " 1 2.5x" gives 12.5.
const ReadingCase kReadings[] = {
    {"RawKeepsNull", Reading::Raw, vb::Null(), vb::Null()},
    {"GivenKeepsTheValue", Reading::Given, 7, 7},
    {"TextOfNull", Reading::Text, vb::Null(), QString("")},
    {"TextKeepsBlanks", Reading::Text, QString(" a\t "), QString(" a\t ")},
    {"TextOfNumber", Reading::Text, 12, QString("12")},
    {"TextOfYesNo", Reading::Text, true, QString("True")},
    {"TrimmedKeepsTabs", Reading::Trimmed, QString("  a\tb\t "), QString("a\tb\t")},
    {"TrimmedOfNull", Reading::Trimmed, vb::Null(), QString("")},
    {"TrimmedLeavesInnerBlanks", Reading::Trimmed, QString("a  b"), QString("a  b")},
    {"TrimmedOnlyLeading", Reading::Trimmed, QString("  a"), QString("a")},
    {"TrimmedOnlyTrailing", Reading::Trimmed, QString("a "), QString("a")},
    {"TrimmedAllBlank", Reading::Trimmed, QString("   "), QString("")},
    {"TrimmedOfEmpty", Reading::Trimmed, QString(""), QString("")},
    {"TrimmedKeepsIdeographicSpace", Reading::Trimmed, QString::fromUtf8("\u3000a\u3000"),
     QString::fromUtf8("\u3000a\u3000")},
    {"TrimmedOfNumber", Reading::Trimmed, 12.5, QString("12.5")},
    {"TextOfEmpty", Reading::Text, QString(""), QString("")},
    {"OneLineDropsBreaksThenTrims", Reading::OneLine, QString(" a\r\nb\rc\n "), QString("abc")},
    {"OneLineOfNull", Reading::OneLine, vb::Null(), QString("")},
    {"NumberOfNull", Reading::Number, vb::Null(), 0.0},
    {"NumberOfText", Reading::Number, QString(" 1 2.5x"), 12.5},
    {"NumberOfNonNumber", Reading::Number, QString("abc"), 0.0},
    {"NumberOfNumber", Reading::Number, 42, 42.0},
    {"LineNumberKeepsZero", Reading::LineNumber, QString("0"), 0.0},
    {"LineNumberOfNegative", Reading::LineNumber, QString("-3"), QVariant(qint16(-1))},
    {"AgentNumberKeepsPositive", Reading::AgentNumber, 5, 5.0},
    {"AgentNumberOfZero", Reading::AgentNumber, QString("0"), QVariant(qint16(0))},
    {"AgentNumberOfNegative", Reading::AgentNumber, -2, QVariant(qint16(0))},
    {"MinutesKeepsZero", Reading::Minutes, 0, 0.0},
    {"MinutesOfNegative", Reading::Minutes, QString("-1"), vb::Null()},
    {"Flag2Pads", Reading::Flag2, QString("1"), QString("10")},
    {"Flag2Cuts", Reading::Flag2, QString(" 123"), QString(" 1")},
    {"Flag2OfItsWidth", Reading::Flag2, QString("01"), QString("01")},
    {"Flag2OfEmpty", Reading::Flag2, QString(""), QString("00")},
    {"Flag200PadsTheLastPlace", Reading::Flag200, QString(199, u'1'), QString(199, u'1') + u'0'},
    {"Flag200OfNull", Reading::Flag200, vb::Null(), k200Zeros},
    {"TrimmedFlag2TrimsFirst", Reading::TrimmedFlag2, QString(" 1 "), QString("10")},
    {"TrimmedFlag200OfBlank", Reading::TrimmedFlag200, QString("  "), k200Zeros},
};

class ColumnReaderTest : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(ColumnReaderTest, ReadsTheValueByItsReading) {
    const ReadingCase& c = GetParam();
    const QVariant read = ColumnReader::read(c.reading, c.value);
    // Null is tested on its own, as the expected value is then a sign for Null and not something
    // to compare with.
    if (vb::IsNull(c.expected)) {
        EXPECT_TRUE(vb::IsNull(read));
    } else {
        EXPECT_EQ(read, c.expected);
        // Two QVariants holding different number types can compare as equal, such as 7 and 7.0, so
        // the type is checked separately.
        EXPECT_EQ(read.typeId(), c.expected.typeId());
    }
}

// Names each test after its case, so that a failure shows the case and not just an index.
INSTANTIATE_TEST_SUITE_P(Readings, ColumnReaderTest, ::testing::ValuesIn(kReadings),
                         [](const auto& info) { return std::string(info.param.name); });

// The flag says whether the word was replaced, not whether the text changed: "専任媒介 " loses its
// trailing blank and still counts as not rewritten.
struct TransactionCase {
    const char* name;
    QVariant value;
    QString expected;
    bool rewritten;
};

// The two short words are recognized after trimming. A Null gives an empty text and does not count
// as rewritten.
const TransactionCase kTransactions[] = {
    {"GeneralInFull", QString(" 一般 "), QString("一般媒介"), true},
    {"ExclusiveInFull", QString("専任"), QString("専任媒介"), true},
    {"FullWordKept", QString("専任媒介 "), QString("専任媒介"), false},
    {"NullIsEmpty", vb::Null(), QString(""), false},
};

class TransactionTypeTest : public ::testing::TestWithParam<TransactionCase> {};

TEST_P(TransactionTypeTest, WritesTheShortWordsInFull) {
    const TransactionCase& c = GetParam();
    // Starts as the opposite of what is expected, so the check fails if the function leaves the
    // flag untouched in either case.
    bool rewritten = !c.rewritten;
    EXPECT_EQ(ColumnReader::transactionType(c.value, rewritten), c.expected);
    EXPECT_EQ(rewritten, c.rewritten);
}

INSTANTIATE_TEST_SUITE_P(Words, TransactionTypeTest, ::testing::ValuesIn(kTransactions),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// A number reads as its text reads back: a Double rounded to the 15 digits it shows, a Single to 7,
// Yes/No and dates by their words, a number too large for its text as an overflow.
TEST(ColumnReaderNumber, ReadsCellsAsTheirTextReadsBack) {
    // Some worked cases: 0.1 + 0.2 is held as 0.30000000000000004 and shows as 0.3. The Single
    // 16777217 is already held as 16777216 and shows seven digits, which read back as 16777220. A
    // date gives its year, as reading stops at the first separator, and "12,000円" stops at the
    // comma and gives 12.
    const struct {
        QVariant value;
        double expected;
    } cases[] = {
        {0.1 + 0.2, 0.3},
        {1234.5, 1234.5},
        {-0.0, 0.0},
        {123456789012345.67, 123456789012346.0},
        {QVariant(0.1f), 0.1},
        {QVariant(16777217.0f), 16777220.0},
        {true, 0.0},
        {QVariant(qint64(1) << 60), 1152921504606846976.0},
        {QDateTime(QDate(2024, 1, 5), QTime(9, 30)), 2024.0},
        {QString("12,000円"), 12.0},
    };
    for (const auto& c : cases) {
        const double read = ColumnReader::number(c.value);
        EXPECT_EQ(read, c.expected) << vb::Text(c.value).toStdString();
        // Negative zero equals zero in the comparison above, so the sign has to be looked at by
        // itself.
        EXPECT_FALSE(std::signbit(read)) << vb::Text(c.value).toStdString();
    }
    try {
        // Rounded to 15 digits, the largest Double becomes 1.79769313486232E+308, which lies just
        // above what a Double can hold. Reading that text back must raise error 6.
        ColumnReader::number(std::numeric_limits<double>::max());
        ADD_FAILURE() << "no overflow";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), 6);
    }
}

namespace {

// Names are found by their bytes: the same name at two addresses, and one buffer reused for
// another name (as a list built at run time may be), each give the name the bytes spell.
TEST(ColumnReaderNames, NamesFollowTheirBytesNotTheirAddress) {
    EXPECT_EQ(ColumnReader::columnName("物件番号"), QStringLiteral("物件番号"));
    // A copy with its own storage, so the same bytes now stand at a different address from the
    // literal.
    const QByteArray copy("物件番号");
    EXPECT_EQ(ColumnReader::columnName(copy.constData()), QStringLiteral("物件番号"));

    // The buffer has to hold the longest name put into it, with its closing zero. 号室 takes six
    // bytes in UTF-8, plus one.
    char buffer[32] = "Room";
    EXPECT_EQ(ColumnReader::columnName(buffer), QStringLiteral("Room"));
    // Same address, same length and the same first three letters, so just the last byte tells the
    // new name from the old one.
    qstrcpy(buffer, "Roof");
    EXPECT_EQ(ColumnReader::columnName(buffer), QStringLiteral("Roof"));
    qstrcpy(buffer, "号室");
    EXPECT_EQ(ColumnReader::columnName(buffer), QStringLiteral("号室"));
    // A name without bytes must give an empty text, although the buffer still holds the rest of
    // the former name after the zero.
    buffer[0] = '\0';
    EXPECT_EQ(ColumnReader::columnName(buffer), QString());
}

}  // namespace

#include "tests/platform/jet/JetScratch.h"

#include <sqlite3.h>

namespace {

// Runs one statement on the closed scratch database as SQLite itself; the first column of its first
// row as a number, -1 when it has none.
qint64 runSql(const JetScratch& scratch, const QString& sql) {
    // Both start values matter on the early ways out: the handle is closed below in any case, and
    // -1 is returned if no row was read.
    sqlite3* db = nullptr;
    qint64 first = -1;
    if (sqlite3_open(scratch.nativePath().toUtf8().constData(), &db) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr) == SQLITE_OK) {
            // A single step is enough: an INSERT or UPDATE runs to its end in it and gives
            // SQLITE_DONE, while a count gives its one row.
            const int rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW) first = sqlite3_column_int64(stmt, 0);
            EXPECT_TRUE(rc == SQLITE_ROW || rc == SQLITE_DONE) << sqlite3_errmsg(db);
        } else {
            ADD_FAILURE() << sqlite3_errmsg(db);
        }
        // After a failed prepare the statement is null, which SQLite accepts here. The statement
        // must be finalized before the connection is closed, or the close is refused.
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return first;
}

// A stored text goes across unchanged only where the reading keeps it: a blank at either end still
// trims, a line break still goes, a flag not of its width is still padded or cut, and what is no text
// still takes its reading.
TEST(ColumnReaderStore, StoresWhatTheReadingGives) {
    JetScratch scratch;
    scratch.table(QStringLiteral("Old"), {{"ID", jet::dbLong}, {"Body", jet::dbText, 255}});
    scratch.table(QStringLiteral("New"), {{"ID", jet::dbLong}, {"Body", jet::dbText, 255}});
    // A cell's position in the list is also its ID. The texts surround the widths of the flags: "1
    // " already has width two and stays under Flag2, but TrimmedFlag2 makes it "10", and "012" is
    // cut to "01". Around 200 there are a text ending in a blank, a full one, one whose last
    // character takes several bytes, and one that is a character too long.
    const QList<QVariant> cells = {QStringLiteral("物件 A"),
                                   QStringLiteral(" left"),
                                   QStringLiteral("right "),
                                   QStringLiteral("a\r\nb "),
                                   QStringLiteral("a\rb"),
                                   QStringLiteral("a\nb"),
                                   QStringLiteral("01"),
                                   QStringLiteral("物件"),
                                   QStringLiteral("1 "),
                                   QStringLiteral("012"),
                                   QString(199, QLatin1Char('1')) + QLatin1Char(' '),
                                   QString(200, QLatin1Char('1')),
                                   QString(199, QLatin1Char('1')) + QStringLiteral("件"),
                                   QString(201, QLatin1Char('1')),
                                   QString(),
                                   vb::Null()};
    {
        // The inner block ends the writing recordset before the table is opened again for reading.
        jet::Recordset old = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM Old"));
        for (int i = 0; i < cells.size(); ++i) {
            old.AddNew();
            old.setValue(QStringLiteral("ID"), i);
            old.setValue(QStringLiteral("Body"), cells[i]);
            old.Update();
        }
    }
    const Reading readings[] = {Reading::Raw,          Reading::Text,          Reading::Trimmed,
                                Reading::OneLine,      Reading::Flag2,         Reading::Flag200,
                                Reading::TrimmedFlag2, Reading::TrimmedFlag200};
    // Ordering by ID keeps the row in step with the index i, through which the expected value is
    // looked up in cells.
    jet::Recordset old = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM Old ORDER BY ID"));
    jet::Recordset target = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM New"));
    for (int i = 0; !old.Eof(); old.MoveNext(), ++i) {
        for (const Reading reading : readings) {
            target.AddNew();
            ColumnReader::store(reading, old.Fields(QStringLiteral("Body")),
                                target.Fields(QStringLiteral("Body")));
            // The expectation comes from the cell in memory, not from the old table, so a text
            // changed while the old table was filled would show up as well.
            const QVariant expected = ColumnReader::read(reading, cells[i]);
            const QVariant stored = target.value(QStringLiteral("Body"));
            EXPECT_EQ(vb::IsNull(stored), vb::IsNull(expected)) << i << " reading " << int(reading);
            // For an expected Null the type is compared with itself and always passes; the check
            // above already covers that case. Otherwise the stored value has to be a text.
            EXPECT_EQ(stored.typeId(), vb::IsNull(expected) ? stored.typeId() : int(QMetaType::QString));
            EXPECT_EQ(vb::Text(stored), vb::Text(expected)) << i << " reading " << int(reading);
            // The result was read from the pending row, so nothing needs storing. Cancelling
            // clears the way for the next reading's AddNew.
            target.CancelUpdate();
        }
    }
}

// A number or a Yes/No value goes across exactly as its value would through the reading: the same
// value in every kind of column, held and written, and the same error (overflow, conversion) where the
// value is refused.
TEST(ColumnReaderStore, StoresNumbersAsTheirValuesWould) {
    JetScratch scratch;
    scratch.table(QStringLiteral("Old"), {{"ID", jet::dbLong},
                                          {"Whole", jet::dbLong},
                                          {"Short", jet::dbInteger},
                                          {"Real", jet::dbDouble},
                                          {"Money", jet::dbCurrency},
                                          {"Yes", jet::dbBoolean}});
    // One column for each kind of target, so that a value meets narrower, wider and unrelated
    // types. The list is also walked in the loop below and used to build the SQL at the end, so a
    // column added here is covered there too.
    const std::initializer_list<JetScratch::Column> targets = {
        {"ID", jet::dbLong},      {"Small", jet::dbByte},     {"Short", jet::dbInteger},
        {"Whole", jet::dbLong},   {"Money", jet::dbCurrency}, {"Single", jet::dbSingle},
        {"Real", jet::dbDouble},  {"Flag", jet::dbBoolean},   {"When", jet::dbDate},
        {"Code", jet::dbText, 3}, {"Note", jet::dbMemo}};
    // The two tables are twins: one is filled by the direct store, the other through the value,
    // and they are compared at the end.
    scratch.table(QStringLiteral("ByNumber"), targets);
    scratch.table(QStringLiteral("ByValue"), targets);
    // The values lie on both sides of the limits of the integer types: 255 and 256 for a byte,
    // -32769 and 40000 outside 16 bits, 2147483647 as the largest 32-bit number.
    const QList<QVariant> wholes = {0, 1, -1, 7, 255, 256, -32769, 40000, 2147483647, vb::Null()};
    const QList<QVariant> reals = {0.0,     -0.0, 0.5,   2.5,       -2.5,      1.1,
                                   123.456, 1e20, -1e20, 0.1 + 0.2, vb::Null()};
    // Null stores as False; -1 and 0 are what the engine writes, 7 one an old file may hold.
    const QList<QVariant> flags = {true, false, vb::Null(), 7};
    {
        jet::Recordset old = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM Old"));
        // The lists differ in length, 10 whole numbers against 11 reals. The shorter one is filled
        // up with Null through the default of value().
        for (int i = 0; i < std::max(wholes.size(), reals.size()); ++i) {
            old.AddNew();
            old.setValue(QStringLiteral("ID"), i);
            const QVariant whole = wholes.value(i, vb::Null());
            old.setValue(QStringLiteral("Whole"), whole);
            // Short takes 16 bits, so larger numbers such as 40000 are left out, and the cell
            // stays unset in those rows.
            if (!whole.isNull() && std::abs(whole.toLongLong()) <= 32767)
                old.setValue(QStringLiteral("Short"), whole);
            old.setValue(QStringLiteral("Real"), reals.value(i, vb::Null()));
            // A currency cell cannot hold 1e20, so such amounts are put in as Null. The Null test
            // comes first, so the index into reals is used only where an element exists.
            old.setValue(QStringLiteral("Money"),
                         reals.value(i, vb::Null()).isNull() || std::abs(reals[i].toDouble()) > 1e14
                             ? vb::Null()
                             : reals[i]);
            // Only the true and false entries go in through the engine. The 7 is written later by
            // SQL, and the Null entry leaves the cell unset.
            if (i < flags.size() && flags[i].typeId() == QMetaType::Bool)
                old.setValue(QStringLiteral("Yes"), flags[i]);
            old.Update();
        }
    }
    // The file is closed here because runSql opens it with a connection of its own.
    scratch.db.Close();
    for (int i = 0; i < flags.size(); ++i) {
        // Picks out the 7 by its type. Its position in the list is the ID of the row it goes to.
        if (flags[i].typeId() == QMetaType::Int)
            runSql(scratch,
                   QStringLiteral("UPDATE Old SET Yes = %1 WHERE ID = %2").arg(flags[i].toInt()).arg(i));
    }
    // Opened again with the same path and connect text, so the engine reads what was changed
    // underneath it.
    scratch.db = jet::OpenDatabase(scratch.path(), scratch.connect());
    const Reading readings[] = {Reading::Raw,         Reading::Number,  Reading::LineNumber,
                                Reading::AgentNumber, Reading::Minutes, Reading::Text};
    {
        jet::Recordset old = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM Old ORDER BY ID"));
        jet::Recordset byNumber = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM ByNumber"));
        jet::Recordset byValue = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM ByValue"));
        int compared = 0;
        for (; !old.Eof(); old.MoveNext()) {
            for (const char* from : {"Whole", "Short", "Real", "Money", "Yes"}) {
                const jet::Field& source = old.Fields(QString::fromLatin1(from));
                for (const Reading reading : readings) {
                    byNumber.AddNew();
                    byValue.AddNew();
                    // All target columns share one pending row on each side. A refused value is
                    // caught as an error number, and the loop goes on with the next column.
                    for (const JetScratch::Column& to : targets) {
                        const QString name = QString::fromLatin1(to.name);
                        const long numberError = JetScratch::errorOf(
                            [&] { ColumnReader::store(reading, source, byNumber.Fields(name)); });
                        // The reference way: read the value, apply the reading, then set the
                        // result. The error of the direct store is measured against the error of
                        // this one.
                        const long valueError = JetScratch::errorOf([&] {
                            byValue.Fields(name).setValue(ColumnReader::read(reading, source.Value()));
                        });
                        const QString trace =
                            QStringLiteral("%1 row %2 reading %3 into %4")
                                .arg(QString::fromLatin1(from), old.value(QStringLiteral("ID")).toString())
                                .arg(int(reading))
                                .arg(name);
                        EXPECT_EQ(numberError, valueError) << trace.toStdString();
                        // Compared even after an error, as a refused value must leave both pending
                        // cells in the same state.
                        const QVariant stored = byNumber.value(name);
                        const QVariant expected = byValue.value(name);
                        // The types are checked apart from the values, because numbers of
                        // different types can compare as equal.
                        EXPECT_EQ(stored.metaType(), expected.metaType()) << trace.toStdString();
                        EXPECT_EQ(stored, expected) << trace.toStdString();
                        ++compared;
                    }
                    // Both rows are stored so that the comparison in SQL below can see them.
                    byNumber.Update();
                    byValue.Update();
                }
            }
        }
        // Guards against an empty pass: without rows in the old table, none of the checks above
        // would have run.
        EXPECT_GT(compared, 0);
    }
    // What was written, compared as SQLite holds it: a Yes/No value read back hides how it was stored.
    scratch.db.Close();
    QStringList quoted;
    // SQLite's quote() writes a value as an SQL literal, so that the text '1', the integer 1 and
    // the real 1.0 stay different when the rows are compared.
    for (const JetScratch::Column& to : targets) quoted << QStringLiteral("quote(\"%1\")").arg(to.name);
    const QString row = quoted.join(QLatin1Char(','));
    // Both lists of columns use the same %1, so they match in order. EXCEPT leaves the rows of
    // ByNumber that have no equal in ByValue, and there must be none.
    EXPECT_EQ(runSql(scratch, QStringLiteral("SELECT count(*) FROM (SELECT %1 FROM ByNumber EXCEPT SELECT %1 "
                                             "FROM ByValue)")
                                  .arg(row)),
              0);
    // Without any rows the difference above would also be 0, so the table must be shown to hold
    // some.
    EXPECT_GT(runSql(scratch, QStringLiteral("SELECT count(*) FROM ByNumber")), 0);
}

// A Date cell goes across as its value would through the reading, whatever an old file holds in it:
// the same value held, the same error, the same text written.
TEST(ColumnReaderStore, StoresDatesAsTheirValuesWould) {
    JetScratch scratch;
    scratch.table(QStringLiteral("Old"), {{"ID", jet::dbLong}, {"When", jet::dbDate}});
    // The two text columns differ in width: 19 characters hold a full date and time such as
    // 2024-01-05 10:20:30, while 5 are too few for it.
    const std::initializer_list<JetScratch::Column> targets = {
        {"When", jet::dbDate},  {"Code", jet::dbText, 19}, {"Short", jet::dbText, 5}, {"Note", jet::dbMemo},
        {"Whole", jet::dbLong}, {"Real", jet::dbDouble},   {"Flag", jet::dbBoolean}};
    scratch.table(QStringLiteral("ByStore"), targets);
    scratch.table(QStringLiteral("ByValue"), targets);
    // These are SQL literals, with the quotes as part of the text, so the list can mix texts,
    // numbers and NULL. Among them are the first and last dates a Visual Basic Date can hold,
    // years 100 and 9999, a day before the first one, days that do not exist such as February 29
    // of 2023, and texts with wrong separators or digits.
    const char* cells[] = {"'2024-01-05 10:20:30'",
                           "'1899-12-30 00:00:00'",
                           "'9999-12-31 23:59:59'",
                           "'0100-01-01 00:00:00'",
                           "'0099-12-31 00:00:00'",
                           "'2024-02-30 00:00:00'",
                           "'2023-02-29 00:00:00'",
                           "'2024-01-05 24:00:00'",
                           "'2024-01-05 10:60:00'",
                           "'2024-01-05T10:20:30'",
                           "'2024-01-05 10-20-30'",
                           "'2024-1-05 10:20:30 '",
                           "'20a4-01-05 10:20:30'",
                           "'2024/01/05'",
                           "'10:20'",
                           "'abc'",
                           "''",
                           "45000.25",
                           "45000",
                           "NULL"};
    // The cells are written by SQLite itself, since many of them are not dates that could be set
    // through a Date field. The database has to be closed for this.
    scratch.db.Close();
    for (std::size_t i = 0; i < std::size(cells); ++i)
        runSql(scratch,
               QStringLiteral("INSERT INTO Old (ID, \"When\") VALUES (%1, %2)").arg(i).arg(cells[i]));
    scratch.db = jet::OpenDatabase(scratch.path(), scratch.connect());
    const Reading readings[] = {Reading::Raw, Reading::Text, Reading::Trimmed, Reading::Number};
    {
        jet::Recordset old = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM Old ORDER BY ID"));
        jet::Recordset byStore = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM ByStore"));
        jet::Recordset byValue = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM ByValue"));
        // Taken once before the loop: the field gives the cell of whichever row the recordset
        // stands on, so MoveNext changes what it reads.
        const jet::Field& source = old.Fields(QStringLiteral("When"));
        for (; !old.Eof(); old.MoveNext()) {
            for (const Reading reading : readings) {
                byStore.AddNew();
                byValue.AddNew();
                for (const JetScratch::Column& to : targets) {
                    const QString name = QString::fromLatin1(to.name);
                    // The ID serves as the index into cells, so a failure message shows the
                    // literal that was written and not the value read from it.
                    const QString trace =
                        QStringLiteral("%1 reading %2 into %3")
                            .arg(QString::fromLatin1(cells[old.value(QStringLiteral("ID")).toInt()]))
                            .arg(int(reading))
                            .arg(name);
                    // The way through the value runs first and gives the error that the direct
                    // store must match.
                    const long valueError = JetScratch::errorOf(
                        [&] { byValue.Fields(name).setValue(ColumnReader::read(reading, source.Value())); });
                    EXPECT_EQ(JetScratch::errorOf(
                                  [&] { ColumnReader::store(reading, source, byStore.Fields(name)); }),
                              valueError)
                        << trace.toStdString();
                    const QVariant stored = byStore.value(name);
                    const QVariant expected = byValue.value(name);
                    EXPECT_EQ(stored.metaType(), expected.metaType()) << trace.toStdString();
                    EXPECT_EQ(stored, expected) << trace.toStdString();
                }
                byStore.Update();
                byValue.Update();
            }
        }
    }
    scratch.db.Close();
    QStringList quoted;
    for (const JetScratch::Column& to : targets) quoted << QStringLiteral("quote(\"%1\")").arg(to.name);
    // Compares the stored forms, as in the test for numbers; values that read alike could still be
    // stored differently.
    EXPECT_EQ(runSql(scratch, QStringLiteral("SELECT count(*) FROM (SELECT %1 FROM ByStore EXCEPT SELECT %1 "
                                             "FROM ByValue)")
                                  .arg(quoted.join(QLatin1Char(',')))),
              0);
    // One row is stored for each cell and reading: 20 cells times 4 readings make 80. A row lost
    // on the way would show here.
    EXPECT_EQ(runSql(scratch, QStringLiteral("SELECT count(*) FROM ByStore")),
              qint64(std::size(cells) * std::size(readings)));
}

// Every reading of texts stores exactly what the reading of the cell's value stores, into columns that
// take the text, cut it short, refuse an empty one or read it as something else: the same bytes, and
// the same error at the store or at Update where the value is refused.
TEST(ColumnReaderStore, StoresTextsAsTheirValuesWould) {
    JetScratch scratch;
    scratch.table(QStringLiteral("Old"), {{"ID", jet::dbLong}, {"Body", jet::dbMemo}});
    // Row is no target for the texts but numbers the cases, so that a stored row can be matched
    // with its twin.
    const std::initializer_list<JetScratch::Column> targets = {
        {"Row", jet::dbLong},      {"Plain", jet::dbText, 255},
        {"Short", jet::dbText, 3}, {"Filled", jet::dbText, 255, false, nullptr, false},
        {"Note", jet::dbMemo},     {"Whole", jet::dbLong},
        {"When", jet::dbDate}};
    scratch.table(QStringLiteral("ByStore"), targets);
    scratch.table(QStringLiteral("ByValue"), targets);
    // Each entry is an SQL expression. Line breaks are built with char(), and the CAST entries
    // store given bytes directly as text. The long entries lie around the flag width of 200 and
    // well beyond it. 𠮷 takes two UTF-16 units, so 𠮷野家 has three characters but four units,
    // against the size 3 of the column Short.
    const QString cells[] = {
        QStringLiteral("NULL"),
        QStringLiteral("''"),
        QStringLiteral("' '"),
        QStringLiteral("'   '"),
        QStringLiteral("'  物件 A  '"),
        QStringLiteral("'　全角の空白　'"),
        QStringLiteral("' 　 '"),
        QStringLiteral("'ｱｲｳｴｵ ＡＢＣ１２３'"),
        QStringLiteral("'①㈱髙﨑～∥－￢'"),
        QStringLiteral("'a' || char(13) || char(10) || 'b '"),
        QStringLiteral("' ' || char(13) || ' x' || char(10)"),
        QStringLiteral("char(10) || char(13)"),
        QStringLiteral("'1'"),
        QStringLiteral("'1 '"),
        QStringLiteral("'012'"),
        QStringLiteral("'件'"),
        QStringLiteral("'件件件'"),
        QStringLiteral("'-2147483648'"),
        QStringLiteral("'2147483648'"),
        QStringLiteral("' 1.5e3 '"),
        QStringLiteral("'2024/01/05'"),
        QStringLiteral("'2024-02-30 00:00:00'"),
        QStringLiteral("'%1'").arg(QString(199, QLatin1Char('1')) + QStringLiteral("件")),
        QStringLiteral("'%1'").arg(QString(199, QLatin1Char('1')) + QStringLiteral("件件")),
        QStringLiteral("'%1'").arg(QString(200, QStringLiteral("物").front()) + QLatin1Char(' ')),
        QStringLiteral("'%1'").arg(QString(5000, QStringLiteral("長").front())),
        QStringLiteral("' 𠮷 '"),
        QStringLiteral("'𠮷野家'"),
        QStringLiteral("CAST(X'EFBBBF31' AS TEXT)"),
        QStringLiteral("CAST(X'31FF32' AS TEXT)"),
        QStringLiteral("CAST(X'E3818220' AS TEXT)"),
    };
    scratch.db.Close();
    for (std::size_t i = 0; i < std::size(cells); ++i)
        runSql(scratch, QStringLiteral("INSERT INTO Old (ID, Body) VALUES (%1, %2)").arg(i).arg(cells[i]));
    scratch.db = jet::OpenDatabase(scratch.path(), scratch.connect());
    const Reading readings[] = {Reading::Raw,          Reading::Text,          Reading::Trimmed,
                                Reading::OneLine,      Reading::Flag2,         Reading::Flag200,
                                Reading::TrimmedFlag2, Reading::TrimmedFlag200};
    // Counts on across all cells, readings and columns, so no two cases share a number.
    int row = 0;
    {
        jet::Recordset old = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM Old ORDER BY ID"));
        jet::Recordset byStore = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM ByStore"));
        jet::Recordset byValue = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM ByValue"));
        const jet::Field& source = old.Fields(QStringLiteral("Body"));
        for (; !old.Eof(); old.MoveNext()) {
            // The text is cut to 40 characters for the messages, as one of the cells is 5000
            // characters long.
            const QString cell = cells[old.value(QStringLiteral("ID")).toInt()].left(40);
            for (const Reading reading : readings) {
                for (const JetScratch::Column& to : targets) {
                    // The key is set by the test itself below and must not be overwritten with a
                    // cell.
                    if (qstrcmp(to.name, "Row") == 0) continue;
                    const QString name = QString::fromLatin1(to.name);
                    const std::string trace = QStringLiteral("%1 reading %2 into %3")
                                                  .arg(cell)
                                                  .arg(int(reading))
                                                  .arg(name)
                                                  .toStdString();
                    // Unlike in the tests above, each target column gets a row of its own. An
                    // Update may be refused here, and in a shared row one refused column would
                    // take the others with it.
                    byStore.AddNew();
                    byValue.AddNew();
                    // With the same number on both sides, a wrong row cannot be hidden in the
                    // final comparison by an equal row from another case.
                    byStore.setValue(QStringLiteral("Row"), row);
                    byValue.setValue(QStringLiteral("Row"), row);
                    ++row;
                    const long valueError = JetScratch::errorOf(
                        [&] { byValue.Fields(name).setValue(ColumnReader::read(reading, source.Value())); });
                    EXPECT_EQ(JetScratch::errorOf(
                                  [&] { ColumnReader::store(reading, source, byStore.Fields(name)); }),
                              valueError)
                        << trace;
                    // Some values pass when they are set and are refused only when the row is
                    // stored, so the error of Update is compared as well.
                    const long updateError = JetScratch::errorOf([&] { byValue.Update(); });
                    EXPECT_EQ(JetScratch::errorOf([&] { byStore.Update(); }), updateError) << trace;
                    // A refused Update leaves the row pending, which the edit mode shows. It is
                    // cancelled so that the next AddNew finds no open edit; after a successful
                    // Update there is nothing to cancel.
                    if (byStore.EditMode() != 0) byStore.CancelUpdate();
                    if (byValue.EditMode() != 0) byValue.CancelUpdate();
                }
            }
        }
    }
    scratch.db.Close();
    QStringList quoted;
    for (const JetScratch::Column& to : targets) quoted << QStringLiteral("quote(\"%1\")").arg(to.name);
    // EXCEPT finds only rows of the left table that the right one lacks, so the comparison is run
    // in both directions.
    for (const char* order :
         {"ByStore EXCEPT SELECT %1 FROM ByValue", "ByValue EXCEPT SELECT %1 FROM ByStore"}) {
        // The column list is put into the inner text first. The outer call then fills both of its
        // places in one pass, so nothing inside the inserted texts is replaced again.
        EXPECT_EQ(runSql(scratch, QStringLiteral("SELECT count(*) FROM (SELECT %1 FROM %2)")
                                      .arg(quoted.join(QLatin1Char(',')),
                                           QString::fromLatin1(order).arg(quoted.join(QLatin1Char(','))))),
                  0)
            << order;
    }
    // Refused rows are missing from both tables, so the number is not known beforehand; the two
    // counts just have to agree.
    EXPECT_EQ(runSql(scratch, QStringLiteral("SELECT count(*) FROM ByStore")),
              runSql(scratch, QStringLiteral("SELECT count(*) FROM ByValue")));
    // Shows that enough rows were stored for the comparison to mean something: more than one for
    // each cell on average.
    EXPECT_GT(runSql(scratch, QStringLiteral("SELECT count(*) FROM ByStore")), qint64(std::size(cells)));
}

}  // namespace
