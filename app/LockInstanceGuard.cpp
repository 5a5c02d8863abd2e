#include "app/LockInstanceGuard.h"

#include <QCryptographicHash>

namespace {

QString keyFor(const QString& programFolder) {
    const QByteArray hash =
        QCryptographicHash::hash(programFolder.toCaseFolded().toUtf8(), QCryptographicHash::Sha1);
    return QStringLiteral("vmrconv-") + QString::fromLatin1(hash.toHex().left(16));
}

}  // namespace

LockInstanceGuard::LockInstanceGuard(const QString& programFolder) : lock_(keyFor(programFolder)) {}
