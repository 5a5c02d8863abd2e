/*
 * Grows a padded buffer in whole steps and tracks the used length apart from it, so that reading
 * the text cuts the padding off.
 */
#include "services/cFastAddStringEx.h"

void cFastAddStringEx::setText(const QString& text) {
    buffer_ = text;
    used_ = capacity_ = qint32(text.size());
}

void cFastAddStringEx::Append(const QString& vData) {
    const qint32 n = qint32(vData.size());
    if (capacity_ < used_ + n) {
        // Rounds the shortage up: with 120 used of 128 and 10 more characters, 2 are short, so one
        // step of 128 gives 256.
        const qint32 steps = (used_ + n - capacity_ + bufferSize_ - 1) / bufferSize_;
        capacity_ += steps * bufferSize_;
        buffer_.resize(capacity_, QChar(0));
    }
    buffer_.replace(used_, n, vData);
    used_ += n;
}

void cFastAddStringEx::AppendLine(const QString& vData) {
    Append(vData);
    Append(QStringLiteral("\r\n"));
}

void cFastAddStringEx::Clear() {
    buffer_.clear();
    used_ = capacity_ = 0;
    bufferSize_ = kDefaultBufferSize;
}

cFastAddStringEx& ResultText() {
    static cFastAddStringEx text;
    return text;
}
