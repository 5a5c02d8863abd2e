#pragma once

#include <QString>
#include <QStringList>

#include <string_view>

namespace vb {

// VB's string functions: positions and lengths are 1-based UTF-16 units; bad arguments raise error 5.
enum class Compare { Binary, Text };

int Len(const QString& s);
QString Left(const QString& s, int n);
QString Right(const QString& s, int n);
QString Mid(const QString& s, int start, int length = -1);

int InStr(int start, const QString& s, const QString& find, Compare compare = Compare::Binary);
int InStr(const QString& s, const QString& find, Compare compare = Compare::Binary);
int InStrRev(const QString& s, const QString& find, int start = -1, Compare compare = Compare::Binary);
QString Replace(const QString& s, const QString& find, const QString& with,
                Compare compare = Compare::Binary);
QStringList Split(const QString& s, const QString& delimiter);
int StrComp(const QString& a, const QString& b, Compare compare = Compare::Binary);

QString UCase(const QString& s);
QString LCase(const QString& s);
QString Space(int n);
QString String(int n, QChar c);

// Only U+0020 is trimmed; tabs, line breaks and U+3000 stay.
QString Trim(const QString& s);
QString LTrim(const QString& s);
QString RTrim(const QString& s);
// Trim of a text as UTF-8, where U+0020 is one byte and never part of another character.
std::string_view TrimUtf8(std::string_view utf8);

}  // namespace vb
