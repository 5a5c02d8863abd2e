#pragma once

#include "app/IInstanceGuard.h"
#include "platform/win/SingleInstance.h"

#include <QString>
#include <optional>

// The instance guard of the machine, with two locks per program folder (the new installation), so
// that converters of two installations may run side by side. This user's lock, in the user's
// runtime folder, tells a second instance apart; the installation's lock, a file in the program
// folder that every user and login shares, keeps a second conversion off an installation that one is
// converting. Nothing goes into the old installation.
class LockInstanceGuard : public IInstanceGuard {
public:
    // userFolder: a native folder for this user's lock; the user's runtime folder when empty.
    explicit LockInstanceGuard(const QString& programFolder, const QString& userFolder = QString());
    Refusal tryAcquire() override;

private:
    win::SingleInstance user_;
    std::optional<win::SingleInstance> installation_;  // none without a native program folder
};
