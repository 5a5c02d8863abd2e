/*
 * Measures between two tick readings, with stopTick_ at 0 standing for "no finished measurement";
 * the elapsed time therefore reads 0 while running.
 */
#include "services/cStopWatch.h"

#include "platform/vb/Clock.h"

qint32 cStopWatch::ElapsedMilliseconds() const {
    return stopTick_ != 0 ? qint32(stopTick_ - startTick_) : 0;
}

double cStopWatch::ElapsedSeconds() const {
    return ElapsedMilliseconds() / 1000.0;
}

void cStopWatch::Reset() {
    startTick_ = 0;
    stopTick_ = 0;
    running_ = false;
}

void cStopWatch::Start() {
    if (!running_) {
        // A resumed run keeps its first start, so the pause counts too: start 1000, stop 1500,
        // start 4000, stop 4200 gives 3200.
        if (stopTick_ == 0) startTick_ = vb::clock().tickCount();
        stopTick_ = 0;
    }
    running_ = true;
}

void cStopWatch::StartNew() {
    if (!running_) {
        startTick_ = vb::clock().tickCount();
        stopTick_ = 0;
    }
    running_ = true;
}

void cStopWatch::Stoped() {
    if (running_) stopTick_ = vb::clock().tickCount();
    running_ = false;
}
