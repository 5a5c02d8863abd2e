/*
 * Converts between UTF-16 and CP932 with iconv, keeping undecodable bytes. Converter::run goes as
 * far as it can and leaves the input pointer at the sequence that stopped it; the caller deals
 * with that one and calls again for the rest. The measuring functions rest on the same encoder.
 */
#include "platform/text/Cp932.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace text {
namespace {

// Adding the byte makes the escape and subtracting gives it back: a stray 0x81 becomes U+DC81.
constexpr char16_t kEscapeBase = 0xDC00;

// glibc's "CP932" maps 0x5C to a backslash; its "SHIFT_JIS" would make it a yen sign.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        // Throwing from the constructor means the destructor never closes an invalid descriptor.
        if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv: CP932 is not available");
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts as much as it can; returns false when stopped by a sequence it cannot convert.
    bool run(char*& in, size_t& inLeft, QByteArray& out) {
        // Returns the descriptor to its initial state, so nothing left from a stopped run affects
        // this one.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char buffer[4096];
        while (inLeft > 0) {
            char* dst = buffer;
            size_t dstLeft = sizeof buffer;
            // Moves in and inLeft past what was converted. E2BIG only means the buffer is full, so
            // the loop goes on; any other error leaves in at the offending or cut-off sequence.
            // The output is appended before the error is looked at, so the good part is kept.
            size_t r = iconv(cd_, &in, &inLeft, &dst, &dstLeft);
            out.append(buffer, static_cast<qsizetype>(dst - buffer));
            if (r == static_cast<size_t>(-1) && errno != E2BIG) return false;
        }
        return true;
    }

private:
    iconv_t cd_;
};

// One pair per thread: a conversion descriptor carries state and must not be shared.
Converter& decoder() {
    // Naming the byte order keeps iconv from putting a byte-order mark before the text.
    thread_local Converter c("UTF-16LE", "CP932");
    return c;
}

Converter& encoder() {
    thread_local Converter c("CP932", "UTF-16LE");
    return c;
}

QString fromUtf16Le(const QByteArray& bytes) {
    return QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2);
}

bool isEscape(char16_t c) {
    return c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF;
}

// The gap from 0xA0 to 0xDF includes the one-byte half-width katakana. The test holds only at the
// start of a character, as second bytes can have the same values.
bool isLeadByte(uchar byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

}  // namespace

QString decodeCp932(const QByteArray& bytes) {
    QString result;
    result.reserve(bytes.size());
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = static_cast<size_t>(bytes.size());
    QByteArray utf16;
    while (inLeft > 0) {
        utf16.clear();
        bool complete = decoder().run(in, inLeft, utf16);
        result += fromUtf16Le(utf16);
        if (!complete) {
            // Only one byte is given up, so a good character right after it still decodes. It also
            // shortens the input each round, which ends the loop.
            result += QChar(char16_t(kEscapeBase + static_cast<unsigned char>(*in)));
            ++in;
            --inLeft;
        }
    }
    return result;
}

QByteArray encodeCp932(const QString& text) {
    QByteArray result;
    result.reserve(text.size() * 2);
    const char16_t* data = reinterpret_cast<const char16_t*>(text.utf16());
    qsizetype n = text.size();
    qsizetype pos = 0;
    while (pos < n) {
        // Escapes are written as raw bytes and kept away from iconv, which would reject them as
        // lone surrogates.
        if (isEscape(data[pos])) {
            result.append(static_cast<char>(data[pos] - kEscapeBase));
            ++pos;
            continue;
        }
        qsizetype end = pos;
        while (end < n && !isEscape(data[end])) ++end;
        char* in = reinterpret_cast<char*>(const_cast<char16_t*>(data + pos));
        size_t inLeft = static_cast<size_t>(end - pos) * 2;
        while (inLeft > 0) {
            if (encoder().run(in, inLeft, result)) break;
            // Not in the code page: one "?" for the character (both halves of a surrogate pair).
            result.append('?');
            // The failed run left in at the character it could not convert.
            const char16_t* at = reinterpret_cast<const char16_t*>(in);
            const bool pair = inLeft >= 4 && QChar::isHighSurrogate(at[0]) && QChar::isLowSurrogate(at[1]);
            const size_t skip = pair ? 4 : 2;
            in += skip;
            inLeft -= skip;
        }
        pos = end;
    }
    return result;
}

int cp932Length(const QString& text) {
    int length = 0;
    bool plain = true;
    for (QChar c : text) {
        char16_t u = c.unicode();
        // ASCII and half-width katakana take one byte each. The first other character drops this
        // count and has the whole text encoded instead.
        if (u < 0x80 || (u >= 0xFF61 && u <= 0xFF9F)) {
            ++length;
        } else {
            plain = false;
            break;
        }
    }
    return plain ? length : static_cast<int>(encodeCp932(text).size());
}

// Walks text and encoded bytes side by side. For "a", a two-byte kana and "b" the offsets are 0,
// 1, 3, 4.
QList<int> cp932Offsets(const QString& text) {
    const QByteArray bytes = encodeCp932(text);
    QList<int> offsets(text.size() + 1, 0);
    int byte = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        offsets[i] = byte;
        // Surrogates are ruled out before the lead-byte test, because a kept 0x81 looks like a
        // lead byte but stands alone.
        const QChar c = text.at(i);
        if (c.isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate()) continue;
        // A surrogate (a character outside the code page, or a kept undecodable byte) is one byte.
        byte +=
            !c.isSurrogate() && byte < bytes.size() && isLeadByte(static_cast<uchar>(bytes.at(byte))) ? 2 : 1;
    }
    offsets[text.size()] = byte;
    return offsets;
}

}  // namespace text
