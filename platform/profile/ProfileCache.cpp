#include "platform/profile/ProfileCache.h"

#include "platform/fs/FileSystem.h"

namespace profile {

ProfileCache::ProfileCache(int capacity) : capacity_(capacity) {}

ProfileCache& ProfileCache::shared() {
    static ProfileCache cache;
    return cache;
}

IniDocument ProfileCache::document(const QString& path) {
    std::optional<QByteArray> read = fs::readFileIfExists(path);
    if (!read) {
        entries_.remove(path);
        return IniDocument();
    }
    const QByteArray bytes = std::move(*read);
    auto it = entries_.find(path);
    if (it != entries_.end() && it->bytes == bytes) {
        it->used = ++clock_;
        return it->doc;
    }
    IniDocument doc = IniDocument::fromBytes(bytes);
    if (it == entries_.end() && entries_.size() >= capacity_) evictLeastUsed();
    entries_.insert(path, Entry{bytes, doc, ++clock_});
    return doc;
}

void ProfileCache::write(const QString& path, const IniDocument& doc) {
    QByteArray bytes = doc.toBytes();
    entries_.remove(path);
    fs::writeFile(path, bytes);
    if (entries_.size() >= capacity_) evictLeastUsed();
    entries_.insert(path, Entry{bytes, doc, ++clock_});
}

void ProfileCache::clear() {
    entries_.clear();
}

void ProfileCache::evictLeastUsed() {
    auto oldest = entries_.begin();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->used < oldest->used) oldest = it;
    }
    if (oldest != entries_.end()) entries_.erase(oldest);
}

}  // namespace profile
