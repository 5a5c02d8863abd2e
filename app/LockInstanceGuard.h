#pragma once

#include "app/IInstanceGuard.h"
#include "platform/win/SingleInstance.h"

#include <QString>

// The instance guard of the machine: one lock per program folder, so that converters of two
// installations may run side by side.
class LockInstanceGuard : public IInstanceGuard {
public:
    explicit LockInstanceGuard(const QString& programFolder);
    bool tryAcquire() override { return lock_.tryAcquire(); }

private:
    win::SingleInstance lock_;
};
