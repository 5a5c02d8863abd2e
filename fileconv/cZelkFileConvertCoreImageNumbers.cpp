// Image numbers of the flyer and information settings, renumbered by the new version.
#include "fileconv/cZelkFileConvertCore.h"

QString cZelkFileConvertCore::ConvertImageNo(const QString& oldNumber) {
    // Only the plain decimal spellings "0" to "24" are known; "08" or "3a" are not.
    bool ok = false;
    const int number = oldNumber.toInt(&ok);
    if (!ok || oldNumber != QString::number(number) || number < 0 || number > 24)
        return QStringLiteral("999");
    switch (number) {
        case 0:
            return QStringLiteral("1");
        case 1:
            return QStringLiteral("2");
        case 2:
            return QStringLiteral("11");
        case 3:
            return QStringLiteral("12");
        case 24:
            return QStringLiteral("9");
        default:
            break;
    }
    if (number <= 8) return oldNumber;
    return QString::number(number + 4);
}
