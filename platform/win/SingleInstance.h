#pragma once

#include <QString>

namespace win {

// Tells a second running instance of the program apart from the first: an exclusive lock on a file
// named after the key. The system drops the lock when its holder ends, however it ends, so a killed
// holder blocks nobody; the file stays and the next guard locks it again.
class SingleInstance {
public:
    // folder: a native folder for the lock file; the user's runtime folder when empty.
    explicit SingleInstance(const QString& key, const QString& folder = QString());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // False only while another guard holds the lock. A lock file that can be neither made nor
    // opened guards nothing and refuses nobody (true, without holding).
    bool tryAcquire();
    bool isAcquired() const { return descriptor_ >= 0; }

private:
    QString path_;
    int descriptor_ = -1;
};

}  // namespace win
