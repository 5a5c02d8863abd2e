#pragma once

#include <QString>
#include <QStringList>

// The queries whose column lists give a CSV output preset's positions their meaning, one per preset
// kind: 0 properties, 1 customers, 2 the sent list, 3 agents with property counts, 4 agents. Each
// selects no row; only its column names are read.
class CsvPresetQueries {
public:
    static constexpr qint32 kKinds = 5;

    // The new database's property list: 171 columns, the late ones of the old list among them.
    static QString PropertySql();
    static QString OldQuery(qint32 kind);
    // The new property list is the query kept in the core.
    static QString NewQuery(qint32 kind, const QString& propertySql);
    // The fourteen columns the old property list reports among the table's, moved to its end.
    static const QStringList& LateColumns();
    // The image path that a meijin.set value of 300 to 323 stands for; empty for others.
    static QString ImagePathName(qint32 value);
};
