#include "platform/regexp/LiteralFilter.h"

#include "platform/regexp/PatternCache.h"
#include "platform/regexp/RegExp.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct RunsCase {
    const char16_t* pattern;
    QStringList runs;  // most telling first
};

class LiteralFilterRuns : public ::testing::TestWithParam<RunsCase> {};

TEST_P(LiteralFilterRuns, ReadsWhatEveryMatchMustContain) {
    EXPECT_EQ(rx::LiteralFilter(QString::fromUtf16(GetParam().pattern), true).runs(), GetParam().runs);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, LiteralFilterRuns,
    ::testing::Values(
        RunsCase{uR"(Z:\\Old\.1\\(?:b_|t_)?(html\\.*)$)", {"html\\", "Z:\\Old.1\\"}},
        RunsCase{uR"(Z:\\a\\(system\\)(?:b_|t_)?(syscfg\d{0,2}\.ini)$)",
                 {".ini", "syscfg", "system\\", "Z:\\a\\"}},
        // An optional or repeated atom leaves the run; "+" keeps one, "{0,..}" none.
        RunsCase{uR"(ab?c*de+f{0,2}gh{2}i)", {"i", "gh", "de", "a"}},
        RunsCase{uR"(x(?:ab)?(cd)*(ef)+(gh){1,3}y)", {"y", "gh", "ef", "x"}},
        // Lookaheads, inner alternatives, classes, dots and class escapes end a run and add none.
        RunsCase{uR"(a(?!bc)d(?=ef)g(?:h|i)j[k\]l]m.n\do\bp)", {"p", "o", "n", "m", "j", "g", "d", "a"}},
        RunsCase{uR"(^a$)", {"a"}}, RunsCase{u"漢a字b", {"b", "a"}},
        // Unsure readings leave the filter empty: it passes everything.
        RunsCase{uR"(ab|cd)", {}}, RunsCase{uR"(a\x41b)", {}}, RunsCase{uR"(a\u0041b)", {}},
        RunsCase{uR"((a)\1b)", {}}, RunsCase{uR"(a\qb)", {}}, RunsCase{uR"(a{b)", {}},
        RunsCase{uR"(a{1,x}b)", {}}, RunsCase{uR"(a]b)", {}}, RunsCase{uR"(a}b)", {}},
        RunsCase{uR"([]a)", {}}, RunsCase{uR"([^]a)", {}}, RunsCase{uR"([[:alpha:]]a)", {}},
        RunsCase{uR"((?<n>a)b)", {}}, RunsCase{uR"(a**)", {}}, RunsCase{uR"((ab)", {}},
        RunsCase{uR"(ab\)", {}}));

// The filter in front of the engine must never change an answer: every pattern against every name,
// compared with the engine alone.
const char16_t* const kFolder = uR"(Z:\\Work\\Old \(1\)\\a\+b\.c)";

const char16_t* const kTails[] = {
    uR"(\\(?:b_|t_)?(html\\.*)$)",
    uR"(\\(?:b_|t_)?(html\\option\\.*)$)",
    uR"(\\(system\\)(?:b_|t_)?(syscfg\d{0,2}\.ini)$)",
    uR"(\\(system\\)(.*?mail\.cfg)$)",
    uR"(\\(.*?Search\.ini)$)",
    uR"(\\b_system\\.*$)",
    uR"(\\(?:b_|t_)?(jpeg\\.*)$)",
    uR"(\\(plan\\.*)$)",
    uR"(\\(?:b_|t_)?(.*?\\?.*?\.adv)$)",
    uR"(\\(?:b_|t_)?(.*?\.set\d{0,})$)",
    uR"(\\(?!t_)(?:b_)?(temp\\.*)$)",
    uR"(\\(desk\\.*)$)",
    uR"(\\(system\\)+(.*))",
    uR"(\\(agent|html)\\.*)",
    uR"(\\(?:b_|t_)?(icon\\.*)$)",
};

const char16_t* const kNames[] = {
    uR"(Z:\Work\Old (1)\a+b.c\html\index.htm)",
    uR"(z:\work\old (1)\A+B.C\HTML\Option\x.htm)",
    uR"(Z:\Work\Old (1)\a+b.c\b_html\a.htm)",
    uR"(Z:\Work\Old (1)\a+b.c\t_Html\sub\a.htm)",
    uR"(Z:\Work\Old (1)\a+b.c\c_html\a.htm)",
    uR"(Z:\Work\Old (1)\a+b.c\htmlx\a.htm)",
    uR"(Z:\Work\Old (1)\a+b.c\xhtml\a.htm)",
    uR"(Z:\Work\Old (1)\a+b.c\html.bak)",
    uR"(Z:\Work\Old (1)\a+b.c\other\html\a.htm)",
    uR"(Z:\Work\Old 1\a+b.c\html\a.htm)",
    uR"(Z:\Work\Old (1)\aab.c\html\a.htm)",
    uR"(Z:\Work\Old (1)\a+b.c\system\syscfg.ini)",
    uR"(Z:\Work\Old (1)\a+b.c\SYSTEM\B_SYSCFG12.INI)",
    uR"(Z:\Work\Old (1)\a+b.c\system\syscfg123.ini)",
    uR"(Z:\Work\Old (1)\a+b.c\system\t_syscfg1.ini.bak)",
    uR"(Z:\Work\Old (1)\a+b.c\b_system\x.ini)",
    uR"(Z:\Work\Old (1)\a+b.c\system\system\mail.cfg)",
    uR"(Z:\Work\Old (1)\a+b.c\system\b_mail.cfg)",
    uR"(Z:\Work\Old (1)\a+b.c\user\search.INI)",
    uR"(Z:\Work\Old (1)\a+b.c\jpeg\1\a.jpg)",
    uR"(Z:\Work\Old (1)\a+b.c\plan\p.dat)",
    uR"(Z:\Work\Old (1)\a+b.c\output\flyer.adv)",
    uR"(Z:\Work\Old (1)\a+b.c\b_x.adv)",
    uR"(Z:\Work\Old (1)\a+b.c\preset\a.set12)",
    uR"(Z:\Work\Old (1)\a+b.c\a.SET)",
    uR"(Z:\Work\Old (1)\a+b.c\t_temp\a.txt)",
    uR"(Z:\Work\Old (1)\a+b.c\b_temp\a.txt)",
    uR"(Z:\Work\Old (1)\a+b.c\agent\a.txt)",
    uR"(Z:\Work\Old (1)\a+b.c\icon\i.ico)",
    uR"(Z:\Work\Old (1)\a+b.c\ICON\I.ICO)",
    // The folder again inside the name: a later start must still be found.
    uR"(Z:\Work\Old (1)\a+b.c\x\Z:\Work\Old (1)\a+b.c\html\a.htm)",
    uR"(Y:\Z:\Work\Old (1)\a+b.c\plan\p.dat)",
    // Letters that match ASCII ones without regard to case: the Kelvin sign and the long s.
    u"Z:\\Work\\Old (1)\\a+b.c\\DES\u212A\\a.txt",
    u"Z:\\Work\\Old (1)\\a+b.c\\\u017Fystem\\syscfg.ini",
    u"Z:\\Work\\Old (1)\\a+b.c\\ｈｔｍｌ\\a.htm",
    u"Z:\\Work\\Old (1)\\a+b.c\\写真\\jpeg\\a.jpg",
    // What a folder test must not refuse too early: a run at the very end of the folder, a name
    // without a backslash, a name that is a folder's.
    uR"(Z:\Work\Old (1)\a+b.c\system\)",
    uR"(Z:\Work\Old (1)\a+b.c\html)",
    uR"(Z:\Work\Old (1)\a+b.c\system\system\)",
    uR"(html\)",
    uR"(syscfg.ini)",
    uR"()",
};

TEST(LiteralFilter, NeverChangesWhatTheEngineFinds) {
    int refused = 0;
    int folderRefused = 0;
    for (bool ignoreCase : {true, false}) {
        for (const char16_t* tail : kTails) {
            const QString pattern = QString::fromUtf16(kFolder) + QString::fromUtf16(tail);
            rx::RegExp regExp;
            regExp.setPattern(pattern);
            regExp.setGlobal(true);
            regExp.setIgnoreCase(ignoreCase);
            const rx::PatternCache::Compiled compiled =
                rx::PatternCache::compiled(pattern, ignoreCase, false);
            for (const char16_t* name : kNames) {
                const QString text = QString::fromUtf16(name);
                SCOPED_TRACE((pattern + QStringLiteral(" / ") + text).toStdString());
                const QRegularExpressionMatch plain = compiled.expression.match(text);
                const rx::MatchCollection matches = regExp.Execute(text);
                EXPECT_EQ(regExp.Test(text), plain.hasMatch());
                ASSERT_EQ(matches.Count() > 0, plain.hasMatch());
                if (!compiled.filter.mayMatch(text)) ++refused;
                const QStringView folder =
                    QStringView(text).left(std::max<qsizetype>(text.lastIndexOf(u'\\'), 0));
                EXPECT_EQ(regExp.MayMatchFolder(folder), compiled.filter.mayMatchFolder(folder));
                if (!compiled.filter.mayMatchFolder(folder)) {
                    EXPECT_FALSE(plain.hasMatch());
                    ++folderRefused;
                }
                if (!plain.hasMatch()) continue;
                EXPECT_EQ(matches.Item(0).Value(), plain.captured(0));
                EXPECT_EQ(matches.Item(0).SubMatches(), plain.capturedTexts().mid(1));
            }
        }
    }
    // Most names are refused without the engine, or the filter is not worth having.
    EXPECT_GT(refused, 500);
    // Most names are refused by their folder alone, or the folder test is not worth having.
    EXPECT_GT(folderRefused, 400);
}

}  // namespace
