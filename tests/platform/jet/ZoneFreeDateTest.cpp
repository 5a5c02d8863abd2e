#include "platform/jet/Recordset.h"

#include "platform/jet/DataType.h"
#include "platform/jet/EngineError.h"
#include "platform/jet/ValueConverter.h"
#include "platform/vb/Conversion.h"
#include "tests/platform/jet/JetScratch.h"
#include "tests/platform/jet/StoredColumn.h"
#include "tests/support/LocalZone.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

// Zones whose clocks moved: Japan skipped the midnights of its summer-time starts (1948-1951) and
// repeated the hour after midnight at their ends; New York skips and repeats an hour each year.
const char* const kZones[] = {"Asia/Tokyo", "America/New_York", "UTC"};

// Stored forms of days and times in a gap or a fold of one of them.
const char* const kStored[] = {
    "1948-05-02 00:00:00", "1949-04-03 00:00:00", "1950-05-07 00:00:00", "1951-05-06 00:00:00",
    "1949-04-03 00:30:00", "1948-09-12 00:30:00", "2021-03-14 02:30:00", "2021-11-07 01:30:00",
};

void storeRaw(const QString& nativePath, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(nativePath.toUtf8().constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The ways a date reaches a Date column: a date value, its stored text, VB's text, a serial number,
// and the value of a row read back, by value and by its stored cell.
enum class Way { Date, StoredText, VbText, Serial, CopiedValue, CopiedCell };

}  // namespace

// A date in a gap or a fold of the machine's zone is written, read, copied and found as it is.
TEST(JetZoneFreeDate, DatesInGapsAndFoldsAreStoredReadAndFoundAsTheyAre) {
    for (const char* zone : kZones) {
        SCOPED_TRACE(zone);
        const LocalZone local(zone);
        JetScratch scratch;
        scratch.table(QStringLiteral("Day"),
                      {{"ID", jet::dbLong, 0, true}, {"Way", jet::dbLong}, {"At", jet::dbDate}});
        QList<QByteArray> expected;
        {
            jet::Recordset rs = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM Day"));
            for (const char* stored : kStored) {
                const QDateTime date = jet::ValueConverter::dateFromStored(stored);
                ASSERT_TRUE(date.isValid()) << stored;
                const QVariant ways[] = {QVariant(date), QVariant(QString::fromLatin1(stored)),
                                         QVariant(vb::Text(QVariant(date))),
                                         QVariant(vb::DateToSerial(date))};
                for (int way = 0; way < 4; ++way) {
                    rs.AddNew();
                    rs.setValue(QStringLiteral("Way"), way);
                    rs.setValue(QStringLiteral("At"), ways[way]);
                    rs.Update();
                    expected << stored;
                }
            }
            rs.Close();
        }
        {
            // Copied row by row into the same table, once by value and once by the stored cell.
            jet::Recordset from =
                scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM Day WHERE Way = 0 ORDER BY ID"));
            jet::Recordset to = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM Day"));
            for (; !from.Eof(); from.MoveNext()) {
                to.AddNew();
                to.setValue(QStringLiteral("Way"), int(Way::CopiedValue));
                to.setValue(QStringLiteral("At"), from.value(QStringLiteral("At")));
                to.Update();
                to.AddNew();
                to.setValue(QStringLiteral("Way"), int(Way::CopiedCell));
                const jet::StoredCell cell = from.Fields(QStringLiteral("At")).storedCell();
                EXPECT_TRUE(to.Fields(QStringLiteral("At")).setStoredDate(cell.text));
                to.Update();
            }
            for (const char* stored : kStored) expected << stored << stored;
            to.Close();
            from.Close();
        }
        jet::Recordset read = scratch.db.OpenRecordset(QStringLiteral("SELECT At FROM Day ORDER BY ID"));
        for (; !read.Eof(); read.MoveNext()) {
            const QVariant value = read.value(QStringLiteral("At"));
            ASSERT_EQ(value.typeId(), QMetaType::QDateTime);
            EXPECT_TRUE(value.toDateTime().isValid());
        }
        read.Close();
        for (const char* stored : kStored) {
            const QDateTime date = jet::ValueConverter::dateFromStored(stored);
            jet::Recordset found = scratch.db.OpenRecordset("SELECT COUNT(*) AS N FROM Day WHERE At = #" +
                                                            date.toString("yyyy/MM/dd HH:mm:ss") + "#");
            EXPECT_EQ(found.value(QStringLiteral("N")).toInt(), 6) << stored;
            found.Close();
        }
        scratch.db.Close();
        EXPECT_EQ(storedColumn(scratch.nativePath(), "SELECT At FROM Day ORDER BY ID"), expected);
    }
}

// A stored "24:00:00", the end of a day as another program may write it, reads as the next day's
// midnight; a time that is none reads as no date, and a Date column refuses it, never taking the
// day's midnight in its place.
TEST(JetZoneFreeDate, TheEndOfADayIsTheNextMidnightAndNoTimeIsNoDate) {
    const LocalZone local("Asia/Tokyo");
    JetScratch scratch;
    scratch.table(QStringLiteral("Day"), {{"ID", jet::dbLong}, {"At", jet::dbDate}});
    scratch.table(QStringLiteral("Copy"), {{"ID", jet::dbLong}, {"At", jet::dbDate}});
    scratch.db.Close();
    storeRaw(scratch.nativePath(),
             "INSERT INTO Day VALUES (1, '2020-01-02 24:00:00'), (2, '1949-04-02 24:00:00'),"
             " (3, '2020-01-02 24:00:01'), (4, '2020-01-02 25:00:00'), (5, '2020-02-30 10:00:00')");
    scratch.db = jet::OpenDatabase(scratch.path(), scratch.connect());
    const struct {
        int id;
        QDateTime read;  // invalid: no date
    } cases[] = {
        {1, vb::ZoneFree(QDate(2020, 1, 3))}, {2, vb::ZoneFree(QDate(1949, 4, 3))}, {3, {}}, {4, {}}, {5, {}},
    };
    jet::Recordset from = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM Day ORDER BY ID"));
    jet::Recordset to = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM Copy"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_FALSE(from.Eof());
        const QVariant value = from.value(QStringLiteral("At"));
        to.AddNew();
        to.setValue(QStringLiteral("ID"), c.id);
        if (c.read.isValid()) {
            EXPECT_EQ(value.toDateTime(), c.read);
            to.setValue(QStringLiteral("At"), value);
            to.Update();
        } else {
            EXPECT_NE(value.typeId(), QMetaType::QDateTime);
            EXPECT_EQ(JetScratch::errorOf([&] { to.setValue(QStringLiteral("At"), value); }),
                      jet::error::ConversionError);
            to.CancelUpdate();
        }
        from.MoveNext();
    }
    to.Close();
    from.Close();
    scratch.db.Close();
    EXPECT_EQ(storedColumn(scratch.nativePath(), "SELECT At FROM Copy ORDER BY ID"),
              QList<QByteArray>({"2020-01-03 00:00:00", "1949-04-03 00:00:00"}));
}
