#include "platform/jet/Recordset.h"

#include "platform/jet/DataType.h"
#include "platform/jet/ValueConverter.h"
#include "tests/platform/jet/JetScratch.h"
#include "tests/platform/jet/StoredColumn.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

// The bytes SQLite itself stores for a text handed over as UTF-16: what every stored text must be.
QByteArray sqliteOwnHex(const QString& text) {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT hex(?)", -1, &stmt, nullptr);
    sqlite3_bind_text16(stmt, 1, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
    QByteArray hex;
    if (sqlite3_step(stmt) == SQLITE_ROW) hex = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return hex;
}

QList<QByteArray> storedHex(const QString& nativePath,
                            const char* sql = "SELECT hex(Body) FROM Note ORDER BY ID") {
    return storedColumn(nativePath, sql);
}

struct TextCase {
    const char* what;
    QString text;
};

// Texts of every UTF-8 length, and the ones a converter can meet by accident.
const QList<TextCase> kTexts = {
    {"empty", QString()},
    {"ascii", QStringLiteral("Room 101, 2F")},
    {"two-byte", QString::fromUtf8("café ©")},
    {"three-byte", QString::fromUtf8("賃貸マンション　①㎡")},
    {"surrogate pair", QString::fromUtf8("部屋😀です")},
    {"lone high surrogate", QString(QChar(0xD800)) + QStringLiteral("x")},
    {"lone low surrogate at the end", QStringLiteral("x") + QChar(0xDC00)},
    {"embedded nul", QStringLiteral("a") + QChar(0) + QStringLiteral("b")},
    {"long", QString::fromUtf8("物件").repeated(300)},
};

// Texts reach the file as SQLite's own conversion would write them, through a new row and through
// an edit, row after row in the same record set (whose text buffers are reused).
TEST(JetTextStorage, TextsAreStoredAsSqliteWouldStoreThem) {
    JetScratch scratch;
    scratch.table(QStringLiteral("Note"), {{"ID", jet::dbLong, 0, true}, {"Body", jet::dbMemo}});
    {
        jet::Recordset rs = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM Note"));
        for (const TextCase& c : kTexts) {
            rs.AddNew();
            rs.setValue(QStringLiteral("Body"), c.text);
            rs.Update();
        }
        rs.AddNew();
        rs.setValue(QStringLiteral("Body"), QStringLiteral("to be edited"));
        rs.Update();
    }
    {
        jet::Recordset rs = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM Note ORDER BY ID DESC"));
        rs.Edit();
        rs.setValue(QStringLiteral("Body"), kTexts[4].text);
        rs.Update();
    }
    scratch.db.Close();

    const QList<QByteArray> stored = storedHex(scratch.nativePath());
    ASSERT_EQ(stored.size(), kTexts.size() + 1);
    for (int i = 0; i < kTexts.size(); ++i)
        EXPECT_EQ(stored[i], sqliteOwnHex(kTexts[i].text)) << kTexts[i].what;
    EXPECT_EQ(stored.back(), sqliteOwnHex(kTexts[4].text)) << "edited";
}

// A valid text reads back as it was written.
TEST(JetTextStorage, ValidTextsReadBackUnchanged) {
    JetScratch scratch;
    scratch.table(QStringLiteral("Note"), {{"ID", jet::dbLong, 0, true}, {"Body", jet::dbMemo}});
    jet::Recordset rs = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM Note"));
    for (const TextCase& c : kTexts) {
        if (QString(c.what).contains(QLatin1String("lone"))) continue;
        rs.AddNew();
        rs.setValue(QStringLiteral("Body"), c.text);
        rs.Update();
    }
    jet::Recordset back = scratch.db.OpenRecordset(QStringLiteral("SELECT Body FROM Note ORDER BY ID"));
    for (const TextCase& c : kTexts) {
        if (QString(c.what).contains(QLatin1String("lone"))) continue;
        ASSERT_FALSE(back.Eof()) << c.what;
        EXPECT_EQ(back.value(QStringLiteral("Body")).toString(), c.text) << c.what;
        back.MoveNext();
    }
}

// A text copied between record sets as SQLite holds it is stored, read back and refused exactly as the
// same text passed through a QString: the copy takes the plain way, every other text the QString way.
TEST(JetTextStorage, StoredTextCopiesAsTheValueWould) {
    JetScratch scratch;
    const std::initializer_list<JetScratch::Column> columns = {
        {"ID", jet::dbLong}, {"Body", jet::dbMemo}, {"Short", jet::dbText, 4}};
    scratch.table(QStringLiteral("Note"), columns);
    scratch.table(QStringLiteral("Plain"), columns);
    scratch.table(QStringLiteral("Valued"), columns);
    {
        jet::Recordset rs = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM Note"));
        for (int i = 0; i < kTexts.size(); ++i) {
            rs.AddNew();
            rs.setValue(QStringLiteral("ID"), i);
            rs.setValue(QStringLiteral("Body"), kTexts[i].text);
            rs.setValue(QStringLiteral("Short"), kTexts[i].text.left(4));
            rs.Update();
        }
    }
    scratch.db.Close();
    {
        // Bytes only a foreign writer leaves: broken, overlong, an encoded surrogate, a leading BOM.
        sqlite3* db = nullptr;
        sqlite3_open(scratch.nativePath().toUtf8().constData(), &db);
        sqlite3_exec(db,
                     "INSERT INTO Note (ID, Body, Short) VALUES (100, CAST(x'41C3' AS TEXT), 'ab'),"
                     "(101, CAST(x'C0AF' AS TEXT), CAST(x'E080AF' AS TEXT)),"
                     "(102, CAST(x'EDA080' AS TEXT), CAST(x'EFBBBF41' AS TEXT)),"
                     "(103, 'abcdefg', 'abcde')",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    scratch.db = jet::OpenDatabase(scratch.path(), scratch.connect());
    QList<long> plainErrors;
    QList<long> valuedErrors;
    {
        jet::Recordset source = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM Note ORDER BY ID"));
        jet::Recordset plain = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM Plain"));
        jet::Recordset valued = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM Valued"));
        for (; !source.Eof(); source.MoveNext()) {
            plain.AddNew();
            valued.AddNew();
            for (const char* name : {"ID", "Body", "Short"}) {
                const jet::Field& from = source.Fields(QString::fromLatin1(name));
                const jet::Field& to = plain.Fields(QString::fromLatin1(name));
                plainErrors << JetScratch::errorOf([&] {
                    const auto text = from.storedText();
                    if (!text || !to.setStoredText(*text)) to.setValue(from.Value());
                });
                valuedErrors << JetScratch::errorOf(
                    [&] { valued.Fields(QString::fromLatin1(name)).setValue(from.Value()); });
                EXPECT_EQ(to.Value(), valued.Fields(QString::fromLatin1(name)).Value()) << name;
            }
            plain.Update();
            valued.Update();
        }
    }
    EXPECT_EQ(plainErrors, valuedErrors);
    EXPECT_TRUE(plainErrors.contains(3163)) << "the text too long for Short";
    scratch.db.Close();
    const auto rowsOf = [&](const char* sql) { return storedHex(scratch.nativePath(), sql); };
    const QList<QByteArray> plainRows =
        rowsOf("SELECT ID || ':' || hex(Body) || ':' || hex(Short) FROM Plain ORDER BY ID");
    EXPECT_EQ(plainRows.size(), kTexts.size() + 4);
    EXPECT_EQ(plainRows,
              rowsOf("SELECT ID || ':' || hex(Body) || ':' || hex(Short) FROM Valued ORDER BY ID"));
}

// A date is stored as the fixed "yyyy-MM-dd HH:mm:ss" text, whatever the width of its parts, through a
// new row and through an edit.
TEST(JetTextStorage, DatesAreStoredInTheirFixedForm) {
    JetScratch scratch;
    scratch.table(QStringLiteral("Day"), {{"ID", jet::dbLong, 0, true}, {"At", jet::dbDate}});
    const QList<QDateTime> dates = {
        QDateTime(QDate(100, 1, 1), QTime(0, 0)),          QDateTime(QDate(999, 12, 31), QTime(23, 59, 59)),
        QDateTime(QDate(2024, 1, 5), QTime(9, 5, 7)),      QDateTime(QDate(1899, 12, 30), QTime(13, 5)),
        QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)), QDateTime(QDate(2000, 2, 29), QTime(10, 0, 1)),
    };
    {
        jet::Recordset rs = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM Day"));
        for (const QDateTime& date : dates) {
            rs.AddNew();
            rs.setValue(QStringLiteral("At"), date);
            rs.Update();
        }
    }
    {
        jet::Recordset rs = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM Day ORDER BY ID DESC"));
        rs.Edit();
        rs.setValue(QStringLiteral("At"), dates.front());
        rs.Update();
    }
    scratch.db.Close();
    QList<QByteArray> expected;
    for (const QDateTime& date : dates)
        expected << date.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
    expected.back() = expected.front();
    EXPECT_EQ(storedHex(scratch.nativePath(), "SELECT At FROM Day ORDER BY ID"), expected);
}

struct Utf8Case {
    const char* what;
    QByteArray bytes;
    qsizetype units;  // -1: not plain
};

const QList<Utf8Case> kUtf8 = {
    {"empty", "", 0},
    {"ascii", "abc", 3},
    {"two-byte", "caf\xC3\xA9", 4},
    {"three-byte", "\xE7\x89\xA9\xE4\xBB\xB6", 2},
    {"bom inside", "a\xEF\xBB\xBF", 2},
    {"bom in front",
     "\xEF\xBB\xBF"
     "a",
     -1},
    {"four-byte", "\xF0\x9F\x98\x80", -1},
    {"cut short", "a\xE7\x89", -1},
    {"stray continuation", "\x80", -1},
    {"overlong two-byte", "\xC1\xBF", -1},
    {"overlong three-byte", "\xE0\x9F\xBF", -1},
    {"surrogate", "\xED\xB0\x80", -1},
    // ASCII passes in runs of eight: what follows a run, or sits inside one, must still be seen.
    {"ascii over runs", "abcdefghijklmnopq", 17},
    {"three-byte after a run", "abcdefgh\xE7\x89\xA9", 9},
    {"three-byte across a run", "abcdefg\xE7\x89\xA9xyz", 11},
    {"cut short after a run", "abcdefgh\xE7\x89", -1},
    {"stray continuation ending a run", "abcdefg\x80", -1},
    {"surrogate after runs", "abcdefghijklmnop\xED\xB0\x80", -1},
    {"four-byte after a run", "abcdefgh\xF0\x9F\x98\x80", -1},
    // Runs of three-byte characters pass without the ASCII test: what follows them must still be seen.
    {"run after three-byte",
     "\xE7\x89\xA9\xE4\xBB\xB6"
     "abcdefghi\xE7\x89\xA9",
     12},
    {"stray continuation after three-byte",
     "\xE7\x89\xA9\xA9"
     "abcdefgh",
     -1},
    {"first trail byte missing",
     "\xE7"
     "A\x89",
     -1},
    {"second trail byte missing",
     "\xE7\x89"
     "A",
     -1},
    {"surrogate after three-byte", "\xE7\x89\xA9\xED\xB0\x80", -1},
    // Three-byte characters pass two at a time where eight bytes remain: each of the two is checked.
    {"three-byte pairs",
     "\xE7\x89\xA9\xE4\xBB\xB6\xE7\x89\xA9\xE4\xBB\xB6\xE3\x81\x82"
     "xy",
     7},
    {"hangul and the last of the plane in a pair",
     "\xED\x9F\xBF\xEF\xBF\xBD\xE0\xA0\x80"
     "ab",
     5},
    {"surrogate first in a pair",
     "\xED\xA0\x80\xE7\x89\xA9"
     "ab",
     -1},
    {"surrogate second in a pair",
     "\xE7\x89\xA9\xED\xBF\xBF"
     "ab",
     -1},
    {"overlong first in a pair",
     "\xE0\x9F\xBF\xE7\x89\xA9"
     "ab",
     -1},
    {"overlong second in a pair",
     "\xE7\x89\xA9\xE0\x80\x80"
     "ab",
     -1},
    {"trail missing second in a pair",
     "\xE7\x89\xA9\xE4\xBB"
     "xyz",
     -1},
    {"four-byte second in a pair",
     "\xE7\x89\xA9\xF0\x9F\x98\x80"
     "x",
     -1},
};

// A text counts as plain only when it turns into a QString and back byte for byte, and then its
// length is the QString's.
TEST(JetTextStorage, PlainUtf8IsWhatRoundTrips) {
    for (const Utf8Case& c : kUtf8) {
        const qsizetype units =
            jet::ValueConverter::plainUtf8Units(std::string_view(c.bytes.constData(), c.bytes.size()));
        EXPECT_EQ(units, c.units) << c.what;
        if (units < 0) continue;
        const QString text = QString::fromUtf8(c.bytes);
        EXPECT_EQ(text.size(), units) << c.what;
        EXPECT_EQ(text.toUtf8(), c.bytes) << c.what;
    }
}

}  // namespace
