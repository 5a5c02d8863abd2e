#pragma once

#include <QHash>
#include <QList>
#include <QString>

// Items by the case-folded text of one of their fields, kept as the hash of that text rather than a
// copy of it: a list of many thousand paths would otherwise hold every path a second time, folded.
// A lookup walks the items whose text hashes alike, in the order they were added; the caller
// compares the text itself. Most hashes have one item, held without a list of its own.
template <class Ptr>
class FoldedTextIndex {
public:
    static size_t hashOf(const QString& folded) { return qHash(QStringView(folded)); }

    void add(size_t hash, const Ptr& item) {
        Ptr& first = first_[hash];
        if (!first)
            first = item;
        else
            more_[hash].append(item);
    }

    void remove(size_t hash, const Ptr& item) {
        const auto it = first_.find(hash);
        if (it == first_.end()) return;
        const auto more = more_.find(hash);
        if (*it == item) {
            if (more == more_.end()) {
                first_.erase(it);
                return;
            }
            *it = more->takeFirst();
        } else if (more != more_.end()) {
            more->removeOne(item);
        }
        if (more != more_.end() && more->isEmpty()) more_.erase(more);
    }

    // The first item added under the hash that `matches` accepts, or none.
    template <class Matches>
    Ptr find(size_t hash, Matches matches) const {
        const auto it = first_.constFind(hash);
        if (it == first_.constEnd()) return nullptr;
        if (matches(*it)) return *it;
        const auto more = more_.constFind(hash);
        if (more == more_.constEnd()) return nullptr;
        for (const Ptr& item : *more)
            if (matches(item)) return item;
        return nullptr;
    }

    void clear() {
        first_.clear();
        more_.clear();
    }

private:
    QHash<size_t, Ptr> first_;
    QHash<size_t, QList<Ptr>> more_;  // the items after the first under a hash
};
