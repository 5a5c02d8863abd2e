#pragma once

#include <QString>

// What a person reads: the native form of this system's Windows-form paths ("Z:\srv\old" is
// "/srv/old"). Purely textual, the disk is not asked; files written for the new installation keep
// the Windows form.
namespace fs {

// A path on the pseudo-drive in native form; any other text is returned as it is.
QString displayPath(const QString& path);
// Every pseudo-drive path inside a message in native form. A path runs to the end of its line, as
// the messages put it last or follow it with Japanese text that holds no backslash.
QString displayText(const QString& text);

}  // namespace fs
