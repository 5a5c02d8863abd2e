#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace jet {

// What the catalogue keeps about tables; plain data shared by the engine's classes.
struct PropertyInfo {
    QString name;
    int type = 0;
    QVariant value;
};

struct ColumnInfo {
    QString name;
    int type = 0;
    int size = 0;
    long attributes = 0;
    QString defaultValue;
    bool allowZeroLength = false;
    bool required = false;
    QList<PropertyInfo> properties;

    bool isAutoNumber() const;
    int property(const QString& propertyName) const;  // position in properties, -1 when absent
};

struct IndexInfo {
    QString name;
    QStringList fields;
    bool primary = false;
    bool unique = false;
};

struct TableInfo {
    QString name;
    long attributes = 0;
    QList<ColumnInfo> columns;
    QList<IndexInfo> indexes;

    int column(const QString& columnName) const;  // position without regard to case, -1 when absent
    int index(const QString& indexName) const;
};

}  // namespace jet
