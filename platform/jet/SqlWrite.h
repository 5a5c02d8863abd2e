#pragma once

#include "platform/jet/Connection.h"
#include "platform/jet/Statement.h"
#include "platform/jet/TableInfo.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace jet {

// A statement run through Execute. An INSERT or UPDATE of a table is held to the store rules of
// record sets: every row it wrote is read back, each value it set is converted to its column's type
// (3163, 3421, 6) and checked (3058, 3314, 3315), and written again where the conversion changed
// it; a new row gets the defaults of the columns the INSERT left out and its autonumber. A failure
// undoes the whole statement. Other statements run as they are.
class SqlWrite {
public:
    // Prepares the translated statement; a SELECT raises 3065.
    SqlWrite(Connection& connection, const QString& jetSql, const QString& sqliteSql);
    // Runs it inside the connection's write transaction; returns the rows it changed.
    long run();

private:
    struct Row {
        qint64 rowid = 0;
        std::vector<QVariant> values;  // per column of columns_
    };

    void findTarget(const QString& sqliteSql);
    void prepareReturning(const QString& jetSql, const QString& sqliteSql);
    long runPlainly();
    long runHeldToRules();
    void apply(Row& row);
    QVariant rowValue(const Row& row, int column) const;
    QVariant storedValue(int column, const QVariant& written, bool given);
    void rewrite(const Row& row);

    Connection& connection_;
    std::unique_ptr<Statement> statement_;
    bool inserting_ = false;
    QString targetName_;
    QStringList setColumns_;  // an UPDATE's assigned columns, as the table names them
    std::shared_ptr<const TableInfo> table_;
    std::vector<int> columns_;  // table columns the RETURNING clause reads back, in its order
    std::vector<char> given_;   // per table column: the INSERT gave it a value
    std::vector<char> inPrimaryKey_;
    std::vector<std::shared_ptr<Connection::AutoNumber>> counters_;  // per table column
    std::unique_ptr<Statement> rewrite_;
};

}  // namespace jet
