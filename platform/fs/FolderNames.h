#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace fs {

// The names of one folder listing by their case-folded form, the first of each form's variants in
// exact sorted order. The texts lie in one block and the lookup table holds 32-bit numbers: a folder
// of many thousand files costs a few dozen bytes a name, not two strings and a hash node each.
class FolderNames {
public:
    // Adds name under folded. When folded already holds another variant, the sorted first of the two
    // stays and the other is returned, for the caller to keep apart.
    std::optional<QString> add(QStringView folded, QStringView name);
    // The first variant under folded, or empty.
    QString first(QStringView folded) const;
    bool contains(QStringView folded) const { return find(folded) != kNone; }
    qsizetype size() const { return qsizetype(entries_.size()); }

private:
    struct Entry {
        quint32 name = 0;    // where the name starts in text_
        quint32 folded = 0;  // where the folded form starts; the name itself where they are equal
        quint16 nameLength = 0;
        quint16 foldedLength = 0;
        quint32 hash = 0;
    };
    static constexpr quint32 kNone = 0xffffffffu;

    static quint32 hashOf(QStringView folded);
    QStringView view(quint32 at, quint16 length) const {
        return QStringView(text_.data() + at, qsizetype(length));
    }
    // The entry under folded, or kNone.
    quint32 find(QStringView folded) const;
    quint32 append(QStringView text);
    void placeInTable(quint32 entry);
    void grow();

    std::vector<char16_t> text_;
    std::vector<Entry> entries_;
    std::vector<quint32> table_;  // entry + 1 by open addressing; 0 for a free slot
};

}  // namespace fs
