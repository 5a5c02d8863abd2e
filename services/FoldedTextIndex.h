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
        Bucket& bucket = buckets_[hash];
        if (!bucket.first)
            bucket.first = item;
        else
            bucket.more.append(item);
    }

    void remove(size_t hash, const Ptr& item) {
        const auto it = buckets_.find(hash);
        if (it == buckets_.end()) return;
        Bucket& bucket = *it;
        if (bucket.first == item) {
            if (bucket.more.isEmpty()) {
                buckets_.erase(it);
                return;
            }
            bucket.first = bucket.more.takeFirst();
        } else {
            bucket.more.removeOne(item);
        }
    }

    // The first item added under the hash that `matches` accepts, or none.
    template <class Matches>
    Ptr find(size_t hash, Matches matches) const {
        const auto it = buckets_.constFind(hash);
        if (it == buckets_.constEnd()) return nullptr;
        if (matches(it->first)) return it->first;
        for (const Ptr& item : it->more)
            if (matches(item)) return item;
        return nullptr;
    }

    void clear() { buckets_.clear(); }

private:
    struct Bucket {
        Ptr first;
        QList<Ptr> more;
    };
    QHash<size_t, Bucket> buckets_;
};
