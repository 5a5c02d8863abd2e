#pragma once

#include <QString>
#include <QStringList>

// What the machine needs to move the data of an old installation at all: a plain `cp -a` of its
// folders, and every row of its databases loaded into a fresh SQLite file through one prepared
// INSERT per table inside one transaction.
class FloorMeasure {
public:
    struct Copy {
        qint64 nanoseconds = 0;
        qint64 files = 0;
        qint64 bytes = 0;
    };
    struct Load {
        qint64 nanoseconds = 0;
        qint64 tables = 0;
        qint64 rows = 0;
    };

    // Copies the entries (names right below the source folder) into the target folder with `cp -a`.
    // Throws std::runtime_error when the copy fails.
    static Copy copy(const QString& sourceFolder, const QStringList& entries, const QString& targetFolder);
    // Loads every table of the databases (SQLite files, read only) into the target file, which must
    // not exist. Throws std::runtime_error on an SQLite error.
    static Load load(const QStringList& databases, const QString& target);
};
