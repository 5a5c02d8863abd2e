#include "services/FoldedTextIndex.h"

#include "platform/text/CaseFold.h"

#include <algorithm>

QString FoldedTextIndex::folded(const QString& key) {
    return text::caseFolded(key);
}

void FoldedTextIndex::add(size_t hash, Ref ref) {
    // At most three slots in four taken: a search for a text not held stops after a few slots.
    if ((used_ + 1) * 4 > slots_.size() * 3) grow();
    place({quint32(hash), ref + 1});
    ++used_;
}

void FoldedTextIndex::remove(size_t hash, Ref ref) {
    if (used_ == 0) return;
    const quint32 h = quint32(hash);
    size_t hole = home(h);
    for (;; hole = next(hole)) {
        const Slot& slot = slots_[hole];
        if (slot.ref == 0) return;
        if (slot.hash == h && slot.ref == ref + 1) break;
    }
    // Each later slot of the run moves back into the hole unless its home lies after the hole.
    for (size_t at = next(hole); slots_[at].ref != 0; at = next(at)) {
        const size_t wanted = home(slots_[at].hash);
        const bool staysPut = hole <= at ? hole < wanted && wanted <= at : hole < wanted || wanted <= at;
        if (staysPut) continue;
        slots_[hole] = slots_[at];
        hole = at;
    }
    slots_[hole] = Slot();
    --used_;
}

void FoldedTextIndex::clear() {
    slots_ = {};
    used_ = 0;
}

void FoldedTextIndex::place(const Slot& slot) {
    size_t at = home(slot.hash);
    while (slots_[at].ref != 0) at = next(at);
    slots_[at] = slot;
}

void FoldedTextIndex::grow() {
    std::vector<Slot> old(std::max<size_t>(16, slots_.size() * 2));
    old.swap(slots_);
    if (used_ == 0) return;
    // Read from a free slot on, so that a run that wraps past the end keeps its order.
    const size_t start =
        size_t(std::find_if(old.begin(), old.end(), [](const Slot& s) { return s.ref == 0; }) - old.begin());
    for (size_t i = 0; i < old.size(); ++i) {
        const Slot& slot = old[(start + i) % old.size()];
        if (slot.ref != 0) place(slot);
    }
}
