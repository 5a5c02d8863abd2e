/*
 * Keeps shortfall lines in a list beside the shared result text, so clearing the list leaves the
 * text.
 */
#include "services/RunShortfalls.h"

#include "services/cFastAddStringEx.h"

void RunShortfalls::Add(const QString& line) {
    lines_.append(line);
    ResultText().AppendLine(line);
}

RunShortfalls& Shortfalls() {
    static RunShortfalls shortfalls;
    return shortfalls;
}
