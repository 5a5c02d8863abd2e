#include "services/ItemStore.h"

#include <algorithm>

ItemStore::Name ItemStore::add(QStringView name) {
    const qsizetype slash = name.lastIndexOf(u'\\');
    const QStringView leaf = slash < 0 ? name : name.mid(slash + 1);
    Name result;
    result.folder = slash < 0 ? 0 : folderId(name.left(slash));
    result.offset = addText(leaf);
    result.length = quint32(leaf.size());
    return result;
}

ItemStore::TagId ItemStore::addTag(QStringView text, const Name& name) {
    if (text.isEmpty()) return 0;
    if (text.size() < qsizetype(kSuffix) && endsWith(name, text)) return kSuffix + TagId(text.size());
    Name tag;
    tag.offset = addText(text);
    tag.length = quint32(text.size());
    tags_.push_back(tag);
    return TagId(tags_.size());
}

QString ItemStore::tagText(TagId id, const Name& name) const {
    if (id == 0) return QString();
    if (id > kSuffix) return this->text(name).right(qsizetype(id - kSuffix));
    return leafOf(tags_[id - 1]).toString();
}

// Whether the name as text() gives it ends with text, read in place.
bool ItemStore::endsWith(const Name& name, QStringView text) const {
    const QStringView leaf = leafOf(name);
    if (text.size() <= leaf.size()) return leaf.endsWith(text);
    if (name.folder == 0 || !text.endsWith(leaf)) return false;
    const QStringView head = text.chopped(leaf.size());
    return head.endsWith(u'\\') && folderOf(name).endsWith(head.chopped(1));
}

QString ItemStore::text(const Name& name) const {
    const QStringView leaf = leafOf(name);
    if (name.folder == 0) return leaf.toString();
    const QString& folder = folders_[name.folder - 1];
    QString result;
    result.reserve(folder.size() + 1 + leaf.size());
    result.append(folder).append(u'\\').append(leaf);
    return result;
}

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

quint32 ItemStore::addText(QStringView text) {
    const quint32 size = quint32(text.size());
    if (size == 0) return 0;
    const auto room = [&] { return (chunkOf_.size() - firstWindow_.back()) * kWindow; };
    if (chunks_.empty() || chunks_.back().size() + size > room()) {
        // A text longer than a window gets a chunk of its own over as many windows as it needs.
        const quint32 windows = std::max<quint32>(1, (size + kWindow - 1) / kWindow);
        firstWindow_.push_back(quint32(chunkOf_.size()));
        chunkOf_.insert(chunkOf_.end(), windows, quint32(chunks_.size()));
        chunks_.emplace_back();
        if (chunks_.size() > 1) chunks_.back().reserve(windows * kWindow);
    }
    std::vector<char16_t>& chunk = chunks_.back();
    // The first chunk grows as a vector would, but never past its windows.
    if (chunk.size() + size > chunk.capacity())
        chunk.reserve(std::min(std::max(chunk.size() + size, chunk.capacity() * 2), room()));
    const quint32 offset = firstWindow_.back() * kWindow + quint32(chunk.size());
    const char16_t* units = reinterpret_cast<const char16_t*>(text.data());
    chunk.insert(chunk.end(), units, units + size);
    return offset;
}
