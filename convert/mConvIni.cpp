#include "convert/mConvIni.h"

#include "platform/fs/FileSystem.h"
#include "platform/profile/PrivateProfile.h"
#include "services/mShlwVB.h"

#include <QCoreApplication>

namespace {

QString& programFolderOverride() {
    static QString folder;
    return folder;
}

}  // namespace

QString ProgramFolder() {
    if (!programFolderOverride().isEmpty()) return AddBackslash(programFolderOverride());
    return AddBackslash(fs::toWindows(QCoreApplication::applicationDirPath()));
}

void SetProgramFolder(const QString& folder) {
    programFolderOverride() = folder;
}

QString ConvIniPath() {
    return ProgramFolder() + QStringLiteral("conv.ini");
}

QString DatabasePassword(const QString& versionKey) {
    return profile::getString(ConvIniPath(), QStringLiteral("DatabasePasswords"), versionKey);
}
