#include "platform/fs/CopyQueue.h"

#include <sched.h>
#include <QScopeGuard>
#include <algorithm>
#include <utility>

#include "platform/fs/CopyJob.h"
#include "platform/fs/Native.h"
#include "platform/text/CaseFold.h"

namespace fs {

namespace {

// Copies handed to the workers at once, and taken by one worker at once: a worker woken per file
// cost the caller and the workers more in the kernel's wake-ups than the copy itself.
constexpr std::size_t kBatch = 8;
// Copies asked for ahead of the one followed up next, per worker: two batches, enough to keep them
// busy while the caller decides on the next files, few enough that a failure or an abort waits for
// little.
constexpr std::size_t kAheadPerWorker = 2 * kBatch;

std::vector<CopyQueue*>& queues() {
    // Used on the caller's thread only; never destroyed, as the held folders may ask at exit.
    static auto* alive = new std::vector<CopyQueue*>;
    return *alive;
}

bool& workersOn() {
    static bool on = true;
    return on;
}

QString keyOf(const QString& path) {
    return text::caseFolded(path);
}

}  // namespace

struct CopyQueue::Entry {
    CopyJob job;
    Done done;
    // The folded paths, made once: folding a path costs more than the rest of the book-keeping.
    QString sourceKey;
    QString targetKey;
    bool landed = false;  // under mutex_
};

int CopyQueue::defaultWorkers() {
    // The cores this process may use, not those of the machine: a container or taskset may allow fewer.
    static const int workers = [] {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        const int cores = ::sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 1;
        return cores >= 4 ? 3 : 2;
    }();
    return workers;
}

CopyQueue::CopyQueue(int workers) : workers_(std::max(workers, 1)) {
    queues().push_back(this);
}

CopyQueue::~CopyQueue() {
    {
        std::lock_guard lock(mutex_);
        waiting_.clear();
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
    noteLanded();
    std::erase(queues(), this);
}

void CopyQueue::replaceByCopy(const FileStatus& source, const FileStatus& target, Done done) {
    auto entry = std::make_unique<Entry>();
    entry->job.source = source;
    entry->job.target = target;
    entry->done = std::move(done);
    if (workers_ > 1) {
        entry->sourceKey = keyFor(source.path);
        entry->targetKey = keyFor(target.path);
    }
    if (workers_ == 1 || !workersOn() || paths_.contains(entry->targetKey) ||
        paths_.contains(entry->sourceKey) || !prepareCopy(entry->job)) {
        drain();
        FileStatus from = source;
        FileStatus to = target;
        fs::replaceByCopy(from, to);
        entry->done(from, to);
        return;
    }
    // Room first: the oldest is followed up before another is asked for.
    follow(true, kAheadPerWorker * std::size_t(workers_) - 1);
    start();
    ++paths_[entry->sourceKey];
    ++paths_[entry->targetKey];
    Entry* handed = entry.get();
    ++handedOn_;
    asked_.push_back(std::move(entry));
    batch_.push_back(handed);
    if (batch_.size() >= kBatch) handOver();
    follow(false, 0);
}

void CopyQueue::handOver() {
    if (batch_.empty()) return;
    {
        std::lock_guard lock(mutex_);
        waiting_.insert(waiting_.end(), batch_.begin(), batch_.end());
    }
    batch_.clear();
    wake_.notify_one();
}

void CopyQueue::setWorkersEnabled(bool on) {
    workersOn() = on;
}

bool CopyQueue::workersEnabled() {
    return workersOn();
}

bool CopyQueue::inFlight(const QString& path) const {
    return !paths_.isEmpty() && paths_.contains(keyFor(path));
}

// A caller asks whether a pair is in flight before it asks for its copy: each path is folded once.
const QString& CopyQueue::keyFor(const QString& path) const {
    for (const auto& [asked, key] : recentKeys_)
        if (asked == path) return key;
    auto& recent = recentKeys_[nextKey_];
    nextKey_ = (nextKey_ + 1) % recentKeys_.size();
    recent = {path, keyOf(path)};
    return recent.second;
}

void CopyQueue::drain() {
    follow(true, 0);
}

// Follows up copies in order until no more than leave are left, waiting for each when wait is set,
// else stopping at the first still on a worker.
void CopyQueue::follow(bool wait, std::size_t leave) {
    if (following_) return;
    following_ = true;
    const auto done = qScopeGuard([this] { following_ = false; });
    while (asked_.size() > leave) {
        Entry& next = *asked_.front();
        {
            std::unique_lock lock(mutex_);
            if (!next.landed && !wait) return;
            if (!next.landed && !batch_.empty()) {
                // The one waited for may still be gathered here: hand the batch over first.
                lock.unlock();
                handOver();
                lock.lock();
            }
            landed_.wait(lock, [&] { return next.landed; });
        }
        const std::unique_ptr<Entry> entry = std::move(asked_.front());
        asked_.pop_front();
        forget(*entry);
        try {
            finishCopy(entry->job);
            if (entry->job.error) std::rethrow_exception(entry->job.error);
            entry->done(entry->job.source, entry->job.target);
        } catch (...) {
            abandon();
            throw;
        }
    }
}

void CopyQueue::forget(const Entry& entry) {
    for (const QString& key : {entry.sourceKey, entry.targetKey}) {
        const auto found = paths_.find(key);
        if (found != paths_.end() && --*found == 0) paths_.erase(found);
    }
}

// After a failure: nothing more is copied, what is on a worker lands, and what landed is noted in
// this layer's books but not followed up.
void CopyQueue::abandon() {
    batch_.clear();
    {
        std::lock_guard lock(mutex_);
        waiting_.clear();
    }
    settleWorkers();
    noteLanded();
    asked_.clear();
    paths_.clear();
}

// The copies that landed and were not followed up are on disk: the listings and syncs must know.
void CopyQueue::noteLanded() noexcept {
    for (const auto& entry : asked_) {
        if (!entry->landed) continue;
        try {
            finishCopy(entry->job);
        } catch (...) {
            // Its sync failed: the next run copies it again, and the first failure is the one raised.
        }
    }
}

void CopyQueue::start() {
    if (!threads_.empty()) return;
    // Read once, before any worker makes a file: reading it sets the mask for a moment.
    native::creationMask();
    threads_.reserve(std::size_t(workers_));
    for (int i = 0; i < workers_; ++i) threads_.emplace_back([this] { work(); });
}

// Takes up to a batch of copies at once and lands them together: one hand-over and one wake-up of
// the caller per batch, not per file.
void CopyQueue::work() {
    std::vector<Entry*> taken;
    taken.reserve(kBatch);
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
            if (waiting_.empty()) return;
            const auto end = waiting_.begin() + std::ptrdiff_t(std::min(kBatch, waiting_.size()));
            taken.assign(waiting_.begin(), end);
            waiting_.erase(waiting_.begin(), end);
            ++running_;
            // More than a batch waits: another worker takes the rest.
            if (!waiting_.empty()) wake_.notify_one();
        }
        for (Entry* entry : taken) runCopy(entry->job);
        {
            std::lock_guard lock(mutex_);
            for (Entry* entry : taken) entry->landed = true;
            --running_;
        }
        landed_.notify_all();
    }
}

void CopyQueue::settleWorkers() {
    std::unique_lock lock(mutex_);
    landed_.wait(lock, [this] { return waiting_.empty() && running_ == 0; });
}

void CopyQueue::awaitAll() {
    for (CopyQueue* queue : queues()) {
        queue->handOver();
        queue->settleWorkers();
    }
}

}  // namespace fs
