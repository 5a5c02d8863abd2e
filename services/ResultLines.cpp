#include "services/ResultLines.h"

#include "platform/fs/DisplayPath.h"
#include "platform/text/Cp932.h"

#include <vector>

namespace ResultLines {

namespace {

bool blank(QChar c) {
    return c == u' ' || c == u'\u3000';
}

bool fullWidth(QChar c) {
    return text::cp932Length(QString(c)) > 1;
}

// Marks that close a phrase: a line never begins with one.
bool closing(QChar c) {
    static const QString marks = QStringLiteral("、。，．）」』】〕〉》・ー：；！？)]},.:;!?");
    return marks.contains(c);
}

// Marks that open an aside: a line breaks well before one.
bool opening(QChar c) {
    static const QString marks = QStringLiteral("（「『【〔〈《(");
    return marks.contains(c);
}

// Marks after which a phrase ends.
bool endsPhrase(QChar c) {
    return c == u'、' || c == u'。' || c == u'：';
}

bool separator(QChar c) {
    return c == u'/' || c == u'\\';
}

// Characters that end a path written inside a sentence.
bool endsPath(QChar c) {
    static const QString marks = QStringLiteral("、。：）」』】〕〉》)]");
    return blank(c) || opening(c) || marks.contains(c);
}

// For each character, whether it belongs to a path: a run of characters between the marks that end
// a path, holding a separator.
std::vector<bool> pathCharacters(const QString& text) {
    std::vector<bool> inPath(size_t(text.size()), false);
    qsizetype begin = 0;
    for (qsizetype at = 0; at <= text.size(); ++at) {
        if (at < text.size() && !endsPath(text[at])) continue;
        const QStringView run = QStringView(text).mid(begin, at - begin);
        if (run.contains(u'/') || run.contains(u'\\'))
            std::fill(inPath.begin() + begin, inPath.begin() + at, true);
        begin = at + 1;
    }
    return inPath;
}

// How well the text may be cut before position `at` (0 < at < size), best last.
enum class Cut { None, InName, Weak, Blank, Aside, Strong };

// Inside a path only after a separator: a cut inside a name is the last resort.
Cut cutBefore(const QString& text, const std::vector<bool>& inPath, qsizetype at) {
    const QChar before = text[at - 1];
    const QChar after = text[at];
    if (inPath[size_t(at - 1)] && inPath[size_t(at)]) return separator(before) ? Cut::InName : Cut::None;
    if (opening(after)) return Cut::Aside;
    if (blank(after) || blank(before)) return Cut::Blank;
    if (closing(after)) return Cut::None;
    if (endsPhrase(before)) return Cut::Strong;
    if (fullWidth(before) && fullWidth(after)) return Cut::Weak;
    if (separator(before)) return Cut::InName;
    return Cut::None;
}

// Where to cut a text wider than `room`: after a phrase, else before an aside, else at a blank,
// where that leaves the line at least half full; else between two full-width characters; else
// inside a name after its last separator that fits; else at the widest beginning that fits.
qsizetype cutPosition(const QString& text, int room) {
    qsizetype best[6] = {1, 0, 0, 0, 0, 0};  // the last position of each kind; None: the widest beginning
    const std::vector<bool> inPath = pathCharacters(text);
    int width = text::cp932Length(text.left(1));
    for (qsizetype at = 1; at < text.size() && Fits(text.left(at), room); ++at) {
        best[int(Cut::None)] = at;
        Cut cut = cutBefore(text, inPath, at);
        if (cut > Cut::Weak && width * 2 < room) cut = Cut::Weak;
        if (cut != Cut::None) best[int(cut)] = at;
        width += text::cp932Length(text.mid(at, 1));
    }
    for (const Cut cut : {Cut::Strong, Cut::Aside, Cut::Blank, Cut::Weak, Cut::InName})
        if (best[int(cut)] > 0) return best[int(cut)];
    return best[int(Cut::None)];
}

QString trimmedBlanks(QString text) {
    while (!text.isEmpty() && blank(text.front())) text.remove(0, 1);
    while (!text.isEmpty() && blank(text.back())) text.chop(1);
    return text;
}

}  // namespace

bool Fits(const QString& line, int columns) {
    if (text::cp932Length(line) <= columns) return true;
    return !line.isEmpty() && closing(line.back()) && text::cp932Length(line.chopped(1)) <= columns;
}

QStringList Fold(const QString& text, const QString& indent, const QString& hanging, int columns) {
    QStringList lines;
    QString lead = indent;
    QString rest = text;
    for (;;) {
        const int room = std::max(1, columns - text::cp932Length(lead));
        if (Fits(rest, room)) break;
        const qsizetype at = cutPosition(rest, room);
        lines << lead + trimmedBlanks(rest.left(at));
        rest = trimmedBlanks(rest.mid(at));
        lead = indent + hanging;
    }
    lines << lead + rest;
    return lines;
}

QString Shown(const QString& text) {
    QStringList shown;
    for (const QString& line : fs::displayText(text).split(QStringLiteral("\r\n"))) {
        qsizetype lead = 0;
        while (lead < line.size() && line[lead] == u' ') ++lead;
        shown << Fold(line.mid(lead), line.left(lead));
    }
    return shown.join(QStringLiteral("\r\n"));
}

}  // namespace ResultLines
