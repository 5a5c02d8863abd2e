#pragma once

#include "platform/jet/Catalogue.h"
#include "platform/jet/ChangeStamp.h"
#include "platform/jet/EngineHook.h"
#include "platform/jet/TableInfo.h"

#include "platform/vb/VbError.h"

#include <QElapsedTimer>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

struct sqlite3;

namespace jet {

class PrivateCopy;

// One open database file, shared by the Database handles, record sets and table definitions made
// from it. Writes run in a transaction that is committed every many thousand rows or few seconds,
// before an error leaves the engine, on Commit and on Close, and when the event loop next runs a few
// seconds after the first write (so that an error raised by the caller's own code cannot leave rows
// uncommitted for long). Rows written before a failure stay, and a plain copy of a flushed file is whole
// (rollback journal, no WAL). A commit that fails loses its batch, so it is never swallowed: the
// caller gets the error, or, when nobody is waiting for that commit (the timer, another connection,
// an error already on its way out), the next call on this connection and Close raise it.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    enum class Mode {
        ReadWrite,
        // Nothing is written to the file or beside it: no catalogue made (one the file lacks is
        // described from what SQLite has), no journal mode set, no journal rolled back in place (a
        // file SQLite would change to read is read from a private copy); every write raises 3027.
        ReadOnly,
        Create,
    };
    // Opens the file at its Windows-form path. Raises 3024, 3031, 3343 (3204 when creating).
    static std::shared_ptr<Connection> open(const QString& path, const QString& password, Mode mode);
    // SQLite as this process runs it; open does it, and whatever starts SQLite before the first
    // open (a file layer registered) calls it first.
    static void configureLibrary();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Each commit syncs the journal twice, the folder twice (after the new journal's first sync and
    // after its deletion) and the file once, and journals again the pages that the previous batch
    // already changed (index and inner pages): a few seconds' batch costs a fraction of many short
    // ones. At one second a conversion committed about as often as it ran seconds, and more the slower
    // the machine. What a crash can lose grows to that batch, which the step, recorded only after its
    // own commit, writes again on the next run.
    // The longest a batch stays open while rows keep coming or the event loop runs.
    static constexpr qint64 kMillisecondsPerCommit = 5000;
    // The most rows a batch takes before it commits.
    static constexpr int kRowsPerCommit = 100000;

    // Test seam: when the timer's commit, armed as a batch begins, goes off. By default the event
    // loop runs it kMillisecondsPerCommit later; a test may shorten that wait, or take the clock out
    // (nothing) so that only fireTimerCommits sets it off and it lands where the test puts it. A test
    // that sets it puts the default back.
    static void setTimerCommitDelay(std::optional<qint64> milliseconds);
    static std::optional<qint64> timerCommitDelay();
    // Runs now what the timer of every open connection would commit when it goes off (a failure is
    // kept, as the timer keeps it).
    static void fireTimerCommits();

    // What SQLite's page caches hold for every open connection now, and how many dirty pages they
    // had to write out in the middle of a batch (each such spill syncs the journal) since the
    // process began, closed connections included. For measurements.
    struct CacheUse {
        qint64 bytes = 0;
        qint64 spilledPages = 0;
    };
    static CacheUse cacheUse();

    // The handle for a use of this database: a row still out on it is settled first.
    sqlite3* handle();
    // The handle to name, not to use: rows out on the lane stay out.
    sqlite3* unsettledHandle() const { return db_; }
    // Settles a row still out on this database (RowLane).
    void settleRow();
    const QString& path() const { return path_; }
    // Whether its rows may be written on the row lane's thread (SQLite guards it).
    bool rowsMayLeave() const { return guarded_; }
    bool isOpen() const { return db_ != nullptr; }
    // Nothing when closed or unreadable; it neither raises nor takes a kept commit failure.
    std::optional<ChangeStamp> changeStamp() const;
    // 3420 once closed; a commit failure kept since the last call is raised here, once. Record sets
    // ask at every cell: the usual answer costs a test.
    void checkOpen(const QString& source) {
        if (!db_ || keptFailure_) [[unlikely]]
            raiseNotOpen(source);
    }
    // Commits and closes; the handle is closed even when the commit fails, then the failure (or
    // one kept from before) is raised.
    void close();

    // Commits what other connections of this process hold uncommitted on the same file, so that
    // this one sees their rows and is not kept waiting by their lock.
    void commitSiblings();

    void beginWrite();
    // As beginWrite, for a row handed to the row lane.
    void beginLaneWrite();
    // Before a row or a statement is written: the fault seam's turn, then beginWrite.
    void beginRowWrite();
    void rowWritten();
    // Commits the pending batch; when that fails the batch is rolled back and the error raised.
    void commit();
    // Commits for a caller that cannot take an error: a failure is kept for the next call.
    void commitOrKeepFailure(EngineEvent event = EngineEvent::Committing) noexcept;
    // A failure nobody could be told of when it happened: the next call, Close and settle raise it.
    void keepFailure(const vb::VbError& failure) noexcept;
    // Commits, then raises the first commit failure since the last settle, also one that a call
    // already raised to a caller that only recorded it: whoever settles learns of every lost batch.
    void settle();
    // Runs the work; when it fails, commits what was written before and lets the error go on.
    template <class Work>
    decltype(auto) guarded(Work&& work) {
        try {
            return work();
        } catch (...) {
            commitOrKeepFailure();
            throw;
        }
    }

    // Runs the work inside a savepoint of the write transaction: all of it stays or none of it.
    template <class Work>
    void atomically(Work&& work) {
        beginWrite();
        savepoint("BEGIN");
        try {
            work();
        } catch (...) {
            savepoint("UNDO");
            throw;
        }
        savepoint("END");
        rowWritten();
    }

    // Runs the work with no batch committed in its middle: a process killed meanwhile leaves none of
    // its writes in the file. They go with the batch's next commit, made as the work ends when one
    // fell due meanwhile (a timer's, a full batch's): each commit syncs several times, and a small
    // conversion made a commit of its own for each such work. An error leaves what it wrote pending,
    // as without.
    template <class Work>
    void inOneBatch(Work&& work) {
        ++heldCommits_;
        try {
            work();
        } catch (...) {
            --heldCommits_;
            throw;
        }
        --heldCommits_;
        if (heldCommits_ == 0 && commitHeld_) commit();
    }

    Catalogue& catalogue();
    // The table's description, or null when there is no such table. Kept until this connection
    // changes the table or another one commits.
    std::shared_ptr<const TableInfo> table(const QString& name);
    void schemaChanged();
    // Only this table's description changed: the others stay cached.
    void schemaChanged(const QString& table);

    // The counter of an autonumber column, kept in memory and saved with each commit.
    struct AutoNumber {
        QString table;
        QString column;
        qint64 next = 1;
        qint64 step = 1;
        qint64 maximum = 0;
        bool maximumKnown = false;
        bool dirty = false;
    };
    std::shared_ptr<AutoNumber> autoNumber(const QString& table, const QString& column);
    // The value for a new row: never at or below the column's largest value.
    qint64 takeAutoNumber(AutoNumber& counter);
    // A value stored in the column moves the counter past it.
    void noteAutoNumber(AutoNumber& counter, qint64 value);
    // "ALTER TABLE t ALTER COLUMN c COUNTER(seed, step)".
    void setAutoNumberSeed(const QString& table, const QString& column, qint64 seed, qint64 step);
    void forgetMaxima();                        // after plain SQL that may have changed any column
    void forgetCounters(const QString& table);  // a table of that name was made anew

private:
    Connection(sqlite3* db, const QString& path, const QString& nativePath, bool readOnly);
    static sqlite3* openHandle(const QString& path, const QString& nativePath, Mode mode, bool guarded);
    void startWrite();
    void savepoint(const char* what);
    void rolledBack();
    void forgetChangesElsewhere();
    void knowMaximum(AutoNumber& counter);
    void saveCounters();
    void commitAs(EngineEvent event);
    void armTimerCommit();
    void abandonBatch();
    vb::VbError commitFailure(const vb::VbError& cause) const;
    void noteFailure(const vb::VbError& failure);
    [[noreturn]] void raiseNotOpen(const QString& source);

    sqlite3* db_;
    const qint64 serial_;  // this opening among all of the process
    QString path_;
    QString nativePath_;
    const bool readOnly_;
    bool guarded_ = false;               // opened while the row lane was on: its rows may be written there
    std::unique_ptr<PrivateCopy> copy_;  // what a read-only connection reads instead of the file
    Catalogue catalogue_;
    bool inTransaction_ = false;
    int heldCommits_ = 0;      // commits wait while work runs in one batch
    bool commitHeld_ = false;  // one fell due meanwhile
    int pendingRows_ = 0;
    QElapsedTimer sinceBegin_;
    QHash<QString, std::shared_ptr<const TableInfo>> tables_;  // by the name folded as SQLite does
    QHash<QString, std::shared_ptr<AutoNumber>> counters_;
    bool countersDirty_ = false;
    std::optional<vb::VbError> keptFailure_;
    std::optional<vb::VbError> unsettledFailure_;
};

}  // namespace jet
