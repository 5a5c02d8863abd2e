/*
 * Pauses by polling the local time of day and calling the pump between readings, so that pending
 * events are handled while the caller waits.
 */
#include "app/mUtilities.h"

#include "platform/vb/Clock.h"
#include "platform/vb/Events.h"

#include <QThread>

namespace mUtilities {

namespace {

constexpr double kSecondsPerDay = 86400.0;

double secondsOfDay() {
    return vb::Now().time().msecsSinceStartOfDay() / 1000.0;
}

}  // namespace

void Wait(float seconds) {
    Wait(seconds, [] {
        vb::DoEventsNow();
        QThread::msleep(1);  // keeps the pause from spinning a core at full load
    });
}

void Wait(float seconds, const std::function<void()>& pump) {
    const double start = secondsOfDay();
    for (;;) {
        double elapsed = secondsOfDay() - start;
        // Past midnight the difference turns negative: from second 86399 to second 1 it is -86398,
        // plus 86400 makes 2.
        if (elapsed < 0) elapsed += kSecondsPerDay;
        if (float(elapsed) >= seconds) return;
        pump();
    }
}

}  // namespace mUtilities
