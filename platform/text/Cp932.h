#pragma once

#include <QByteArray>
#include <QString>

namespace text {

// The system code page. A byte that does not decode becomes U+DC00 plus the byte (a lone surrogate,
// as Python's surrogateescape does), and encodes back to the same byte, so a rewrite never changes
// bytes it did not touch. A character the code page lacks encodes as "?", as Windows does.
QString decodeCp932(const QByteArray& bytes);
QByteArray encodeCp932(const QString& text);

// Length of the text in CP932 bytes (LenB of the ANSI form).
int cp932Length(const QString& text);

}  // namespace text
