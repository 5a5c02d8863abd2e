#pragma once

namespace vb {

// Processes pending events, but at most once per human interval (Pace) of the clock's tick count, so
// that a call per field in a tight loop costs almost nothing. Does nothing without a QCoreApplication.
void DoEvents();

// Processes pending events now, whatever the time since the last pass.
void DoEventsNow();

}  // namespace vb
