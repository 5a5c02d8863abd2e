#include "platform/fs/FolderCache.h"

#include <dirent.h>
#include <QFile>
#include <QMutexLocker>
#include <algorithm>
#include <ctime>

#include "platform/fs/Native.h"
#include "platform/fs/SoleWriter.h"
#include "platform/text/CaseFold.h"

namespace fs {

namespace {

// Enough for the folders a run touches at once; beyond it the cache starts afresh.
constexpr qsizetype kMaxFolders = 64;

// A change later in the same clock tick would not show in a time read this soon after one.
bool tooRecent(const struct stat& st) {
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    return st.st_mtim.tv_sec >= now.tv_sec - 1;
}

bool sameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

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
    const QString folded = text::caseFolded(name);
    const std::optional<QString> later = listing.firstByFoldedName.add(folded, name);
    if (!later) return;
    QStringList& more = listing.moreByFoldedName[folded];
    if (more.contains(*later)) return;
    more.insert(std::lower_bound(more.begin(), more.end(), *later), *later);
}

FolderCache::Listing FolderCache::read(const QString& folderNative, const struct stat& st) {
    Listing listing;
    takeState(listing, st);
    listing.racy = tooRecent(st);
    DIR* dir = ::opendir(native::encoded(folderNative));
    if (!dir) return listing;
    while (const dirent* entry = ::readdir(dir)) insert(listing, QFile::decodeName(entry->d_name));
    ::closedir(dir);
    return listing;
}

FolderCache::Listing* FolderCache::trusted(const QString& folderNative) {
    const quint64 scope = SoleWriter::scope();
    if (scope == 0) return nullptr;
    auto found = listings_.find(folderNative);
    return found != listings_.end() && found->trustedIn == scope ? &*found : nullptr;
}

QString FolderCache::caseVariant(const QString& folderNative, const QString& name, bool* isFolder) {
    QMutexLocker lock(&mutex_);
    Listing* listing = trusted(folderNative);
    if (!listing) {
        struct stat st;
        const bool folder = native::statOf(folderNative, st) && S_ISDIR(st.st_mode);
        if (isFolder) *isFolder = folder;
        if (!folder) return {};
        auto found = listings_.find(folderNative);
        if (found == listings_.end() || !sameState(*found, st)) {
            if (found == listings_.end() && listings_.size() >= kMaxFolders) listings_.clear();
            found = listings_.insert(folderNative, read(folderNative, st));
        }
        found->trustedIn = SoleWriter::scope();
        listing = &*found;
    } else if (isFolder) {
        *isFolder = true;
    }
    const QString folded = text::caseFolded(name);
    const QString first = listing->firstByFoldedName.first(folded);
    const auto more = listing->moreByFoldedName.constFind(folded);
    if (more != listing->moreByFoldedName.cend() && !warned_.contains(folderNative + '/' + folded)) {
        warned_.insert(folderNative + '/' + folded);
        qWarning("fs: %s holds %lld names differing only in case; using %s", qUtf8Printable(folderNative),
                 static_cast<long long>(more->size() + 1), qUtf8Printable(first));
    }
    return first;
}

bool FolderCache::lacks(const QString& folderNative, const QString& name) {
    QMutexLocker lock(&mutex_);
    const Listing* listing = trusted(folderNative);
    return listing && !listing->firstByFoldedName.contains(text::caseFolded(name));
}

void FolderCache::added(const QString& folderNative, const QString& name) {
    QMutexLocker lock(&mutex_);
    auto found = listings_.find(folderNative);
    if (found == listings_.end()) return;
    if (found->trustedIn != 0 && found->trustedIn == SoleWriter::scope()) {
        // Trusted as it stands: its folder's new time is learnt, and the listing read again, once
        // the scope ends; a resolution through it stays as it is, for the reason below.
        insert(*found, name);
        found->racy = true;
        return;
    }
    struct stat st;
    if (!native::statOf(folderNative, st)) {
        listings_.erase(found);
        return;
    }
    insert(*found, name);
    takeState(*found, st);
    // A name this layer adds is never a case variant of one there (it resolves names first), so a
    // folder path resolved through this listing still resolves the same way.
    for (Resolution& resolution : resolutions_)
        for (FolderState& state : resolution.listed)
            if (state.path == folderNative) state.modified = st.st_mtim;
}

void FolderCache::changed(const QString& folderNative) {
    QMutexLocker lock(&mutex_);
    listings_.remove(folderNative);
    // A removal or rename anywhere may take a folder some resolution passes through, or one whose
    // listing is kept: each is looked at again.
    resolutions_.clear();
    for (Listing& listing : listings_) listing.trustedIn = 0;
}

QString FolderCache::resolvedFolder(const QString& givenNative) {
    QMutexLocker lock(&mutex_);
    auto found = resolutions_.find(givenNative);
    if (found == resolutions_.end()) return {};
    const quint64 scope = SoleWriter::scope();
    if (scope != 0 && found->trustedIn == scope) return found->resolved;
    for (const FolderState& state : found->listed) {
        struct stat st;
        if (!native::statOf(state.path, st) || st.st_dev != state.device || st.st_ino != state.inode ||
            !sameTime(st.st_mtim, state.modified)) {
            resolutions_.erase(found);
            return {};
        }
    }
    found->trustedIn = scope;
    return found->resolved;
}

FolderCache::InScope FolderCache::knownInScope(const QString& nativePath) {
    QMutexLocker lock(&mutex_);
    const quint64 scope = SoleWriter::scope();
    if (scope == 0) return {};
    QString prefix = native::parentOf(nativePath);
    const Listing* listing = trusted(prefix);
    if (listing && !listing->firstByFoldedName.contains(text::caseFolded(native::nameOf(nativePath))))
        return {.lacking = true, .folder = {}, .depth = 0};
    if (resolutions_.isEmpty()) return {};
    // From the path's own folder up to the one below the root, each by its components' count.
    for (qsizetype depth = nativePath.count(u'/') - 1; depth > 0; --depth) {
        const auto found = resolutions_.constFind(prefix);
        if (found != resolutions_.cend() && found->trustedIn == scope)
            return {.lacking = false, .folder = found->resolved, .depth = depth};
        prefix.truncate(prefix.lastIndexOf(u'/'));
    }
    return {};
}

void FolderCache::rememberFolder(const QString& givenNative, const QString& resolvedNative,
                                 const QStringList& listed) {
    Resolution resolution{resolvedNative, {}, SoleWriter::scope()};
    QMutexLocker lock(&mutex_);
    for (const QString& folder : listed) {
        struct stat st;
        if (!native::statOf(folder, st)) return;
        // A time just set is trusted only where this layer's own change set it (as for a listing).
        const auto listing = listings_.constFind(folder);
        const bool vouched = listing != listings_.cend() && sameState(*listing, st);
        if (tooRecent(st) && !vouched) {
            if (resolution.trustedIn == 0) return;
            // Kept for the scope that trusts it alone: no later look can vouch for such a time.
            st.st_mtim = {-1, -1};
        }
        resolution.listed.append(FolderState{folder, st.st_dev, st.st_ino, st.st_mtim});
    }
    if (resolutions_.size() >= kMaxFolders) resolutions_.clear();
    resolutions_.insert(givenNative, resolution);
}

void FolderCache::rememberForScope(const QString& givenNative, const QString& resolvedNative) {
    const quint64 scope = SoleWriter::scope();
    if (scope == 0) return;
    // A time no folder has: once the scope ends, the first look drops it.
    const FolderState never{resolvedNative, 0, 0, {-1, -1}};
    QMutexLocker lock(&mutex_);
    if (resolutions_.size() >= kMaxFolders) resolutions_.clear();
    resolutions_.insert(givenNative, Resolution{resolvedNative, {never}, scope});
}

void FolderCache::scopeEnded() {
    QMutexLocker lock(&mutex_);
    listings_.removeIf([](const auto& entry) { return entry.value().racy; });
}

}  // namespace fs
