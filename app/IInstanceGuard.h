#pragma once

// Tells a second running instance of the program apart from the first.
class IInstanceGuard {
public:
    virtual ~IInstanceGuard() = default;
    // True for the first instance, which then holds the guard until it ends.
    virtual bool tryAcquire() = 0;
};
