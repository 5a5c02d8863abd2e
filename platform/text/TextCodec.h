#pragma once

#include <QByteArray>
#include <QString>

namespace text {

// The two encodings of the converter's text files.
enum class Encoding { Cp932, Utf8 };

// Bytes of a whole file to text. A UTF-8 byte-order mark is dropped; empty bytes give empty text.
// A byte that does not decode is kept as U+DC00 plus the byte and written back as that byte.
QString decode(const QByteArray& bytes, Encoding encoding);
// Whether every byte is part of a well-formed UTF-8 sequence.
bool isUtf8(const QByteArray& bytes);
// Text to the bytes of a whole file. UTF-8 is always written with a byte-order mark.
// Line endings are left as the text has them.
QByteArray encode(const QString& text, Encoding encoding);
// The bytes of text added to the end of a file that already has its start: no byte-order mark.
QByteArray encodeContinuation(const QString& text, Encoding encoding);

}  // namespace text
