/*
 * Keeps one process-wide settler and calls it on demand; with none registered, settling does
 * nothing. It passes true only when no exception is being handled or unwinding.
 */
#include "platform/vb/PendingWork.h"

#include <exception>

namespace vb {

namespace {

PendingWorkSettler& settlerSlot() {
    static PendingWorkSettler settler = nullptr;
    return settler;
}

}  // namespace

void setPendingWorkSettler(PendingWorkSettler settler) {
    settlerSlot() = settler;
}

PendingWorkSettler pendingWorkSettler() {
    return settlerSlot();
}

void settlePendingWork() {
    if (const PendingWorkSettler settler = settlerSlot())
        settler(!std::current_exception() && std::uncaught_exceptions() == 0);
}

}  // namespace vb
