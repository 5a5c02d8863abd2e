/*
 * A table of patterns and names checks wildcard matching that ignores case, also for full-width
 * letters, and has to cover the whole name. A star may stand for nothing, and a final ".*" also
 * accepts a name without a dot: 123pa.* takes 123pa but not 123pax.htm. In a*b*c the second star
 * must run past a later b, taking "YYbZ" from aXXbYYbZc.
 */
#include "platform/fs/Wildcard.h"

#include <gtest/gtest.h>

TEST(Wildcard, MatchesAsFindFirstFileDoes) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"123pa.*", "123PA.MP4", true},
        {"123pa.*", "123pa.mpeg", true},
        {"123pa.*", "123pa", true},
        {"123pa.*", "123pax.htm", false},
        {"123pa.*", "0123pa.mp4", false},
        {"123pax.htm*", "123PAX.HTM", true},
        {"123pax.htm*", "123pax.html", true},
        {"123pax.htm*", "123pa.mp4", false},
        {"*", "anything.txt", true},
        {"*.*", "noextension", true},
        {"*.txt", "a.TXT", true},
        {"*.txt", "a.txt.bak", false},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"a*b*c", "aXXbYYbZc", true},
        {"a*b*c", "aXXbYY", false},
        {"物件*.jpg", "物件1.JPG", true},
        {"ａ*", "Ａbc", true},
        {"", "", true},
        {"", "a", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fs::wildcardMatch(QString::fromUtf8(c.pattern), QString::fromUtf8(c.name)), c.matches)
            << c.pattern << " / " << c.name;
}
