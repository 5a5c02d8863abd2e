/*
 * Implements 1-based string functions on top of QString's 0-based ones. Numeric arguments are
 * checked first and bad ones raise error 5; then positions shift by one on the way in and out,
 * which also turns Qt's -1 for "not found" into 0. TrimUtf8 differs in returning a view into the
 * caller's bytes, which must outlive it.
 */
#include "platform/vb/Strings.h"

#include "platform/vb/VbError.h"

namespace vb {

namespace {

Qt::CaseSensitivity sensitivity(Compare compare) {
    return compare == Compare::Text ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

void requireArgument(bool ok) {
    if (!ok) raise(5);
}

qsizetype leadingBlanks(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == QLatin1Char(' ')) ++i;
    return i;
}

qsizetype trailingBlanks(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && s.at(s.size() - 1 - i) == QLatin1Char(' ')) ++i;
    return i;
}

}  // namespace

int Len(const QString& s) {
    return int(s.size());
}

QString Left(const QString& s, int n) {
    requireArgument(n >= 0);
    return s.left(n);
}

QString Right(const QString& s, int n) {
    requireArgument(n >= 0);
    return s.right(n);
}

QString Mid(const QString& s, int start, int length) {
    // A length of -1 means up to the end; Mid("abcd", 2, 2) takes two units from index 1, "bc".
    requireArgument(start >= 1 && length >= -1);
    if (start > s.size()) return QString();
    return length == -1 ? s.mid(start - 1) : s.mid(start - 1, length);
}

int InStr(int start, const QString& s, const QString& find, Compare compare) {
    requireArgument(start >= 1);
    // One past the end is still a valid start, so an empty find in "abc" from 4 gives 4.
    if (start > s.size() + 1) return 0;
    if (find.isEmpty()) return start;
    return int(s.indexOf(find, start - 1, sensitivity(compare)) + 1);
}

int InStr(const QString& s, const QString& find, Compare compare) {
    return InStr(1, s, find, compare);
}

int InStrRev(const QString& s, const QString& find, int start, Compare compare) {
    requireArgument(start == -1 || start >= 1);
    if (start == -1) start = int(s.size());
    if (start > s.size()) return 0;
    if (find.isEmpty()) return start;
    // The match must end at or before `start`.
    const qsizetype from = start - find.size();
    // Qt counts a negative index from the end, so a find longer than the allowed part must stop
    // here. With "abcabc", "bc" and start 5, from is 3 and the match at index 1 gives 2.
    if (from < 0) return 0;
    return int(s.lastIndexOf(find, from, sensitivity(compare)) + 1);
}

QString Replace(const QString& s, const QString& find, const QString& with, Compare compare) {
    // Qt would insert the replacement around every character for an empty find.
    if (find.isEmpty()) return s;
    QString result = s;
    return result.replace(find, with, sensitivity(compare));
}

QStringList Split(const QString& s, const QString& delimiter) {
    // QString::split would give one empty element here; callers get an empty list.
    if (s.isEmpty()) return {};
    if (delimiter.isEmpty()) return {s};
    return s.split(delimiter, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

int StrComp(const QString& a, const QString& b, Compare compare) {
    const int c = a.compare(b, sensitivity(compare));
    return (c > 0) - (c < 0);
}

QString UCase(const QString& s) {
    return s.toUpper();
}

QString LCase(const QString& s) {
    return s.toLower();
}

QString Space(int n) {
    return String(n, QLatin1Char(' '));
}

QString String(int n, QChar c) {
    requireArgument(n >= 0);
    return QString(n, c);
}

QString Trim(const QString& s) {
    return RTrim(LTrim(s));
}

QString LTrim(const QString& s) {
    return s.mid(leadingBlanks(s));
}

QString RTrim(const QString& s) {
    return s.left(s.size() - trailingBlanks(s));
}

std::string_view TrimUtf8(std::string_view utf8) {
    const std::size_t first = utf8.find_first_not_of(' ');
    // Past this check a non-blank byte exists, so the second search can't fail.
    if (first == std::string_view::npos) return {};
    return utf8.substr(first, utf8.find_last_not_of(' ') - first + 1);
}

}  // namespace vb
