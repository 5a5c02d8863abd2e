/*
 * Joins whole-file byte access to the text codec: bytes are decoded after reading, and text is
 * encoded before it is written or appended.
 */
#include "platform/fs/TextFile.h"

#include "platform/fs/FileSystem.h"

namespace fs {

QString readTextFile(const QString& path, text::Encoding encoding) {
    return text::decode(readFile(path), encoding);
}

void writeTextFile(const QString& path, const QString& text, text::Encoding encoding) {
    writeFile(path, text::encode(text, encoding));
}

void appendTextFile(const QString& path, const QString& text, text::Encoding encoding) {
    // An existing but empty file still counts as not started.
    const bool started = fileExists(path) && fileSize(path) > 0;
    appendFile(path, started ? text::encodeContinuation(text, encoding) : text::encode(text, encoding));
}

}  // namespace fs
