#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace jet {

// A column as a CREATE TABLE statement declares it. jetType is a jet::DataType number.
struct DdlColumn {
    QString name;
    int jetType = 0;
    int size = 0;
    bool autoIncrement = false;
    bool required = false;
    bool allowZeroLength = false;
    QString defaultValue;  // as Jet shows DefaultValue: "0", "-1", "\"\"", "\"abc\"", "True", "Now()"
    bool unicodeCompression = false;
    qint64 seed = 1;  // COUNTER(seed, step)
    qint64 step = 1;
};

struct DdlIndex {
    QString name;
    QStringList fields;
    bool primary = false;
    bool unique = false;
};

struct DdlTable {
    QString name;
    QList<DdlColumn> columns;
    QList<DdlIndex> indexes;
};

struct DdlView {
    QString name;
    QString jetSelect;  // the Jet SELECT as written, for SqlTranslator
};

struct DdlTableIndex {
    QString table;
    DdlIndex index;
};

struct DdlScript {
    QList<DdlTable> tables;
    QList<DdlView> views;
    QList<DdlTableIndex> extraIndexes;  // CREATE INDEX statements, in script order
};

// Reads the Jet DDL of the schema files: statements separated by ";", "--" comment lines.
//   CREATE TABLE [t] ([c] TYPE [(n)] options..., [CONSTRAINT [k] PRIMARY KEY|UNIQUE ([a], [b])]);
//     options: NOT NULL, NULL, DEFAULT literal, PRIMARY KEY, UNIQUE, WITH COMPRESSION (or COMP),
//     and this system's NOZEROLENGTH / ALLOWZEROLENGTH. Text and memo columns allow zero-length
//     values unless NOZEROLENGTH says otherwise, as tables designed in Access do.
//     A column PRIMARY KEY makes the index "PrimaryKey"; a column UNIQUE an index named after it.
//   CREATE [UNIQUE] INDEX [i] ON [t] ([a] [ASC|DESC], ...) [WITH PRIMARY|DISALLOW NULL|IGNORE NULL];
//   CREATE VIEW [q] AS SELECT ...;
// Types: TEXT[(n)] (255 without size), MEMO, BYTE, SHORT, LONG, SINGLE, DOUBLE, CURRENCY, DATETIME,
// YESNO, COUNTER[(seed, step)]; synonyms VARCHAR, CHAR, LONGTEXT, SMALLINT, INTEGER, REAL, FLOAT,
// MONEY, DATE, TIME, BIT, AUTOINCREMENT. Sort order (ASC/DESC) of index fields is not kept.
// Any syntax error raises vb::VbError 3290 naming the statement's number; nothing is skipped.
class DdlReader {
public:
    static DdlScript read(const QString& ddl);
};

}  // namespace jet
