#pragma once

#include <QtGlobal>

// Counts the syncs a process asks of the system and the commits SQLite makes, for a benchmark that
// compares a conversion's with its floor's: a wrapper made the default SQLite file layer sees each
// sync of a database or journal file (and of a folder after a journal's deletion) and each rollback
// journal deleted, which ends a commit; the file layer's sync hook sees the syncs of copied files.
class SyncCounter {
public:
    struct Counts {
        qint64 databaseSyncs = 0;  // of SQLite's files and the folders of deleted journals
        qint64 fileSyncs = 0;      // through the file layer: files, folders and whole file systems
        qint64 commits = 0;        // rollback journals deleted
        qint64 syncs() const { return databaseSyncs + fileSyncs; }
        Counts operator-(const Counts& earlier) const {
            return {databaseSyncs - earlier.databaseSyncs, fileSyncs - earlier.fileSyncs,
                    commits - earlier.commits};
        }
    };

    // Once per process, before any database is opened. `fileLayer`: also hooks the file layer's
    // syncs (the process runs the converter; no test harness owns the hook).
    static void install(bool fileLayer);
    // A sync the caller made itself, outside both layers.
    static void countFileSync();
    static Counts counts();
};
