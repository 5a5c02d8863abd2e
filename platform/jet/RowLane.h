#pragma once

struct sqlite3;

namespace jet {

// Writes new rows on a thread of its own while the caller builds the next ones. Rows go over in
// order and are written in that order; the writer is woken once a batch of them waits, not for each
// row, so the hand-over costs little beside an insert. How a row went is learnt at the caller's next
// step that is not building rows in memory or reading other databases: a use of that database (a
// walk, a statement, a commit, a close of the record set), a write to another database, a log record
// or a pass of the event loop (vb::settlePendingWork), or a later row sent once the writer is done
// with it. A failed row is raised there, named as its insert would have named it, and nothing after
// it is written. One that nobody can be told of (error handling, a record set dropped unclosed) is
// kept by its connection: the next call on it and its settle raise it.
class RowLane {
public:
    // Rows out at most: beyond that the caller waits for the writer, so memory stays bounded.
    static constexpr int kRowsOut = 256;

    class Row {
    public:
        virtual ~Row() = default;
        virtual sqlite3* database() const = 0;
        // On the lane's thread: the engine hook's turn (WritingRow), then binds and steps. Keeps a
        // failure, the hook's included, and says whether there was one.
        virtual bool write() noexcept = 0;
        // Back on the caller's thread: the bookkeeping of a written row, or its failure raised
        // (raise) or kept for the next call on its database (not raise).
        virtual void written(bool raise) = 0;
        // Back on the caller's thread: a row not written because one before it failed.
        virtual void dropped() noexcept = 0;
    };

    static bool enabled();
    // Test and bench seam; on by default. Turning it off settles what is out.
    static void setEnabled(bool on);

    // Before a new row on this database is built into its batch: settles rows of another database,
    // takes the outcome of those written (a failure is raised here; a written row's bookkeeping may
    // commit its batch) and waits for room. Only then may the row's transaction be begun.
    static void makeRoom(sqlite3* db);
    // Hands the row over, right after makeRoom and the beginning of its transaction.
    static void send(Row& row);
    // Settles every row out if one of them is on this database.
    static void settle(sqlite3* db);
    // Settles whatever rows are out, on any database.
    static void settleAll();
    static void settleAllQuietly() noexcept;
    // Settles the rows out when they are on another database than this one.
    static void settleOthers(sqlite3* db);
    // Whether a row is out on this database.
    static bool isOut(sqlite3* db);
    // Debug builds stop here when a row is out on this database: a raw use of its handle that
    // skipped the settle (it would run before the row, or beside it).
    static void expectSettled(sqlite3* db, const char* use);
    // For callers that cannot take an error: a failure is kept by the row's connection.
    static void settleQuietly(sqlite3* db) noexcept;
};

}  // namespace jet
