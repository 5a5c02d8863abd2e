#include "convert/mConvIni.h"

#include "platform/fs/FileSystem.h"
#include "services/ProgramFolder.h"
#include "services/cPrivateProfile.h"
#include "services/mShlwVB.h"

namespace {

const QString kPasswordSection = QStringLiteral("DatabasePasswords");

cPrivateProfile passwordProfile(const QString& versionKey) {
    cPrivateProfile ini;
    ini.setFileName(ConvIniPath());
    ini.setSectionName(kPasswordSection);
    ini.setKeyName(versionKey);
    ini.setDefault(QString());
    return ini;
}

// Whether a section line ("key=value") names the key; INI keys ignore letter case and blanks.
bool namesKey(const QString& line, const QString& key) {
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    return equals >= 0 && line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0;
}

}  // namespace

QString ConvIniPath() {
    return AddBackslash(ProgramFolder()) + QStringLiteral("conv.ini");
}

QString DatabasePassword(const QString& versionKey) {
    return passwordProfile(versionKey).GetString();
}

QString DatabasePasswordProblem(const QString& versionKey) {
    const QString path = ConvIniPath();
    if (!fs::fileExists(path))
        return QStringLiteral("設定ファイル conv.ini が見つかりません（") + path + QStringLiteral("）。");
    const QStringList lines = passwordProfile(versionKey).GetSectionValues();
    if (lines.isEmpty())
        return QStringLiteral("設定ファイル conv.ini に [") + kPasswordSection +
               QStringLiteral("] セクションがないか、空です。");
    for (const QString& line : lines)
        if (namesKey(line, versionKey)) return QString();
    return QStringLiteral("設定ファイル conv.ini の [") + kPasswordSection +
           QStringLiteral("] セクションに ") + versionKey + QStringLiteral(" の設定がありません。");
}
