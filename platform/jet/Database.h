#pragma once

#include <functional>

#include "platform/jet/ChangeStamp.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/TableDef.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace jet {

class Connection;

// An open database (see DbEngine.h to open, create and compact one). A handle: copies share the
// open file; it closes when Close is called or the last handle and record set are gone.
class Database {
public:
    Database() = default;

    bool isOpen() const;
    QString Name() const;  // the path it was opened with
    // Commits what was written and closes; record sets made from it become unusable (3420).
    void Close();

    // Runs an action statement (DELETE, UPDATE, CREATE, DROP, "ALTER TABLE t ALTER COLUMN c
    // COUNTER(seed, step)", ...) and returns the rows it changed. A SELECT raises 3065.
    long Execute(const QString& sql);
    // A SELECT text, or a table or query name for all of its rows.
    Recordset OpenRecordset(const QString& sql);

    // Tables in creation order, then the engine's own (Attributes dbSystemObject).
    QList<TableDef> TableDefs() const;
    TableDef TableDefs(const QString& name) const;  // without regard to case; 3265
    TableDef CreateTableDef(const QString& name) const;
    void AppendTableDef(TableDef& tableDef);  // 3010 when the table exists

    // The field names of a query (a SELECT text, or the name of a table or saved query) without
    // running it, "T.col" reported as "col".
    QStringList QueryFieldNames(const QString& sqlOrName) const;

    // Sets the counter of an autonumber column: the next row gets max(seed, largest value + 1).
    void setAutoNumberSeed(const QString& table, const QString& column, qint64 seed, qint64 step = 1);

    // Tells a reader that keeps rows whether the file may have changed since it read them; nothing
    // when the database is closed. Neither raises nor takes a commit failure kept for the next call.
    std::optional<ChangeStamp> changeStamp() const;

    // Commits the pending batch of writes, so that a copy of the file holds them.
    void Commit();
    // Commits, then raises the first commit failure since the last Settle, also one that an earlier
    // call raised to a caller that only recorded it (a batch committed by the timer included): what
    // was written counts as done only after this.
    void Settle();

    // Runs the work with no batch committed in its middle, then commits: its writes (tables, fields,
    // indexes, rows) reach the file together, and a process killed meanwhile leaves none of them.
    // An error leaves what the work wrote pending, to be committed as any other write.
    void inOneBatch(const std::function<void()>& work);

private:
    friend Database OpenDatabase(const QString& path, const QString& connect);
    friend Database OpenDatabaseReadOnly(const QString& path, const QString& connect);
    friend Database CreateDatabase(const QString& path, const QString& password);
    explicit Database(std::shared_ptr<Connection> connection) : connection_(std::move(connection)) {}
    Connection& connection() const;

    std::shared_ptr<Connection> connection_;
};

}  // namespace jet
