#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

// What the machine needs to move the data of an old installation, measured three ways:
// - the first floor: a plain `cp -a` of its folders, and every row of its databases loaded into a
//   fresh SQLite file through one prepared INSERT per table inside one transaction;
// - the physical limit: the same files copied by this process (open, copy_file_range, times, close),
//   and the same load with neither journal nor sync;
// - the durable floor: that copy followed by a sync of the file system, and the rows loaded into the
//   new installation's own tables (their keys, indexes and text collation), committed in the
//   engine's batches with its journal and syncs (one transaction per database and batch).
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
        qint64 rejected = 0;  // rows a key of the target refused (durable load only)
        // Durable load only: what each source table's rows took, without the commits of the batches
        // (which fall inside whichever table reaches a batch's end).
        QMap<QString, qint64> tableNanoseconds;
        qint64 commitNanoseconds = 0;  // durable load only: its commits, the closing ones included
    };

    // Copies the entries (names right below the source folder) into the target folder with `cp -a`.
    // Throws std::runtime_error when the copy fails.
    static Copy copy(const QString& sourceFolder, const QStringList& entries, const QString& targetFolder);
    // Copies the same entries in this process, each file by copy_file_range with its times kept and
    // no sync. Throws std::runtime_error when a file cannot be copied.
    static Copy copyDirect(const QString& sourceFolder, const QStringList& entries,
                           const QString& targetFolder);
    // Syncs the file system that holds the folder; what the sync took.
    static qint64 syncFileSystem(const QString& folder);

    // Loads every table of the databases (SQLite files, read only) into the target file, which must
    // not exist. `bare`: without journal and sync. Throws std::runtime_error on an SQLite error.
    static Load load(const QStringList& databases, const QString& target, bool bare = false);
    // Loads every table of each source database into the table of the same name in its target, a
    // copy of a new installation's database: the columns both have, after emptying it. A per-branch
    // table the target lacks is made like its base table, a table without counterpart like the
    // source's.
    static Load loadDurable(const QList<QPair<QString, QString>>& sourceIntoTarget);
};
