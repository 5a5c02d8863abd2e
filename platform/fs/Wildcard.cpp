/*
 * Matches folded names against folded wildcard patterns, with a second try without a final ".*".
 */
#include "platform/fs/Wildcard.h"

namespace fs {

namespace {

// Greedy match with one backtrack point: the last "*" seen.
bool matchFolded(const QString& pattern, const QString& name) {
    qsizetype p = 0, n = 0, star = -1, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || (pattern[p] != '*' && pattern[p] == name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star >= 0) {
            // The last star takes one more character and matching resumes behind it: "a*bc" on
            // "abxbc" fails at "x", then succeeds with the star covering "bx".
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace

bool wildcardMatch(const QString& pattern, const QString& name) {
    const QString foldedPattern = pattern.toCaseFolded();
    const QString foldedName = name.toCaseFolded();
    if (matchFolded(foldedPattern, foldedName)) return true;
    return foldedPattern.endsWith(QStringLiteral(".*")) && matchFolded(foldedPattern.chopped(2), foldedName);
}

}  // namespace fs
