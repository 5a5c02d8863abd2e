#include "platform/fs/DisplayPath.h"

namespace fs {

namespace {

// "Z:\" or "Z:" at the end, where the drive letter does not continue a word.
bool drivePathAt(const QString& text, qsizetype at) {
    if (at + 1 >= text.size() || text[at + 1] != u':' || text[at].toUpper() != u'Z') return false;
    if (at > 0 && (text[at - 1].isLetterOrNumber() || text[at - 1] == u'_')) return false;
    return at + 2 == text.size() || text[at + 2] == u'\\';
}

// Converts the path beginning at `at` up to the end of its line; returns where the line ends.
qsizetype convertRun(const QString& text, qsizetype at, QString& out) {
    qsizetype end = at + 2;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
    QString rest = text.mid(at + 2, end - at - 2);
    rest.replace(u'\\', u'/');
    out += rest.isEmpty() ? QStringLiteral("/") : rest;
    return end;
}

}  // namespace

QString displayPath(const QString& path) {
    if (!drivePathAt(path, 0)) return path;
    QString rest = path.mid(2);
    rest.replace(u'\\', u'/');
    while (rest.size() > 1 && rest.endsWith(u'/')) rest.chop(1);
    return rest.isEmpty() ? QStringLiteral("/") : rest;
}

QString displayText(const QString& text) {
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (drivePathAt(text, i)) {
            i = convertRun(text, i, out);
        } else {
            out += text[i++];
        }
    }
    return out;
}

}  // namespace fs
