#include "platform/vb/Events.h"

#include "platform/vb/Pace.h"
#include "platform/vb/PendingWork.h"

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
    // No window or timer runs while work handed out may still fail unseen.
    settlePendingWork();
    QCoreApplication::processEvents();
    // Counted from the end of the pass, so a slow pass is not followed at once by another.
    pumpPace().passed();
}

}  // namespace vb
