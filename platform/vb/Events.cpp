#include "platform/vb/Events.h"

#include "platform/vb/Pace.h"

#include <QCoreApplication>

namespace vb {

namespace {

Pace& pumpPace() {
    static Pace pace;
    return pace;
}

}  // namespace

void DoEvents() {
    if (pumpPace().due()) DoEventsNow();
}

void DoEventsNow() {
    if (!QCoreApplication::instance()) return;
    QCoreApplication::processEvents();
    // Counted from the end of the pass, so a slow pass is not followed at once by another.
    pumpPace().passed();
}

}  // namespace vb
