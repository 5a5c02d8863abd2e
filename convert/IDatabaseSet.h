#pragma once

#include "platform/jet/Database.h"

#include <QString>
#include <QStringList>

// The driver's view of the set of five databases (old main, new main, old mail, new mail, support):
// set the passwords and paths, open, back up, close, compact. The set records its own failures in the
// result text and the log. Handles are valid from a successful OpenDb until CloseDb.
class IDatabaseSet {
public:
    virtual ~IDatabaseSet() = default;

    virtual void setOldDatabasePassword(const QString& password) = 0;
    virtual void setNewDatabasePassword(const QString& password) = 0;
    virtual void setOldDatabasePath(const QString& path) = 0;
    virtual void setNewDatabasePath(const QString& path) = 0;
    virtual void setOldMailDatabasePath(const QString& path) = 0;
    virtual void setNewMailDatabasePath(const QString& path) = 0;
    virtual void setConvertDatabasePath(const QString& path) = 0;
    virtual QString NewDatabasePath() const = 0;
    virtual QString NewDatabasePassword() const = 0;

    virtual bool OpenDb() = 0;
    // Commits what the open databases hold uncommitted and raises (vb::VbError) the first commit
    // failure any of them met since the last call, even one a caller already recorded; records
    // nothing itself.
    virtual void Settle() = 0;
    // False when a database could not be closed cleanly (a final commit lost); the failure is recorded.
    virtual bool CloseDb() = 0;
    virtual bool Backup() = 0;
    // The copies the last successful Backup made, the new main database's first, then the mail one's.
    virtual QStringList BackupFiles() const = 0;
    virtual bool Compact() = 0;

    virtual jet::Database OldDatabase() = 0;
    virtual jet::Database NewDatabase() = 0;
    virtual jet::Database OldMailDatabase() = 0;
    virtual jet::Database NewMailDatabase() = 0;
    virtual jet::Database ConvertDatabase() = 0;
};
