#pragma once

#include <QString>

namespace rx {

// Rewrites a pattern of the scripting dialect into PCRE2 with the same meaning where the two differ:
// "$" never matches before a final line feed, "^"/"$" in multi-line mode see CR and LF, "\v" is one
// character, "\uXXXX" exists, an escaped letter without meaning is the letter, "{" that is no
// quantifier is literal, "[]" and "[^]" keep their meaning, a back-reference to a group that took no
// part matches the empty text, and PCRE2-only syntax ("(?<", "(*", possessive quantifiers) is refused.
class PatternTranslator {
public:
    // Throws vb::VbError 5017 when the pattern is not valid in the scripting dialect.
    static QString translate(const QString& pattern, bool multiLine);

    // Raises the runtime's syntax error of a regular expression (5017).
    [[noreturn]] static void raiseSyntaxError();

private:
    PatternTranslator(const QString& pattern, bool multiLine);

    QString run();
    int countGroups() const;
    void atom();
    void escapeOutsideClass();
    void characterClass();
    void classEscape();
    void group();
    bool quantifierBraces();
    void afterQuantifier();
    void decimalEscape(bool inClass);
    bool hexEscape(QChar kind, int digits);
    void octalEscape();
    void literal(QChar c);
    void codePoint(char32_t value);

    bool isClassShorthand(int at) const;
    QChar peek(int ahead = 0) const;
    bool atEnd() const { return pos_ >= source_.size(); }

    const QString& source_;
    const bool multiLine_;
    const int groups_;
    int pos_ = 0;
    QString out_;
};

}  // namespace rx
