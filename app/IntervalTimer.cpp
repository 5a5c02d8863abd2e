/*
 * Drives a borrowed timer and keeps at most one handler on its timeout: a new handler replaces the
 * last, an empty one only disconnects.
 */
#include "app/IntervalTimer.h"

IntervalTimer::~IntervalTimer() {
    // The timer can outlive this object, and the handler must not.
    QObject::disconnect(connection_);
}

void IntervalTimer::setInterval(int milliseconds) {
    if (timer_) timer_->setInterval(milliseconds);
}

void IntervalTimer::setEnabled(bool enabled) {
    if (!timer_) return;
    if (enabled)
        timer_->start();
    else
        timer_->stop();
}

void IntervalTimer::setTickHandler(std::function<void()> handler) {
    QObject::disconnect(connection_);
    if (timer_ && handler) connection_ = QObject::connect(timer_, &QTimer::timeout, std::move(handler));
}
