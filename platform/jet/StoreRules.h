#pragma once

#include "platform/jet/TableInfo.h"

#include <QString>
#include <QVariant>

#include <vector>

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
};

}  // namespace jet
