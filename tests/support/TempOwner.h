#pragma once

#include <QLockFile>
#include <QString>
#include <QStringList>

#include <memory>

// The mark of a live test folder: a lock file beside it ("<folder>.owner") that its process holds, as
// the program's private copies hold theirs. A test process that is killed or crashes cannot remove
// its folders; the next one to make a folder removes every folder whose owner is gone, so that runs of
// the suite, kills and crashes among them, do not fill the machine's temporary space.
class TempOwner {
public:
    // Takes the mark of a folder just made; the first call in a process sweeps first.
    static std::unique_ptr<QLockFile> take(const QString& folder);
    // Removes the marked folders in `temporary` whose owner is gone, and their marks; the ones removed.
    static QStringList sweep(const QString& temporary);
};
