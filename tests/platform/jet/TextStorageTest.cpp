#include "platform/jet/Recordset.h"

#include "platform/jet/DataType.h"
#include "tests/platform/jet/JetScratch.h"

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

QList<QByteArray> storedHex(const QString& nativePath) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(nativePath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT hex(Body) FROM Note ORDER BY ID", -1, &stmt, nullptr);
    QList<QByteArray> rows;
    while (sqlite3_step(stmt) == SQLITE_ROW) rows << reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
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

}  // namespace
