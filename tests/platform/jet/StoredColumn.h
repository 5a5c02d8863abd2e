#pragma once

#include <sqlite3.h>

#include <QByteArray>
#include <QList>
#include <QString>

// The first column of each row of a query, read with SQLite itself past the engine: what the file
// really holds.
inline QList<QByteArray> storedColumn(const QString& nativePath, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(nativePath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    QList<QByteArray> rows;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        rows << reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}
