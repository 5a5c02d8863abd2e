#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace text {

// The system code page. A byte that does not decode becomes U+DC00 plus the byte (a lone surrogate,
// as Python's surrogateescape does), and encodes back to the same byte, so a rewrite never changes
// bytes it did not touch. A character the code page lacks encodes as "?", as Windows does.
QString decodeCp932(const QByteArray& bytes);
QByteArray encodeCp932(const QString& text);

// Length of the text in CP932 bytes (LenB of the ANSI form).
int cp932Length(const QString& text);

// CP932 bytes before each position of the text: offsets[i] is the length of text.left(i), so
// offsets[text.size()] is the whole length. The low half of a surrogate pair adds nothing (the pair is
// one "?"), so no cut is ever taken inside a character.
QList<int> cp932Offsets(const QString& text);

}  // namespace text
