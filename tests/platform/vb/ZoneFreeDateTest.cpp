#include "platform/vb/Conversion.h"
#include "platform/vb/Era.h"
#include "platform/vb/Format.h"
#include "tests/support/LocalZone.h"

#include <gtest/gtest.h>
#include <QTimeZone>

namespace {

// Zones whose clocks moved: Japan skipped the midnights of its summer-time starts (1948-1951) and
// repeated the hour after midnight at their ends; New York skips and repeats an hour each year.
const char* const kZones[] = {"Asia/Tokyo", "America/New_York", "UTC"};

// Days and times that fall in a gap or a fold of one of them, as VB writes them out.
const char* const kMoments[] = {
    "1948/05/02",         "1949/04/03",         "1950/05/07",         "1951/05/06",
    "1949/04/03 0:30:00", "1948/09/12 0:30:00", "2021/03/14 2:30:00", "2021/11/07 1:30:00",
};

}  // namespace

// A date value has no zone: read from a text, an era text, a serial number or a day, written out,
// formatted and turned into a serial number, it keeps its day and time in every zone.
TEST(ZoneFreeDate, DatesInGapsAndFoldsKeepTheirDayAndTime) {
    for (const char* zone : kZones) {
        const LocalZone local(zone);
        for (const char* moment : kMoments) {
            SCOPED_TRACE(std::string(zone) + " " + moment);
            const QString text = QString::fromLatin1(moment);
            ASSERT_TRUE(vb::IsDate(QVariant(text)));
            const QDateTime date = vb::CDate(QVariant(text));
            ASSERT_TRUE(date.isValid());
            EXPECT_EQ(vb::Text(QVariant(date)), text);
            EXPECT_EQ(vb::Format(QVariant(date), QStringLiteral("yyyy/mm/dd h:nn:ss")),
                      text.contains(u' ') ? text : text + QStringLiteral(" 0:00:00"));
            const double serial = vb::DateToSerial(date);
            EXPECT_EQ(vb::SerialToDate(serial), date);
            EXPECT_EQ(vb::Text(QVariant(vb::CDate(QVariant(serial)))), text);
            EXPECT_EQ(vb::CDate(QVariant(date.date())), vb::ZoneFree(date.date()));
        }
        SCOPED_TRACE(zone);
        const auto showa = vb::ReadDate(QStringLiteral("昭和24年4月3日"));
        ASSERT_TRUE(showa && showa->isValid());
        EXPECT_EQ(vb::Text(QVariant(*showa)), QStringLiteral("1949/04/03"));
        EXPECT_EQ(vb::Text(QVariant(vb::CDate(QVariant(QStringLiteral("S23/05/02"))))),
                  QStringLiteral("1948/05/02"));
    }
}

// A date in a zone shows its own day and time as a date value, whatever the machine's zone.
TEST(ZoneFreeDate, ADateInAZoneKeepsTheDayAndTimeItShows) {
    const LocalZone local("Asia/Tokyo");
    const QDateTime fold(QDate(1948, 9, 12), QTime(0, 30), QTimeZone("Asia/Tokyo"));
    EXPECT_EQ(vb::ZoneFree(fold), vb::ZoneFree(QDate(1948, 9, 12), QTime(0, 30)));
    const QDateTime newYork(QDate(2021, 11, 7), QTime(1, 30), QTimeZone("America/New_York"));
    EXPECT_EQ(vb::Text(QVariant(newYork)), QStringLiteral("2021/11/07 1:30:00"));
}
