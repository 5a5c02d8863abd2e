/*
 * Reads the database passwords from conv.ini and words the messages for when that cannot work.
 * DatabasePassword gives only the value, so a missing entry looks like an empty one;
 * DatabasePasswordProblem tells them apart by checking the file, then the section, then the key.
 * Nothing is cached: each call builds its profile and path anew.
 */
#include "convert/mConvIni.h"

#include "platform/fs/DisplayPath.h"
#include "platform/fs/FileSystem.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/vb/VbError.h"
#include "services/ProgramFolder.h"
#include "services/cPrivateProfile.h"
#include "services/mShlwVB.h"

namespace {

const QString kPasswordSection = QStringLiteral("DatabasePasswords");
// The file ships with the program: a copy from its medium, or a new installation, puts it back.
const QString kRestore = QStringLiteral(
    "\r\nコンバートプログラムのインストールメディアから conv.ini をプログラムフォルダにコピーし直すか、"
    "コンバートプログラムを再インストールしてください。");
// Must stay below kRestore: constants in one source file are initialised in the order they are
// defined, and this one copies that text.
const QString kRightsOrRestore = QStringLiteral("\r\nファイルのアクセス権を確認してください。") + kRestore;

cPrivateProfile passwordProfile(const QString& versionKey) {
    cPrivateProfile ini;
    ini.setFileName(ConvIniPath());
    ini.setSectionName(kPasswordSection);
    ini.setKeyName(versionKey);
    // This default is what DatabasePassword answers for a missing key.
    ini.setDefault(QString());
    return ini;
}

// Whether a section line ("key=value") names the key; INI keys ignore letter case and blanks.
bool namesKey(const QString& line, const QString& key) {
    // Only the part before the first equals sign is compared, so a password may contain one: "
    // c7vmr =a=b" names C7Vmr. A line without the sign names no key.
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

QString ConvIniProblem() {
    const QString path = ConvIniPath();
    if (!fs::fileExists(path))
        return QStringLiteral("設定ファイル conv.ini が見つかりません（") + fs::displayPath(path) +
               QStringLiteral("）。") + kRestore;
    // The section names themselves are not used; the read is made for the error it raises when the
    // file is there but cannot be read.
    try {
        profile::getSectionNames(path);
    } catch (const vb::VbError&) {
        return QStringLiteral("設定ファイル conv.ini を読み取れません（") + fs::displayPath(path) +
               QStringLiteral("）。") + kRightsOrRestore;
    }
    return QString();
}

QString DatabasePasswordProblem(const QString& versionKey) {
    const QString fileProblem = ConvIniProblem();
    // Comes first, so that an unreadable file is not reported as a missing section.
    if (!fileProblem.isEmpty()) return fileProblem;
    const QString named =
        QStringLiteral("設定ファイル conv.ini（") + fs::displayPath(ConvIniPath()) + QStringLiteral("）");
    const QStringList lines = passwordProfile(versionKey).GetSectionValues();
    if (lines.isEmpty())
        return named + QStringLiteral("に [") + kPasswordSection +
               QStringLiteral("] セクションがないか、空です。") + kRestore;
    // The key alone counts: "C7Vmr=" with nothing after it is no problem here.
    for (const QString& line : lines)
        if (namesKey(line, versionKey)) return QString();
    return named + QStringLiteral("の [") + kPasswordSection + QStringLiteral("] セクションに ") +
           versionKey + QStringLiteral(" の設定がありません。") + kRestore;
}
