#include "convert/mConvIni.h"

#include "services/ProgramFolder.h"
#include "services/cPrivateProfile.h"
#include "services/mShlwVB.h"

QString ConvIniPath() {
    return AddBackslash(ProgramFolder()) + QStringLiteral("conv.ini");
}

QString DatabasePassword(const QString& versionKey) {
    cPrivateProfile ini;
    ini.setFileName(ConvIniPath());
    ini.setSectionName(QStringLiteral("DatabasePasswords"));
    ini.setKeyName(versionKey);
    ini.setDefault(QString());
    return ini.GetString();
}
