/*
 * Checks number, text and date conversions against tables of inputs and expected results. Val
 * takes the leading number of a text and gives 0 when there is none, while CInt, CLng and CDbl
 * need the whole text to be a number and raise error 13 otherwise. Dates and numbers meet in the
 * serial, a count of days from 1899-12-30 whose fraction is the time of day. Failure messages
 * mostly name the case through Text, so a fault in Text also blurs the output of the other tests.
 */
#include "platform/vb/Conversion.h"

#include "platform/vb/Variant.h"
#include "tests/platform/vb/ExpectError.h"

#include <QDateTime>
#include <clocale>
#include <string>

namespace {

// Decodes the literal as UTF-8 into a QString variant, so that full-width characters in the tables
// reach the conversions intact.
QVariant text(const char* s) {
    return QVariant(QString::fromUtf8(s));
}

}  // namespace

// Blanks, tabs and line feeds are passed over even inside a number, so " 1 2" is 12, but a
// carriage return ends it: "1\r2" is 1. Radix values up to FFFF are signed 16-bit unless a closing
// & asks for 32 bits: &HFFFF is -1, &HFFFF& is 65535. An exponent without digits is dropped, so
// "1E+" reads as 1.
TEST(Val, ReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        double expected;
    } cases[] = {
        {" 1 2", 12},
        {"12,000", 12},
        {"1D2", 100},
        {"&H1F", 31},
        {"", 0},
        {"-3.5e1x", -35},
        {"5万", 5},
        {"abc", 0},
        {"\t1\n2", 12},
        {".5", 0.5},
        {"1.2.3", 1.2},
        {"+7", 7},
        {"-", 0},
        {"1e-2", 0.01},
        {"1E", 1},
        {"1E+", 1},
        {"&HFFFF", -1},
        {"&HFFFF&", 65535},
        {"&H8000", -32768},
        {"&H10000", 65536},
        {"&HFFFFFFFF", -1},
        {"&O17", 15},
        {"&o 1 7", 15},
        {"&H", 0},
        {"&HG", 0},
        {"\u3000"
         "1",
         0},
        {"1\r2", 1},
        {"１２", 0},
        {"- 4", -4},
        {"0012", 12},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(vb::Val(QString::fromUtf8(c.text)), c.expected) << c.text;
}

// &H100000000 is one more than 32 bits can hold, and 1E400 lies beyond the largest double, about
// 1.8E308.
TEST(Val, OverflowRaisesError6) {
    for (const char* s : {"&H100000000", "1E400"}) {
        SCOPED_TRACE(s);
        expectVbError(6, [&] { vb::Val(QString::fromUtf8(s)); });
    }
}

TEST(Text, WritesValuesAsVbJoinsThemToText) {
    struct Case {
        QVariant value;
        const char* expected;
    } cases[] = {
        {vb::Empty(), ""},
        {vb::Null(), ""},
        {QVariant(0.1 + 0.2), "0.3"},
        {QVariant(1e15), "1E+15"},
        {QVariant(123456789012345.0), "123456789012345"},
        {QVariant(1e-5), "1E-05"},
        {QVariant(0.0001), "0.0001"},
        {QVariant(-2.5e-7), "-2.5E-07"},
        {QVariant(123456789012345678.0), "1.23456789012346E+17"},
        {QVariant(1e100), "1E+100"},
        {QVariant(-12.5), "-12.5"},
        {QVariant(3.0), "3"},
        {QVariant(-0.0), "0"},
        {QVariant(1.0 / 3), "0.333333333333333"},
        {QVariant(0.1f), "0.1"},
        {QVariant(12345678.0f), "1.234568E+07"},
        {QVariant(42), "42"},
        {QVariant(qlonglong(-9000000000)), "-9000000000"},
        {QVariant(true), "True"},
        {QVariant(false), "False"},
        {QVariant(vb::ZoneFree(QDate(2026, 3, 4))), "2026/03/04"},
        {QVariant(vb::ZoneFree(QDate(2026, 3, 4), QTime(5, 6, 7))), "2026/03/04 5:06:07"},
        {QVariant(vb::ZoneFree(QDate(2026, 3, 4), QTime(23, 59, 59, 999))), "2026/03/04 23:59:59"},
        {QVariant(QDate(1998, 4, 1)), "1998/04/01"},
        {QVariant(QTime(9, 5)), "9:05:00"},
        {text(" 全角\u3000"), " 全角\u3000"},
    };
    for (const auto& c : cases) EXPECT_EQ(vb::Text(c.value), QString::fromUtf8(c.expected)) << c.expected;
}

// A half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4 and "-1,234.5" gives -1234. True is
// -1, and a date converts through its serial, so 1900-01-01 gives 2, being two days after
// 1899-12-30.
TEST(Conversion, CIntAndCLngRoundHalvesToEven) {
    struct Case {
        QVariant value;
        qint16 cint;
        qint32 clng;
    } cases[] = {
        {2.5, 2, 2},
        {3.5, 4, 4},
        {-2.5, -2, -2},
        {-3.5, -4, -4},
        {2.4999, 2, 2},
        {0.5, 0, 0},
        {1.5, 2, 2},
        {32767.4, 32767, 32767},
        {-32768, -32768, -32768},
        {true, -1, -1},
        {false, 0, 0},
        {vb::Empty(), 0, 0},
        {text(" 12 "), 12, 12},
        {text("-1,234.5"), -1234, -1234},
        {text("+4.5"), 4, 4},
        {text("1E2"), 100, 100},
        {text("&H1F"), 31, 31},
        {text("&HFFFF"), -1, -1},
        {text("12."), 12, 12},
        {QVariant(QDate(1900, 1, 1)), 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vb::Text(c.value).toStdString());
        EXPECT_EQ(vb::CInt(c.value), c.cint);
        EXPECT_EQ(vb::CLng(c.value), c.clng);
    }
}

// The range is checked after rounding: 32767.4 still fits an Integer in the test above, but
// 32767.5 rounds to 32768 and raises 6. Texts are read more strictly than by Val, which makes 12
// of "1 2" and "12abc" where these raise 13.
TEST(Conversion, OutOfRangeRaises6AndNoNumberRaises13) {
    struct Case {
        QVariant value;
        long cintError;
        // 0 means that CLng must accept the value, as with 32768, which is too large only for
        // CInt.
        long clngError;
    } cases[] = {
        {32768, 6, 0},
        {32767.5, 6, 0},
        {-32769, 6, 0},
        {2147483647.5, 6, 6},
        {-2147483649.0, 6, 6},
        {text("abc"), 13, 13},
        {text(""), 13, 13},
        {text("12abc"), 13, 13},
        {text("1 2"), 13, 13},
        {text(",1"), 13, 13},
        {text("\u00a512"), 13, 13},
        {text("１２"), 13, 13},
        {vb::Null(), 13, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vb::Text(c.value).toStdString());
        expectVbError(c.cintError, [&] { vb::CInt(c.value); });
        if (c.clngError)
            expectVbError(c.clngError, [&] { vb::CLng(c.value); });
        else
            EXPECT_NO_THROW(vb::CLng(c.value));
    }
}

// The time counts away from zero on days before 1899-12-30: 06:00 on 1899-12-29 is day -1 with a
// quarter day, written -1.25 and not -0.75.
TEST(Conversion, CDblReadsTextsAndDates) {
    struct Case {
        QVariant value;
        double expected;
    } cases[] = {
        {text("1,234,567.25"), 1234567.25},
        {text("\t-0.5 "), -0.5},
        {text(".5"), 0.5},
        {text("1D-2"), 0.01},
        {QVariant(qlonglong(123456789012)), 123456789012.0},
        {QVariant(vb::ZoneFree(QDate(1900, 1, 1), QTime(6, 0))), 2.25},
        {QVariant(vb::ZoneFree(QDate(1899, 12, 29), QTime(6, 0))), -1.25},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(vb::CDbl(c.value), c.expected) << vb::Text(c.value).toStdString();
    expectVbError(13, [] { vb::CDbl(vb::Null()); });
    // A text that spells a date is no number here, although a date value converts to its serial.
    expectVbError(13, [] { vb::CDbl(QVariant(QStringLiteral("1998/04/01"))); });
}

// A text that would overflow, such as "1E999", counts as not numeric instead of raising an error.
// Empty is numeric and Null is not; a date value is not numeric either, even though CDbl converts
// it.
TEST(Conversion, IsNumericFollowsTheTextRules) {
    struct Case {
        QVariant value;
        bool expected;
    } cases[] = {
        {text("12"), true},
        {text(" -1,000.5 "), true},
        {text("1e5"), true},
        {text("&H1F"), true},
        {text("12."), true},
        {text("abc"), false},
        {text(""), false},
        {text("1 2"), false},
        {text("$12"), false},
        {text("&HG"), false},
        {text("&O8"), false},
        {text("1E999"), false},
        {vb::Empty(), true},
        {vb::Null(), false},
        {QVariant(3.5), true},
        {QVariant(true), true},
        {QVariant(QDate(2026, 1, 1)), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::IsNumeric(c.value), c.expected) << vb::Text(c.value).toStdString();
}

TEST(Conversion, DatesFromTextsSerialsAndDates) {
    const QDateTime heisei10 = vb::ZoneFree(QDate(1998, 4, 1));
    EXPECT_EQ(vb::CDate(text("H10/04")), heisei10);
    EXPECT_EQ(vb::CDate(QVariant(heisei10.date())), heisei10);
    // Half a serial day is twelve hours.
    EXPECT_EQ(vb::CDate(QVariant(vb::DateToSerial(heisei10) + 0.5)), heisei10.addSecs(12 * 3600));
    // "2" has no date form, so it is taken as a serial: two days after 1899-12-30.
    EXPECT_EQ(vb::CDate(text("2")), vb::ZoneFree(QDate(1900, 1, 1)));
    expectVbError(13, [] { vb::CDate(QVariant(QStringLiteral("abc"))); });
    expectVbError(13, [] { vb::CDate(vb::Null()); });
    EXPECT_TRUE(vb::IsDate(text("S50/01")));
    EXPECT_TRUE(vb::IsDate(QVariant(QDateTime(heisei10))));
    EXPECT_FALSE(vb::IsDate(text("S50/00")));
    // CDate accepts a number as a serial, but IsDate does not call a number a date.
    EXPECT_FALSE(vb::IsDate(QVariant(35000)));
    EXPECT_FALSE(vb::IsDate(vb::Null()));
}

// For a negative serial the whole part picks the day and the size of the fraction is the time
// after that day's midnight: -1.25 is 1899-12-29 at 06:00, not 18:00 two days before the zero
// date.
TEST(Conversion, DateSerialsRoundTrip) {
    struct Case {
        QDateTime date;
        double serial;
    } cases[] = {
        {vb::ZoneFree(QDate(1899, 12, 30)), 0},
        {vb::ZoneFree(QDate(1899, 12, 30), QTime(18, 0)), 0.75},
        {vb::ZoneFree(QDate(1899, 12, 29), QTime(6, 0)), -1.25},
        {vb::ZoneFree(QDate(1998, 4, 1)), 35886},
        {vb::ZoneFree(QDate(2026, 12, 14), QTime(12, 0)), 46370.5},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(vb::DateToSerial(c.date), c.serial);
        // The table's fractions are quarters and halves, which a double holds exactly, so the
        // dates can be compared without tolerance.
        EXPECT_EQ(vb::SerialToDate(c.serial), c.date);
    }
    // A time a hair before midnight rounds to the next day, not to 24:00.
    EXPECT_EQ(vb::SerialToDate(35886.9999999999), vb::ZoneFree(QDate(1998, 4, 2)));
}

// Qt takes the user's locale at start; numbers must still be read and written with a point.
TEST(Conversion, NumbersIgnoreACommaLocale) {
    // Copied into a string because a later setlocale call may overwrite the buffer that the
    // returned pointer refers to.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    const char* comma = nullptr;
    // Locale names differ in spelling between systems, so the first one that is installed wins. A
    // failed setlocale leaves the current locale as it was.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
        if (std::setlocale(LC_NUMERIC, name)) {
            comma = name;
            break;
        }
    }
    // Nothing has to be restored on this way out, since no call has changed the locale.
    if (!comma) GTEST_SKIP() << "no locale with a decimal comma is installed";
    // A reading that followed the locale would stop at the point and give -3 instead of -35.
    EXPECT_DOUBLE_EQ(vb::Val(QStringLiteral("-3.5e1x")), -35);
    EXPECT_DOUBLE_EQ(vb::Val(QStringLiteral("1D2")), 100);
    EXPECT_DOUBLE_EQ(vb::CDbl(text("1,234.5")), 1234.5);
    EXPECT_EQ(vb::Text(QVariant(0.1 + 0.2)), QStringLiteral("0.3"));
    EXPECT_EQ(vb::Text(QVariant(-2.5e-7)), QStringLiteral("-2.5E-07"));
    // The locale belongs to the whole process, so leaving the comma one in place would carry over
    // into later tests.
    std::setlocale(LC_NUMERIC, previous.c_str());
}
