#pragma once

// Tells a second running instance of the program apart from the first.
class IInstanceGuard {
public:
    // Why this instance may not go on: nothing (it holds the guard until it ends), another instance
    // of this user on the same installation, or a converter of another user or login that holds the
    // installation.
    enum class Refusal { None, SecondInstance, InstallationInUse };

    virtual ~IInstanceGuard() = default;
    virtual Refusal tryAcquire() = 0;
};
