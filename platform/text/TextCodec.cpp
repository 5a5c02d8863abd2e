#include "platform/text/TextCodec.h"

#include "platform/text/Cp932.h"

namespace text {
namespace {

const QByteArray kBom("\xEF\xBB\xBF");
// A byte that is not part of a well-formed UTF-8 sequence is kept as U+DC00 plus the byte, as the
// code page does, so that a rewrite gives back every byte it did not touch.
constexpr char16_t kEscapeBase = 0xDC00;

// Length of the well-formed sequence starting at i (1 to 4), or 0 when the byte at i starts none.
// Overlong forms, encoded surrogates and values above U+10FFFF are not well formed.
int sequenceLength(const unsigned char* s, qsizetype i, qsizetype size) {
    const unsigned char lead = s[i];
    if (lead < 0x80) return 1;
    int length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > size) return 0;
    if (s[i + 1] < low || s[i + 1] > high) return 0;
    for (int k = 2; k < length; ++k)
        if (s[i + k] < 0x80 || s[i + k] > 0xBF) return 0;
    return length;
}

QString decodeUtf8(const QByteArray& bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    QString text;
    text.reserve(size);
    qsizetype i = 0;
    while (i < size) {
        const int length = sequenceLength(s, i, size);
        if (length == 0) {
            text.append(QChar(char16_t(kEscapeBase + s[i])));
            ++i;
            continue;
        }
        // Runs of well-formed bytes go through Qt's decoder in one piece.
        qsizetype end = i + length;
        while (end < size) {
            const int next = sequenceLength(s, end, size);
            if (next == 0) break;
            end += next;
        }
        text.append(QString::fromUtf8(bytes.constData() + i, end - i));
        i = end;
    }
    return text;
}

bool isEscapedByte(char16_t unit) {
    return unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF;
}

QByteArray encodeUtf8(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size() * 3);
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if (!isEscapedByte(unit)) continue;
        // An escape that pairs with a high surrogate before it is not one: the text cannot hold such
        // a pair from decoding, and Qt encodes it as it would any character.
        if (i > 0 && QChar::isHighSurrogate(text.at(i - 1).unicode())) continue;
        bytes += QStringView(text).mid(start, i - start).toUtf8();
        bytes += char(unit - kEscapeBase);
        start = i + 1;
    }
    bytes += QStringView(text).mid(start).toUtf8();
    return bytes;
}

}  // namespace

bool isUtf8(const QByteArray& bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.constData());
    for (qsizetype i = 0; i < bytes.size();) {
        const int length = sequenceLength(s, i, bytes.size());
        if (length == 0) return false;
        i += length;
    }
    return true;
}

QString decode(const QByteArray& bytes, Encoding encoding) {
    if (encoding == Encoding::Cp932) return decodeCp932(bytes);
    return decodeUtf8(bytes.startsWith(kBom) ? bytes.mid(kBom.size()) : bytes);
}

QByteArray encode(const QString& text, Encoding encoding) {
    if (encoding == Encoding::Cp932) return encodeCp932(text);
    return kBom + encodeUtf8(text);
}

QByteArray encodeContinuation(const QString& text, Encoding encoding) {
    return encoding == Encoding::Cp932 ? encodeCp932(text) : encodeUtf8(text);
}

}  // namespace text
