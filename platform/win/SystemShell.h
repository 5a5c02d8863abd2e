#pragma once

#include "platform/win/IShell.h"

#include <QUrl>
#include <functional>

namespace win {

// The real shell: a file opens in the program the desktop associates with it; programs start
// detached with their arguments handed over as they are.
class SystemShell : public IShell {
public:
    using Opener = std::function<bool(const QUrl&)>;

    // The opener hands a URL to the desktop; tests give one that only records.
    explicit SystemShell(Opener opener = {});

    int execute(const QString& verb, const QString& path, const QString& parameters) override;
    StartResult startDetached(const QString& program, const QStringList& arguments) override;

private:
    Opener opener_;
};

}  // namespace win
