/*
 * Measures work by the lifetime of a Report: its constructor takes the starting clocks, and its
 * destructor hands the differences to the one observer shared by the process.
 */
#include "convert/ProcedureTimer.h"

#include <ctime>

namespace {

// This clock counts the calling thread alone, so a Report must begin and end on the same thread.
qint64 threadProcessorNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

}  // namespace

ProcedureTimer::Observer& ProcedureTimer::observer() {
    static Observer installed;
    return installed;
}

void ProcedureTimer::setObserver(Observer observer) {
    ProcedureTimer::observer() = std::move(observer);
}

ProcedureTimer::Observer ProcedureTimer::currentObserver() {
    return observer();
}

ProcedureTimer::Report::Report(const QString& stage, const QString& procedure)
    : stage(stage), procedure(procedure) {
    timer.start();
    threadStart = threadProcessorNanoseconds();
}

ProcedureTimer::Report::~Report() {
    // Looked up again at the end, so an observer removed while the work ran gets no report.
    const Observer& report = observer();
    if (!report) return;
    const qint64 thread = threadProcessorNanoseconds() - threadStart;
    report(stage, procedure, {timer.nsecsElapsed(), thread});
}
