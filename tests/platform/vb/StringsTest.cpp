/*
 * Checks the string functions, whose positions count from 1 in UTF-16 units and whose searches
 * give 0 for no match. Lengths past the end are cut to the text, while negative lengths and
 * impossible starts raise error 5. Compare selects between matching by code unit and matching that
 * ignores case.
 */
#include "platform/vb/Strings.h"

#include "tests/platform/vb/ExpectError.h"

#include <functional>

using vb::Compare;

// A length beyond the end takes what is there. Mid may also start beyond the end and then gives an
// empty text: position 6 is just past the five characters here.
TEST(Strings, LeftRightMidCutByUtf16Positions) {
    const QString s = QStringLiteral("賃貸abc");
    struct Case {
        QString got;
        QString expected;
    } cases[] = {
        {vb::Left(s, 2), QStringLiteral("賃貸")},
        {vb::Left(s, 0), QString()},
        {vb::Left(s, 99), s},
        {vb::Right(s, 3), QStringLiteral("abc")},
        {vb::Right(s, 99), s},
        {vb::Mid(s, 2), QStringLiteral("貸abc")},
        {vb::Mid(s, 2, 2), QStringLiteral("貸a")},
        {vb::Mid(s, 5, 99), QStringLiteral("c")},
        {vb::Mid(s, 6), QString()},
        {vb::Mid(s, 99, 1), QString()},
        {vb::Mid(s, 1, 0), QString()},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(Strings, BadArgumentsRaiseError5) {
    // The lambdas have different types, so std::function is what lets them share one array.
    const std::function<void()> calls[] = {
        [] { vb::Left(QStringLiteral("a"), -1); },
        [] { vb::Right(QStringLiteral("a"), -1); },
        [] { vb::Mid(QStringLiteral("a"), 0); },
        [] { vb::Mid(QStringLiteral("a"), 1, -2); },
        [] { vb::InStr(0, QStringLiteral("a"), QStringLiteral("a")); },
        [] { vb::InStrRev(QStringLiteral("a"), QStringLiteral("a"), 0); },
        [] { vb::InStrRev(QStringLiteral("a"), QStringLiteral("a"), -2); },
        [] { vb::Space(-1); },
        [] { vb::String(-1, QLatin1Char('x')); },
    };
    // InStrRev is tried with 0 and -2 because -1 is a valid start there, meaning the end of the
    // text.
    for (const auto& call : calls) expectVbError(5, call);
}

// The result counts from the beginning of the text, not from start: searching "abcabc" from 3
// finds "bc" at 5. An empty search text is found at start itself, up to one past the end, so 4
// works for "abc" and 5 gives 0. Text comparison also ignores the case of full-width letters.
TEST(Strings, InStrFindsFromStart) {
    struct Case {
        int start;
        const char* s;
        const char* find;
        Compare compare;
        int expected;
    } cases[] = {
        {1, "abcabc", "bc", Compare::Binary, 2}, {3, "abcabc", "bc", Compare::Binary, 5},
        {6, "abcabc", "bc", Compare::Binary, 0}, {1, "abc", "B", Compare::Binary, 0},
        {1, "abc", "B", Compare::Text, 2},       {1, "ＡＢ", "ｂ", Compare::Text, 2},
        {1, "abc", "", Compare::Binary, 1},      {4, "abc", "", Compare::Binary, 4},
        {5, "abc", "", Compare::Binary, 0},      {9, "abc", "a", Compare::Binary, 0},
        {1, "", "a", Compare::Binary, 0},        {1, "", "", Compare::Binary, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.s << " " << c.find);
        EXPECT_EQ(vb::InStr(c.start, QString::fromUtf8(c.s), QString::fromUtf8(c.find), c.compare),
                  c.expected);
    }
    EXPECT_EQ(vb::InStr(QStringLiteral("物件番号"), QStringLiteral("番号")), 3);
}

// The whole match must lie within the first start characters. In "abcabc" the second "bc" covers 5
// and 6, so start 5 skips it and gives 2, while start 6 gives 5. A start beyond the end, such as 4
// in "abc", finds nothing.
TEST(Strings, InStrRevFindsMatchesEndingAtOrBeforeStart) {
    struct Case {
        const char* s;
        const char* find;
        int start;
        Compare compare;
        int expected;
    } cases[] = {
        {"a\\b\\c", "\\", -1, Compare::Binary, 4}, {"a\\b\\c", "\\", 3, Compare::Binary, 2},
        {"abcabc", "bc", 5, Compare::Binary, 2},   {"abcabc", "bc", 6, Compare::Binary, 5},
        {"abcabc", "BC", -1, Compare::Text, 5},    {"abcabc", "BC", -1, Compare::Binary, 0},
        {"abc", "abcd", -1, Compare::Binary, 0},   {"abc", "a", 4, Compare::Binary, 0},
        {"abc", "", -1, Compare::Binary, 3},       {"abc", "", 2, Compare::Binary, 2},
        {"", "a", -1, Compare::Binary, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.s << " " << c.find << " " << c.start);
        EXPECT_EQ(vb::InStrRev(QString::fromUtf8(c.s), QString::fromUtf8(c.find), c.start, c.compare),
                  c.expected);
    }
}

// The search goes on after the replaced piece and never looks at it again. In "2000/00" the first
// "00" is at the second character, so the year turns into 2010, and "aaa" has only one "aa",
// giving "ba". A \1 in the replacement is plain text, not a group reference.
TEST(Strings, ReplaceIsLiteralAndLeftToRight) {
    struct Case {
        const char* s;
        const char* find;
        const char* with;
        Compare compare;
        const char* expected;
    } cases[] = {
        {"S50/00", "00", "01", Compare::Binary, "S50/01"},
        {"2000/00", "00", "01", Compare::Binary, "2010/01"},
        {"aaa", "aa", "b", Compare::Binary, "ba"},
        {"AbAB", "ab", "x", Compare::Text, "xx"},
        {"AbAB", "ab", "x", Compare::Binary, "AbAB"},
        {"D:\\app", "\\", "\\1", Compare::Binary, "D:\\1app"},
        {"abc", "", "x", Compare::Binary, "abc"},
        {"", "a", "x", Compare::Binary, ""},
        {"a,b", ",", "", Compare::Binary, "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(vb::Replace(QString::fromUtf8(c.s), QString::fromUtf8(c.find), QString::fromUtf8(c.with),
                              c.compare),
                  QString::fromUtf8(c.expected));
    }
}

// A lone delimiter gives two empty parts, but an empty text gives a list with no parts, so a
// caller cannot count on a first element. An empty delimiter leaves the text in one piece.
TEST(Strings, SplitKeepsEmptyPartsButNotOfAnEmptyText) {
    struct Case {
        const char* s;
        const char* delimiter;
        QStringList expected;
    } cases[] = {
        {"", ",", {}},        {"a", ",", {"a"}},          {"a,,b", ",", {"a", "", "b"}},
        {",", ",", {"", ""}}, {"a<>b", "<>", {"a", "b"}}, {"a,b", "", {"a,b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(vb::Split(QString::fromUtf8(c.s), QString::fromUtf8(c.delimiter)), c.expected);
    }
}

// QString::trimmed cannot stand in for these, as it also strips tabs, line breaks and U+3000,
// which have to survive here.
TEST(Strings, TrimStripsOnlyTheAsciiBlank) {
    struct Case {
        QString s, trim, ltrim, rtrim;
    } cases[] = {
        {"  a b  ", "a b", "a b  ", "  a b"},
        {"\ta\t", "\ta\t", "\ta\t", "\ta\t"},
        {QStringLiteral("\u3000a\u3000 "), QStringLiteral("\u3000a\u3000"), QStringLiteral("\u3000a\u3000 "),
         QStringLiteral("\u3000a\u3000")},
        {" \r\n", "\r\n", "\r\n", " \r\n"},
        {"   ", "", "", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vb::Trim(c.s), c.trim);
        EXPECT_EQ(vb::LTrim(c.s), c.ltrim);
        EXPECT_EQ(vb::RTrim(c.s), c.rtrim);
    }
}

// Binary order goes by code unit, so "ABC" comes before "abc" because A is 65 and a is 97. Callers
// may compare the result with -1 and 1 directly.
TEST(Strings, StrCompGivesTheSignOnly) {
    struct Case {
        const char* a;
        const char* b;
        Compare compare;
        int expected;
    } cases[] = {
        {"abc", "abd", Compare::Binary, -1}, {"b", "a", Compare::Binary, 1},
        {"ABC", "abc", Compare::Binary, -1}, {"ABC", "abc", Compare::Text, 0},
        {"", "", Compare::Binary, 0},        {"", "a", Compare::Text, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vb::StrComp(QString::fromUtf8(c.a), QString::fromUtf8(c.b), c.compare), c.expected)
            << c.a << c.b;
    }
}

// Case changes reach full-width letters too, so ｃ becomes Ｃ. Len counts UTF-16 units, and ㎡ is a
// single one.
TEST(Strings, CaseLengthAndRepetition) {
    EXPECT_EQ(vb::UCase(QStringLiteral("abｃ")), QStringLiteral("ABＣ"));
    EXPECT_EQ(vb::LCase(QStringLiteral("ABC")), QStringLiteral("abc"));
    EXPECT_EQ(vb::Len(QStringLiteral("㎡ab")), 3);
    EXPECT_EQ(vb::Space(3), QStringLiteral("   "));
    EXPECT_EQ(vb::Space(0), QString());
    EXPECT_EQ(vb::String(3, QLatin1Char('0')), QStringLiteral("000"));
}
