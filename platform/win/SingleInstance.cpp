#include "platform/win/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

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

SingleInstance::SingleInstance(const QString& key, const QString& folder) : lock_(lockFilePath(key, folder)) {
    lock_.setStaleLockTime(0);  // a long-running first instance never counts as stale
}

bool SingleInstance::tryAcquire() {
    return lock_.isLocked() || lock_.tryLock(0);
}

}  // namespace win
