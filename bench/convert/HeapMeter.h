#pragma once

#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <thread>

// The bytes the process holds from the allocator (every arena, mapped blocks included), read when
// asked and, while sampling, every few dozen milliseconds from a thread of its own: a list that lives only
// inside one procedure is counted too, not only what is left between the conversion's steps.
class HeapMeter {
public:
    static qint64 inUse();

    HeapMeter() = default;
    HeapMeter(const HeapMeter&) = delete;
    HeapMeter& operator=(const HeapMeter&) = delete;
    ~HeapMeter() { stopSampling(); }

    // Takes a reading and keeps it when it is the highest so far.
    void sample();
    void startSampling(std::chrono::milliseconds interval);
    void stopSampling();
    qint64 peak() const { return peak_.load(); }

private:
    std::atomic<qint64> peak_{0};
    std::jthread sampler_;
};
