#pragma once

#include "tools/snapshot/InstallationSnapshot.h"

#include <QStringList>

// Where two snapshots part: each difference named by database, table, row and column, by file, or
// by INI file, section and key: databases first, then INI entries, then files.
class SnapshotDiff {
public:
    // At most `limit` differences, the first ones; empty when the snapshots are the same.
    static QStringList differences(const InstallationSnapshot& before, const InstallationSnapshot& after,
                                   int limit = 10);

private:
    explicit SnapshotDiff(int limit) : limit_(limit) {}
    bool full() const { return found_.size() >= limit_; }
    void add(const QString& difference) {
        if (!full()) found_.append(difference);
    }

    void compareDatabases(const InstallationSnapshot& before, const InstallationSnapshot& after);
    void compareTable(const QString& where, const InstallationSnapshot::Table& before,
                      const InstallationSnapshot::Table& after);
    void compareRows(const QString& where, const QStringList& columns, const QStringList& before,
                     const QStringList& after);
    void compareFiles(const InstallationSnapshot& before, const InstallationSnapshot& after);
    void compareIniFiles(const InstallationSnapshot& before, const InstallationSnapshot& after);
    void compareIni(const QString& path, const QList<InstallationSnapshot::IniEntry>& before,
                    const QList<InstallationSnapshot::IniEntry>& after);

    int limit_;
    QStringList found_;
};
