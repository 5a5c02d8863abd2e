#pragma once

#include "platform/jet/Connection.h"

#include <optional>

// While alive, the engine's timer commits after the delay given (nothing: only when fired); the
// delay it found comes back when it goes.
class TimerCommitDelay {
public:
    explicit TimerCommitDelay(std::optional<qint64> milliseconds)
        : saved_(jet::Connection::timerCommitDelay()) {
        jet::Connection::setTimerCommitDelay(milliseconds);
    }
    ~TimerCommitDelay() { jet::Connection::setTimerCommitDelay(saved_); }
    TimerCommitDelay(const TimerCommitDelay&) = delete;
    TimerCommitDelay& operator=(const TimerCommitDelay&) = delete;

private:
    std::optional<qint64> saved_;
};
