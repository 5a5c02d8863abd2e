#pragma once

// The owner of a run's progress window: asked to stop the run once the user has confirmed it.
class IAbortable {
public:
    virtual ~IAbortable() = default;
    virtual void Abort() = 0;
};
