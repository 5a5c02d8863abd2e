#pragma once

#include <QtGlobal>

// Processor time spent in user and system mode, as getrusage tells it.
struct ProcessorTime {
    qint64 userNanoseconds = 0;
    qint64 systemNanoseconds = 0;

    qint64 total() const { return userNanoseconds + systemNanoseconds; }
    ProcessorTime operator-(const ProcessorTime& earlier) const {
        return {userNanoseconds - earlier.userNanoseconds, systemNanoseconds - earlier.systemNanoseconds};
    }
    ProcessorTime operator+(const ProcessorTime& other) const {
        return {userNanoseconds + other.userNanoseconds, systemNanoseconds + other.systemNanoseconds};
    }

    // Of every thread of this process so far.
    static ProcessorTime self();
    // Of the child processes waited for so far.
    static ProcessorTime children();
};
