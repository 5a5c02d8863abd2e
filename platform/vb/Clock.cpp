#include "platform/vb/Clock.h"

#include <QtGlobal>

#include <chrono>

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

quint32 Clock::tickCount() const {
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
