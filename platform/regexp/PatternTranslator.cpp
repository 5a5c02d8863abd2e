/*
 * Rewrites a scripting-dialect pattern as one that PCRE2 reads with the same meaning. A first pass
 * counts the capturing groups, which decimal escapes need; then atom() is called until the end,
 * each call consuming source text at pos_ and appending its translation to out_. Whatever PCRE2
 * would read differently is escaped, replaced or refused with error 5017. Parentheses are not
 * balanced here: an unmatched one passes through and shows up when the result is compiled.
 */
#include "platform/regexp/PatternTranslator.h"

#include "platform/vb/VbError.h"

namespace rx {

namespace {

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
bool isOctalDigit(QChar c) {
    return c >= u'0' && c <= u'7';
}
bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

int hexValue(QChar c) {
    if (isAsciiDigit(c)) return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
    return -1;
}

// Escapes whose meaning PCRE2 shares outside and inside a class.
bool isSharedEscape(QChar c) {
    return QStringLiteral("dDwWsSnrtf").contains(c);
}

}  // namespace

PatternTranslator::PatternTranslator(const QString& pattern, bool multiLine)
    : source_(pattern), multiLine_(multiLine), groups_(countGroups()) {}

QString PatternTranslator::translate(const QString& pattern, bool multiLine) {
    return PatternTranslator(pattern, multiLine).run();
}

void PatternTranslator::raiseSyntaxError() {
    vb::raise(5017, QStringLiteral("RegExp"));
}

// True when a shorthand such as "\d" starts at the index. Callers pass positions computed around a
// hyphen, so one before the start or past the end is answered with false.
bool PatternTranslator::isClassShorthand(int at) const {
    return at >= 0 && at + 1 < source_.size() && source_.at(at) == u'\\' &&
           QStringLiteral("dDwWsS").contains(source_.at(at + 1)) && (at == 0 || source_.at(at - 1) != u'\\');
}

QChar PatternTranslator::peek(int ahead) const {
    int at = pos_ + ahead;
    // Past the end this gives U+0000, which equals none of the syntax characters tested for, so
    // callers can look ahead without a bounds check.
    return at < source_.size() ? source_.at(at) : QChar();
}

QString PatternTranslator::run() {
    out_.reserve(source_.size() + 16);
    while (!atEnd()) atom();
    return out_;
}

// Capturing groups of the whole pattern: a back-reference beyond them is an octal escape.
int PatternTranslator::countGroups() const {
    int count = 0;
    bool inClass = false;
    for (int i = 0; i < source_.size(); ++i) {
        QChar c = source_.at(i);
        // Tested before the class state, so that an escaped "]" does not end a class nor an
        // escaped "(" count: "(a)(?:b)[(]\(" has one group.
        if (c == u'\\') {
            ++i;
        } else if (inClass) {
            inClass = c != u']';
        } else if (c == u'[') {
            inClass = true;
            if (i + 1 < source_.size() && source_.at(i + 1) == u'^') ++i;
            if (i + 1 < source_.size() && source_.at(i + 1) == u']') ++i;  // "[]" and "[^]" end here
            if (source_.at(i) == u']') inClass = false;
        } else if (c == u'(' && (i + 1 >= source_.size() || source_.at(i + 1) != u'?')) {
            ++count;
        }
    }
    return count;
}

void PatternTranslator::atom() {
    QChar c = peek();
    switch (c.unicode()) {
        case u'\\':
            escapeOutsideClass();
            return;
        case u'[':
            characterClass();
            return;
        case u'(':
            group();
            return;
        case u'$':
            // PCRE2's own "$" would also match before a final line feed; these lookaheads hold
            // only where no character follows or, in multi-line mode, where the next one is a line
            // break.
            out_ += multiLine_ ? QStringLiteral("(?![^\\n\\r])") : QStringLiteral("(?![\\s\\S])");
            ++pos_;
            return;
        case u'^':
            // The multi-line form holds at the start and after either CR or LF. The plain "^"
            // suffices otherwise, as the expression is compiled without a multi-line option.
            out_ += multiLine_ ? QStringLiteral("(?<![^\\n\\r])") : QStringLiteral("^");
            ++pos_;
            return;
        case u'*':
        case u'+':
        case u'?':
            out_ += c;
            ++pos_;
            afterQuantifier();
            return;
        case u'{':
            if (quantifierBraces()) {
                afterQuantifier();
            } else {
                // Escaped so that PCRE2 cannot take it for a quantifier: "{,3}" becomes "\{,3\}".
                out_ += QStringLiteral("\\{");
                ++pos_;
            }
            return;
        case u'}':
        case u']':
            out_ += u'\\';
            out_ += c;
            ++pos_;
            return;
        default:
            literal(c);
    }
}

void PatternTranslator::group() {
    if (peek(1) == u'?') {
        QChar kind = peek(2);
        // Only "(?:", "(?=" and "(?!" exist in the dialect; PCRE2's named groups, lookbehinds and
        // inline options are refused.
        if (kind != u':' && kind != u'=' && kind != u'!') raiseSyntaxError();
        out_ += QStringLiteral("(?") + kind;
        // Only the opening is consumed; the contents and the ")" go through atom() like other
        // text.
        pos_ += 3;
        return;
    }
    if (peek(1) == u'*') raiseSyntaxError();  // PCRE2 would read a verb or an option here
    out_ += u'(';
    ++pos_;
}

// "{n}", "{n,}" or "{n,m}" is a quantifier; any other "{" is a literal character.
bool PatternTranslator::quantifierBraces() {
    int at = pos_ + 1;
    auto digits = [&] {
        int start = at;
        while (at < source_.size() && isAsciiDigit(source_.at(at))) ++at;
        return at > start;
    };
    if (!digits()) return false;
    if (at < source_.size() && source_.at(at) == u',') {
        ++at;
        // The upper bound may be absent, so the result is ignored: "{2,}" is accepted as well as
        // "{2,5}".
        digits();
    }
    // pos_ has not moved yet, so the caller can still treat the brace as a literal.
    if (at >= source_.size() || source_.at(at) != u'}') return false;
    out_ += source_.mid(pos_, at + 1 - pos_);
    pos_ = at + 1;
    return true;
}

void PatternTranslator::afterQuantifier() {
    if (peek() == u'?') {
        out_ += u'?';
        ++pos_;
    }
    // Checked after the lazy mark too, so "a++" and "a+?+" are both refused.
    if (peek() == u'+') raiseSyntaxError();  // a possessive quantifier is PCRE2's, not ours
}

void PatternTranslator::escapeOutsideClass() {
    if (pos_ + 1 >= source_.size()) raiseSyntaxError();
    QChar c = peek(1);
    // pos_ now stands after the escaped character; branches that must read that character again
    // step back by one.
    pos_ += 2;
    if (isSharedEscape(c) || c == u'b' || c == u'B') {
        out_ += u'\\';
        out_ += c;
    } else if (c == u'v') {
        // In PCRE2 "\v" is a class of vertical white space, here it is the single character
        // U+000B.
        codePoint(0x0B);
    } else if (c == u'x' || c == u'u') {
        // Without enough hex digits the letter stands for itself: "\x4" gives "x", and the "4"
        // follows as the next atom.
        if (!hexEscape(c, c == u'x' ? 2 : 4)) out_ += c;
    } else if (c == u'c') {
        if (isAsciiLetter(peek())) {
            out_ += QStringLiteral("\\c") + peek();
            ++pos_;
        } else {
            out_ += QStringLiteral("\\\\");  // a lone "\c" is a backslash followed by "c"
            --pos_;
        }
    } else if (isAsciiDigit(c)) {
        --pos_;
        decimalEscape(false);
    } else if (c.unicode() < 0x80 && !c.isLetterOrNumber()) {
        out_ += u'\\';
        out_ += c;
    } else {
        // The backslash must go, since PCRE2 gives many such letters a meaning, "\A" or "\K" for
        // example. Stepping back lets literal() take a surrogate pair whole.
        --pos_;
        literal(c);  // an escaped letter without meaning stands for itself
    }
}

void PatternTranslator::characterClass() {
    ++pos_;
    bool negated = peek() == u'^';
    if (negated) ++pos_;
    if (peek() == u']') {
        ++pos_;
        // PCRE2 would take this "]" as the first member of the class. "[^]" matches one character
        // of any kind, line breaks included, and "[]" matches nothing.
        out_ += negated ? QStringLiteral("[\\s\\S]") : QStringLiteral("(?!)");
        return;
    }
    out_ += negated ? QStringLiteral("[^") : QStringLiteral("[");
    while (true) {
        if (atEnd()) raiseSyntaxError();
        QChar c = peek();
        if (c == u']') {
            out_ += c;
            ++pos_;
            return;
        }
        if (c == u'\\') {
            classEscape();
        } else if (c == u'-' && (isClassShorthand(pos_ - 2) || isClassShorthand(pos_ + 1))) {
            out_ += QStringLiteral("\\-");  // "[\d-z]": no range next to a class shorthand
            ++pos_;
        } else if (c == u'[') {
            out_ += QStringLiteral("\\[");  // never a POSIX class such as [:alpha:]
            ++pos_;
        } else {
            literal(c);
        }
    }
}

void PatternTranslator::classEscape() {
    if (pos_ + 1 >= source_.size()) raiseSyntaxError();
    QChar c = peek(1);
    pos_ += 2;
    if (isSharedEscape(c)) {
        out_ += u'\\';
        out_ += c;
    } else if (c == u'b') {
        // Inside a class "\b" is the backspace, not a word boundary.
        codePoint(0x08);
    } else if (c == u'v') {
        codePoint(0x0B);
    } else if (c == u'x' || c == u'u') {
        if (!hexEscape(c, c == u'x' ? 2 : 4)) out_ += c;
    } else if (c == u'c' && isAsciiLetter(peek())) {
        out_ += QStringLiteral("\\c") + peek();
        ++pos_;
    } else if (isAsciiDigit(c)) {
        --pos_;
        decimalEscape(true);
    } else if (c.unicode() < 0x80 && !c.isLetterOrNumber()) {
        out_ += u'\\';
        out_ += c;
    } else {
        --pos_;
        literal(c);
    }
}

// At the digits after a backslash: a back-reference when the number names a group, else an octal
// escape, else ("\8", "\9") the digit itself.
void PatternTranslator::decimalEscape(bool inClass) {
    if (!inClass && peek() != u'0') {
        int at = pos_;
        int number = 0;
        // Stopping once the number exceeds groups_ also keeps a long row of digits from
        // overflowing. With two groups "\12" stops at 12, is no reference and becomes octal 12,
        // "\x{a}"; with twelve groups it refers to the last.
        while (at < source_.size() && isAsciiDigit(source_.at(at)) && number <= groups_) {
            number = number * 10 + (source_.at(at).unicode() - u'0');
            ++at;
        }
        if (number <= groups_ && (at >= source_.size() || !isAsciiDigit(source_.at(at)))) {
            // A group that took no part matches the empty text, as in the scripting dialect.
            out_ += QStringLiteral("(?(%1)\\g{%1})").arg(number);
            pos_ = at;
            return;
        }
    }
    if (isOctalDigit(peek())) {
        octalEscape();
    } else {
        out_ += peek();
        ++pos_;
    }
}

void PatternTranslator::octalEscape() {
    // The limit keeps the value within 255: "\377" takes three digits, while "\400" takes "40",
    // which is 32, and leaves the "0" as a literal.
    int maxDigits = peek() <= u'3' ? 3 : 2;
    int value = 0;
    for (int n = 0; n < maxDigits && isOctalDigit(peek()); ++n) {
        value = value * 8 + (peek().unicode() - u'0');
        ++pos_;
    }
    codePoint(static_cast<char32_t>(value));
}

// At the hex digits after "\x" or "\u"; false (nothing consumed) when they are not there.
bool PatternTranslator::hexEscape(QChar kind, int digits) {
    char32_t value = 0;
    for (int n = 0; n < digits; ++n) {
        int digit = hexValue(peek(n));
        if (digit < 0) return false;
        value = value * 16 + static_cast<char32_t>(digit);
    }
    pos_ += digits;
    if (kind == u'u' && QChar::isHighSurrogate(value) && peek() == u'\\' && peek(1) == u'u') {
        int save = pos_;
        pos_ += 2;
        char32_t low = 0;
        bool ok = true;
        for (int n = 0; n < 4 && ok; ++n) {
            int digit = hexValue(peek(n));
            ok = digit >= 0;
            low = low * 16 + static_cast<char32_t>(digit);
        }
        if (ok && QChar::isLowSurrogate(low)) {
            pos_ += 4;
            codePoint(QChar::surrogateToUcs4(static_cast<char16_t>(value), static_cast<char16_t>(low)));
            return true;
        }
        // Back to just after the first escape, so that the second is read on its own.
        pos_ = save;
    }
    codePoint(value);
    return true;
}

// One character of the pattern as itself; a surrogate pair stays whole.
void PatternTranslator::literal(QChar c) {
    // Expects pos_ to stand at c, since the other half of a pair is looked up relative to it.
    if (c.isHighSurrogate() && peek(1).isLowSurrogate()) {
        out_ += c;
        out_ += peek(1);
        pos_ += 2;
        return;
    }
    ++pos_;
    if (c.isSurrogate()) {
        codePoint(c.unicode());
        return;
    }
    out_ += c;
}

// A lone surrogate cannot be matched by PCRE2; the subject carries one as U+FFFF instead.
void PatternTranslator::codePoint(char32_t value) {
    if (QChar::isSurrogate(value)) value = 0xFFFF;
    // The braces end the number, so a digit after it stays separate: "\x411" becomes "\x{41}1".
    out_ += QStringLiteral("\\x{%1}").arg(static_cast<uint>(value), 0, 16);
}

}  // namespace rx
