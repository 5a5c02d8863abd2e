#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace fs {

// While one is alive, listFiles, listFolders and findFiles read each folder once and answer later
// calls from memory, until this layer adds or removes a name (see nameChangeCount). Hold one only
// while this process alone changes the folders concerned, as a check that reads many names from a
// few folders does; outside, every call lists the folder, so a change made meanwhile is seen.
// A listing that left a name out (and warned of it) is not kept, so its warning comes every time.
class TrustedListings {
public:
    TrustedListings();
    ~TrustedListings();
    TrustedListings(const TrustedListings&) = delete;
    TrustedListings& operator=(const TrustedListings&) = delete;

    // One folder's names in listing order, with their folded forms sorted for a prefix search.
    struct Names {
        QStringList names;
        std::vector<std::pair<QString, qsizetype>> folded;  // (case-folded name, index in names)
    };
    using NamesPtr = std::shared_ptr<const Names>;

    // The kept listing of the folder as given (files or subfolders), or null.
    static NamesPtr find(const QString& folder, bool folders);
    // Keeps a listing while one is alive; nothing otherwise.
    static void keep(const QString& folder, bool folders, const QStringList& names);
    // The names of the listing that match a wildcard pattern, in listing order.
    static QStringList matching(const Names& listing, const QString& pattern);
};

}  // namespace fs
