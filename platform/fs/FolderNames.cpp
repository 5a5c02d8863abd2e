/*
 * Keeps the names' text in one growing block and finds entries through a hash table with linear
 * probing. add looks up the folded form, then either settles which variant stays or appends a new
 * entry and places it; first answers from the same lookup. Entries refer to text by offset, so
 * they stay valid when the block moves.
 */
#include "platform/fs/FolderNames.h"

#include "platform/vb/VbError.h"

#include <QHash>

namespace fs {

namespace {

// A name longer than this is no name a file system hands out; its form folded may be three times it.
constexpr qsizetype kLongest = 0xffff;

}  // namespace

quint32 FolderNames::hashOf(QStringView folded) {
    return quint32(qHash(folded));
}

std::optional<QString> FolderNames::add(QStringView folded, QStringView name) {
    // Both lengths are stored in quint16 fields, which hold at most 65535; a longer text would be
    // cut short there.
    if (folded.size() > kLongest || name.size() > kLongest) vb::raise(52, "FolderNames");
    const quint32 found = find(folded);
    if (found != kNone) {
        Entry& entry = entries_[found];
        const QStringView held = view(entry.name, entry.nameLength);
        if (held == name) return std::nullopt;
        if (held < name) return name.toString();
        // Copied out before append, which may move text_ and leave held dangling. The old text
        // stays in the block, where entry.folded may still point at it.
        const QString later = held.toString();
        entry.name = append(name);
        entry.nameLength = quint16(name.size());
        return later;
    }
    Entry entry;
    entry.name = append(name);
    entry.nameLength = quint16(name.size());
    entry.folded = folded == name ? entry.name : append(folded);
    entry.foldedLength = quint16(folded.size());
    entry.hash = hashOf(folded);
    // Stored before the table is touched, since grow places all entries, this one included. With
    // 16 slots the 13th entry (52 > 48) doubles the table.
    entries_.push_back(entry);
    // At most three quarters of the slots taken: a miss ends after a few probes.
    if (entries_.size() * 4 > table_.size() * 3)
        grow();
    else
        placeInTable(quint32(entries_.size() - 1));
    return std::nullopt;
}

QString FolderNames::first(QStringView folded) const {
    const quint32 found = find(folded);
    if (found == kNone) return QString();
    return view(entries_[found].name, entries_[found].nameLength).toString();
}

quint32 FolderNames::find(QStringView folded) const {
    if (table_.empty()) return kNone;
    const quint32 hash = hashOf(folded);
    // The table size is a power of two, so the mask wraps the slot; a free slot always remains,
    // which ends a miss.
    const size_t mask = table_.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const quint32 held = table_[slot];
        if (held == 0) return kNone;
        const Entry& entry = entries_[held - 1];
        if (entry.hash == hash && view(entry.folded, entry.foldedLength) == folded) return held - 1;
    }
}

quint32 FolderNames::append(QStringView text) {
    const quint32 at = quint32(text_.size());
    const char16_t* units = reinterpret_cast<const char16_t*>(text.data());
    text_.insert(text_.end(), units, units + text.size());
    return at;
}

void FolderNames::placeInTable(quint32 entry) {
    const size_t mask = table_.size() - 1;
    size_t slot = entries_[entry].hash & mask;
    while (table_[slot] != 0) slot = (slot + 1) & mask;
    table_[slot] = entry + 1;
}

void FolderNames::grow() {
    table_.assign(table_.empty() ? 16 : table_.size() * 2, 0);
    for (quint32 entry = 0; entry < quint32(entries_.size()); ++entry) placeInTable(entry);
}

}  // namespace fs
