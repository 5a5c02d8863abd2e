#include "platform/profile/IniDocument.h"

#include "platform/text/Cp932.h"
#include "platform/text/TextCodec.h"
#include "platform/vb/VbError.h"

#include <QHash>

#include <algorithm>
#include <limits>

namespace profile {

const QString IniDocument::kErrorSource = QStringLiteral("profile");

namespace {

const QString& kSource = IniDocument::kErrorSource;

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// Blanks and tabs only: the platform keeps U+3000 and other spaces.
QStringView trim(QStringView s) {
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isBlank(s[begin])) ++begin;
    while (end > begin && isBlank(s[end - 1])) --end;
    return s.mid(begin, end - begin);
}

QChar foldAscii(QChar c) {
    return (c >= u'a' && c <= u'z') ? QChar(c.unicode() - 0x20) : c;
}

bool sameName(QStringView a, QStringView b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (foldAscii(a[i]) != foldAscii(b[i])) return false;
    }
    return true;
}

QStringView unquote(QStringView s) {
    if (s.size() >= 2 && (s.front() == u'"' || s.front() == u'\'') && s.back() == s.front()) {
        return s.mid(1, s.size() - 2);
    }
    return s;
}

void refuseIf(bool bad) {
    if (bad) vb::raise(5, kSource);
}

void checkText(const QString& s) {
    refuseIf(s.contains(u'\r') || s.contains(u'\n'));
}

bool startsWithAny(QStringView s, QStringView firsts) {
    return !s.isEmpty() && firsts.contains(s.front());
}

void checkSectionForWrite(const QString& section) {
    checkText(section);
    refuseIf(section.contains(u']'));
}

void checkKeyForWrite(const QString& key) {
    checkText(key);
    refuseIf(key.contains(u'=') || startsWithAny(trim(key), u"[;"));
}

int parseNumber(QStringView s) {
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) negative = s[i++] == u'-';
    qint64 n = 0;
    const qint64 limit = qint64(std::numeric_limits<int>::max()) + 1;
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
        n = std::min(n * 10 + (s[i].unicode() - u'0'), limit);
    }
    n = negative ? -n : n;
    return int(std::clamp<qint64>(n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

const QByteArray kLf("\n");
const QByteArray kCrLf("\r\n");
const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// Where each line of a file lies, and what ends it: LF, CR LF or a lone CR (an editor that saves CR
// alone leaves a file that a reader splitting at LF sees as one line).
struct Span {
    qsizetype start;
    qsizetype length;
    QByteArray ending;  // LF stays LF; CR LF and a lone CR are written back as CR LF
};

char16_t unitOf(char c) {
    return char16_t(uchar(c));
}
char16_t unitOf(QChar c) {
    return c.unicode();
}

template <typename Text>
QVector<Span> lineSpans(const Text& s) {
    QVector<Span> spans;
    qsizetype start = 0;
    const qsizetype size = s.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = unitOf(s[i]);
        if (c != u'\r' && c != u'\n') continue;
        spans.append({start, i - start, c == u'\n' ? kLf : kCrLf});
        if (c == u'\r' && i + 1 < size && unitOf(s[i + 1]) == u'\n') ++i;
        start = i + 1;
    }
    if (start < size) spans.append({start, size - start, QByteArray()});
    return spans;
}

}  // namespace

// The whole file is decoded at once; CR and LF are one byte and one character each and never part of
// a CP932 character, so lines of the text and of the bytes pair up (a line is decoded alone should a
// decoder ever disagree).
IniDocument IniDocument::fromBytes(const QByteArray& bytes) {
    if (bytes.startsWith(kUtf8Bom)) return fromUtf8(bytes);
    IniDocument doc;
    const QString all = text::decodeCp932(bytes);
    const QVector<Span> raws = lineSpans(bytes);
    const QVector<Span> texts = lineSpans(all);
    const bool aligned = raws.size() == texts.size();
    doc.lines_.reserve(raws.size());
    for (qsizetype i = 0; i < raws.size(); ++i) {
        const QByteArray raw = bytes.mid(raws[i].start, raws[i].length);
        const QString text = aligned ? all.mid(texts[i].start, texts[i].length) : text::decodeCp932(raw);
        doc.appendRead(raw, text, raws[i].ending);
    }
    return doc;
}

// A byte-order mark says the file is UTF-8: the mark is no part of the first line, and the lines are
// held as the CP932 a rewrite gives them, since every file this system writes is CP932. An editor may
// have put the mark before text it saved in CP932: a line whose bytes are not UTF-8 is read as CP932
// (CR and LF are never part of a character of either), so that none of its keys is lost.
IniDocument IniDocument::fromUtf8(const QByteArray& bytes) {
    IniDocument doc;
    const QByteArray body = bytes.mid(kUtf8Bom.size());
    const QVector<Span> spans = lineSpans(body);
    doc.lines_.reserve(spans.size());
    for (const Span& span : spans) {
        const QByteArray raw = body.mid(span.start, span.length);
        if (!text::isUtf8(raw)) {
            doc.appendRead(raw, text::decodeCp932(raw), span.ending);
            continue;
        }
        const QString text = QString::fromUtf8(raw);
        doc.appendRead(text::encodeCp932(text), text, span.ending);
    }
    return doc;
}

void IniDocument::appendRead(const QByteArray& raw, const QString& text, const QByteArray& ending) {
    if (!ending.isEmpty() && !newlineSeen_) {
        newline_ = ending;
        newlineSeen_ = true;
    }
    lines_.append(makeLine(raw, text, ending));
}

QByteArray IniDocument::toBytes() const {
    QByteArray out;
    qsizetype size = 0;
    for (const Line& line : lines_) size += line.raw.size() + line.ending.size();
    out.reserve(size);
    for (const Line& line : lines_) out.append(line.raw).append(line.ending);
    return out;
}

IniDocument::Line IniDocument::makeLine(const QByteArray& raw, const QString& text,
                                        const QByteArray& ending) {
    Line line{raw, text, ending, Kind::Blank, QString(), -1};
    QStringView t = trim(text);
    if (t.isEmpty()) {
        line.kind = Kind::Blank;
    } else if (t.front() == u';') {
        line.kind = Kind::Comment;
    } else if (t.front() == u'[') {
        line.kind = Kind::Header;
        qsizetype close = t.indexOf(u']');
        line.name = trim(t.mid(1, close < 0 ? -1 : close - 1)).toString();
    } else if (qsizetype eq = text.indexOf(u'='); eq >= 0) {
        line.kind = Kind::Entry;
        line.name = trim(QStringView(text).left(eq)).toString();
        line.valueAt = eq + 1;
    } else {
        line.kind = Kind::Other;
    }
    return line;
}

// A character the code page lacks is written as "?": keep the text as the file will hold it.
IniDocument::Line IniDocument::newLine(const QString& text) const {
    Line line = made(text).line;
    line.ending = newline_;
    return line;
}

// The layouts rewrite the same column lines again and again: each text's line (its bytes, the text
// they read back as, its kind and name) is kept, up to a bound, rather than run through the code page
// twice and parsed again per line written.
const IniDocument::Made& IniDocument::made(const QString& text) {
    constexpr qsizetype kKept = 2048;
    thread_local QHash<QString, Made> kept;
    if (const auto it = kept.constFind(text); it != kept.constEnd()) return *it;
    if (kept.size() >= kKept) kept.clear();
    const QByteArray raw = text::encodeCp932(text);
    const QStringView trimmed = trim(text);
    Made m{makeLine(raw, text::decodeCp932(raw), QByteArray()), text.contains(u'\r') || text.contains(u'\n'),
           startsWithAny(trimmed, u"["), trimmed.isEmpty()};
    return *kept.insert(text, std::move(m));
}

qsizetype IniDocument::findSection(const QString& name, qsizetype from) const {
    for (qsizetype i = from; i < lines_.size(); ++i) {
        if (lines_[i].kind == Kind::Header && sameName(lines_[i].name, name)) return i;
    }
    return -1;
}

qsizetype IniDocument::sectionEnd(qsizetype header) const {
    qsizetype i = header + 1;
    while (i < lines_.size() && lines_[i].kind != Kind::Header) ++i;
    return i;
}

qsizetype IniDocument::findEntry(qsizetype header, const QString& key) const {
    if (header < 0) return -1;
    qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        if (lines_[i].kind == Kind::Entry && sameName(lines_[i].name, key)) return i;
    }
    return -1;
}

void IniDocument::insertLines(qsizetype at, const QVector<Line>& lines) {
    if (lines.isEmpty()) return;
    if (at > 0 && lines_[at - 1].ending.isEmpty()) lines_[at - 1].ending = newline_;
    lines_.insert(at, lines.size(), Line{});
    std::copy(lines.begin(), lines.end(), lines_.begin() + at);
}

// The lines from `from` up to `to` give way to the new ones: those replaced in place, the rest removed
// or inserted, so that the lines after them move once at most.
void IniDocument::replaceLines(qsizetype from, qsizetype to, QVector<Line>&& lines) {
    const qsizetype replaced = std::min(to - from, lines.size());
    std::move(lines.begin(), lines.begin() + replaced, lines_.begin() + from);
    if (to - from > replaced)
        lines_.remove(from + replaced, to - from - replaced);
    else if (lines.size() > replaced)
        insertLines(from + replaced, lines.sliced(replaced));
}

void IniDocument::appendSection(const QString& section, const QVector<Line>& body) {
    insertLines(lines_.size(), QVector<Line>{newLine(u'[' + section + u']')} + body);
}

QString IniDocument::stringValue(const QString& section, const QString& key,
                                 const QString& defaultValue) const {
    checkText(section);
    checkText(key);
    qsizetype e = findEntry(findSection(trim(section).toString()), trim(key).toString());
    if (e < 0) return defaultValue;
    return unquote(trim(QStringView(lines_[e].text).mid(lines_[e].valueAt))).toString();
}

int IniDocument::intValue(const QString& section, const QString& key, int defaultValue) const {
    QString value = stringValue(section, key, QString());
    return value.isEmpty() ? defaultValue : parseNumber(value);
}

int IniDocument::parseInt(QStringView s) {
    return parseNumber(s);
}

// A key with nothing to trim or fold is its own folded form, without a copy: most names of a layout.
QString IniDocument::foldedKey(const QString& key) {
    checkText(key);
    const QStringView trimmed = trim(key);
    const bool lower = std::any_of(trimmed.begin(), trimmed.end(), [](QChar c) { return foldAscii(c) != c; });
    if (!lower && trimmed.size() == key.size()) return key;
    QString folded = trimmed.toString();
    for (QChar& c : folded) c = foldAscii(c);
    return folded;
}

// Only the first section of the name is searched, and the first entry of a key in it wins, as in
// stringValue.
SectionValues IniDocument::sectionValues(const QString& section) const {
    checkText(section);
    SectionValues values;
    const qsizetype h = findSection(trim(section).toString());
    if (h < 0) return values;
    const qsizetype end = sectionEnd(h);
    values.values_.reserve(end - h - 1);
    for (qsizetype i = h + 1; i < end; ++i) {
        const Line& line = lines_[i];
        if (line.kind != Kind::Entry) continue;
        // One look-up per entry: a key found there already keeps its first value.
        const qsizetype held = values.values_.size();
        SectionValues::Value& slot = values.values_[foldedKey(line.name)];
        if (values.values_.size() == held) continue;
        const QStringView value = unquote(trim(QStringView(line.text).mid(line.valueAt)));
        slot = {line.text, value.data() - line.text.data(), value.size()};
    }
    return values;
}

QStringList IniDocument::sectionLines(const QString& section) const {
    checkText(section);
    QStringList result;
    qsizetype h = findSection(trim(section).toString());
    if (h < 0) return result;
    qsizetype end = sectionEnd(h);
    for (qsizetype i = h + 1; i < end; ++i) {
        if (lines_[i].kind == Kind::Blank) continue;
        // A line with nothing to trim is shared, not copied.
        const QString& text = lines_[i].text;
        const QStringView trimmed = trim(text);
        result.append(trimmed.size() == text.size() ? text : trimmed.toString());
    }
    return result;
}

bool IniDocument::lacksSections() const {
    bool text = false;
    for (const Line& line : lines_) {
        if (line.kind == Kind::Header) return false;
        text = text || line.kind == Kind::Entry || line.kind == Kind::Other;
    }
    return text;
}

QStringList IniDocument::sectionNames() const {
    QStringList names;
    for (const Line& line : lines_) {
        if (line.kind != Kind::Header) continue;
        const bool known = std::any_of(names.cbegin(), names.cend(),
                                       [&](const QString& name) { return sameName(name, line.name); });
        if (!known) names.append(line.name);
    }
    return names;
}

bool IniDocument::setValue(const QString& section, const QString& key, const QString& value) {
    checkSectionForWrite(section);
    checkKeyForWrite(key);
    checkText(value);
    QString name = trim(section).toString();
    QString k = trim(key).toString();
    qsizetype h = findSection(name);
    if (h < 0) {
        appendSection(name, {newLine(k + u'=' + value)});
        return true;
    }
    if (qsizetype e = findEntry(h, k); e >= 0) {
        // Keeps the key's spelling and the blanks around the "=".
        Line& line = lines_[e];
        qsizetype at = line.valueAt;
        while (at < line.text.size() && isBlank(line.text[at])) ++at;
        QString text = line.text.left(at) + value;
        if (text == line.text) return false;
        QByteArray ending = line.ending;
        line = newLine(text);
        line.ending = ending;
        return true;
    }
    qsizetype at = h + 1;
    qsizetype end = sectionEnd(h);
    for (qsizetype i = h + 1; i < end; ++i) {
        if (lines_[i].kind == Kind::Entry || lines_[i].kind == Kind::Other) at = i + 1;
    }
    insertLines(at, {newLine(k + u'=' + value)});
    return true;
}

bool IniDocument::setSectionLines(const QString& section, const QStringList& lines) {
    checkSectionForWrite(section);
    // The texts are compared before lines are made of them: a layout writes most sections again as
    // they stand. Each is checked as given, in order, before anything changes.
    QVector<Line> made;
    made.reserve(lines.size());
    for (const QString& text : lines) {
        const Made& m = IniDocument::made(text);
        refuseIf(m.breaks || m.bracket);
        if (m.blank) continue;
        made.append(m.line);
        made.back().ending = newline_;
    }
    QString name = trim(section).toString();
    qsizetype h = findSection(name);
    if (h < 0) {
        appendSection(name, made);
        return true;
    }
    qsizetype last = sectionEnd(h);
    while (last > h + 1 && lines_[last - 1].kind == Kind::Blank) --last;
    bool same = last - (h + 1) == made.size();
    for (qsizetype i = 0; same && i < made.size(); ++i) same = lines_[h + 1 + i].text == made[i].text;
    if (same) return false;
    replaceLines(h + 1, last, std::move(made));
    return true;
}

bool IniDocument::removeKey(const QString& section, const QString& key) {
    checkText(section);
    checkText(key);
    qsizetype h = findSection(trim(section).toString());
    if (h < 0) return false;
    QString k = trim(key).toString();
    bool changed = false;
    for (qsizetype i = sectionEnd(h) - 1; i > h; --i) {
        if (lines_[i].kind == Kind::Entry && sameName(lines_[i].name, k)) {
            lines_.remove(i);
            changed = true;
        }
    }
    return changed;
}

bool IniDocument::removeSection(const QString& section) {
    checkText(section);
    QString name = trim(section).toString();
    bool changed = false;
    for (qsizetype h = findSection(name); h >= 0; h = findSection(name, h)) {
        lines_.remove(h, sectionEnd(h) - h);
        changed = true;
    }
    return changed;
}

}  // namespace profile
