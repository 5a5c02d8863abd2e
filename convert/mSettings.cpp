#include "convert/mSettings.h"

#include "convert/cC7VmrConverterEx.h"
#include "convert/cVpnUserLogin.h"

std::shared_ptr<IConverter> Converter;
std::shared_ptr<IUserLogin> UserLogin;

namespace mSettings {

void InitializeSettings(qint32& applicationType) {
    Converter = std::make_shared<cC7VmrConverterEx>();
    UserLogin = std::make_shared<cVpnUserLogin>();
    applicationType = 1;
    Converter->setApplicationType(applicationType);
}

}  // namespace mSettings
