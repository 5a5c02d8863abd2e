/*
 * Turns a numeric folder id into a Windows-form path: ProgramFiles has a fixed folder, the other
 * known ids go through a table to a standard location, and an unknown id gives an empty string.
 */
#include "platform/win/SpecialFolder.h"

#include "platform/win/PathForm.h"

#include <QDir>
#include <QHash>
#include <QStandardPaths>

namespace win {

namespace {

const QHash<int, QStandardPaths::StandardLocation>& userLocations() {
    // Built once, on the first call; both desktop ids lead to the same folder.
    static const QHash<int, QStandardPaths::StandardLocation> locations = {
        {Desktop, QStandardPaths::DesktopLocation},       {DesktopDirectory, QStandardPaths::DesktopLocation},
        {Personal, QStandardPaths::DocumentsLocation},    {MyPictures, QStandardPaths::PicturesLocation},
        {AppData, QStandardPaths::GenericConfigLocation}, {LocalAppData, QStandardPaths::GenericDataLocation},
        {Profile, QStandardPaths::HomeLocation},
    };
    return locations;
}

}  // namespace

QString specialFolderPath(int id) {
    if (id == ProgramFiles) return windowsForm(QStringLiteral("/opt"));  // where add-on programs live here
    auto it = userLocations().constFind(id);
    if (it == userLocations().constEnd()) return QString();
    // cleanPath drops a trailing or doubled slash before the conversion.
    QString native = QDir::cleanPath(QStandardPaths::writableLocation(*it));
    return windowsForm(native);
}

}  // namespace win
