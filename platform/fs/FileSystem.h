#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The file-system boundary. Paths are Windows-form ("Z:\srv\new\db\C7VmrDB.mdb" is
// /srv/new/db/C7VmrDB.mdb); this is the only place that hands a native path to the system.
// Errors are vb::VbError with the scripting runtime's numbers (53, 58, 61, 70, 75, 76).
namespace fs {

// Native path for a Windows-form path, each existing component resolved without regard to case.
QString toNative(const QString& path);
// Windows-form path for a native one.
QString toWindows(const QString& nativePath);

bool fileExists(const QString& path);    // false for a folder
bool folderExists(const QString& path);  // false for a file
qint64 fileSize(const QString& path);

QByteArray readFile(const QString& path);
// Replaces the file atomically (temporary file in the same folder, then rename); the folder must exist.
void writeFile(const QString& path, const QByteArray& bytes);
void appendFile(const QString& path, const QByteArray& bytes);

// Last-write time, to the whole second.
QDateTime lastWriteTime(const QString& path);

}  // namespace fs
