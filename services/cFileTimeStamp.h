#pragma once

#include <QDateTime>
#include <QString>

// Reads and sets a file's times, in local time to the second. The getters raise the file layer's error
// for a missing file; the setters never report (a missing or read-only file is left as it is).
// This file system keeps no settable creation time: SetCreationTime changes nothing.
class cFileTimeStamp {
public:
    QDateTime GetCreationTime(const QString& stFilePath) const;
    void SetCreationTime(const QString& stFilePath, const QDateTime& dtCreateTime) const;
    QDateTime GetLastWriteTime(const QString& stFilePath) const;
    void SetLastWriteTime(const QString& stFilePath, const QDateTime& dtUpdateTime) const;
    QDateTime GetLastAccessTime(const QString& stFilePath) const;
    void SetLastAccessTime(const QString& stFilePath, const QDateTime& dtAccessTime) const;
};
