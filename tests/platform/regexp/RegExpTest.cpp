/*
 * Exercises rx::RegExp through Test(), Execute() and Replace(), with most objects built by
 * makeRegExp(). Patterns and options are set first and take effect at the next use, which is also
 * where a bad pattern raises its error. Compiled forms are cached, so several tests change one
 * object repeatedly or use a pattern twice to show that an earlier form does not answer for a
 * later one. Positions and lengths are counted in UTF-16 units.
 */
#include "platform/regexp/RegExp.h"

#include "platform/vb/VbError.h"

#include <gtest/gtest.h>

using rx::RegExp;

namespace {

// The pattern characters escaped, backslash first, as the file utilities will do it.
QString escaped(QString text) {
    // The backslash must come first: done last, it would double the ones just inserted, and "a."
    // would become a, two backslashes and a bare dot. The closing ] and } need no escape once
    // their opening partner is literal.
    for (QChar c : QStringLiteral("\\$()*+.[?^{|")) text.replace(c, QStringLiteral("\\") + c);
    return text;
}

// Global and case-insensitive unless told otherwise, unlike a bare RegExp, whose options stay at
// their defaults.
RegExp makeRegExp(const QString& pattern, bool global = true, bool ignoreCase = true) {
    RegExp re;
    re.setPattern(pattern);
    re.setGlobal(global);
    re.setIgnoreCase(ignoreCase);
    return re;
}

TEST(RegExp, EscapedPathMatchesLiterallyWithoutRegardToCase) {
    const QString path = QStringLiteral("Z:\\Old (1)\\a+b.c[d]{e}$f^g|h*?");
    RegExp re = makeRegExp(escaped(path) + QStringLiteral("\\\\(?:b_|t_)?(agent\\\\.*)$"));
    EXPECT_TRUE(re.Test(path + QStringLiteral("\\b_agent\\x.txt")));
    EXPECT_TRUE(re.Test(path.toUpper() + QStringLiteral("\\AGENT\\x.txt")));
    // Would match if the parentheses of the folder name still formed a group.
    EXPECT_FALSE(re.Test(QStringLiteral("Z:\\Old 1\\a+b.c[d]{e}$f^g|h*?\\agent\\x.txt")));
    // Would match if the plus sign still meant "one or more a".
    EXPECT_FALSE(re.Test(QStringLiteral("Z:\\Old (1)\\aab.c[d]{e}$f^g|h*?\\agent\\x.txt")));

    rx::MatchCollection matches = re.Execute(path + QStringLiteral("\\t_Agent\\sub\\y.jpg"));
    ASSERT_EQ(matches.Count(), 1);
    // The prefix group does not capture, so "agent" opens the first and sole submatch, spelled as
    // in the subject.
    EXPECT_EQ(matches.Item(0).SubMatches(), QStringList{QStringLiteral("Agent\\sub\\y.jpg")});
}

TEST(RegExp, ReplacementKeepsBackslashesAndReadsGroupReferences) {
    // Two groups capture here, the path before the folder and the folder's name; the inner ones do
    // not count. The tail added below is therefore $3.
    const QString installation = QStringLiteral(
        "(.+?)\\\\((?:(?:c_|b_|t_)harbel2000[a-z](?:_svr)?|(?:c|b|t)\\d{1,}(?:bn_?\\d{0,})?))");
    RegExp re = makeRegExp(installation + QStringLiteral("\\\\(?:b_|t_)?(temp.*)"));
    // $1 is C:\old, $2 is C6BN, the b_ is passed over, and $3 is temp\work. The match covers the
    // whole source, so nothing of the old path remains.
    EXPECT_EQ(re.Replace(QStringLiteral("C:\\old\\C6BN\\b_temp\\work"), QStringLiteral("D:\\app\\1st\\$3")),
              QStringLiteral("D:\\app\\1st\\temp\\work"));
    EXPECT_EQ(re.Replace(QStringLiteral("\\\\server\\share\\c6bn\\temp"), QStringLiteral("$1\\1st\\$3")),
              QStringLiteral("\\\\server\\share\\1st\\temp"));
    // The folder after c6bn is db and not temp, so nothing matches and the source comes back as it
    // was.
    EXPECT_EQ(re.Replace(QStringLiteral("C:\\old\\c6bn\\db\\backup"), QStringLiteral("D:\\x\\$3")),
              QStringLiteral("C:\\old\\c6bn\\db\\backup"));
}

// The texts are UTF-8, and the pattern is applied globally and without regard to case through
// makeRegExp().
struct ReplaceCase {
    const char* pattern;
    const char* source;
    const char* replacement;
    const char* expected;
};

class RegExpReplace : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(RegExpReplace, InterpretsDollarReferencesOnly) {
    const ReplaceCase& c = GetParam();
    RegExp re = makeRegExp(QString::fromUtf8(c.pattern));
    EXPECT_EQ(re.Replace(QString::fromUtf8(c.source), QString::fromUtf8(c.replacement)),
              QString::fromUtf8(c.expected))
        << c.pattern << " / " << c.replacement;
}

// A two-digit reference is taken when that many groups exist: with eleven groups $11 is k, but
// with one group $10 is group 1 followed by a 0. $0, $2 without a second group, $x and a final $
// stay as written. A group that took no part gives empty text. x* on ab matches empty at 0, 1 and
// 2, hence -a-b-.
INSTANTIATE_TEST_SUITE_P(
    References, RegExpReplace,
    ::testing::Values(ReplaceCase{"b", "abc", "$$", "a$c"}, ReplaceCase{"b", "abc", "[$&]", "a[b]c"},
                      ReplaceCase{"b", "abc", "<$`|$'>", "a<a|c>c"}, ReplaceCase{"(b)", "abc", "$0", "a$0c"},
                      ReplaceCase{"(b)", "abc", "$2$", "a$2$c"}, ReplaceCase{"(b)", "abc", "$10", "ab0c"},
                      ReplaceCase{"(b)", "abc", "$01", "abc"},
                      ReplaceCase{"(b)", "abc", "\\1\\$1", "a\\1\\bc"},
                      ReplaceCase{"(x)?b", "abc", "[$1]", "a[]c"}, ReplaceCase{"b", "abcb", "$x", "a$xc$x"},
                      ReplaceCase{"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)", "abcdefghijk", "$11$1", "ka"},
                      ReplaceCase{"x*", "ab", "-", "-a-b-"}, ReplaceCase{"表", "表示表", "ソ", "ソ示ソ"}));

TEST(RegExp, GlobalDecidesBetweenFirstAndEveryMatch) {
    // Case is ignored by default here, which is why A2 counts as a match until
    // setIgnoreCase(false) below.
    RegExp re = makeRegExp(QStringLiteral("a(\\d)"), false);
    const QString source = QStringLiteral("a1 A2 a3");
    EXPECT_EQ(re.Execute(source).Count(), 1);
    EXPECT_EQ(re.Replace(source, QStringLiteral("<$1>")), QStringLiteral("<1> A2 a3"));
    re.setGlobal(true);
    rx::MatchCollection all = re.Execute(source);
    ASSERT_EQ(all.Count(), 3);
    EXPECT_EQ(all.Item(1).Value(), QStringLiteral("A2"));
    EXPECT_EQ(all.Item(2).FirstIndex(), 6);
    EXPECT_EQ(re.Replace(source, QStringLiteral("<$1>")), QStringLiteral("<1> <2> <3>"));
    re.setIgnoreCase(false);
    EXPECT_EQ(re.Execute(source).Count(), 2);
    // The collection still holds the three matches found earlier, whatever the object was set to
    // since; index 3 is one past the last.
    EXPECT_THROW(all.Item(3), vb::VbError);
}

TEST(RegExp, SubMatchOfAGroupThatTookNoPartIsEmpty) {
    RegExp re = makeRegExp(QStringLiteral("(system\\\\)(b_|t_)?(syscfg\\d{0,2}\\.ini)$"));
    rx::MatchCollection matches = re.Execute(QStringLiteral("Z:\\old\\System\\syscfg2.ini"));
    ASSERT_EQ(matches.Count(), 1);
    // The unused middle group keeps its place as an empty entry, so the file name stays at index
    // 2. Comparing with QString() does not tell a null string from an empty one.
    EXPECT_EQ(matches.Item(0).SubMatches(),
              (QStringList{QStringLiteral("System\\"), QString(), QStringLiteral("syscfg2.ini")}));
    // Without groups the list is empty; the whole match is not part of it.
    EXPECT_TRUE(
        makeRegExp(QStringLiteral("abc")).Execute(QStringLiteral("abc")).Item(0).SubMatches().isEmpty());
}

TEST(RegExp, PositionsAreUtf16UnitsFromZero) {
    RegExp re = makeRegExp(QStringLiteral("物件(\\d+)"));
    rx::MatchCollection matches = re.Execute(QString::fromUtf8("賃貸😀物件12と物件3"));
    ASSERT_EQ(matches.Count(), 2);
    // The two characters before the emoji take units 0 and 1, and the emoji takes 2 and 3 as a
    // surrogate pair, so the match starts at 4. It ends at 8, where one more character stands
    // before the second match at 9.
    EXPECT_EQ(matches.Item(0).FirstIndex(), 4);
    EXPECT_EQ(matches.Item(0).Length(), 4);
    EXPECT_EQ(matches.Item(1).FirstIndex(), 9);
    EXPECT_EQ(matches.Item(1).Value(), QStringLiteral("物件3"));
}

TEST(RegExp, EmptyMatchesStepOneCharacterFurther) {
    rx::MatchCollection matches = makeRegExp(QStringLiteral("x*")).Execute(QStringLiteral("axb"));
    // Empty at 0, x at 1, then empty at 2 and again at the end, 3. A search that failed to step on
    // after an empty match would stay at 0 forever.
    ASSERT_EQ(matches.Count(), 4);
    const int starts[] = {0, 1, 2, 3};
    const char* values[] = {"", "x", "", ""};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(matches.Item(i).FirstIndex(), starts[i]) << i;
        EXPECT_EQ(matches.Item(i).Value(), QString::fromUtf8(values[i])) << i;
    }
    // Matches fall at 0, 1 and 3: the step after 1 passes over the whole surrogate pair and does
    // not stop inside it.
    EXPECT_EQ(makeRegExp(QStringLiteral("")).Execute(QString::fromUtf8("a😀")).Count(), 3);
}

TEST(RegExp, LoneSurrogateInTheSubjectIsMatchedAndKept) {
    // A low half without its high half is not valid UTF-16, yet it must count as one character for
    // the dot and come through Replace() untouched.
    const QString source = QStringLiteral("a") + QChar(0xDC81) + QStringLiteral("b");
    RegExp re = makeRegExp(QStringLiteral("a(.)b"));
    rx::MatchCollection matches = re.Execute(source);
    ASSERT_EQ(matches.Count(), 1);
    EXPECT_EQ(matches.Item(0).SubMatches().at(0), QString(QChar(0xDC81)));
    EXPECT_EQ(makeRegExp(QStringLiteral("b")).Replace(source, QStringLiteral("c")),
              QStringLiteral("a") + QChar(0xDC81) + QStringLiteral("c"));
}

TEST(RegExp, CacheKeepsOptionsApart) {
    RegExp re = makeRegExp(QStringLiteral("^abc$"), true, false);
    const QString upper = QStringLiteral("ABC");
    // From the second round on, the same patterns and options come back after others were used in
    // between, so a form kept under the wrong options would give a wrong answer.
    for (int round = 0; round < 3; ++round) {
        re.setIgnoreCase(false);
        EXPECT_FALSE(re.Test(upper));
        re.setIgnoreCase(true);
        EXPECT_TRUE(re.Test(upper));
        re.setMultiLine(true);
        EXPECT_TRUE(re.Test(QStringLiteral("x\nabc\ny")));
        re.setMultiLine(false);
        EXPECT_FALSE(re.Test(QStringLiteral("x\nabc\ny")));
        re.setPattern(QStringLiteral("abd"));
        EXPECT_FALSE(re.Test(upper));
        // A pattern that does not compile, used between good ones, must not leave its error behind
        // for the pattern restored below.
        re.setPattern(QStringLiteral("("));
        EXPECT_THROW(re.Test(upper), vb::VbError);
        EXPECT_THROW(re.Execute(upper), vb::VbError);
        re.setPattern(QStringLiteral("^abc$"));
    }
    // More patterns than the cache holds, then the first ones again.
    for (int i = 0; i < 200; ++i) {
        RegExp numbered = makeRegExp(QStringLiteral("^n%1$").arg(i));
        EXPECT_TRUE(numbered.Test(QStringLiteral("N%1").arg(i)));
        // The neighbouring number must fail, which would catch an entry handed out for the wrong
        // pattern.
        EXPECT_FALSE(numbered.Test(QStringLiteral("N%1").arg(i + 1)));
    }
}

class RegExpInvalid : public ::testing::TestWithParam<const char*> {};

// The number and a description are checked on Test(); Execute() and Replace() must raise as well,
// though for them the type alone is checked.
TEST_P(RegExpInvalid, RaisesTheSyntaxErrorWhenUsed) {
    RegExp re;
    re.setPattern(QString::fromUtf8(GetParam()));    // setting alone never fails
    for (int attempt = 0; attempt < 2; ++attempt) {  // the second use comes from the cache
        try {
            re.Test(QStringLiteral("abc"));
            // Reached when Test() did not throw; FAIL() records that and leaves the test.
            FAIL() << GetParam();
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.number(), 5017) << GetParam();
            EXPECT_FALSE(e.description().isEmpty());
        }
    }
    EXPECT_THROW(re.Execute(QStringLiteral("abc")), vb::VbError);
    EXPECT_THROW(re.Replace(QStringLiteral("abc"), QStringLiteral("x")), vb::VbError);
}

// Unbalanced, dangling, and syntax that only PCRE2 would accept.
INSTANTIATE_TEST_SUITE_P(Patterns, RegExpInvalid,
                         ::testing::Values("(", "a)", "[abc", "*a", "a\\", "(?<n>a)", "(?i)a", "(?<=a)b",
                                           "a*+", "a{2}+", "(*UTF)a", "(?#note)a", "a{3,1}"));

}  // namespace

// One object reused with a new pattern or new options matches by what it holds now, never by the
// form it compiled for an earlier use; an invalid pattern raises on every use.
TEST(RegExp, AReusedObjectFollowsItsPatternAndOptions) {
    struct Step {
        const char* pattern;
        bool ignoreCase;
        bool multiLine;
        const char* text;
        bool found;
    };
    // Most steps alter one thing from the step before: the case option, the text, the multi-line
    // option, then the pattern. The last returns to the first pattern and options, now with a text
    // that fits.
    const Step steps[] = {
        {"^abc$", false, false, "ABC", false},   {"^abc$", true, false, "ABC", true},
        {"^abc$", true, false, "x\nabc", false}, {"^abc$", true, true, "x\nabc", true},
        {"^abd$", true, true, "abc", false},     {"^abc$", false, false, "abc", true},
    };
    RegExp regExp;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.pattern);
        regExp.setPattern(QString::fromUtf8(step.pattern));
        regExp.setIgnoreCase(step.ignoreCase);
        regExp.setMultiLine(step.multiLine);
        EXPECT_EQ(regExp.Test(QString::fromUtf8(step.text)), step.found);
        // No text here holds more than one match, so the count is 1 whether or not the search is
        // global.
        EXPECT_EQ(regExp.Execute(QString::fromUtf8(step.text)).Count(), step.found ? 1 : 0);
    }
    regExp.setPattern(QStringLiteral("(abc"));
    for (int use = 0; use < 2; ++use) EXPECT_THROW(regExp.Test(QStringLiteral("abc")), vb::VbError);
    // After two failures a valid pattern makes the same object usable again.
    regExp.setPattern(QStringLiteral("abc"));
    EXPECT_TRUE(regExp.Test(QStringLiteral("abc")));
}
