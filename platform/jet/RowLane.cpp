#include "platform/jet/RowLane.h"

#include "platform/vb/PendingWork.h"

#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include <pthread.h>
#include <thread>

namespace jet {

namespace {

constexpr std::uint64_t kCapacity = RowLane::kRowsOut;
// A sleeping writer is woken once this many rows wait: a wake costs several rows' inserts.
constexpr std::uint64_t kBatch = 32;

// The rows between the caller and the writer. The caller posts and settles; the writer writes.
// posted_ and written_ count rows since the start; the ring holds those not yet settled.
class Lane {
public:
    Lane() : thread_([this] { run(); }) { thread_.detach(); }

    bool full() const { return posted_.load(std::memory_order_relaxed) - settled_ >= kCapacity; }
    bool anyOut() const { return settled_ != posted_.load(std::memory_order_relaxed); }
    sqlite3* database() const { return anyOut() ? database_ : nullptr; }

    void post(RowLane::Row* row) {
        const std::uint64_t posted = posted_.load(std::memory_order_relaxed);
        ring_[posted % kCapacity] = row;
        database_ = row->database();
        posted_.store(posted + 1, std::memory_order_seq_cst);
        if (posted + 1 - written_.load(std::memory_order_seq_cst) >= kBatch && writerSleeping_.load())
            wakeWriter();
    }

    // The next row to settle once it is written or dropped, or null while the writer is at it.
    RowLane::Row* nextDone(bool& failed) {
        if (settled_ == written_.load(std::memory_order_acquire)) return nullptr;
        RowLane::Row* row = ring_[settled_ % kCapacity];
        failed = failedAt_.load(std::memory_order_relaxed) == settled_;
        skipping_ = skipping_ || failed;
        ++settled_;
        return row;
    }

    bool skipping() const { return skipping_; }

    // Waits until every row posted is written or passed over.
    void awaitAll() { awaitWritten(posted_.load(std::memory_order_relaxed)); }
    // Waits until at least half of the ring is free again.
    void awaitRoom() { awaitWritten(settled_ + kCapacity / 2); }

    // Once all is settled, rows after a failure may be written again.
    void restart() {
        if (!anyOut()) {
            skipping_ = false;
            failedAt_.store(kNone, std::memory_order_relaxed);
        }
    }

private:
    static constexpr std::uint64_t kNone = ~std::uint64_t(0);

    void wakeWriter() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            wakeAsked_ = true;
        }
        writerWake_.notify_one();
    }

    void awaitWritten(std::uint64_t target) {
        if (written_.load(std::memory_order_acquire) >= target) return;
        wakeWriter();
        std::unique_lock<std::mutex> lock(mutex_);
        callerAwaits_.store(target);
        while (written_.load(std::memory_order_seq_cst) < target) callerWake_.wait(lock);
        callerAwaits_.store(kNone);
    }

    [[noreturn]] void run() {
        std::uint64_t written = 0;
        for (;;) {
            const std::uint64_t posted = posted_.load(std::memory_order_acquire);
            while (written < posted) {
                RowLane::Row* row = ring_[written % kCapacity];
                // Nothing after a failed row is written, in any table.
                if (failedAt_.load(std::memory_order_relaxed) == kNone && !row->write())
                    failedAt_.store(written, std::memory_order_relaxed);
                written_.store(++written, std::memory_order_seq_cst);
                if (written >= callerAwaits_.load()) {
                    { std::lock_guard<std::mutex> lock(mutex_); }
                    callerWake_.notify_one();
                }
            }
            std::unique_lock<std::mutex> lock(mutex_);
            writerSleeping_.store(true);
            while (!wakeAsked_ && posted_.load(std::memory_order_seq_cst) - written < kBatch)
                writerWake_.wait(lock);
            wakeAsked_ = false;
            writerSleeping_.store(false);
        }
    }

    alignas(64) RowLane::Row* ring_[kCapacity] = {};
    alignas(64) std::atomic<std::uint64_t> posted_{0};
    alignas(64) std::atomic<std::uint64_t> written_{0};
    alignas(64) std::uint64_t settled_ = 0;                   // the caller's: rows whose outcome it has taken
    alignas(64) std::atomic<std::uint64_t> failedAt_{kNone};  // the writer's until all is settled
    bool skipping_ = false;        // the caller's: a failed row was settled, later ones drop
    sqlite3* database_ = nullptr;  // of the rows out: they are all on one database
    alignas(64) std::atomic<bool> writerSleeping_{false};
    alignas(64) std::atomic<std::uint64_t> callerAwaits_{kNone};  // the row count the caller sleeps for
    bool wakeAsked_ = false;                                      // under mutex_
    std::mutex mutex_;
    std::condition_variable writerWake_;
    std::condition_variable callerWake_;
    std::thread thread_;
};

Lane*& madeLane() {
    static Lane* made = nullptr;
    return made;
}

// Made on the first row and never destroyed: its thread sleeps through the exit. A child process
// forked from this one has no such thread and makes its own.
Lane& lane() {
    Lane*& made = madeLane();
    if (!made) {
        static const int forks = pthread_atfork(nullptr, nullptr, [] { madeLane() = nullptr; });
        Q_UNUSED(forks);
        made = new Lane;
    }
    return *made;
}

bool anyOut() {
    return madeLane() && madeLane()->anyOut();
}

bool& enabledFlag() {
    static bool on = true;
    return on;
}

// Takes the outcome of the rows the writer is done with, in order. A failed row's written(raise)
// raises; the rows after it were not written and are dropped.
void takeDone(bool raise) {
    Lane& l = lane();
    bool failed = false;
    while (RowLane::Row* row = l.nextDone(failed)) {
        if (l.skipping() && !failed) {
            row->dropped();
        } else if (raise) {
            row->written(true);
        } else {
            try {
                row->written(false);
            } catch (...) {
                // kept by the row's connection
            }
        }
    }
}

void finish(bool raise) {
    Lane& l = lane();
    l.awaitAll();
    try {
        takeDone(raise);
    } catch (...) {
        takeDone(false);
        l.restart();
        throw;
    }
    l.restart();
}

}  // namespace

bool RowLane::enabled() {
    return enabledFlag();
}

void RowLane::setEnabled(bool on) {
    if (!on) settleAll();
    enabledFlag() = on;
}

void RowLane::makeRoom(sqlite3* db) {
    static const bool registered = [] {
        vb::setPendingWorkSettler([](bool raise) { raise ? settleAll() : settleAllQuietly(); });
        return true;
    }();
    Q_UNUSED(registered);
    settleOthers(db);
    Lane& l = lane();
    // A row that failed is raised at the next row sent after the writer met it; the rows after it are
    // passed over, and the lane starts afresh for the caller's next rows.
    try {
        takeDone(true);
        if (l.full()) {
            l.awaitRoom();
            takeDone(true);
        }
    } catch (...) {
        finish(false);
        throw;
    }
}

void RowLane::send(Row& row) {
    Lane& l = lane();
    Q_ASSERT_X(!l.full() && (!l.anyOut() || l.database() == row.database()), "jet::RowLane::send",
               "a row sent without makeRoom");
    l.post(&row);
}

void RowLane::settle(sqlite3* db) {
    if (isOut(db)) finish(true);
}

void RowLane::settleAll() {
    if (anyOut()) finish(true);
}

void RowLane::settleOthers(sqlite3* db) {
    if (anyOut() && lane().database() != db) finish(true);
}

bool RowLane::isOut(sqlite3* db) {
    return anyOut() && lane().database() == db;
}

void RowLane::expectSettled(sqlite3* db, const char* use) {
    Q_ASSERT_X(!isOut(db), use, "a row is still out on the row lane for this database");
    Q_UNUSED(db);
    Q_UNUSED(use);
}

void RowLane::settleQuietly(sqlite3* db) noexcept {
    if (isOut(db)) settleAllQuietly();
}

void RowLane::settleAllQuietly() noexcept {
    if (!anyOut()) return;
    try {
        finish(false);
    } catch (...) {
        // written(false) keeps what went wrong; nothing else is left to tell.
    }
}

}  // namespace jet
