#pragma once

#include <QString>

namespace win {

// The platform's special-folder codes that have a folder here.
enum SpecialFolderId : int {
    Desktop = 0x00,
    Personal = 0x05,  // documents
    DesktopDirectory = 0x10,
    AppData = 0x1A,
    LocalAppData = 0x1C,
    ProgramFiles = 0x26,
    MyPictures = 0x27,
    Profile = 0x28,
};

// The special folder's path in Windows form without a trailing backslash, as the platform gives it
// ("Z:\opt" for the program files); the empty text for a code without a folder here. The folder is
// not created.
QString specialFolderPath(int id);

}  // namespace win
