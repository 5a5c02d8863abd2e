#pragma once

#include <QString>

// What makes a folder an old installation: its main database in its db folder. The folder page takes
// a folder by this rule, and the file conversion changes nothing in place inside such a folder.
class OldInstallation {
public:
    OldInstallation() = default;
    explicit OldInstallation(const QString& databaseFile) : databaseFile_(databaseFile) {}

    // The folder's database of that name: the folder, "db\" and the name.
    static QString DatabasePath(const QString& folder, const QString& databaseFile);
    QString DatabasePath(const QString& folder) const { return DatabasePath(folder, databaseFile_); }
    // False for every folder while no database file is known.
    bool Is(const QString& folder) const;
    // Why Is may have said no without seeing the database: the first of the folder and its db folder
    // that is there but cannot be read, in Windows form; empty when both could be.
    QString Unreadable(const QString& folder) const;
    // The nearest folder on the path, its own folder first, that is an old installation, looked for
    // on the place the path names once its links are followed; empty when there is none.
    QString Enclosing(const QString& path) const;
    // As Enclosing, for a path a setting names that may not be there yet (a folder made later, such as
    // the new program's daily backup folder): looked for from the nearest folder on it that is there.
    QString EnclosingNamed(const QString& path) const;

private:
    // The nearest old installation from the real (native) path on: the path itself too when withFolder,
    // else from the folder it is in.
    QString lookUpFrom(const QString& real, bool withFolder) const;

    QString databaseFile_;
};
