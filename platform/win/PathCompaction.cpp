#include "platform/win/PathCompaction.h"

#include "platform/text/Cp932.h"

#include <QList>

namespace win {

namespace {

const QString kEllipsis = QStringLiteral("...");
const QChar kSeparator = u'\\';

bool isLeadByte(uchar byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// CP932 bytes before each position of the text: offsets[i] is the length of text.left(i); the low half
// of a surrogate pair adds nothing, so a cut there is never taken.
QList<int> byteOffsets(const QString& text) {
    const QByteArray bytes = text::encodeCp932(text);
    QList<int> offsets(text.size() + 1, 0);
    int byte = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        offsets[i] = byte;
        QChar c = text.at(i);
        if (c.isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate()) continue;
        // A surrogate (a character outside the code page, or a kept undecodable byte) is one byte.
        byte +=
            !c.isSurrogate() && byte < bytes.size() && isLeadByte(static_cast<uchar>(bytes.at(byte))) ? 2 : 1;
    }
    offsets[text.size()] = byte;
    return offsets;
}

// The longest beginning of the text within the given bytes, cut between whole characters.
QString leading(const QString& text, const QList<int>& offsets, int bytes) {
    qsizetype end = 0;
    for (qsizetype i = 1; i <= text.size(); ++i) {
        bool insidePair = i < text.size() && text.at(i).isLowSurrogate() && text.at(i - 1).isHighSurrogate();
        if (offsets[i] > bytes) break;
        if (!insidePair) end = i;
    }
    return text.left(end);
}

QString cutName(const QString& name, int maxBytes) {
    if (maxBytes <= kEllipsis.size()) return QString(maxBytes, u'.');
    return leading(name, byteOffsets(name), maxBytes - static_cast<int>(kEllipsis.size())) + kEllipsis;
}

}  // namespace

QString PathCompactPathEx(const QString& path, int maxBytes) {
    if (maxBytes <= 0) return QString();
    const QList<int> offsets = byteOffsets(path);
    const int length = offsets.last();
    if (length <= maxBytes) return path;

    // The last component keeps a trailing backslash of its own ("C:\a\b\" ends in "b\").
    const qsizetype separator = path.size() < 2 ? -1 : path.lastIndexOf(kSeparator, path.size() - 2);
    if (separator < 0) return cutName(path, maxBytes);
    const QString name = path.mid(separator + 1);
    const int nameBytes = length - offsets[separator + 1];

    const QString shortTail = kEllipsis + kSeparator + name;  // "...\name"
    const int shortBytes = nameBytes + static_cast<int>(kEllipsis.size()) + 1;
    if (shortBytes > maxBytes) {
        const int room = maxBytes - static_cast<int>(kEllipsis.size()) - 1;
        if (room <= static_cast<int>(kEllipsis.size())) return cutName(name, maxBytes);
        return kEllipsis + kSeparator + cutName(name, room);
    }
    // As many leading components as fit before "\...\name".
    for (qsizetype at = separator; at > 0;) {
        at = path.lastIndexOf(kSeparator, at - 1);
        if (at > 0 && offsets[at] + 1 + shortBytes <= maxBytes) return path.left(at) + kSeparator + shortTail;
    }
    return shortTail;
}

}  // namespace win
