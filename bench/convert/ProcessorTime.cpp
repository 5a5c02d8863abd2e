/*
 * Turns getrusage's running totals into nanoseconds, so that the cost of some work is the
 * difference of two readings.
 */
#include "bench/convert/ProcessorTime.h"

#include <sys/resource.h>

namespace {

qint64 nanoseconds(const timeval& t) {
    // Widened before multiplying: 2 s and 500 µs give 2,000,500,000.
    return qint64(t.tv_sec) * 1000000000 + qint64(t.tv_usec) * 1000;
}

ProcessorTime of(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return {nanoseconds(usage.ru_utime), nanoseconds(usage.ru_stime)};
}

}  // namespace

ProcessorTime ProcessorTime::self() {
    return of(RUSAGE_SELF);
}

ProcessorTime ProcessorTime::children() {
    return of(RUSAGE_CHILDREN);
}
