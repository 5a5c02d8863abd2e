#pragma once

namespace vb {

// Work another thread still does for the caller (a database row being written) whose outcome must
// be known before the program's next visible step: a log record, a pass of the event loop. The one
// who hands such work out registers how to settle it. Outside error handling a failure is raised
// where it is settled; while an error is handled or unwinds the stack it is kept instead, by whoever
// did the work, for its next call.
using PendingWorkSettler = void (*)(bool raise);

void setPendingWorkSettler(PendingWorkSettler settler);
// The settler registered now; null before any.
PendingWorkSettler pendingWorkSettler();
void settlePendingWork();

}  // namespace vb
