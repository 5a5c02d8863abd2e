#pragma once

#include "platform/jet/Database.h"
#include "platform/vb/VbError.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// The rows of one query grouped by a whole-number key column, read once at the first lookup: a row
// loop that needs "the rows whose key is n" then costs a hash probe instead of a query per row.
// Within a key the rows keep the query's order; a row whose key is Null or not a whole number is
// met by no lookup, as "key=n" never meets it. Only for tables the loop does not write to.
class KeyedRows {
public:
    using Row = QVariantList;  // the values of the columns, in the order given

    KeyedRows(jet::Database db, QString sql, QString keyColumn, QStringList columns);

    // The rows of the key, none when it has none. A query that cannot be read raises its error here,
    // at every lookup, as the query per row did.
    const QList<Row>& rowsOf(qint64 key);
    // The first row of the key, or nothing.
    const Row* firstOf(qint64 key);
    // The key "key=n" meets: a whole number, stored as one or as a double without a fraction.
    static std::optional<qint64> keyOf(const QVariant& value);

private:
    void load();

    jet::Database db_;
    QString sql_;
    QString keyColumn_;
    QStringList columns_;
    bool loaded_ = false;
    std::optional<vb::VbError> failure_;
    QHash<qint64, QList<Row>> rows_;
};
