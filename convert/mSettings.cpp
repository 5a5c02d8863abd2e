/*
 * Creates the process-wide converter profile and login object and fixes the application type for
 * both uses of a profile. ProgramTitle sets up a temporary profile of its own, so it works before
 * InitializeSettings and leaves Converter untouched.
 */
#include "convert/mSettings.h"

#include "convert/cC7VmrConverterEx.h"
#include "convert/cVpnUserLogin.h"

std::shared_ptr<IConverter> Converter;
std::shared_ptr<IUserLogin> UserLogin;

namespace mSettings {

namespace {
constexpr qint32 kApplicationType = 1;  // the multi-branch edition
}  // namespace

void InitializeSettings(qint32& applicationType) {
    Converter = std::make_shared<cC7VmrConverterEx>();
    UserLogin = std::make_shared<cVpnUserLogin>();
    applicationType = kApplicationType;
    Converter->setApplicationType(applicationType);
}

QString ProgramTitle() {
    cC7VmrConverterEx profile;
    profile.setApplicationType(kApplicationType);
    return profile.ApplicationTitle();
}

}  // namespace mSettings
