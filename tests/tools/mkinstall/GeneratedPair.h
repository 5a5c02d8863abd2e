#pragma once

#include "platform/jet/Database.h"
#include "tests/support/TempDir.h"
#include "tools/mkinstall/GeneratorReport.h"

#include <QMap>
#include <QString>
#include <memory>

// A pair of installations generated at scale 1 into a temporary folder, shared by the tests of a suite.
class GeneratedPair {
public:
    // zoneEdges: dates on the days clocks moved in the first rows of each table.
    explicit GeneratedPair(quint64 seed = 1, int branches = 3, bool zoneEdges = false);

    QString oldRoot() const { return temp_.windows() + "old\\"; }
    QString newRoot() const { return temp_.windows() + "new\\"; }
    const GeneratorReport& report() const { return report_; }

    jet::Database open(const QString& root, const QString& database) const;
    // Row count of every table of every database, keyed "database/table".
    QMap<QString, long> rowCounts() const;
    // Bytes and last-write time of every file that is not a database, keyed by its path below the
    // temporary folder, with the installation folders named in them replaced by placeholders.
    QMap<QString, QByteArray> plainFiles() const;

    static long count(jet::Database& db, const QString& table);

private:
    TempDir temp_;
    GeneratorReport report_;
};
