#include "platform/win/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>

namespace win {

namespace {

QString lockFilePath(QString key, const QString& folder) {
    key.replace(u'/', u'_').replace(u'\\', u'_');
    QString base =
        folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) : folder;
    if (base.isEmpty()) base = QDir::tempPath();
    return QDir(base).filePath(key + QStringLiteral(".lock"));
}

}  // namespace

SingleInstance::SingleInstance(const QString& key, const QString& folder)
    : path_(lockFilePath(key, folder)) {}

SingleInstance::~SingleInstance() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

// flock, not fcntl: its lock belongs to the open file, so a second guard in the same process is
// refused too, and closing another descriptor of the file does not drop it. The file is never
// removed: a guard that opened it just before would lock a name nobody else sees.
bool SingleInstance::tryAcquire() {
    if (descriptor_ >= 0) return true;
    const QByteArray path = QFile::encodeName(path_);
    int descriptor = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // Another user's file, or a folder this user may not write: locking needs only to read.
    if (descriptor < 0) descriptor = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return true;
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
        descriptor_ = descriptor;
        return true;
    }
    const bool held = errno == EWOULDBLOCK;
    ::close(descriptor);
    return !held;
}

}  // namespace win
