#include "convert/ProcedureTimer.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <thread>

namespace {

constexpr qint64 kMillisecond = 1000000;

qint64 threadProcessorNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Keeps the calling thread busy until it has spent the given processor time, however loaded the
// machine is.
void work(qint64 nanoseconds) {
    const qint64 end = threadProcessorNanoseconds() + nanoseconds;
    volatile unsigned sink = 0;
    while (threadProcessorNanoseconds() < end) sink = sink + 1;
}

ProcedureTimer::Spent measured(const std::function<void()>& procedure) {
    ProcedureTimer::Spent spent;
    ProcedureTimer::setObserver([&spent](const QString&, const QString&,
                                         const ProcedureTimer::Spent& reported) { spent = reported; });
    ProcedureTimer::measure(QStringLiteral("stage"), QStringLiteral("procedure"), procedure);
    ProcedureTimer::setObserver({});
    return spent;
}

// The benchmark tells a procedure's own work from its waiting on other threads (the row lane, the
// copy workers) by the processor time of the thread that ran it, not the process's.
TEST(ProcedureTimerTest, ReportsTheProcessorTimeOfTheConvertingThreadOnly) {
    const ProcedureTimer::Spent working = measured([] { work(40 * kMillisecond); });
    EXPECT_GE(working.threadNanoseconds, 40 * kMillisecond);

    const ProcedureTimer::Spent waiting = measured([] {
        std::thread worker([] { work(40 * kMillisecond); });
        worker.join();
    });
    EXPECT_GE(waiting.nanoseconds, 30 * kMillisecond);  // the worker's 40 ms, on another clock
    EXPECT_LT(waiting.threadNanoseconds, 10 * kMillisecond);
}

}  // namespace
