/*
 * Translates special-folder codes into Windows-form paths. Program files has a fixed folder; the
 * other codes go through a table to Qt's standard locations, whose cleaned path is then converted.
 */
#include "platform/win/KnownFolders.h"

#include "platform/fs/FileSystem.h"
#include "platform/vb/VbError.h"

#include <QDir>
#include <QHash>
#include <QStandardPaths>

namespace win {

namespace {

const QHash<int, QStandardPaths::StandardLocation>& userLocations() {
    // Both desktop codes share one folder; the Generic locations leave out the application's own
    // subfolder.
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
    if (id == ProgramFiles) return fs::toWindows(QStringLiteral("/opt"));  // where add-on programs live here
    auto it = userLocations().constFind(id);
    // An unlisted code ends here, before the iterator is dereferenced.
    if (it == userLocations().constEnd()) return QString();
    try {
        return fs::toWindows(QDir::cleanPath(QStandardPaths::writableLocation(*it)));
    } catch (const vb::VbError&) {
        return QString();  // a name holding "\" has no Windows form
    }
}

}  // namespace win
