/*
 * Checks the reading of Japanese era years and of date texts in era and Western form. WesternYear
 * turns an era name and a year into a Western year, and ReadDate takes a whole text to a date with
 * an optional time. Both give an empty optional for what they cannot read, and no error is raised.
 */
#include "platform/vb/Era.h"

#include "platform/vb/Conversion.h"

#include <gtest/gtest.h>

// The result is the era's start year plus the year minus one: S starts in 1926, so S50 is 1926 +
// 49 = 1975. Years past the end of an era still count on, as H31 giving 2019 shows, but year 0 is
// refused.
TEST(Era, WesternYearCountsTheFirstEraYearAsTheStartYear) {
    struct Case {
        const char* era;
        int year;
        std::optional<int> expected;
    } cases[] = {
        {"M", 1, 1868},          {"T", 15, 1926},        {"S", 1, 1926},        {"S", 50, 1975},
        {"s", 64, 1989},         {"H", 1, 1989},         {"H", 10, 1998},       {"h", 31, 2019},
        {"R", 1, 2019},          {"令和", 8, 2026},      {"昭和", 50, 1975},    {"平成", 10, 1998},
        {"X", 10, std::nullopt}, {"H", 0, std::nullopt}, {"", 1, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::WesternYear(QString::fromUtf8(c.era), c.year), c.expected) << c.era;
}

// A missing month or day becomes 1, so H10/04 is 1998-04-01. An era year may stand alone, but a
// bare "1998" is no date. A time alone falls on 1899-12-30, the day of serial 0. Leading ASCII
// blanks are accepted, a leading U+3000 is not.
TEST(Era, ReadsEraAndWesternDateTexts) {
    struct Case {
        const char* text;
        QDateTime expected;  // invalid: the text is no date
    } cases[] = {
        {"H10/04", vb::ZoneFree(QDate(1998, 4, 1))},
        {"S50", vb::ZoneFree(QDate(1975, 1, 1))},
        {"S50/01", vb::ZoneFree(QDate(1975, 1, 1))},
        {"s50/1", vb::ZoneFree(QDate(1975, 1, 1))},
        {" H10-04 ", vb::ZoneFree(QDate(1998, 4, 1))},
        {"H10.04.15", vb::ZoneFree(QDate(1998, 4, 15))},
        {"H1/1/8", vb::ZoneFree(QDate(1989, 1, 8))},
        {"R1/05", vb::ZoneFree(QDate(2019, 5, 1))},
        {"M45/07", vb::ZoneFree(QDate(1912, 7, 1))},
        {"T2/3", vb::ZoneFree(QDate(1913, 3, 1))},
        {"平成元年1月8日", vb::ZoneFree(QDate(1989, 1, 8))},
        {"昭和50年4月", vb::ZoneFree(QDate(1975, 4, 1))},
        {"令和8年", vb::ZoneFree(QDate(2026, 1, 1))},
        {"1998/04", vb::ZoneFree(QDate(1998, 4, 1))},
        {"1998/4/1", vb::ZoneFree(QDate(1998, 4, 1))},
        {"1998-04-01", vb::ZoneFree(QDate(1998, 4, 1))},
        {"1998年4月1日", vb::ZoneFree(QDate(1998, 4, 1))},
        {"2026/12/14 9:05:07", vb::ZoneFree(QDate(2026, 12, 14), QTime(9, 5, 7))},
        {"2026/12/14  17:30", vb::ZoneFree(QDate(2026, 12, 14), QTime(17, 30))},
        {"9:05", vb::ZoneFree(QDate(1899, 12, 30), QTime(9, 5))},
        {"S50/00", {}},
        {"S50/13", {}},
        {"H0/04", {}},
        {"X10/04", {}},
        {"H10/04/31", {}},
        {"1998/02/30", {}},
        {"1998", {}},
        {"199804", {}},
        {"H10/04 25:00", {}},
        {"H10/04 abc", {}},
        {"abc", {}},
        {"", {}},
        {"\u3000H10/04", {}},
    };
    for (const auto& c : cases) {
        const auto got = vb::ReadDate(QString::fromUtf8(c.text));
        EXPECT_EQ(got.value_or(QDateTime()), c.expected) << c.text;
        // Needed besides the comparison above, which cannot tell an empty optional from one that
        // holds an invalid date.
        EXPECT_EQ(got.has_value(), c.expected.isValid()) << c.text;
    }
}
