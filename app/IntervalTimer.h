#pragma once

#include "services/IIntervalTimer.h"

#include <QMetaObject>
#include <QPointer>
#include <QTimer>

// A window's timer as the progress reporter sees it; once the timer is gone, nothing ticks.
class IntervalTimer : public IIntervalTimer {
public:
    explicit IntervalTimer(QTimer* timer) : timer_(timer) {}
    ~IntervalTimer() override;
    void setInterval(int milliseconds) override;
    void setEnabled(bool enabled) override;
    void setTickHandler(std::function<void()> handler) override;

private:
    QPointer<QTimer> timer_;
    QMetaObject::Connection connection_;
};
