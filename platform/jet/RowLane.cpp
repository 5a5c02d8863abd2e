#include "platform/jet/RowLane.h"

#include "platform/vb/PendingWork.h"

#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include <pthread.h>
#include <thread>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace jet {

namespace {

void pause() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// Rows come every few microseconds while a table is copied: both sides spin that long rather than
// sleep, as waking a sleeping thread costs more than the row. Between tables they sleep. A spinner
// offers its processor between rounds: the other side, just woken, is often queued on the same one
// (or the machine has none idle), and a spin that held it would wait on itself for the whole round.
constexpr auto kSpin = std::chrono::microseconds(200);

// A flag one thread raises and another waits for: spinning first, then sleeping. The raiser looks
// for a sleeper only after raising, the sleeper for the flag only after saying it sleeps, so one of
// them always sees the other.
class Signal {
public:
    void raise() {
        raised_.store(true);
        if (sleeping_.load()) {
            { std::lock_guard<std::mutex> lock(mutex_); }
            woken_.notify_one();
        }
    }

    // Lowers the flag again once seen.
    void wait() {
        if (!spinFor()) {
            std::unique_lock<std::mutex> lock(mutex_);
            sleeping_.store(true);
            while (!raised_.load()) woken_.wait(lock);
            sleeping_.store(false);
        }
        raised_.store(false);
    }

private:
    bool spinFor() {
        const auto until = std::chrono::steady_clock::now() + kSpin;
        for (;;) {
            for (int i = 0; i < 64; ++i) {
                if (raised_.load(std::memory_order_acquire)) return true;
                pause();
            }
            if (std::chrono::steady_clock::now() >= until) return false;
            std::this_thread::yield();
        }
    }

    std::atomic<bool> raised_{false};
    std::atomic<bool> sleeping_{false};
    std::mutex mutex_;
    std::condition_variable woken_;
};

class Lane {
public:
    Lane() : thread_([this] { run(); }) { thread_.detach(); }

    void post(RowLane::Row* row) {
        posted_ = row;
        posted_signal_.raise();
    }

    void awaitWritten() { written_.wait(); }

private:
    [[noreturn]] void run() {
        for (;;) {
            posted_signal_.wait();
            posted_->write();
            written_.raise();
        }
    }

    RowLane::Row* posted_ = nullptr;  // handed over by the signal's atomics
    Signal posted_signal_;
    Signal written_;
    std::thread thread_;
};

// The row out, known to the caller's thread only.
RowLane::Row*& out() {
    static RowLane::Row* row = nullptr;
    return row;
}

Lane*& madeLane() {
    static Lane* made = nullptr;
    return made;
}

// Made on the first row and never destroyed: its thread sleeps through the exit. A child process
// forked from this one has no such thread and makes its own.
Lane& lane() {
    Lane*& made = madeLane();
    if (!made) {
        static const int forks = pthread_atfork(nullptr, nullptr, [] {
            madeLane() = nullptr;
            out() = nullptr;
        });
        Q_UNUSED(forks);
        made = new Lane;
    }
    return *made;
}

bool& enabledFlag() {
    static bool on = false;
    return on;
}

void finish(bool raise) {
    RowLane::Row* row = std::exchange(out(), nullptr);
    lane().awaitWritten();
    row->written(raise);
}

}  // namespace

bool RowLane::enabled() {
    return enabledFlag();
}

bool RowLane::switchedOn() {
    return enabledFlag();
}

void RowLane::setEnabled(bool on) {
    if (!on) settleAll();
    enabledFlag() = on;
}

void RowLane::send(Row& row) {
    settleAll();
    static const bool registered = [] {
        vb::setPendingWorkSettler([](bool raise) { raise ? settleAll() : settleAllQuietly(); });
        return true;
    }();
    Q_UNUSED(registered);
    out() = &row;
    lane().post(&row);
}

void RowLane::settle(sqlite3* db) {
    if (out() && out()->database() == db) finish(true);
}

void RowLane::settle(Row& row, bool raise) {
    if (out() == &row) finish(raise);
}

void RowLane::settleAll() {
    if (out()) finish(true);
}

bool RowLane::isOut(sqlite3* db) {
    return out() && out()->database() == db;
}

void RowLane::expectSettled(sqlite3* db, const char* use) {
    Q_ASSERT_X(!isOut(db), use, "a row is still out on the row lane for this database");
    Q_UNUSED(db);
    Q_UNUSED(use);
}

void RowLane::settleQuietly(sqlite3* db) noexcept {
    if (out() && out()->database() == db) settleAllQuietly();
}

void RowLane::settleAllQuietly() noexcept {
    if (!out()) return;
    try {
        finish(false);
    } catch (...) {
        // written(false) keeps what went wrong; nothing else is left to tell.
    }
}

}  // namespace jet
