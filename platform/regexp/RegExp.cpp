/*
 * Runs a regular expression over a text to test, list or replace matches. Test, Execute and
 * Replace take the same path: fetch the compiled pattern, let its filter rule the text out
 * cheaply, then have forEachMatch drive the engine and hand each match to a callback. The engine
 * may see an altered copy of the text, but positions are the same in both, so results are cut from
 * the caller's source. The compiled pattern is kept in the object and checked against the pattern
 * and two flags on each use, so even these const calls can write to it.
 */
#include "platform/regexp/RegExp.h"

#include "platform/regexp/PatternCache.h"

#include <QRegularExpression>

namespace rx {

namespace {

// Without an early exit the loop is vectorised: it runs for every text matched.
bool holdsSurrogate(const QString& source) {
    // The mask keeps the top five bits, which are the same for all of U+D800 to U+DFFF: 0xDC85
    // gives 0xD800, while 0xE000 stays 0xE000. Halves of proper pairs count too; matchable sorts
    // those out.
    const char16_t* units = reinterpret_cast<const char16_t*>(source.constData());
    bool found = false;
    for (qsizetype i = 0; i < source.size(); ++i) found |= (units[i] & 0xF800) == 0xD800;
    return found;
}

// PCRE2 refuses a subject holding a lone surrogate (an undecodable byte kept from a CP932 file).
// U+FFFF stands in for it at the same position; texts are always taken from the real subject.
QString matchable(const QString& source) {
    // Nearly every text holds none: it goes to the engine as it is.
    if (!holdsSurrogate(source)) return source;
    QString subject = source;
    for (qsizetype i = 0; i < subject.size(); ++i) {
        QChar c = subject.at(i);
        // A proper pair is stepped over whole, so only halves without a partner reach the branch
        // below.
        if (c.isHighSurrogate() && i + 1 < subject.size() && subject.at(i + 1).isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            // One unit replaces one unit; a change in length would shift every later match
            // position away from the source.
            subject[i] = QChar(0xFFFF);
        }
    }
    return subject;
}

// Visits the matches in order as the runtime finds them: after an empty match the search goes on one
// character further. Only the first unless global.
template <typename Visit>
void forEachMatch(const QRegularExpression& expression, const QString& source, bool global, Visit visit) {
    const QString subject = matchable(source);
    qsizetype offset = 0;
    // The end itself is a valid start, because an empty match can sit there: "a*" on "b" matches
    // at 0 and at 1, then offset 2 ends the loop.
    while (offset <= subject.size()) {
        // Passing an offset instead of a shortened text lets "^" and "\b" still see what comes
        // before it.
        QRegularExpressionMatch match = expression.match(subject, offset);
        if (!match.hasMatch()) return;
        visit(match);
        if (!global) return;
        qsizetype end = match.capturedEnd(0);
        // An empty match would be found again at the same place forever without the extra step.
        // "x*" on "axb" visits 0, 1 to 2, 2 and 3.
        offset = end > match.capturedStart(0) ? end : end + 1;
        // A search must not start between the halves of a pair, which is no character boundary for
        // the engine. The offset is at least 1 here, so looking one unit back stays in range.
        if (offset < subject.size() && subject.at(offset).isLowSurrogate() &&
            subject.at(offset - 1).isHighSurrogate())
            ++offset;
    }
}

// A group that took no part has start -1 and gives an empty text, as does a group that matched
// nothing.
QString captured(const QString& source, const QRegularExpressionMatch& match, int group) {
    qsizetype start = match.capturedStart(group);
    return start < 0 ? QString() : source.mid(start, match.capturedLength(group));
}

// A replacement text cut into literal text and references.
struct Segment {
    // Only Text uses the text field and only Group uses the number; the other kinds are worked out
    // from the match position.
    enum Kind { Text, Group, Whole, Before, After } kind;
    QString text;
    int group = 0;
};

// Gives -1 both past the end and for a non-digit, so callers can look ahead without checking the
// length. Only ASCII digits count.
int digitAt(const QString& text, qsizetype at) {
    return at < text.size() && text.at(at) >= u'0' && text.at(at) <= u'9' ? text.at(at).unicode() - u'0' : -1;
}

// "$nn" is taken when group nn exists, else "$n" when group n exists, else the text is literal.
QList<Segment> parseReplacement(const QString& replacement, int groups) {
    QList<Segment> segments;
    // Literal characters arrive one at a time and are joined to a preceding Text segment, so
    // "a$$b" becomes the single segment "a$b".
    auto addText = [&](QStringView text) {
        if (segments.isEmpty() || segments.last().kind != Segment::Text)
            segments.append(Segment{Segment::Text, {}});
        segments.last().text += text;
    };
    qsizetype i = 0;
    while (i < replacement.size()) {
        QChar c = replacement.at(i);
        // At the end this is a null character, which matches no reference, so a trailing "$" falls
        // through to literal text.
        QChar next = i + 1 < replacement.size() ? replacement.at(i + 1) : QChar();
        int first = digitAt(replacement, i + 1);
        int second = digitAt(replacement, i + 2);
        if (c != u'$') {
            addText(QStringView(replacement).mid(i, 1));
            ++i;
        } else if (next == u'$') {
            addText(u"$");
            i += 2;
        } else if (next == u'&' || next == u'`' || next == u'\'') {
            segments.append(Segment{next == u'&'   ? Segment::Whole
                                    : next == u'`' ? Segment::Before
                                                   : Segment::After,
                                    {}});
            i += 2;
        } else if (first >= 0 && second >= 0 && first * 10 + second >= 1 && first * 10 + second <= groups) {
            // With 12 groups "$12" is group 12; with 3 groups it is group 1 followed by a literal
            // "2". "$01" is group 1, while "$00" is literal.
            segments.append(Segment{Segment::Group, {}, first * 10 + second});
            i += 3;
        } else if (first >= 1 && first <= groups) {
            segments.append(Segment{Segment::Group, {}, first});
            i += 2;
        } else {
            // Only the "$" is consumed; whatever follows is read afresh in the next round.
            addText(u"$");
            ++i;
        }
    }
    return segments;
}

}  // namespace

// Global is not compared, since it only steers the match loop. The returned reference holds until
// a later call finds a changed pattern or flag and replaces the entry.
const PatternCache::Compiled& RegExp::compiled() const {
    if (compiled_ && compiled_->ignoreCase == ignoreCase_ && compiled_->multiLine == multiLine_ &&
        compiled_->pattern == pattern_)
        return compiled_->compiled;
    // An invalid pattern raises here every time and is never kept.
    PatternCache::Compiled compiled = PatternCache::compiled(pattern_, ignoreCase_, multiLine_);
    compiled_ = Compiled{pattern_, ignoreCase_, multiLine_, std::move(compiled)};
    return compiled_->compiled;
}

bool RegExp::Test(const QString& source) const {
    const PatternCache::Compiled& pattern = compiled();
    // A no from the filter is final; a yes still needs the engine.
    if (!pattern.filter.mayMatch(source)) return false;
    bool found = false;
    forEachMatch(pattern.expression, source, false, [&](const QRegularExpressionMatch&) { found = true; });
    return found;
}

// Asks the filter alone and never runs the engine, but an invalid pattern still raises here.
bool RegExp::MayMatchFolder(QStringView folder) const {
    return compiled().filter.mayMatchFolder(folder);
}

MatchCollection RegExp::Execute(const QString& source) const {
    const PatternCache::Compiled& pattern = compiled();
    if (!pattern.filter.mayMatch(source)) return MatchCollection();
    const QRegularExpression& expression = pattern.expression;
    const int groups = expression.captureCount();
    QList<Match> matches;
    forEachMatch(expression, source, global_, [&](const QRegularExpressionMatch& match) {
        QStringList subMatches;
        subMatches.reserve(groups);
        // Group 1 lands at index 0, and each match gets an entry for every group: "(a)|(b)" on "b"
        // gives an empty text, then "b".
        for (int group = 1; group <= groups; ++group) subMatches.append(captured(source, match, group));
        matches.append(
            Match(static_cast<int>(match.capturedStart(0)), captured(source, match, 0), subMatches));
    });
    return MatchCollection(std::move(matches));
}

QString RegExp::Replace(const QString& source, const QString& replacement) const {
    const PatternCache::Compiled& pattern = compiled();
    if (!pattern.filter.mayMatch(source)) return source;
    const QRegularExpression& expression = pattern.expression;
    // Parsed once for all matches, as the meaning of "$nn" depends only on the group count.
    // "(\d+)-(\d+)" with "$2/$1" turns "2024-05" into "05/2024".
    const QList<Segment> segments = parseReplacement(replacement, expression.captureCount());
    QString result;
    // End of the source already carried into the result.
    qsizetype copied = 0;
    forEachMatch(expression, source, global_, [&](const QRegularExpressionMatch& match) {
        qsizetype start = match.capturedStart(0);
        qsizetype end = match.capturedEnd(0);
        // Carries over the text between matches, including a character stepped over after an empty
        // match: "x*" replaced by "-" globally turns "ab" into "-a-b-".
        result += QStringView(source).mid(copied, start - copied);
        for (const Segment& segment : segments) {
            switch (segment.kind) {
                case Segment::Text:
                    result += segment.text;
                    break;
                case Segment::Group:
                    result += captured(source, match, segment.group);
                    break;
                case Segment::Whole:
                    result += QStringView(source).mid(start, end - start);
                    break;
                case Segment::Before:
                    // Counts from the start of the source, not from the previous match: "b"
                    // replaced by "$`" globally turns "abcb" into "aacabc".
                    result += QStringView(source).left(start);
                    break;
                case Segment::After:
                    result += QStringView(source).mid(end);
                    break;
            }
        }
        copied = end;
    });
    // Adds the rest after the last match, or the whole source when there was none.
    result += QStringView(source).mid(copied);
    return result;
}

}  // namespace rx
