#pragma once

#include <QByteArray>
#include <QHash>

#include <cstdio>

// One count over every operation the fault seams report (rows written, commits, the timer's commits,
// file replacements, settings writes, backup copies, syncs): the N-th fails once (transient), or it
// and every one after it fail (persistent). Given a kind, N counts the operations of that kind
// alone (the timer's commits, falling where the clock puts them, move the count of all). Each
// operation reached is written to the trace as "KIND n log-offset target", n being the count of all.
class FaultCounter {
public:
    enum class Mode { None, Transient, Persistent };

    // "transient:N" or "persistent:N", with ":KIND" after it to fail an operation of that kind;
    // false when the text is none of these.
    bool arm(const QByteArray& text);
    void setTrace(FILE* trace) { trace_ = trace; }
    // Counts one operation of the kind; true when it is to fail.
    bool reach(char kind, const QByteArray& target, long long logOffset);

private:
    Mode mode_ = Mode::None;
    long long at_ = 0;
    char kind_ = 0;
    bool failed_ = false;
    long long count_ = 0;
    QHash<char, long long> counts_;  // by kind
    FILE* trace_ = nullptr;
};
