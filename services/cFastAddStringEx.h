#pragma once

#include <QString>

// A text built by appending into a buffer grown in steps of BufferSize characters.
class cFastAddStringEx {
public:
    static constexpr qint32 kDefaultBufferSize = 128;

    QString Text() const { return buffer_.left(used_); }
    void setText(const QString& text);
    qint32 BufferSize() const { return bufferSize_; }
    void setBufferSize(qint32 size) { bufferSize_ = size > 0 ? size : kDefaultBufferSize; }
    void Append(const QString& vData);
    void AppendLine(const QString& vData);
    void Clear();

    qint32 capacity() const { return capacity_; }
    qint32 length() const { return used_; }

private:
    QString buffer_;
    qint32 used_ = 0;
    qint32 capacity_ = 0;
    qint32 bufferSize_ = kDefaultBufferSize;
};

// The process-wide result text of a run, created on first use.
cFastAddStringEx& ResultText();
