/*
 * Answers queries on a column's description from its own fields, without touching the database.
 */
#include "platform/jet/ColumnInfo.h"

#include "platform/jet/DataType.h"

namespace jet {

bool ColumnInfo::isAutoNumber() const {
    // The attribute bit counts only on a dbLong column.
    return type == dbLong && (attributes & dbAutoIncrField) != 0;
}

int ColumnInfo::property(const QString& propertyName) const {
    for (int i = 0; i < properties.size(); ++i) {
        // Case is ignored; of duplicate names the first wins.
        if (properties[i].name.compare(propertyName, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

}  // namespace jet
