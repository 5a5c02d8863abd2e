/*
 * Lowers pure ASCII text directly and leaves any other text to Qt's full folding.
 */
#include "platform/text/CaseFold.h"

namespace text {

QString caseFolded(const QString& text) {
    // Position of the first capital, or -1; nothing before it needs changing.
    qsizetype upper = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= 0x80) return text.toCaseFolded();
        if (upper < 0 && c >= u'A' && c <= u'Z') upper = i;
    }
    if (upper < 0) return text;
    QString folded = text;
    for (QChar* c = folded.data() + upper; c != folded.data() + folded.size(); ++c)
        if (c->unicode() >= u'A' && c->unicode() <= u'Z') *c = QChar(char16_t(c->unicode() + (u'a' - u'A')));
    return folded;
}

}  // namespace text
