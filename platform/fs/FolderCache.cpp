#include "platform/fs/FolderCache.h"

#include <dirent.h>
#include <QFile>
#include <QMutexLocker>
#include <algorithm>
#include <ctime>

#include "platform/fs/Native.h"

namespace fs {

namespace {

// Enough for the folders a run touches at once; beyond it the cache starts afresh.
constexpr qsizetype kMaxFolders = 64;

}  // namespace

FolderCache& FolderCache::instance() {
    static FolderCache cache;
    return cache;
}

bool FolderCache::sameState(const Listing& listing, const struct stat& st) {
    return !listing.racy && listing.device == st.st_dev && listing.inode == st.st_ino &&
           listing.modified.tv_sec == st.st_mtim.tv_sec && listing.modified.tv_nsec == st.st_mtim.tv_nsec;
}

void FolderCache::takeState(Listing& listing, const struct stat& st) {
    listing.device = st.st_dev;
    listing.inode = st.st_ino;
    listing.modified = st.st_mtim;
    listing.racy = false;
}

void FolderCache::insert(Listing& listing, const QString& name) {
    QStringList& variants = listing.byFoldedName[name.toCaseFolded()];
    if (variants.contains(name)) return;
    variants.insert(std::lower_bound(variants.begin(), variants.end(), name), name);
}

FolderCache::Listing FolderCache::read(const QString& folderNative, const struct stat& st) {
    Listing listing;
    takeState(listing, st);
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    listing.racy = st.st_mtim.tv_sec >= now.tv_sec - 1;
    DIR* dir = ::opendir(native::encoded(folderNative));
    if (!dir) return listing;
    while (const dirent* entry = ::readdir(dir)) insert(listing, QFile::decodeName(entry->d_name));
    ::closedir(dir);
    return listing;
}

QString FolderCache::caseVariant(const QString& folderNative, const QString& name) {
    struct stat st;
    if (!native::statOf(folderNative, st) || !S_ISDIR(st.st_mode)) return {};
    QMutexLocker lock(&mutex_);
    auto found = listings_.find(folderNative);
    if (found == listings_.end() || !sameState(*found, st)) {
        if (found == listings_.end() && listings_.size() >= kMaxFolders) listings_.clear();
        found = listings_.insert(folderNative, read(folderNative, st));
    }
    const QString folded = name.toCaseFolded();
    const QStringList variants = found->byFoldedName.value(folded);
    if (variants.size() > 1 && !warned_.contains(folderNative + '/' + folded)) {
        warned_.insert(folderNative + '/' + folded);
        qWarning("fs: %s holds %lld names differing only in case; using %s", qUtf8Printable(folderNative),
                 static_cast<long long>(variants.size()), qUtf8Printable(variants.first()));
    }
    return variants.value(0);
}

void FolderCache::added(const QString& folderNative, const QString& name) {
    QMutexLocker lock(&mutex_);
    auto found = listings_.find(folderNative);
    if (found == listings_.end()) return;
    struct stat st;
    if (!native::statOf(folderNative, st)) {
        listings_.erase(found);
        return;
    }
    insert(*found, name);
    takeState(*found, st);
}

void FolderCache::changed(const QString& folderNative) {
    QMutexLocker lock(&mutex_);
    listings_.remove(folderNative);
}

}  // namespace fs
