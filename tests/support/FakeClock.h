#pragma once

#include "platform/vb/Clock.h"

// A clock that stands still until the test moves it; installed for the life of the object.
class FakeClock : public vb::Clock {
public:
    FakeClock() { vb::setClock(this); }
    ~FakeClock() override { vb::setClock(nullptr); }

    QDateTime now() const override { return now_; }
    quint32 tickCount() const override { return tick_; }

    void advance(quint32 ms) {
        tick_ += ms;
        now_ = now_.addMSecs(ms);
    }

    QDateTime now_ = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));
    quint32 tick_ = 1000;
};
