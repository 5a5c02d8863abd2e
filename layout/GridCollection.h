#pragma once

#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

#include <QHash>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

// The ordered, optionally keyed collection behind the layouts and their columns. Positions count
// from 1; collection keys are unique without regard to letter case. A running counter numbers new
// elements and goes back to 0 only when the last element is removed.
template <class T>
class GridCollection {
public:
    using Ptr = std::shared_ptr<T>;
    using const_iterator = typename std::vector<Ptr>::const_iterator;

    GridCollection(const GridCollection&) = delete;
    GridCollection& operator=(const GridCollection&) = delete;

    // A key as Find compares it without regard to case: blanks at its ends and letter case do not
    // count. Qt's case-insensitive compare folds as toCaseFolded does, so equal texts here are
    // exactly the keys Find takes as one.
    static QString comparedKey(const QString& key) { return vb::Trim(key).toCaseFolded(); }

    // First element whose key, trimmed, equals the trimmed key: compare 0 exactly, else without
    // regard to case.
    Ptr Find(const QString& Key, int compare) const {
        const QString sought = vb::Trim(Key);
        const vb::Compare mode = compare == 0 ? vb::Compare::Binary : vb::Compare::Text;
        for (const Ptr& item : items_) {
            // A key without blanks at its ends (vb::Trim takes blanks only) is compared without a copy.
            const QString& key = item->Key();
            const bool padded = !key.isEmpty() && (key.front() == u' ' || key.back() == u' ');
            if ((padded ? vb::StrComp(vb::Trim(key), sought, mode) : vb::StrComp(key, sought, mode)) == 0)
                return item;
        }
        return nullptr;
    }

    Ptr Item(int position) const { return items_[checkedPosition(position)]; }
    Ptr Item(const QString& key) const { return items_[keyedPosition(key)]; }
    Ptr Item(const char* key) const { return Item(QString::fromUtf8(key)); }
    qint32 Count() const { return qint32(items_.size()); }
    // Position of the element, counted from 1; 0 when the collection does not hold it.
    qint32 IndexOf(const Ptr& item) const { return qint32(positionOf(item)) + 1; }

    // Removes every element; the running counter stays.
    void Clear() {
        items_.clear();
        keys_.clear();
        byKey_.clear();
    }

    void Remove(int position) { eraseAt(checkedPosition(position)); }
    void Remove(const QString& key) { eraseAt(keyedPosition(key)); }
    void Remove(const char* key) { Remove(QString::fromUtf8(key)); }

    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

protected:
    explicit GridCollection(const char* source) : source_(source) {}
    ~GridCollection() = default;

    // Advances the running counter and returns its new value.
    qint32 nextCounter() { return ++counter_; }

    // Inserts the element at a 0-based position under its collection key (empty: none); a key the
    // collection holds already fails with 457 and changes nothing.
    void insertAt(qsizetype pos, Ptr item, const QString& key) {
        if (!key.isEmpty()) {
            const QString folded = key.toCaseFolded();
            if (byKey_.contains(folded)) vb::raise(457, source_);
            byKey_.insert(folded, item.get());
        }
        items_.insert(items_.begin() + pos, std::move(item));
        keys_.insert(keys_.begin() + pos, key);
    }
    void append(Ptr item, const QString& key) { insertAt(qsizetype(items_.size()), std::move(item), key); }

    // 0-based position of the element with that collection key, -1 when none.
    qsizetype findKey(const QString& key) const {
        if (key.isEmpty()) return -1;
        const T* held = byKey_.value(key.toCaseFolded());
        return held ? positionOf(held) : -1;
    }
    qsizetype positionOf(const Ptr& item) const { return positionOf(item.get()); }
    qsizetype positionOf(const T* item) const {
        for (qsizetype i = 0; i < qsizetype(items_.size()); ++i)
            if (items_[i].get() == item) return i;
        return -1;
    }
    const QString& collectionKey(qsizetype pos) const { return keys_[pos]; }

    // Puts the elements in a new order: the element at 0-based position from[i] goes to i, with its
    // key. The keys stay the ones held, so the index of keys stays as it is.
    void reorder(const std::vector<qsizetype>& from) {
        std::vector<Ptr> items;
        std::vector<QString> keys;
        items.reserve(from.size());
        keys.reserve(from.size());
        for (const qsizetype i : from) {
            items.push_back(std::move(items_[i]));
            keys.push_back(std::move(keys_[i]));
        }
        items_ = std::move(items);
        keys_ = std::move(keys);
    }

    void eraseAt(qsizetype pos) {
        if (!keys_[pos].isEmpty()) byKey_.remove(keys_[pos].toCaseFolded());
        items_.erase(items_.begin() + pos);
        keys_.erase(keys_.begin() + pos);
        if (items_.empty()) counter_ = 0;
    }

private:
    qsizetype checkedPosition(int position) const {
        if (position < 1 || position > Count()) vb::raise(9, source_);
        return position - 1;
    }
    qsizetype keyedPosition(const QString& key) const {
        const qsizetype pos = findKey(key);
        if (pos < 0) vb::raise(5, source_);
        return pos;
    }

    const char* source_;
    std::vector<Ptr> items_;
    std::vector<QString> keys_;
    // The element of each collection key, case-folded: lookups and the duplicate check by key do not
    // walk the elements' keys. Positions shift on insert and remove, so the element is kept, not
    // its position.
    QHash<QString, const T*> byKey_;
    qint32 counter_ = 0;
};
