#pragma once

#include "platform/jet/Database.h"
#include "platform/vb/VbError.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <span>
#include <vector>

// The rows of one query grouped by a whole-number key column, read once at the first lookup: a row
// loop that needs "the rows whose key is n" then costs a hash probe instead of a query per row.
// Within a key the rows keep the query's order; a row whose key is Null or not a whole number is
// met by no lookup, as "key=n" never meets it. Only for tables the loop does not write to.
// The values of all rows lie in a few large blocks: a table of many rows costs no list of its own per
// row.
class KeyedRows {
public:
    // The values of one row's columns, in the order given.
    class Row {
    public:
        const QVariant& at(qsizetype column) const { return values_[column]; }

    private:
        friend class KeyedRows;
        explicit Row(const QVariant* values) : values_(values) {}
        const QVariant* values_;
    };

    KeyedRows(jet::Database db, QString sql, QString keyColumn, QStringList columns);

    // The rows of the key, none when it has none. A query that cannot be read raises its error here,
    // at every lookup, as the query per row did.
    std::span<const Row> rowsOf(qint64 key);
    // The first row of the key, or nothing.
    const Row* firstOf(qint64 key);
    // The key "key=n" meets: a whole number, stored as one or as a double without a fraction.
    static std::optional<qint64> keyOf(const QVariant& value);

private:
    void load();
    void read();
    // Where the next row of the given number of values goes.
    std::vector<QVariant>& blockFor(std::size_t values);

    jet::Database db_;
    QString sql_;
    QString keyColumn_;
    QStringList columns_;
    bool loaded_ = false;
    std::optional<vb::VbError> failure_;
    // Row after row, in the query's order, in blocks that never grow past what they reserved: a row's
    // values lie together, and no value is moved again once read (a growing vector of Variants
    // copies all of them at each growth).
    std::vector<std::vector<QVariant>> blocks_;
    std::vector<qint64> keys_;  // ascending; the key of the row of rows_ at the same place
    std::vector<Row> rows_;     // by key, and within a key in the query's order
};
