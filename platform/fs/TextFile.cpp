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
    QByteArray bytes = text::encode(text, encoding);
    static const QByteArray mark("\xEF\xBB\xBF");
    if (encoding == text::Encoding::Utf8 && fileExists(path) && fileSize(path) > 0 && bytes.startsWith(mark))
        bytes.remove(0, mark.size());
    appendFile(path, bytes);
}

}  // namespace fs
