#include "platform/fs/TrustedListings.h"

#include <QHash>
#include <algorithm>

#include "platform/fs/FileSystem.h"
#include "platform/fs/Wildcard.h"

namespace fs {

namespace {

struct State {
    int depth = 0;
    quint64 changes = 0;                                 // the change count the kept listings were read at
    QHash<QString, TrustedListings::NamesPtr> listings;  // by kind and folder as given
};

State& state() {
    static State s;
    return s;
}

QString keyOf(const QString& folder, bool folders) {
    return (folders ? QStringLiteral("d|") : QStringLiteral("f|")) + folder;
}

// Listings read before the last change through this layer no longer count.
void dropIfChanged(State& s) {
    if (s.changes == nameChangeCount()) return;
    s.listings.clear();
    s.changes = nameChangeCount();
}

// The text every name a pattern matches must start with, once folded: the pattern's folded text up to
// its first wildcard, taken from the pattern without a final ".*" (which may also match no extension).
QString literalPrefix(const QString& pattern) {
    QString folded = pattern.toCaseFolded();
    if (folded.endsWith(QStringLiteral(".*"))) folded.chop(2);
    const qsizetype star = folded.indexOf(u'*');
    const qsizetype question = folded.indexOf(u'?');
    qsizetype end = folded.size();
    if (star >= 0) end = std::min(end, star);
    if (question >= 0) end = std::min(end, question);
    return folded.left(end);
}

}  // namespace

TrustedListings::TrustedListings() {
    State& s = state();
    if (s.depth++ == 0) {
        s.listings.clear();
        s.changes = nameChangeCount();
    }
}

TrustedListings::~TrustedListings() {
    State& s = state();
    if (--s.depth == 0) s.listings.clear();
}

TrustedListings::NamesPtr TrustedListings::find(const QString& folder, bool folders) {
    State& s = state();
    if (s.depth == 0) return nullptr;
    dropIfChanged(s);
    return s.listings.value(keyOf(folder, folders));
}

void TrustedListings::keep(const QString& folder, bool folders, const QStringList& names) {
    State& s = state();
    if (s.depth == 0) return;
    dropIfChanged(s);
    auto listing = std::make_shared<Names>();
    listing->names = names;
    listing->folded.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i) listing->folded.emplace_back(names.at(i).toCaseFolded(), i);
    std::sort(listing->folded.begin(), listing->folded.end());
    s.listings.insert(keyOf(folder, folders), std::move(listing));
}

QStringList TrustedListings::matching(const Names& listing, const QString& pattern) {
    const QString prefix = literalPrefix(pattern);
    auto it =
        std::lower_bound(listing.folded.begin(), listing.folded.end(), std::make_pair(prefix, qsizetype(-1)));
    std::vector<qsizetype> found;
    for (; it != listing.folded.end() && it->first.startsWith(prefix); ++it)
        if (wildcardMatch(pattern, listing.names.at(it->second))) found.push_back(it->second);
    std::sort(found.begin(), found.end());
    QStringList names;
    for (qsizetype index : found) names << listing.names.at(index);
    return names;
}

}  // namespace fs
