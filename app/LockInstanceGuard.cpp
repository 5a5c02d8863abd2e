#include "app/LockInstanceGuard.h"

#include "platform/fs/FileSystem.h"
#include "platform/vb/VbError.h"

#include <QCryptographicHash>

namespace {

QString userKeyFor(const QString& programFolder) {
    const QByteArray hash =
        QCryptographicHash::hash(programFolder.toCaseFolded().toUtf8(), QCryptographicHash::Sha1);
    return QStringLiteral("vmrconv-") + QString::fromLatin1(hash.toHex().left(16));
}

// A program folder without a native form has no file to lock (and nothing to convert into).
QString nativeOf(const QString& programFolder) {
    try {
        return fs::toNative(programFolder);
    } catch (const vb::VbError&) {
        return QString();
    }
}

// Beside conv.ini and the conversion logs.
const QString kInstallationKey = QStringLiteral("conv");

}  // namespace

LockInstanceGuard::LockInstanceGuard(const QString& programFolder, const QString& userFolder)
    : user_(userKeyFor(programFolder), userFolder) {
    const QString folder = nativeOf(programFolder);
    if (!folder.isEmpty()) installation_.emplace(kInstallationKey, folder);
}

IInstanceGuard::Refusal LockInstanceGuard::tryAcquire() {
    if (!user_.tryAcquire()) return Refusal::SecondInstance;
    if (installation_ && !installation_->tryAcquire()) return Refusal::InstallationInUse;
    return Refusal::None;
}
