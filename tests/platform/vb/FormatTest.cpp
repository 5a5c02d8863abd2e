/*
 * Runs Format over tables of value, pattern and expected text. One parameterized test body serves
 * the number, date and remaining patterns, so a new case is a new line in one of the lists at the
 * end. A value that does not suit its pattern, such as "abc" under a number or date pattern, is
 * expected back as its own text.
 */
#include "platform/vb/Format.h"

#include "platform/vb/Variant.h"

#include <gtest/gtest.h>
#include <QDateTime>

namespace {

struct Case {
    QVariant value;
    const char* pattern;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case;
// without it a failure would show the raw bytes of the case.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.pattern << " -> " << c.expected;
}

class FormatCase : public ::testing::TestWithParam<Case> {};

TEST_P(FormatCase, GivesVbsText) {
    const Case& c = GetParam();
    EXPECT_EQ(vb::Format(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected));
}

QVariant text(const char* s) {
    return QVariant(QString::fromUtf8(s));
}

// Month to second are five different single digits, so a swapped field or a missing leading zero
// shows in the result.
const QDateTime kMoment(QDate(2026, 3, 4), QTime(5, 6, 7));

}  // namespace

// Halves round away from zero, unlike in CInt: 2.5 gives 3 and -2.5 gives -3. Rounding goes by the
// decimal digits: 1.005 gives 1.01 although the nearest double lies slightly below it. A value
// rounded to zero loses its sign, and the point stays when no decimals follow, as in "12.". The
// 19-digit integer must keep digits that a double would lose.
INSTANTIATE_TEST_SUITE_P(
    Numbers, FormatCase,
    ::testing::Values(Case{1234567, "###,##0", "1,234,567"}, Case{0, "###,##0", "0"},
                      Case{-1234.5, "###,##0", "-1,235"}, Case{2.5, "###,##0", "3"},
                      Case{-2.5, "###,##0", "-3"}, Case{-0.4, "###,##0", "0"},
                      Case{999.5, "###,##0", "1,000"}, Case{1234567890, "###,###,##0", "1,234,567,890"},
                      Case{qlonglong(1234567890123456789), "###,###,##0", "1,234,567,890,123,456,789"},
                      Case{qlonglong(-5242880), "###,##0.##", "-5,242,880."}, Case{123, "###,###,##0", "123"},
                      Case{1.125, "###,##0.##", "1.13"}, Case{12, "###,##0.##", "12."},
                      Case{1234.5, "###,##0.##", "1,234.5"}, Case{0, "###,##0.##", "0."},
                      Case{0.004, "###,##0.##", "0."}, Case{-1.125, "###,##0.##", "-1.13"},
                      Case{1.005, "###,##0.##", "1.01"}, Case{999.999, "###,##0.##", "1,000."},
                      Case{0.1 + 0.2, "###,##0.##", "0.3"}, Case{1.5, "0.00", "1.50"}, Case{7, "000", "007"},
                      Case{0.5, "#.##", ".5"}, Case{true, "###,##0", "-1"},
                      Case{text("12,345"), "###,##0", "12,345"}, Case{text(" 1e3 "), "###,##0", "1,000"},
                      Case{text("abc"), "###,##0", "abc"}, Case{vb::Null(), "###,##0", ""},
                      Case{vb::Empty(), "###,##0", "0"}));

// mm means minutes after hh and the month elsewhere, while nn is always minutes. A backslash makes
// the next character literal, so in yyyy\mmm the first m is copied and the other two give 03.
// Texts are read as dates first, era forms included, and 35886.5 is a serial: 1998-04-01 at noon.
INSTANTIATE_TEST_SUITE_P(
    Dates, FormatCase,
    ::testing::Values(Case{kMoment, "yyyymmdd", "20260304"},
                      Case{kMoment, "yyyymmddhhnnss", "20260304050607"},
                      Case{kMoment, "yyyy/mm/dd hh:nn:ss", "2026/03/04 05:06:07"},
                      Case{kMoment, "yyyy/mm/dd hh:mm:ss", "2026/03/04 05:06:07"},
                      Case{kMoment, "YYYY/MM/DD", "2026/03/04"},
                      Case{kMoment, "yy.m.d h:n:s", "26.3.4 5:6:7"},
                      Case{kMoment, "yyyy\"年\"m\"月\"", "2026年3月"}, Case{kMoment, "yyyy\\mmm", "2026m03"},
                      Case{QDate(1998, 4, 1), "yyyymmddhhnnss", "19980401000000"},
                      Case{text("H10/04"), "YYYY/MM", "1998/04"}, Case{text("S50/01"), "YYYY", "1975"},
                      Case{text("1998/4/1 9:05"), "yyyy-mm-dd hh:nn", "1998-04-01 09:05"},
                      Case{35886.5, "yyyy/mm/dd hh:nn", "1998/04/01 12:00"},
                      Case{text("abc"), "yyyy/mm", "abc"}, Case{vb::Null(), "yyyymmdd", ""}));

// A pattern of @ signs neither pads nor changes the value.
INSTANTIATE_TEST_SUITE_P(Others, FormatCase,
                         ::testing::Values(Case{1.5, "", "1.5"}, Case{text("abc"), "", "abc"},
                                           Case{12, "@@@", "12"}));
