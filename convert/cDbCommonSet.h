/*
 * Passes the driver's calls straight through to one cDbCommon held by value, so the driver works
 * against IDatabaseSet alone. Paths and passwords must be set before OpenDb, which reads them;
 * Backup and Compact work from the same stored paths. CloseDb is the one call with handling of its
 * own.
 */
#pragma once

#include "convert/IDatabaseSet.h"
#include "db/cDbCommon.h"

// The driver's database set over the toolkit's set of five databases.
class cDbCommonSet : public IDatabaseSet {
public:
    // One password serves both old databases, main and mail; the new pair shares the other.
    void setOldDatabasePassword(const QString& password) override { set_.setOldDatabasePassword(password); }
    void setNewDatabasePassword(const QString& password) override { set_.setNewDatabasePassword(password); }
    void setOldDatabasePath(const QString& path) override { set_.setOldDatabasePath(path); }
    void setNewDatabasePath(const QString& path) override { set_.setNewDatabasePath(path); }
    void setOldMailDatabasePath(const QString& path) override { set_.setOldMailDatabasePath(path); }
    void setNewMailDatabasePath(const QString& path) override { set_.setNewMailDatabasePath(path); }
    // The support database has no password setter: OpenDb opens it without one.
    void setConvertDatabasePath(const QString& path) override { set_.setConvertDatabasePath(path); }
    QString NewDatabasePath() const override { return set_.NewDatabasePath(); }
    QString NewDatabasePassword() const override { return set_.NewDatabasePassword(); }

    bool OpenDb() override { return set_.OpenDb(); }
    // Raises a failed commit as vb::VbError, where OpenDb, Backup and Compact record it and return
    // false.
    void Settle() override { set_.Settle(); }
    bool CloseDb() override;
    bool Backup() override { return set_.Backup(); }
    QStringList BackupFiles() const override { return set_.BackupFiles(); }
    bool Compact() override { return set_.Compact(); }

    jet::Database OldDatabase() override { return set_.OldDatabase(); }
    jet::Database NewDatabase() override { return set_.NewDatabase(); }
    jet::Database OldMailDatabase() override { return set_.OldMailDatabase(); }
    jet::Database NewMailDatabase() override { return set_.NewMailDatabase(); }
    jet::Database ConvertDatabase() override { return set_.ConvertDatabase(); }

private:
    cDbCommon set_;
};
