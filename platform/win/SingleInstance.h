#pragma once

#include <QLockFile>
#include <QString>

namespace win {

// Tells a second running instance of the program apart from the first: a lock file named after the
// key in the user's runtime folder. Held until the guard is destroyed; a crashed holder leaves no lock.
class SingleInstance {
public:
    // folder: a native folder for the lock file; the user's runtime folder when empty.
    explicit SingleInstance(const QString& key, const QString& folder = QString());

    // True when this guard holds the lock (already or now); false while another guard holds it.
    bool tryAcquire();
    bool isAcquired() const { return lock_.isLocked(); }

private:
    QLockFile lock_;
};

}  // namespace win
