#include "services/ItemStore.h"

ItemStore::Name ItemStore::add(QStringView name) {
    const qsizetype slash = name.lastIndexOf(u'\\');
    const QStringView leaf = slash < 0 ? name : name.mid(slash + 1);
    Name result;
    result.folder = slash < 0 ? 0 : folderId(name.left(slash));
    result.offset = quint32(leaves_.size());
    result.length = quint32(leaf.size());
    leaves_.insert(leaves_.end(), reinterpret_cast<const char16_t*>(leaf.data()),
                   reinterpret_cast<const char16_t*>(leaf.data()) + leaf.size());
    return result;
}

ItemStore::TagId ItemStore::addTag(QStringView text, const Name& name) {
    if (text.isEmpty()) return 0;
    if (text.size() < qsizetype(kSuffix) && endsWith(name, text)) return kSuffix + TagId(text.size());
    Name tag;
    tag.offset = quint32(leaves_.size());
    tag.length = quint32(text.size());
    leaves_.insert(leaves_.end(), reinterpret_cast<const char16_t*>(text.data()),
                   reinterpret_cast<const char16_t*>(text.data()) + text.size());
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
