#include "platform/regexp/LiteralFilter.h"

#include <algorithm>
#include <optional>

namespace rx {

namespace {

// How often the atom before it must appear, as far as the runs care.
enum class Count { Once, Optional, AtLeastOnce, Unsure };

bool isAsciiLetterOrDigit(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

// Reads the runs of a pattern in the scripting dialect. Each step knows exactly how far its atom
// reaches, or gives up: a wrong guess would make a literal of something that is not one.
class RunReader {
public:
    explicit RunReader(const QString& pattern) : p_(pattern) {}

    std::optional<QStringList> read() {
        QStringList runs;
        bool alternation = false;
        if (!sequence(runs, alternation) || pos_ != p_.size() || alternation) return std::nullopt;
        return runs;
    }

private:
    // Up to a closing parenthesis or the end; runs of a sequence with alternatives are not required.
    bool sequence(QStringList& runs, bool& alternation) {
        while (pos_ < p_.size() && p_.at(pos_) != u')') {
            if (p_.at(pos_) == u'|') {
                alternation = true;
                ++pos_;
                endRun(runs);
            } else if (!atom(runs)) {
                return false;
            }
        }
        endRun(runs);
        return true;
    }

    bool atom(QStringList& runs) {
        const QChar c = p_.at(pos_);
        switch (c.unicode()) {
            case u'^':
            case u'$':
                ++pos_;
                endRun(runs);
                return count() == Count::Once;
            case u'.':
                ++pos_;
                return other(runs);
            case u'[':
                return characterClass() && other(runs);
            case u'(':
                return group(runs);
            case u'\\':
                return escape(runs);
            case u'*':
            case u'+':
            case u'?':
            case u'{':
            case u'}':
            case u']':
                return false;
            default:
                ++pos_;
                return literal(runs, c);
        }
    }

    bool literal(QStringList& runs, QChar c) {
        const Count n = count();
        if (n == Count::Unsure) return false;
        if (n == Count::Optional || c.unicode() >= 0x80) {
            endRun(runs);
            return true;
        }
        run_ += c;
        if (n == Count::AtLeastOnce) endRun(runs);
        return true;
    }

    // An atom that is no literal: it ends the run before it.
    bool other(QStringList& runs) {
        endRun(runs);
        return count() != Count::Unsure;
    }

    bool escape(QStringList& runs) {
        if (pos_ + 1 >= p_.size()) return false;
        const QChar e = p_.at(pos_ + 1);
        pos_ += 2;
        if (e.unicode() < 0x80 && !isAsciiLetterOrDigit(e)) return literal(runs, e);
        // One-character classes and assertions; any other escape (hex, code point, control,
        // back-reference, a letter standing for itself) has a reach not worth reading here.
        if (QStringLiteral("dDwWsSbBnrtfv").contains(e)) return other(runs);
        return false;
    }

    // "[]" and "[^]" have a meaning of their own, and "[" inside a class is left alone.
    bool characterClass() {
        ++pos_;
        if (pos_ < p_.size() && p_.at(pos_) == u'^') ++pos_;
        if (pos_ < p_.size() && p_.at(pos_) == u']') return false;
        while (pos_ < p_.size()) {
            const QChar c = p_.at(pos_);
            if (c == u'\\') {
                pos_ += 2;
            } else if (c == u'[') {
                return false;
            } else {
                ++pos_;
                if (c == u']') return true;
            }
        }
        return false;
    }

    // A group's runs count when it must take part: no alternatives, no lookahead, not optional.
    bool group(QStringList& runs) {
        endRun(runs);
        ++pos_;
        bool lookahead = false;
        if (pos_ < p_.size() && p_.at(pos_) == u'?') {
            const QChar kind = pos_ + 1 < p_.size() ? p_.at(pos_ + 1) : QChar();
            if (kind == u'=' || kind == u'!')
                lookahead = true;
            else if (kind != u':')
                return false;
            pos_ += 2;
        }
        QStringList inner;
        bool alternation = false;
        if (!sequence(inner, alternation) || pos_ >= p_.size()) return false;
        ++pos_;
        const Count n = count();
        if (n == Count::Unsure) return false;
        if (!lookahead && !alternation && n != Count::Optional) runs += inner;
        return true;
    }

    // Reads the quantifier after an atom, with its lazy mark.
    Count count() {
        if (pos_ >= p_.size()) return Count::Once;
        Count n = Count::Once;
        const QChar c = p_.at(pos_);
        if (c == u'?' || c == u'*') {
            ++pos_;
            n = Count::Optional;
        } else if (c == u'+') {
            ++pos_;
            n = Count::AtLeastOnce;
        } else if (c == u'{') {
            n = braces();
            if (n == Count::Unsure) return n;
        } else {
            return Count::Once;
        }
        if (pos_ < p_.size() && p_.at(pos_) == u'?') ++pos_;
        if (pos_ < p_.size() && QStringLiteral("?*+{").contains(p_.at(pos_))) return Count::Unsure;
        return n;
    }

    // "{n}", "{n,}" or "{n,m}"; anything else is left alone.
    Count braces() {
        qsizetype at = pos_ + 1;
        const auto digits = [&] {
            const qsizetype start = at;
            while (at < p_.size() && p_.at(at) >= u'0' && p_.at(at) <= u'9') ++at;
            return at - start;
        };
        const qsizetype first = at;
        if (digits() == 0) return Count::Unsure;
        const bool zero = p_.mid(first, at - first).toInt() == 0;
        if (at < p_.size() && p_.at(at) == u',') {
            ++at;
            digits();
        }
        if (at >= p_.size() || p_.at(at) != u'}') return Count::Unsure;
        pos_ = at + 1;
        return zero ? Count::Optional : Count::AtLeastOnce;
    }

    void endRun(QStringList& runs) {
        if (!run_.isEmpty()) runs.append(run_);
        run_.clear();
    }

    const QString& p_;
    qsizetype pos_ = 0;
    QString run_;
};

char16_t foldAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c;
}

// Case-blind as the engine is: besides the ASCII pairs, "k" also matches the Kelvin sign and "s" the
// long s.
bool sameIgnoringCase(char16_t text, char16_t run) {
    const char16_t folded = foldAscii(run);
    return foldAscii(text) == folded || (folded == u'k' && text == 0x212A) ||
           (folded == u's' && text == 0x017F);
}

// Runs on every text tested, so the scan for the run's first character is kept to a mask and two
// compares; a candidate is then checked in full.
bool contains(QStringView text, const QString& run, bool ignoreCase) {
    if (!ignoreCase) return text.contains(run);
    const qsizetype last = text.size() - run.size();
    const char16_t* t = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* r = reinterpret_cast<const char16_t*>(run.constData());
    const char16_t first = foldAscii(r[0]);
    // Or-ing 0x20 lowers an ASCII capital and never turns another character into a small letter.
    const char16_t mask = first >= u'a' && first <= u'z' ? 0x20 : 0;
    const char16_t partner = first == u'k' ? 0x212A : first == u's' ? 0x017F : first;
    for (qsizetype at = 0; at <= last; ++at) {
        const char16_t c = t[at];
        if ((c | mask) != first && c != partner) continue;
        qsizetype i = 1;
        while (i < run.size() && sameIgnoringCase(t[at + i], r[i])) ++i;
        if (i == run.size()) return true;
    }
    return false;
}

// The runs (in pattern order, as every match holds them) or their heads that every match has before
// a backslash coming later in it: a run followed by one holding a backslash, else what stands before
// the run's own last backslash.
QStringList runsBeforeBackslash(const QStringList& runs) {
    QStringList before;
    bool backslashLater = false;
    for (auto it = runs.crbegin(); it != runs.crend(); ++it) {
        const QString head = backslashLater ? *it : it->left(std::max<qsizetype>(it->lastIndexOf(u'\\'), 0));
        if (!head.isEmpty()) before.append(head);
        backslashLater = backslashLater || it->contains(u'\\');
    }
    return before;
}

}  // namespace

LiteralFilter::LiteralFilter(const QString& pattern, bool ignoreCase) : ignoreCase_(ignoreCase) {
    const std::optional<QStringList> runs = RunReader(pattern).read();
    if (!runs) return;
    for (auto it = runs->crbegin(); it != runs->crend(); ++it) runs_.append(*it);
    folderRuns_ = runsBeforeBackslash(*runs);
}

bool LiteralFilter::mayMatch(const QString& text) const {
    for (const QString& run : runs_)
        if (!contains(text, run, ignoreCase_)) return false;
    return true;
}

bool LiteralFilter::mayMatchFolder(QStringView folder) const {
    for (const QString& run : folderRuns_)
        if (!contains(folder, run, ignoreCase_)) return false;
    return true;
}

}  // namespace rx
