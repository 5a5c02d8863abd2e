/*
 * Collects lines through chained calls and encodes them as CP932 only when the bytes are asked
 * for.
 */
#include "tools/mkinstall/IniText.h"

#include "platform/fs/FileSystem.h"
#include "platform/text/Cp932.h"

IniText& IniText::section(const QString& name) {
    if (!lines_.isEmpty()) lines_ << QString();
    lines_ << u'[' + name + u']';
    return *this;
}

IniText& IniText::set(const QString& key, const QString& value) {
    lines_ << key + u'=' + value;
    return *this;
}

IniText& IniText::set(const QString& key, long long value) {
    return set(key, QString::number(value));
}

IniText& IniText::comment(const QString& text) {
    lines_ << u';' + text;
    return *this;
}

QByteArray IniText::bytes() const {
    // join() sets breaks only between lines, so the last line gets its own here.
    return text::encodeCp932(lines_.join(QStringLiteral("\r\n")) + "\r\n");
}

void IniText::write(const QString& path) const {
    fs::writeFile(path, bytes());
}
