#pragma once

#include "platform/jet/TableInfo.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

struct sqlite3;

namespace vb {
class VbError;
}

namespace jet {

// The rules a row obeys when it is stored, whatever stores it (a record set's Update or an INSERT or
// UPDATE run through Execute): the value a new row starts from, and what a saved value must be.
class StoreRules {
public:
    // The value a column's default text gives a new row; a default the column cannot hold gives Null.
    static QVariant defaultFor(const ColumnInfo& column);
    // Per column of the table, whether it belongs to the primary key.
    static std::vector<char> primaryKeyColumns(const TableInfo& table);
    // Raises 3058 (Null in a key), 3314 (required) or 3315 (zero-length) for a value made by
    // ValueConverter::toColumn.
    static void check(const ColumnInfo& column, const QVariant& stored, bool inPrimaryKey,
                      const QString& source);

    // A column's value in the stored row of that rowid, read to name the row; nothing when it cannot be.
    static QVariant storedValue(sqlite3* db, const TableInfo& table, int column, qint64 rowid);
    // A value of the row (per table column) as far as the row holds one.
    using RowValue = std::function<QVariant(int column)>;
    // Raises the error again; a store error (3421, 3163, 6, 3058, 3314, 3315, 3022) names where it
    // struck: the table, the column (-1 for none) and the row's key as far as the row holds it. The
    // value refused is never named.
    [[noreturn]] static void raiseAt(const vb::VbError& error, const TableInfo& table, int column,
                                     const RowValue& rowValue);
};

}  // namespace jet
