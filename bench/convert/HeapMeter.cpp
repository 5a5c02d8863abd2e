/*
 * Reads the allocator's totals and keeps their maximum in an atomic, which the sampling thread and
 * direct callers of sample() can raise together.
 */
#include "bench/convert/HeapMeter.h"

#include <malloc.h>

qint64 HeapMeter::inUse() {
    const struct mallinfo2 info = mallinfo2();
    // Blocks mapped on their own are not in uordblks, so both are added.
    return qint64(info.uordblks + info.hblkhd);
}

void HeapMeter::sample() {
    const qint64 now = inUse();
    qint64 seen = peak_.load();
    // A failed exchange reloads seen: a thread holding 70 that meets 80 stops and leaves the
    // higher peak.
    while (now > seen && !peak_.compare_exchange_weak(seen, now)) {
    }
}

void HeapMeter::startSampling(std::chrono::milliseconds interval) {
    stopSampling();
    sampler_ = std::jthread([this, interval](std::stop_token stop) {
        while (!stop.stop_requested()) {
            sample();
            std::this_thread::sleep_for(interval);
        }
    });
}

void HeapMeter::stopSampling() {
    if (!sampler_.joinable()) return;
    sampler_.request_stop();
    sampler_.join();
}
