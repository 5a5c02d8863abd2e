/*
 * Finds a column or an index by scanning its list in order, ignoring case; with two equal names
 * the earlier position wins.
 */
#include "platform/jet/TableInfo.h"

namespace jet {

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
