#pragma once

#include <QString>

namespace jet {
class Database;
}

// Answers whether a database belongs to the newer product line. In this program every database does:
// the answers are fixed and the database is never opened, so the path and password are not kept.
class cSeriesChecker {
public:
    void setDatabasePath(const QString& path) { (void)path; }
    void setDatabasePassword(const QString& password) { (void)password; }
    bool IsNewSeries() const { return true; }
    qint32 SeriesNumber() const { return 2; }
    QString Version() const { return QStringLiteral("7.0"); }
    QString ProductName() const { return QStringLiteral("＠harbel-Velmor"); }
    // Whether the database has a table of that name (letter case aside) that is not the engine's own.
    static bool TableExists(const jet::Database& database, const QString& table);
};
