#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include <vector>

class ItemOwner;

// What the items of one list share: the text of their names, each folder once and each last part in
// one block, a byte a letter when every letter fits one (as file names mostly do), and the list that
// holds them. A list of many thousand files then costs a few bytes per file beyond the file's own
// name, not a string of its full path per list.
class ItemStore {
public:
    // A name as the folder before its last backslash (0: the name has none) and the part after it.
    struct Name {
        quint32 folder = 0;
        quint32 offset = 0;   // in bytes
        quint32 length = 0;   // in letters
        bool narrow = false;  // a byte a letter
    };

    ItemStore() = default;
    ItemStore(const ItemStore&) = delete;
    ItemStore& operator=(const ItemStore&) = delete;

    Name add(QStringView name);
    QString text(const Name& name) const;
    // The part before the last backslash; empty when there is none.
    QStringView folderOf(const Name& name) const;
    QString leafOf(const Name& name) const;

    // The tag of an item named name: 0 stands for no tag (the empty text). A tag that ends the name,
    // as the part of a matched path below its folder does, is held as its length alone; any other
    // tag's text goes beside the names. A tag set again leaves its old text in place: a list's
    // entries are tagged once.
    using TagId = quint32;
    TagId addTag(QStringView text, const Name& name);
    QString tagText(TagId id, const Name& name) const;

    // The list that holds the items; none once the list is gone or cleared.
    ItemOwner* owner = nullptr;

private:
    quint32 folderId(QStringView folder);
    // Copies text among the leaves, a byte a letter when narrow; where it starts.
    quint32 addText(QStringView text, bool narrow);
    const char* byteAt(quint32 offset) const {
        const quint32 window = offset / kWindow;
        return chunks_[chunkOf_[window]].data() + (offset - firstWindow_[chunkOf_[window]] * kWindow);
    }
    void appendLeaf(QString& to, const Name& name) const;
    bool endsWith(const Name& name, QStringView text) const;

    static constexpr TagId kSuffix = 0x80000000u;  // the tag is the name's last (id - kSuffix) units

    std::vector<QString> folders_;  // folder n at n - 1
    QHash<QString, quint32> folderIds_;
    // The leaves in chunks that never grow once full, so that a list of many thousand names holds
    // no doubled block and never copies its texts. A chunk takes whole windows of the offsets; a
    // text never spans two chunks. The first chunk grows as the list does, up to one window.
    static constexpr quint32 kWindow = 16384;
    std::vector<std::vector<char>> chunks_;
    std::vector<quint32> chunkOf_;      // by window
    std::vector<quint32> firstWindow_;  // by chunk
    std::vector<Name> tags_;            // tag n at n - 1, its text among the leaves
};
