#pragma once

#include "platform/jet/RowLane.h"

// Rows written in place while alive, as the program writes them: a refused row raises at its Update.
class RowLaneOff {
public:
    RowLaneOff() { jet::RowLane::setEnabled(false); }
    ~RowLaneOff() { jet::RowLane::setEnabled(was_); }
    RowLaneOff(const RowLaneOff&) = delete;
    RowLaneOff& operator=(const RowLaneOff&) = delete;

private:
    bool was_ = jet::RowLane::enabled();
};
