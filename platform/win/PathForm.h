#pragma once

#include <QString>

namespace win {

// Windows-form <-> native path for the stand-ins of this folder, without resolving letter case.
// Stands in for fs::toWindows and fs::toNative until the file layer is built; calls go there then.
QString windowsForm(const QString& nativePath);
QString nativeForm(const QString& windowsPath);

}  // namespace win
