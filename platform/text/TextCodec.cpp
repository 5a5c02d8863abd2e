#include "platform/text/TextCodec.h"

#include "platform/text/Cp932.h"

namespace text {
namespace {
const QByteArray kBom("\xEF\xBB\xBF");
}

QString decode(const QByteArray& bytes, Encoding encoding) {
    if (encoding == Encoding::Cp932) return decodeCp932(bytes);
    return QString::fromUtf8(bytes.startsWith(kBom) ? bytes.mid(kBom.size()) : bytes);
}

QByteArray encode(const QString& text, Encoding encoding) {
    if (encoding == Encoding::Cp932) return encodeCp932(text);
    return kBom + text.toUtf8();
}

QByteArray encodeContinuation(const QString& text, Encoding encoding) {
    return encoding == Encoding::Cp932 ? encodeCp932(text) : text.toUtf8();
}

}  // namespace text
