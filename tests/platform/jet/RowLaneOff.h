#pragma once

#include "platform/jet/RowLane.h"

// Rows written in place while alive, as under the fault seam: a refused row raises at its Update.
class RowLaneOff {
public:
    RowLaneOff() { jet::RowLane::setEnabled(false); }
    ~RowLaneOff() { jet::RowLane::setEnabled(true); }
    RowLaneOff(const RowLaneOff&) = delete;
    RowLaneOff& operator=(const RowLaneOff&) = delete;
};
