/*
 * Converts by swapping slashes and adding or removing "Z:": "/opt/a" becomes "Z:\opt\a" and back.
 * Empty text stays empty one way but becomes "/" the other.
 */
#include "platform/win/PathForm.h"

namespace win {

QString windowsForm(const QString& nativePath) {
    if (nativePath.isEmpty()) return QString();
    QString path = nativePath;
    path.replace(u'/', u'\\');
    return QStringLiteral("Z:") + path;
}

QString nativeForm(const QString& windowsPath) {
    QString path = windowsPath;
    if (path.startsWith(QStringLiteral("Z:"), Qt::CaseInsensitive)) path.remove(0, 2);
    path.replace(u'\\', u'/');
    return path.isEmpty() ? QStringLiteral("/") : path;
}

}  // namespace win
