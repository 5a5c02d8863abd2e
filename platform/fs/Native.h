#pragma once

#include <sys/stat.h>
#include <QByteArray>
#include <QString>

// Helpers of the file layer's own sources: native calls and their errors as runtime errors.
namespace fs::native {

QByteArray encoded(const QString& nativePath);
// The folder part of a native path ("/" for a top-level name).
QString parentOf(const QString& nativePath);
// The last part of a native path: the name within its folder.
QString nameOf(const QString& nativePath);
bool statOf(const QString& nativePath, struct stat& st);   // follows links
bool lstatOf(const QString& nativePath, struct stat& st);  // does not
// The runtime's number for errno; a missing name is 53 when its folder exists, else 76.
long errorNumber(int error, const QString& nativePath);
// Raises the runtime error for errno, naming the Windows-form path.
[[noreturn]] void raiseErrno(int error, const QString& nativePath, const QString& windowsPath);
// The same for a read: a missing name raises as above; any other failure raises 75 (the runtime's
// "Path/File access error") with a description that says the path could not be read and why, naming
// it natively. The runtime's own text for 70 says "cannot write", which a failed read is not.
[[noreturn]] void raiseReadErrno(int error, const QString& nativePath, const QString& windowsPath);
// Whether a native name has a Windows form: no "\" and no control character (Windows allows neither).
bool hasWindowsForm(const QString& name);
// The process's file-creation mask.
mode_t creationMask();

}  // namespace fs::native
