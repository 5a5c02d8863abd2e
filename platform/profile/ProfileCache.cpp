/*
 * Answers reads of INI files from held entries and goes to the file when an entry cannot serve. A
 * read takes a gathered or trusted entry as it is, else compares the file's bytes with the held
 * ones and parses only when they differ. Writes to a gathered file stop at its entry until
 * finishGathering passes them on; others replace the file at once and renew the entry. Uses are
 * stamped from clock_, which decides what is evicted.
 */
#include "platform/profile/ProfileCache.h"

#include "platform/fs/FileSystem.h"

#include <utility>

namespace profile {

ProfileCache::ProfileCache(int capacity) : capacity_(capacity) {}

ProfileCache& ProfileCache::shared() {
    static ProfileCache cache;
    return cache;
}

void ProfileCache::trust() {
    // Only the outermost trust opens a new period, so a nested one keeps what was already checked.
    if (trusted_++ == 0) ++period_;
}

void ProfileCache::distrust() {
    --trusted_;
}

bool ProfileCache::trusted(const Entry& entry) const {
    return trusted_ > 0 && entry.period == period_ && entry.changes == fs::changeCount();
}

void ProfileCache::checked(Entry& entry) {
    entry.used = ++clock_;
    entry.changes = fs::changeCount();
    // period_ is at least 1 once trust has begun, so 0 matches no period and an entry checked
    // outside trust is read again inside it.
    entry.period = trusted_ > 0 ? period_ : 0;
}

IniDocument ProfileCache::document(const QString& path) {
    auto it = entries_.find(path);
    if (it != entries_.end() && (it->second.gathered || trusted(it->second))) {
        it->second.used = ++clock_;
        return it->second.doc;
    }
    std::optional<QByteArray> bytes = fs::readFileIfExists(path);
    // A file that is still missing compares equal too, as both sides are then empty optionals.
    if (it != entries_.end() && it->second.bytes == bytes) {
        checked(it->second);
        return it->second.doc;
    }
    const IniDocument doc = bytes ? IniDocument::fromBytes(*bytes) : IniDocument();
    remember(path, std::move(bytes), doc);
    return doc;
}

void ProfileCache::write(const QString& path, const IniDocument& doc) {
    auto it = entries_.find(path);
    if (it != entries_.end() && it->second.gathered) {
        it->second.doc = doc;
        it->second.unwritten = true;
        it->second.used = ++clock_;
        return;
    }
    QByteArray bytes = doc.toBytes();
    // Dropped before the write, so that a failed one leaves no entry and the next read goes to the
    // file.
    entries_.erase(path);
    fs::writeFile(path, bytes);
    remember(path, std::move(bytes), doc);
}

void ProfileCache::gather(const QString& path) {
    document(path);
    entries_[path].gathered = true;
}

void ProfileCache::finishGathering(const QString& path) {
    auto it = entries_.find(path);
    if (it == entries_.end() || !it->second.gathered) return;
    // Cleared first, or write() would put the document back into the entry instead of the file.
    it->second.gathered = false;
    if (!std::exchange(it->second.unwritten, false)) return;
    // A copy, because write() erases the entry a reference would point into.
    const IniDocument doc = it->second.doc;
    write(path, doc);
}

void ProfileCache::abandonGathering(const QString& path) {
    auto it = entries_.find(path);
    if (it != entries_.end() && it->second.gathered) entries_.erase(it);
}

bool ProfileCache::editGathered(const QString& path, const std::function<bool(IniDocument&)>& change) {
    auto it = entries_.find(path);
    if (it == entries_.end() || !it->second.gathered) return false;
    Entry& entry = it->second;
    entry.used = ++clock_;
    if (change(entry.doc)) entry.unwritten = true;
    return true;
}

void ProfileCache::clear() {
    entries_.clear();
}

void ProfileCache::remember(const QString& path, std::optional<QByteArray> bytes, const IniDocument& doc) {
    // Replacing a held path needs no room. When every entry is gathered nothing is evicted and the
    // map grows past capacity_.
    if (!entries_.contains(path) && entries_.size() >= size_t(capacity_)) evictLeastUsed();
    Entry& entry = entries_.insert_or_assign(path, Entry{std::move(bytes), doc}).first->second;
    checked(entry);
}

void ProfileCache::evictLeastUsed() {
    // A gathered entry holds writes the file has not had yet.
    auto oldest = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (!it->second.gathered && (oldest == entries_.end() || it->second.used < oldest->second.used))
            oldest = it;
    }
    if (oldest != entries_.end()) entries_.erase(oldest);
}

}  // namespace profile
