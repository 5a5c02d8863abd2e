#pragma once

#include <QString>
#include <QStringList>

// What a run was asked to do and left undone: a file that vanished after the scan, a table missing
// from the old database, a file outside the installations that could not be converted. Each is a
// line of the result text, and a run with any ends as not complete, never as done.
class RunShortfalls {
public:
    // Appends the line to the result text and remembers it.
    void Add(const QString& line);
    bool IsEmpty() const { return lines_.isEmpty(); }
    const QStringList& Lines() const { return lines_; }
    void Clear() { lines_.clear(); }

private:
    QStringList lines_;
};

// The process-wide record of the conversion in hand; each conversion starts it empty.
RunShortfalls& Shortfalls();
