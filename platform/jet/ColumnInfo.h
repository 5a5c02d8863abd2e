#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace jet {

// What the catalogue keeps about one column.
struct ColumnInfo {
    struct Property {
        QString name;
        int type = 0;
        QVariant value;
    };

    QString name;
    int type = 0;
    int size = 0;
    long attributes = 0;
    QString defaultValue;
    bool allowZeroLength = false;
    bool required = false;
    QList<Property> properties;

    bool isAutoNumber() const;
    int property(const QString& propertyName) const;  // position in properties, -1 when absent
};

}  // namespace jet
