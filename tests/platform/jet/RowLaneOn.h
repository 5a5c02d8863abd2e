#pragma once

#include "platform/jet/RowLane.h"

// New rows handed to the row lane while alive. A row still out when it ends is settled quietly: its
// failure is kept by its connection, as for a record set dropped unclosed.
class RowLaneOn {
public:
    RowLaneOn() { jet::RowLane::setEnabled(true); }
    ~RowLaneOn() {
        jet::RowLane::settleAllQuietly();
        jet::RowLane::setEnabled(was_);
    }
    RowLaneOn(const RowLaneOn&) = delete;
    RowLaneOn& operator=(const RowLaneOn&) = delete;

private:
    bool was_ = jet::RowLane::enabled();
};
