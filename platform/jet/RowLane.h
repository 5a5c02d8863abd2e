#pragma once

struct sqlite3;

namespace jet {

// Writes a new row on a thread of its own while the caller builds the next one. Off unless switched
// on: handing each row over cost about as much as its insert, so the lane saved no time and took a
// third more processor time; new rows are written by their Update. At most one row is out at a
// time. How it went is learnt at the caller's next step that is not building rows in memory or
// reading other databases: a use of that database (a walk, a statement, a commit, a close of the
// record set), a write to any database, the next row sent, a log record or a pass of the event loop
// (vb::settlePendingWork). A failed row is raised there, named as its insert would have named it,
// and nothing after it is written. One that nobody can be told of (error handling, a record set
// dropped unclosed) is kept by its connection: the next call on it and its settle raise it.
class RowLane {
public:
    class Row {
    public:
        virtual ~Row() = default;
        virtual sqlite3* database() const = 0;
        // On the lane's thread: the engine hook's turn (WritingRow), then binds and steps. Keeps a
        // failure, the hook's included, instead of raising it.
        virtual void write() noexcept = 0;
        // Back on the caller's thread: the bookkeeping of a written row, or its failure raised
        // (raise) or kept for the next call on its database (not raise).
        virtual void written(bool raise) = 0;
    };

    static bool enabled();
    // Test and bench seam; off by default. Turning it off settles what is out.
    static void setEnabled(bool on);
    static bool switchedOn();

    // Hands the row over. What was out before is settled first.
    static void send(Row& row);
    // Settles the row out on this database, or this row, if it is out.
    static void settle(sqlite3* db);
    static void settle(Row& row, bool raise);
    // Settles whatever row is out, on any database.
    static void settleAll();
    static void settleAllQuietly() noexcept;
    // Whether a row is out on this database.
    static bool isOut(sqlite3* db);
    // Debug builds stop here when a row is out on this database: a raw use of its handle that
    // skipped the settle (it would run before the row, or beside it).
    static void expectSettled(sqlite3* db, const char* use);
    // For callers that cannot take an error: a failure is kept by the row's connection.
    static void settleQuietly(sqlite3* db) noexcept;
};

}  // namespace jet
