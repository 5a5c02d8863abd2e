#include "platform/vb/Events.h"

#include "platform/vb/Clock.h"

#include <QCoreApplication>
#include <optional>

namespace vb {

namespace {

constexpr quint32 kMinimumInterval = 5;  // milliseconds

std::optional<quint32> lastPass;

}  // namespace

void DoEvents() {
    // Unsigned difference: correct across the wrap of the tick count.
    if (lastPass && clock().tickCount() - *lastPass < kMinimumInterval) return;
    DoEventsNow();
}

void DoEventsNow() {
    if (!QCoreApplication::instance()) return;
    QCoreApplication::processEvents();
    // Counted from the end of the pass, so a slow pass is not followed at once by another.
    lastPass = clock().tickCount();
}

}  // namespace vb
