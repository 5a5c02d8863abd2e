#pragma once

#include <QDateTime>

namespace vb {

// The time source of the whole program; tests install a fake one with setClock.
class Clock {
public:
    virtual ~Clock();
    // Local date and time to the millisecond.
    virtual QDateTime now() const;
    // Monotonic milliseconds, 32 bits wide, wrapping to 0 like GetTickCount.
    virtual quint32 tickCount() const;
};

// The clock in use: the one installed by setClock, else the system clock.
Clock& clock();
// Installs a clock the caller keeps alive; nullptr restores the system clock.
void setClock(Clock* clock);

// Call first thing in main, before any thread starts. With TZ unset the C library checks the zone file
// again at every local-time conversion (a stat per time of a log line or a file; stored dates have no
// zone and need none); naming the same default zone once keeps every result and spares the check.
// A TZ the user set stays as it is.
void keepLocalZone();

inline QDateTime Now() {
    return clock().now();
}

}  // namespace vb
