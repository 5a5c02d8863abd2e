#pragma once

#include <QtGlobal>

// A millisecond stopwatch on the clock's 32-bit tick count; differences are taken modulo 2^32, so a
// measurement across the wrap of the counter is right. The elapsed time is known only after Stoped.
class cStopWatch {
public:
    qint32 ElapsedMilliseconds() const;
    double ElapsedSeconds() const;
    bool IsRunning() const { return running_; }
    void Reset();
    // Starts, or after Stoped resumes the measurement from its first start.
    void Start();
    // Starts afresh unless already running.
    void StartNew();
    void Stoped();

private:
    quint32 startTick_ = 0;
    quint32 stopTick_ = 0;
    bool running_ = false;
};
