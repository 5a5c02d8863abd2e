#pragma once

#include <QString>

// Helpers of the folder dialog.

// The status line shows the selection's path; OK is enabled only while the path is longer than two
// characters, so that a node without a file-system path cannot be confirmed and a drive root can.
bool CanConfirmFolder(const QString& path);
// The folder of a special-folder number, or the empty text when there is none.
QString SpecialFolderPath(qint32 id);
// The Windows version the users choose the dialog style by: major + minor / 100. This system
// behaves as an NT-family 6.1, so the users choose the style with the status line and usage hint.
float GetWindowsVersion();
bool IsWindowsNT();
