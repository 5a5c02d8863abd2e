#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

// Items, by their number, under the case-folded text of one of their fields, kept as a hash of that
// text rather than a copy of it: a list of many thousand paths would otherwise hold every path a
// second time, folded. A lookup walks the items whose text hashes alike, in the order they were
// added; the caller compares the text itself. Two words a slot in one open table, no node per item.
class FoldedTextIndex {
public:
    using Ref = quint32;

    static size_t hashOf(const QString& folded) { return qHash(QStringView(folded)); }
    // The text in the form in which texts that differ only in letter case are one.
    static QString folded(const QString& key);

    void add(size_t hash, Ref ref);
    void remove(size_t hash, Ref ref);

    // The first item added under the hash that `matches` accepts, or none.
    template <class Matches>
    std::optional<Ref> find(size_t hash, Matches matches) const {
        if (used_ == 0) return std::nullopt;
        const quint32 h = quint32(hash);
        for (size_t at = home(h);; at = next(at)) {
            const Slot& slot = slots_[at];
            if (slot.ref == 0) return std::nullopt;
            if (slot.hash == h && matches(Ref(slot.ref - 1))) return Ref(slot.ref - 1);
        }
    }

    void clear();

private:
    struct Slot {
        quint32 hash = 0;
        quint32 ref = 0;  // the item's number + 1; 0 for a free slot
    };

    size_t home(quint32 hash) const { return hash & (slots_.size() - 1); }
    size_t next(size_t at) const { return (at + 1) & (slots_.size() - 1); }
    void place(const Slot& slot);
    void grow();

    // Linear probing: the items of a hash lie after its home slot in the order they were added, which
    // taking one out by shifting the rest back keeps.
    std::vector<Slot> slots_;
    size_t used_ = 0;
};
