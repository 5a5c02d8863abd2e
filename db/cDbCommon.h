#pragma once

#include "platform/jet/Database.h"

#include <QString>
#include <QStringList>

// The five databases of one run: the old main and mail databases, the new main and mail databases
// and the converter's support database. Opens and closes them together, backs up the new ones
// before the run writes to them and compacts them after they are closed.
class cDbCommon {
public:
    virtual ~cDbCommon() = default;

    const QString& ConvertDatabasePath() const { return convertPath_; }
    void setConvertDatabasePath(const QString& value) { convertPath_ = value; }
    const QString& OldDatabasePassword() const { return oldPassword_; }
    void setOldDatabasePassword(const QString& value) { oldPassword_ = value; }
    const QString& NewDatabasePassword() const { return newPassword_; }
    void setNewDatabasePassword(const QString& value) { newPassword_ = value; }
    const QString& OldDatabasePath() const { return oldPath_; }
    void setOldDatabasePath(const QString& value) { oldPath_ = value; }
    const QString& NewDatabasePath() const { return newPath_; }
    void setNewDatabasePath(const QString& value) { newPath_ = value; }
    const QString& OldMailDatabasePath() const { return oldMailPath_; }
    void setOldMailDatabasePath(const QString& value) { oldMailPath_ = value; }
    const QString& NewMailDatabasePath() const { return newMailPath_; }
    void setNewMailDatabasePath(const QString& value) { newMailPath_ = value; }

    // Handles that are not open (none) before OpenDb and after CloseDb.
    jet::Database OldDatabase() const { return oldDb_; }
    jet::Database NewDatabase() const { return newDb_; }
    jet::Database OldMailDatabase() const { return oldMailDb_; }
    jet::Database NewMailDatabase() const { return newMailDb_; }
    jet::Database ConvertDatabase() const { return convertDb_; }

    // True when all five are open (the old two read-only); on a failure none stays open.
    bool OpenDb();
    // Commits what the open databases hold uncommitted, then raises the first commit failure any
    // of them met since the last Settle (see jet::Database::Settle).
    void Settle();
    // Closes all five, in the order they were opened; False when any failed (recorded like the
    // failures of the other operations: a commit the engine could not make loses rows).
    bool CloseDb();
    // Copies both new databases to "restore\CNV_" plus a 17-digit stamp beside the new main database.
    bool Backup();
    // The copies the last successful Backup made (main, then mail); empty before one.
    const QStringList& BackupFiles() const { return backupFiles_; }
    // Compacts both new databases, then replaces each by its compacted copy; one without free space
    // stays as it is.
    bool Compact();

protected:
    // Replaces a database by its compacted copy in one rename; a seam for failure tests.
    virtual void replaceByCompacted(const QString& compacted, const QString& database);

private:
    void closeOpened();
    void compactInto(const QString& database, const QString& compacted) const;

    QString oldPassword_;
    QString newPassword_;
    QString oldPath_;
    QString newPath_;
    QString oldMailPath_;
    QString newMailPath_;
    jet::Database oldDb_;
    jet::Database newDb_;
    jet::Database oldMailDb_;
    jet::Database newMailDb_;
    QString convertPath_;
    jet::Database convertDb_;
    QStringList backupFiles_;
};
