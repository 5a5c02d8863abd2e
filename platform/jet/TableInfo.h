#pragma once

#include "platform/jet/ColumnInfo.h"
#include "platform/jet/IndexInfo.h"

#include <QList>
#include <QString>

namespace jet {

// What the catalogue keeps about one table: plain data shared by the engine's classes.
struct TableInfo {
    QString name;
    long attributes = 0;
    QList<ColumnInfo> columns;
    QList<IndexInfo> indexes;

    int column(const QString& columnName) const;  // position without regard to case, -1 when absent
    int index(const QString& indexName) const;
};

}  // namespace jet
