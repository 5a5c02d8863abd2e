#pragma once

#include <QHash>
#include <QString>
#include <array>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/fs/FileSystem.h"

namespace fs {

struct CopyJob;

// Copies of replaceByCopy made on a few worker threads while the caller goes on with the next files.
// Copying many small files is mostly the kernel's time in a handful of calls per file, which several
// threads overlap. The caller sees one thread: every follow-up it asks for, and what each copy
// changes in this layer's books, runs on its own thread in the order the copies were asked for, at a
// later call of the queue. A copy goes to a worker only where nothing of it must run on the caller's
// thread (the workers are on, syncs are deferred, a SoleWriter is alive, the target's folder was
// copied into before); any other copy is made here, after the ones in flight. Drain the queue before
// deciding anything from a file a copy in flight reads or writes, and before relying on what it
// copied; syncs (syncDeferred) and the end of a SoleWriter wait for the copies in flight themselves.
class CopyQueue {
public:
    using Done = std::function<void(FileStatus& source, FileStatus& target)>;
    // Three where the process may run on four cores or more, else two. A third overlaps more of the
    // kernel's time per file; on two cores it only takes turns with the caller, which sets the pace,
    // and a fourth mostly spins on the one folder's lock the copies write into.
    static int defaultWorkers();

    // One worker makes every copy on the caller's thread, as replaceByCopy does.
    explicit CopyQueue(int workers = defaultWorkers());
    // Waits for the copies in flight; follow-ups not yet run are dropped (the queue is left by a throw).
    ~CopyQueue();
    CopyQueue(const CopyQueue&) = delete;
    CopyQueue& operator=(const CopyQueue&) = delete;

    // replaceByCopy(source, target) followed by done with both statuses as it leaves them. A failed
    // copy raises its own error once every copy before it has been followed up and every copy in
    // flight has landed; the copies after it are not followed up.
    void replaceByCopy(const FileStatus& source, const FileStatus& target, Done done);
    // Whether a copy from or to the path (as given, letter case aside) is asked for and not followed up.
    bool inFlight(const QString& path) const;
    // Follows up every copy asked for, waiting for each. Called from a follow-up, it does nothing.
    void drain();
    // Waits until every queue's workers have made the copies handed to them.
    static void awaitAll();
    // Test seam; on by default. Off, every copy is made on the caller's thread (the one-thread order).
    static void setWorkersEnabled(bool on);
    static bool workersEnabled();
    // How many copies this queue handed to its workers so far.
    std::size_t handedOn() const { return handedOn_; }

private:
    struct Entry;
    void follow(bool wait, std::size_t leave);
    void start();
    // Hands the copies gathered since the last hand-over to the workers.
    void handOver();
    void work();
    void settleWorkers();
    void abandon();
    void noteLanded() noexcept;
    void forget(const Entry& entry);
    const QString& keyFor(const QString& path) const;

    int workers_;
    std::deque<std::unique_ptr<Entry>> asked_;  // in the order asked, until followed up
    QHash<QString, int> paths_;                 // folded paths of those, with their counts
    // The paths last asked about, with their folded keys.
    mutable std::array<std::pair<QString, QString>, 2> recentKeys_;
    mutable std::size_t nextKey_ = 0;
    bool following_ = false;
    std::size_t handedOn_ = 0;
    std::vector<Entry*> batch_;  // asked for, not handed to the workers yet
    std::vector<std::thread> threads_;
    // Shared with the workers, under mutex_.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable landed_;
    std::deque<Entry*> waiting_;
    int running_ = 0;
    bool stopping_ = false;
};

}  // namespace fs
