/*
 * Splits each name at its last backslash, keeps the folder once under a number and the rest as
 * bytes in chunks, and gives back a small Name record from which text() joins the whole again.
 * Offsets run on across fixed-size windows: addText hands them out, and byteAt turns them back
 * into a chunk and a place in it. Tags go into the same chunks, or are held as a length when they
 * end the name. The records hold only numbers, so they can be read only through the store that
 * made them.
 */
#include "services/ItemStore.h"

#include <algorithm>
#include <cstring>

namespace {
// Whether every letter of text fits a byte (Latin-1).
bool narrowText(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; });
}
}  // namespace

ItemStore::Name ItemStore::add(QStringView name) {
    const qsizetype slash = name.lastIndexOf(u'\\');
    const QStringView leaf = slash < 0 ? name : name.mid(slash + 1);
    Name result;
    // A name that starts with its only backslash has an empty folder text, which still gets a
    // number above 0, so text() puts the backslash back.
    result.folder = slash < 0 ? 0 : folderId(name.left(slash));
    result.narrow = narrowText(leaf);
    result.offset = addText(leaf, result.narrow);
    result.length = quint32(leaf.size());
    return result;
}

ItemStore::TagId ItemStore::addTag(QStringView text, const Name& name) {
    if (text.isEmpty()) return 0;
    // For the name C:\a\b.txt the tag b.txt becomes kSuffix + 5, so tagText must be given the same
    // name to read it back.
    if (text.size() < qsizetype(kSuffix) && endsWith(name, text)) return kSuffix + TagId(text.size());
    Name tag;
    tag.narrow = narrowText(text);
    tag.offset = addText(text, tag.narrow);
    tag.length = quint32(text.size());
    tags_.push_back(tag);
    return TagId(tags_.size());
}

QString ItemStore::tagText(TagId id, const Name& name) const {
    if (id == 0) return QString();
    if (id > kSuffix) return this->text(name).right(qsizetype(id - kSuffix));
    return leafOf(tags_[id - 1]);
}

// Whether the name as text() gives it ends with text.
bool ItemStore::endsWith(const Name& name, QStringView text) const {
    const QString leaf = leafOf(name);
    if (text.size() <= leaf.size()) return leaf.endsWith(text);
    if (name.folder == 0 || !text.endsWith(leaf)) return false;
    const QStringView head = text.chopped(leaf.size());
    return head.endsWith(u'\\') && folderOf(name).endsWith(head.chopped(1));
}

QString ItemStore::leafOf(const Name& name) const {
    QString result;
    appendLeaf(result, name);
    return result;
}

void ItemStore::appendLeaf(QString& to, const Name& name) const {
    if (name.length == 0) return;
    const char* bytes = byteAt(name.offset);
    if (name.narrow) {
        to.append(QLatin1StringView(bytes, qsizetype(name.length)));
        return;
    }
    // Copied out as bytes: a wide text may start on an odd byte.
    const qsizetype at = to.size();
    to.resize(at + qsizetype(name.length));
    std::memcpy(to.data() + at, bytes, size_t(name.length) * sizeof(char16_t));
}

QString ItemStore::text(const Name& name) const {
    if (name.folder == 0) return leafOf(name);
    const QString& folder = folders_[name.folder - 1];
    QString result;
    result.reserve(folder.size() + 1 + qsizetype(name.length));
    result.append(folder).append(u'\\');
    appendLeaf(result, name);
    return result;
}

// The view points into the store's own string and must not outlive the store.
QStringView ItemStore::folderOf(const Name& name) const {
    return name.folder == 0 ? QStringView() : QStringView(folders_[name.folder - 1]);
}

quint32 ItemStore::folderId(QStringView folder) {
    // Files of one folder come together: the last folder answers most lookups.
    if (!folders_.empty() && folders_.back() == folder) return quint32(folders_.size());
    const auto it = folderIds_.constFind(folder.toString());
    if (it != folderIds_.constEnd()) return *it;
    folders_.push_back(folder.toString());
    const quint32 id = quint32(folders_.size());
    folderIds_.insert(folders_.back(), id);
    return id;
}

quint32 ItemStore::addText(QStringView text, bool narrow) {
    // Offset 0 is a mere filler here: appendLeaf returns at length 0 before reading it.
    if (text.isEmpty()) return 0;
    const quint32 size = quint32(text.size()) * (narrow ? 1 : 2);
    const auto room = [&] { return (chunkOf_.size() - firstWindow_.back()) * kWindow; };
    if (chunks_.empty() || chunks_.back().size() + size > room()) {
        // A text longer than a window gets a chunk of its own over as many windows as it needs.
        const quint32 windows = std::max<quint32>(1, (size + kWindow - 1) / kWindow);
        firstWindow_.push_back(quint32(chunkOf_.size()));
        // Done before the chunk is added, while chunks_.size() is still its index. A text of 40000
        // bytes maps 3 windows to it.
        chunkOf_.insert(chunkOf_.end(), windows, quint32(chunks_.size()));
        chunks_.emplace_back();
        if (chunks_.size() > 1) chunks_.back().reserve(windows * kWindow);
    }
    std::vector<char>& chunk = chunks_.back();
    // The first chunk grows as a vector would, but never past its windows.
    if (chunk.size() + size > chunk.capacity())
        chunk.reserve(std::min(std::max(chunk.size() + size, chunk.capacity() * 2), room()));
    // Taken before the bytes go in: a chunk that starts at window 1 and holds 100 bytes gives
    // 16384 + 100 = 16484.
    const quint32 offset = firstWindow_.back() * kWindow + quint32(chunk.size());
    if (narrow) {
        for (QChar c : text) chunk.push_back(char(c.unicode()));
    } else {
        const char* bytes = reinterpret_cast<const char*>(text.data());
        chunk.insert(chunk.end(), bytes, bytes + size);
    }
    return offset;
}
