#pragma once

#include "convert/IConverter.h"
#include "convert/IUserLogin.h"

#include <memory>

// The process-wide converter profile and login object: empty until InitializeSettings, released by
// the window that set them when it unloads.
extern std::shared_ptr<IConverter> Converter;
extern std::shared_ptr<IUserLogin> UserLogin;

namespace mSettings {

// The build's choice: the live profile as Converter, a VPN login as UserLogin, application type 1
// (multi-branch), written into the caller's variable and set on the profile.
void InitializeSettings(qint32& applicationType);
// The wizard's title under the build's choice: the program's title.
QString ProgramTitle();

}  // namespace mSettings
