#include "platform/vb/Clock.h"

#include <QtGlobal>

#include <chrono>
#include <ctime>

namespace vb {

namespace {

Clock* installed = nullptr;

Clock& systemClock() {
    static Clock system;
    return system;
}

}  // namespace

Clock::~Clock() = default;

QDateTime Clock::now() const {
    return QDateTime::currentDateTime();
}

// Read at every row a run reports (the pace of its event passes and of its window): the coarse clock
// is read without asking the hypervisor's clock, about a fifth of the cost, and its few milliseconds
// of grain are finer than GetTickCount's.
quint32 Clock::tickCount() const {
#ifdef CLOCK_MONOTONIC_COARSE
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &now) == 0)
        return quint32(quint64(now.tv_sec) * 1000u + quint64(now.tv_nsec) / 1000000u);
#endif
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return quint32(quint64(ms));
}

void keepLocalZone() {
    if (qEnvironmentVariableIsSet("TZ")) return;
    qputenv("TZ", ":/etc/localtime");
}

Clock& clock() {
    return installed ? *installed : systemClock();
}

void setClock(Clock* clock) {
    installed = clock;
}

}  // namespace vb
