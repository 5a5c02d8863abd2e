#pragma once

#include <functional>

// The progress window's timer: it calls its tick handler every interval while enabled.
class IIntervalTimer {
public:
    virtual ~IIntervalTimer() = default;
    virtual void setInterval(int milliseconds) = 0;
    virtual void setEnabled(bool enabled) = 0;
    // An empty handler unhooks the previous one.
    virtual void setTickHandler(std::function<void()> handler) = 0;
};
