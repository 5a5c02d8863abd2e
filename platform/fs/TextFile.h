#pragma once

#include <QString>

#include "platform/text/TextCodec.h"

// Whole text files over the file layer and the text codec.
namespace fs {

// The whole file as text; an empty file is empty text. 53 when missing.
QString readTextFile(const QString& path, text::Encoding encoding);
// Creates or replaces the file atomically with the text (UTF-8 with a byte-order mark).
void writeTextFile(const QString& path, const QString& text, text::Encoding encoding);
// Appends the text, creating the file when missing; UTF-8 gets its mark only at the file's start.
void appendTextFile(const QString& path, const QString& text, text::Encoding encoding);

}  // namespace fs
