// Val's hand-written scanner and ValOf against the regular-expression reading they replaced: the same
// double, bit for bit (signed zeros included), or the same runtime error.
#include "platform/vb/Conversion.h"
#include "platform/vb/Variant.h"
#include "platform/vb/VbError.h"
#include "tests/platform/vb/ReferenceVal.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// What a reading gives: the bits of the double, or the error it raised.
struct Outcome {
    bool raised = false;
    long error = 0;
    quint64 bits = 0;

    bool operator==(const Outcome&) const = default;
};

template <typename Read>
Outcome outcomeOf(Read read) {
    try {
        return {false, 0, std::bit_cast<quint64>(read())};
    } catch (const vb::VbError& e) {
        return {true, e.number(), 0};
    }
}

std::string shown(const Outcome& o) {
    if (o.raised) return "error " + std::to_string(o.error);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", std::bit_cast<double>(o.bits));
    return buffer;
}

// The text with every character outside printable ASCII written as \uXXXX.
std::string escaped(const QString& text) {
    std::string out;
    for (QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
            out += char(c.unicode());
        } else {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04X", unsigned(c.unicode()));
            out += buffer;
        }
    }
    return out;
}

// The text with each half of a broken surrogate pair as U+FFFD. The regular expression refused such a
// text whole (so "12" followed by one read as 0); the scanner reads the number before it.
QString mended(const QString& text) {
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        if (c.isHighSurrogate() && i + 1 < out.size() && out.at(i + 1).isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            out[i] = QChar::ReplacementCharacter;
        }
    }
    return out;
}

// Compares the two readings of `text`; false (with a failure naming the seed and text) when they differ.
bool sameVal(const QString& text, const std::string& origin) {
    const Outcome now = outcomeOf([&] { return vb::Val(text); });
    const Outcome before = outcomeOf([&] { return reference::Val(mended(text)); });
    if (now == before) return true;
    ADD_FAILURE() << origin << ": Val(\"" << escaped(text) << "\") gives " << shown(now)
                  << ", the regex reading " << shown(before);
    return false;
}

bool sameValOf(const QVariant& value, const std::string& origin) {
    const Outcome now = outcomeOf([&] { return vb::ValOf(value); });
    const Outcome before = outcomeOf([&] { return reference::ValOf(value); });
    if (now == before) return true;
    ADD_FAILURE() << origin << ": ValOf(" << value.typeName() << " \"" << escaped(vb::Text(value))
                  << "\") gives " << shown(now) << ", Val of its text " << shown(before);
    return false;
}

// clang-format off
const char* const kTable[] = {
    // the table of ConversionTest
    " 1 2", "12,000", "1D2", "&H1F", "", "-3.5e1x", "5万", "abc", "\t1\n2", ".5", "1.2.3", "+7", "-", "1e-2",
    "1E", "1E+", "&HFFFF", "&HFFFF&", "&H8000", "&H10000", "&HFFFFFFFF", "&O17", "&o 1 7", "&H", "&HG",
    "\u3000" "1", "1\r2", "１２", "- 4", "0012", "&H100000000", "1E400",
    // signed zeros, a lone point, signs without digits
    "-0", "+0", "-0.0", "-.0", "-0e5", "-0e99999", "0e400", ".", "-.", "+.", "-.e5", ".e1", "--1", "+-1", "-+1",
    // exponents: letters, signs, blanks, without digits, huge
    "1e5", "1E-5", "1d5", "1D-5", "1 e 5", "1e - 5", "1e+-5", "1ee5", "1e5e3", "1e5.5", "2.5E+", "1e-400",
    "1e308", "1.8e308", "1.7976931348623157e308", "1.7976931348623159e308", "4.9e-324", "2.4e-324",
    "1e0000000000000000000000002", "1e99999999999999999999", "0.000000000000000000000000000001e30",
    // more digits than a double holds, rounding halfway cases
    "12345678901234567890", "0.1", "0.3", "123456789012345.6", "9007199254740993", "9007199254740992.5",
    "1234567890123456789012345678901234567890e-30", "2.2250738585072011e-308", "0.30000000000000004",
    // radix forms
    "&h1f", "&HFF&", "&H7FFF", "&H8000&", "&HFFFFFFFF&", "&H0000000000000000000000001", "&H1FFFFFFFF",
    "&O7777777", "&O177777", "&O37777777777", "&O40000000000", "&O8", "&O18", "& H 1 F", "&", "&&H1",
    "&Q1", "&H-1", "&H 1 &", "&HF&F", "&O",
    // blanks and characters Val does not pass over
    " \t\n 42", "4\u00A02", "\u00A042", "\r42", "\u3000" "42", "4\u30002", "1,5", "1'5",
    // full-width and other digits
    "１", "1１", "-１", "+１2", ".１", "1.１5", "1e１", "1e-１", "1.5e1１", "１e5", "\u0663", "1\u06632",
    "\u0661.5", "．5", "＋5", "－5", "1．5", "\U0001D7CF", "1\U0001D7CF2",
};
// clang-format on

}  // namespace

TEST(ValScanner, ReadsTheTableAsTheRegexDid) {
    for (const char* t : kTable) sameVal(QString::fromUtf8(t), "table");
}

TEST(ValScanner, ReadsTheNumberBeforeABrokenSurrogatePair) {
    EXPECT_EQ(vb::Val(QStringLiteral("12") + QChar(0xD800)), 12);
    EXPECT_EQ(vb::Val(QStringLiteral("1.5") + QChar(0xDC00) + QStringLiteral("7")), 1.5);
    EXPECT_EQ(vb::Val(QStringLiteral("2e") + QChar(0xD83D) + QStringLiteral("3")), 2);
    EXPECT_EQ(vb::Val(QStringLiteral("&H1F") + QChar(0xDFFF)), 31);
}

// Every UTF-16 code unit in the places where one character decides the reading.
TEST(ValScanner, ReadsEveryCharacterAsTheRegexDid) {
    const std::pair<const char*, const char*> around[] = {{"&", "F"},  {"1", "2"},  {"", "5"}, {"1e", "3"},
                                                          {"&H1", ""}, {"-", ".5"}, {"1.", ""}};
    int failures = 0;
    for (const auto& [before, after] : around) {
        for (int code = 0; code <= 0xFFFF && failures < 10; ++code) {
            const QString text = QLatin1String(before) + QChar(char16_t(code)) + QLatin1String(after);
            if (!sameVal(text, "code " + std::to_string(code))) ++failures;
        }
    }
}

// Random mixes of the pieces numbers are made of, and well-formed numbers of every length and
// exponent (so that both the quick and the long reading of the digits are met).
TEST(ValScanner, ReadsGeneratedTextsAsTheRegexDid) {
    const char* const pieces[] = {
        "0",          "1",  "2",   "5",         "7",          "8",
        "9",          "00", "123", "999999999", "0000000000", "4503599627370497",
        "+",          "-",  ".",   ".",         " ",          "\t",
        "\n",         "\r", ",",   "e",         "E",          "d",
        "D",          "e+", "E-",  "e3",        "D-2",        "&",
        "&H",         "&h", "&O",  "&o",        "H",          "h",
        "O",          "o",  "a",   "f",         "F",          "G",
        "x",          "万", "円",  "０",        "１",         "９",
        "．",         "＋", "－",  "\u3000",    "\u00A0",     "\u0663",
        "\U0001D7CE",
    };
    int failures = 0;
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        std::mt19937 random(seed);
        for (int i = 0; i < 50000 && failures < 10; ++i) {
            QString text;
            const int count = int(random() % 12);
            for (int p = 0; p < count; ++p) text += QString::fromUtf8(pieces[random() % std::size(pieces)]);
            if (!sameVal(text, "seed " + std::to_string(seed) + " mix " + std::to_string(i))) ++failures;
        }
        for (int i = 0; i < 50000 && failures < 10; ++i) {
            std::string number = random() % 4 == 0 ? "-" : "";
            const int whole = int(random() % 22), fraction = int(random() % 22);
            for (int d = 0; d < whole; ++d) number += char('0' + random() % 10);
            if (random() % 2) number += '.';
            for (int d = 0; d < fraction; ++d) number += char('0' + random() % 10);
            if (random() % 2) {
                const int span = random() % 3 == 0 ? 700 : 60;
                number += (random() % 2 ? "e" : "D") + std::to_string(int(random() % span) - span / 2);
            }
            if (!sameVal(QString::fromStdString(number),
                         "seed " + std::to_string(seed) + " number " + std::to_string(i)))
                ++failures;
        }
    }
}

TEST(ValOf, ReadsValuesAsValOfTheirText) {
    const QVariant values[] = {
        vb::Empty(),
        vb::Null(),
        true,
        false,
        0,
        -7,
        2147483647,
        QVariant(qint64(-9007199254740993LL)),
        QVariant(quint64(18446744073709551615ULL)),
        QVariant(uint(4000000000u)),
        0.0,
        -0.0,
        0.1 + 0.2,
        1e15,
        999999999999999.0,
        1e15 + 1,
        -123456789012345.67,
        1.5e-5,
        2.5e-7,
        DBL_MAX,
        -DBL_MAX,
        DBL_MIN,
        4.9e-324,
        std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(),
        1e22,
        1e23,
        1.23456789012345e-22,
        1.234567e300,
        // Around the 15th digit: a decimal's nearest double, its neighbours, halves, powers of ten.
        35.6812362,
        std::nextafter(139.7671248, 0.0),
        0.30000000000000004,
        1.0000000000000002,
        0.99999999999999989,
        9.9999999999999982,
        99999999999999.99,
        999999999999999.5,
        999999999999999.9,
        0.1234567890123455,
        0.12345678901234549,
        123456.78901234567,
        -2147483648.5,
        2147483647.4999998,
        4503599627370495.5,
        1e-8,
        1.2345678901234567e-8,
        9.999999999999999e-9,
        1.00000000000000005e-7,
        QVariant(0.1f),
        QVariant(16777217.0f),
        QVariant(-3.4e38f),
        QVariant(1e-40f),
        QVariant(9999999.0f),
        QVariant(12345678.0f),
        QString(" 1 2.5x"),
        QString("&HFFFF"),
        QString("1E400"),
        QDateTime(QDate(2024, 1, 5), QTime(9, 30)),
        QDateTime(vb::SerialZeroDate(), QTime(13, 5)),
        QDate(1999, 12, 31),
        QVariant(QByteArray("42")),
        QVariant(qint16(-5)),
    };
    for (const QVariant& v : values) sameValOf(v, "table");
}

TEST(ValOf, ReadsGeneratedNumbersAsValOfTheirText) {
    int failures = 0;
    for (unsigned seed : {11u, 12u}) {
        std::mt19937_64 random(seed);
        auto check = [&](const QVariant& v, const char* kind, int i) {
            if (!sameValOf(v, "seed " + std::to_string(seed) + " " + kind + " " + std::to_string(i)))
                ++failures;
        };
        for (int i = 0; i < 40000 && failures < 10; ++i) {
            check(std::bit_cast<double>(random()), "bits", i);
            check(std::bit_cast<float>(quint32(random())), "single bits", i);
            check(std::bit_cast<double>(random() & 0x800FFFFFFFFFFFFFull), "subnormal bits", i);
            check(std::bit_cast<double>(random() & 0x80000000000FFFFFull), "small subnormal bits", i);
            const double cents = double(qint64(random() % 2000000001) - 1000000000);
            check(cents / double(1ull << (random() % 8)), "binary fraction", i);
            check(cents / std::pow(10.0, double(random() % 20)), "decimal fraction", i);
            // Its neighbours: a double beside a short decimal shows the decimal, not itself.
            const double fraction = cents / std::pow(10.0, double(random() % 5));
            check(std::nextafter(fraction, 0.0), "below a decimal fraction", i);
            check(std::nextafter(fraction, 2e9), "above a decimal fraction", i);
            check(cents * std::pow(10.0, double(random() % 12)), "large", i);
            check(float(cents / std::pow(10.0, double(random() % 8))), "single", i);
            check(qint64(random()), "integer", i);
            // 14 to 17 digits: around the 15 a Double shows
            std::string digits = "0.";
            for (int d = 14 + int(random() % 4); d > 0; --d) digits += char('0' + random() % 10);
            digits += "e" + std::to_string(int(random() % 80) - 40);
            check(std::strtod(digits.c_str(), nullptr), "decimal digits", i);
        }
    }
}
