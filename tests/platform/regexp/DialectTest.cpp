/*
 * Runs a table of patterns through rx::RegExp to hold its matching to the scripting dialect where
 * PCRE2 would read them otherwise. A row's UTF-8 text goes into setPattern() and Execute(), and
 * the first match is compared with the expected text, or the match count with zero. Options that a
 * row does not carry stay at the object's defaults. A separate test covers case folding outside
 * ASCII.
 */
#include "platform/regexp/RegExp.h"

#include <gtest/gtest.h>

namespace {

// Where the scripting dialect and PCRE2 read the same pattern differently, the dialect wins.
struct DialectCase {
    const char* pattern;
    const char* subject;
    const char* expected;  // the first match, or nullptr for none
    bool multiLine;
    const char* why;
};

// GoogleTest finds this through the argument's type, so a failing row is listed by its reason
// instead of by the raw bytes of the struct.
void PrintTo(const DialectCase& c, std::ostream* os) {
    *os << c.why;
}

class RegExpDialect : public ::testing::TestWithParam<DialectCase> {};

TEST_P(RegExpDialect, FirstMatchAsTheScriptingRuntimeFindsIt) {
    const DialectCase& c = GetParam();
    rx::RegExp re;
    re.setPattern(QString::fromUtf8(c.pattern));
    // Ignoring case is not set here, so the T_AGENT row also holds the default to be
    // case-sensitive.
    re.setMultiLine(c.multiLine);
    rx::MatchCollection matches = re.Execute(QString::fromUtf8(c.subject));
    // A null expectation has to leave here, as there is no match for Item(0) to return.
    if (!c.expected) {
        EXPECT_EQ(matches.Count(), 0) << c.why;
        return;
    }
    ASSERT_EQ(matches.Count(), 1) << c.why;
    EXPECT_EQ(matches.Item(0).Value(), QString::fromUtf8(c.expected)) << c.why;
}

// Three rows traced. [\d-z]+ is a set of digits, the hyphen and z, so on x-9z it skips x and finds
// -9z. [[:alpha:]] ends its class at the first closing bracket, which leaves one of [ : a l p h
// followed by a literal bracket, and that finds :] in a:]. In (a)?b\1 the group takes no part, so
// the reference matches empty text and the match is b, where PCRE2 by default would fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegExpDialect,
    ::testing::Values(
        DialectCase{"\\d+", "１２3", "3", false, "digits are ASCII only"},
        DialectCase{"\\w+", "ａｂc_1", "c_1", false, "word characters are ASCII only"},
        DialectCase{"a$", "a\n", nullptr, false, "$ does not match before a final line feed"},
        DialectCase{"a$", "b\na\r\nc", "a", true, "multi-line $ matches before CR"},
        DialectCase{"^b", "a\rb", "b", true, "multi-line ^ matches after CR"},
        DialectCase{"^b", "a\nb", nullptr, false, "^ is the start of the text"},
        DialectCase{".", "\n\r", "\r", false, "the dot passes over a line feed only"},
        DialectCase{"\\v", "a\vb", "\v", false, "\\v is the vertical tab"},
        DialectCase{"\\u3042\\x41", "xあA", "あA", false, "\\u and \\x escapes"},
        DialectCase{"\\ud83d\\ude00", "a😀", "😀", false, "escaped surrogate pair"},
        DialectCase{"\\i\\q", "iq", "iq", false, "an escaped letter without meaning is the letter"},
        DialectCase{"\\Q.\\E", "Q.E", "Q.E", false, "no quoting by \\Q...\\E"},
        DialectCase{"x{,3}", "xx{,3}", "x{,3}", false, "a brace that is no quantifier is literal"},
        DialectCase{"a{2}", "aaa", "aa", false, "a brace quantifier"},
        DialectCase{"a{2,}?", "aaa", "aa", false, "a lazy brace quantifier"},
        DialectCase{"[^]", "\n", "\n", false, "[^] is any character"},
        DialectCase{"[]a", "a", nullptr, false, "[] matches nothing"},
        DialectCase{"[[:alpha:]]", "a:]", ":]", false, "no POSIX classes"},
        DialectCase{"[\\b]", "a\bb", "\b", false, "\\b in a class is the backspace"},
        DialectCase{"[\\d-z]+", "x-9z", "-9z", false, "no range from a class shorthand"},
        DialectCase{"[a-\\d]+", "x-9a", "-9a", false, "no range to a class shorthand"},
        DialectCase{"[\\\\d-f]+", "\\eb", "\\e", false, "an escaped backslash before d is no shorthand"},
        DialectCase{"(a)?b\\1", "b", "b", false, "a group that took no part matches empty"},
        DialectCase{"(a)\\1", "aa", "aa", false, "back-reference"},
        DialectCase{"(a)\\2", "a\x02", "a\x02", false, "a reference beyond the groups is octal"},
        DialectCase{"\\8", "8", "8", false, "\\8 without groups is the digit"},
        DialectCase{"\\101", "A", "A", false, "octal escape"},
        DialectCase{"\\cJ", "\n", "\n", false, "control escape"},
        DialectCase{"\\c1", "\\c1", "\\c1", false, "a lone \\c is a backslash"},
        DialectCase{"(?:b_|t_)?(agent)", "T_AGENT", nullptr, false, "case matters unless ignored"},
        DialectCase{"表", "表示", "表", false, "literal double-byte character"}));

// Folding has to reach beyond ASCII here, although \d and \w stay within it. Switching the option
// back on the same object must also take effect at once.
TEST(RegExpDialect, IgnoreCaseFoldsFullWidthLetters) {
    rx::RegExp re;
    re.setPattern(QString::fromUtf8("ａｂ"));
    re.setIgnoreCase(true);
    EXPECT_TRUE(re.Test(QString::fromUtf8("ＡＢ")));
    re.setIgnoreCase(false);
    EXPECT_FALSE(re.Test(QString::fromUtf8("ＡＢ")));
}

}  // namespace
