/*
 * Answers questions about catalogue records: whether a column numbers itself, and where a
 * property, column or index stands in its list, found by a scan that ignores case and stops at the
 * first match.
 */
#include "platform/jet/SchemaInfo.h"

#include "platform/jet/DataType.h"

namespace jet {

bool ColumnInfo::isAutoNumber() const {
    // The flag counts on a dbLong column alone.
    return type == dbLong && (attributes & dbAutoIncrField) != 0;
}

int ColumnInfo::property(const QString& propertyName) const {
    for (int i = 0; i < properties.size(); ++i) {
        if (properties[i].name.compare(propertyName, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

int TableInfo::column(const QString& columnName) const {
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].name.compare(columnName, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

int TableInfo::index(const QString& indexName) const {
    for (int i = 0; i < indexes.size(); ++i) {
        if (indexes[i].name.compare(indexName, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

}  // namespace jet
