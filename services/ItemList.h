#pragma once

#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "services/FoldedTextIndex.h"
#include "services/ItemOwner.h"
#include "services/cSorts.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

// The ordered, optionally keyed list behind both levels of the item lists. Positions count from 1;
// keys are unique without regard to letter case. Lookups by key or name go through an index of the
// case-folded texts' hashes kept beside the list, so that a list of many thousand files answers each
// lookup at once without holding its names twice.
template <class T>
class ItemList : public ItemOwner {
public:
    using Ptr = std::shared_ptr<T>;
    using const_iterator = typename std::vector<Ptr>::const_iterator;

    explicit ItemList(const char* source) : source_(source) {}
    ItemList(const ItemList&) = delete;
    ItemList& operator=(const ItemList&) = delete;
    virtual ~ItemList() {
        for (const Ptr& item : items_) item->setOwner(nullptr);
    }

    qint32 BaseOrder() const { return baseOrder_; }
    void setBaseOrder(qint32 value) { baseOrder_ = value; }
    qint32 BaseNumber() const { return baseNumber_; }
    void setBaseNumber(qint32 value) { baseNumber_ = value; }
    const QString& LastAccessKey() const { return lastAccessKey_; }
    Ptr LastAccessItem() { return Item(lastAccessKey_); }

    // First item in list order whose field matches: keySearch 0 Key, 1 Name (compare 0 exact, else
    // without regard to case), 2 Number, 3 Index (decimal text); none for any other keySearch.
    Ptr FindItem(int keySearch, const QVariant& vValue, int compare = 0) const {
        const QString sought = vb::Trim(vb::Text(vValue));
        switch (keySearch) {
            case 0:
            case 1:
                return findText(keySearch, sought, compare);
            case 2:
                return findNumber(sought, [](const T& item) { return item.Number(); });
            case 3:
                return findNumber(sought, [](const T& item) { return item.Index(); });
            default:
                return nullptr;
        }
    }

    qint32 TotalActionCount() const {
        return qint32(
            std::count_if(items_.begin(), items_.end(), [](const Ptr& p) { return p->Action() > 0; }));
    }
    qint32 ValidActionCount() const {
        return qint32(std::count_if(items_.begin(), items_.end(),
                                    [](const Ptr& p) { return p->Action() >= 0 && p->Action() <= 3; }));
    }
    // Largest Number (0), Order (1) or Index (2), never below 0; Number also at least BaseNumber.
    qint32 MaxProperty(int keyProperty) const {
        if (keyProperty < 0 || keyProperty > 2) return 0;
        qint32 result = 0;
        for (const Ptr& p : items_) result = std::max(result, property(*p, keyProperty));
        if (keyProperty == 0) result = std::max(result, baseNumber_);
        return result;
    }

    // Removes every item; the running counter goes on.
    void Clear() {
        for (const Ptr& item : items_) item->setOwner(nullptr);
        items_.clear();
        collectionKeys_.clear();
        keyed_.clear();
        byKey_.clear();
        byName_.clear();
        indexValid_ = false;
        forgetRemembered();
    }

    // Puts the items in ascending order of Order (keyAlignment not 0) or Number (0).
    void Replace(int keyAlignment) {
        if (items_.empty()) return;
        std::vector<Ptr> items;
        for (qsizetype pos : sortedPositions(keyAlignment)) items.push_back(items_[pos]);
        items_.swap(items);
        indexValid_ = false;
        forgetRemembered();
    }

    // Renumbers Order (keyAlignment not 0) from BaseOrder, or closes the gaps of Number above
    // BaseNumber, in sorted order; the list order stays.
    void Relocate(int keyAlignment) {
        if (items_.empty()) return;
        const std::vector<qsizetype> order = sortedPositions(keyAlignment);
        if (keyAlignment != 0) {
            qint32 v = baseOrder_;
            for (qsizetype pos : order) {
                T& item = *items_[pos];
                if (item.Order() != v) {
                    item.setOrder(v);
                    item.setAction(item.Action() | 1);
                }
                ++v;
            }
        } else {
            qint32 v = baseNumber_ + 1;
            for (qsizetype pos : order) {
                T& item = *items_[pos];
                if (item.Number() >= v) item.setNumber(v++);
            }
            baseNumber_ = v - 1;
        }
    }

    // Appends a new item; a key already in the list (letter case ignored) fails with 457 after the
    // running counter has moved on.
    Ptr Add(const QString& sKey, const QString& sName) {
        Ptr item = append(sKey, sName);
        if (indexValid_) indexItem(item);
        return item;
    }

    // What FindItem(1, sName) finds, or else the item Add(QString(), sName) appends (added set): the
    // name is trimmed, folded and hashed once for both.
    struct Found {
        Ptr item;
        bool added = false;
    };
    Found FindOrAddNamed(const QString& sName) {
        const QString sought = vb::Trim(sName);
        if (sought.isEmpty()) {
            if (Ptr item = findText(1, sought, 0)) return {item, false};
            return {Add(QString(), sName), true};
        }
        if (Ptr item = lastNamed(sought)) return {item, false};
        if (!indexValid_) rebuildIndex();
        const size_t hash = Index::hashOf(sought.toCaseFolded());
        if (Ptr item = byName_.find(hash, [&](const Ptr& p) { return vb::Trim(p->Name()) == sought; }))
            return {remember(sought, item), false};
        Ptr item = append(QString(), sName);
        byName_.add(hash, item);
        return {remember(sought, item), true};
    }

    Ptr Item(int position) {
        const Ptr& item = items_[checkedPosition(position)];
        lastAccessKey_ = item->Key();
        return item;
    }
    Ptr Item(const QString& key) {
        Ptr item = keyed_.value(key.toCaseFolded());
        if (!item) vb::raise(5, source_);
        lastAccessKey_ = item->Key();
        return item;
    }
    Ptr Item(const char* key) { return Item(QString::fromUtf8(key)); }
    Ptr Item(const QVariant& indexKey) {
        if (indexKey.typeId() == QMetaType::QString) return Item(indexKey.toString());
        return Item(positionOf(indexKey));
    }

    qint32 Count() const { return qint32(items_.size()); }

    // The part of a name before its last backslash (empty without one), searched from the end: the
    // name of a file after it is short.
    static QStringView FolderOfName(const QString& name) {
        const char16_t* begin = reinterpret_cast<const char16_t*>(name.constData());
        const char16_t* at = begin + name.size();
        while (at != begin && *--at != u'\\') {
        }
        return QStringView(begin, at - begin);
    }
    // The folder that every item's name lies in; none when they differ or the list is empty. Kept
    // until the list or an item's key or name changes: a search over every listed file then tests a
    // folder once, without reading its files.
    const std::optional<QString>& CommonFolder() const {
        if (!commonFolderKnown_) {
            commonFolder_ = commonFolderOfNames();
            commonFolderKnown_ = true;
        }
        return commonFolder_;
    }

    // Position of the item, counted from 1; 0 when the list does not hold it.
    qint32 IndexOf(const Ptr& item) const {
        const auto it = std::find(items_.begin(), items_.end(), item);
        return it == items_.end() ? 0 : qint32(it - items_.begin()) + 1;
    }

    void Remove(int position) {
        const qsizetype pos = checkedPosition(position);
        const Ptr item = items_[pos];
        const QString collectionKey = collectionKeys_.take(item.get());
        if (!collectionKey.isEmpty()) keyed_.remove(collectionKey.toCaseFolded());
        items_.erase(items_.begin() + pos);
        if (indexValid_) unindexItem(item);
        item->setOwner(nullptr);
        forgetRemembered();
        if (items_.empty()) counter_ = 0;
    }
    void Remove(const QString& key) {
        const Ptr item = keyed_.value(key.toCaseFolded());
        if (!item) vb::raise(5, source_);
        Remove(IndexOf(item));
    }
    void Remove(const char* key) { Remove(QString::fromUtf8(key)); }
    void Remove(const QVariant& indexKey) {
        if (indexKey.typeId() == QMetaType::QString) return Remove(indexKey.toString());
        Remove(positionOf(indexKey));
    }

    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

protected:
    void itemFieldChanged() override {
        indexValid_ = false;
        forgetRemembered();
    }

private:
    // Add without the name index.
    Ptr append(const QString& sKey, const QString& sName) {
        auto item = std::make_shared<T>();
        ++counter_;
        item->setName(sName);
        item->setIndex(counter_);
        if (!sKey.isEmpty()) {
            const QString folded = sKey.toCaseFolded();
            if (keyed_.contains(folded)) vb::raise(457, source_);
            item->setKey(sKey);
            keyed_.insert(folded, item);
        }
        items_.push_back(item);
        if (!sKey.isEmpty()) collectionKeys_.insert(item.get(), sKey);
        item->setOwner(this);
        forgetRemembered();
        return item;
    }

    // The last item found by its exact trimmed name: the files of one folder are looked up together.
    // Forgotten at every change of the list or of a field of its items.
    Ptr lastNamed(const QString& sought) const {
        return lastNamedItem_ && sought == lastNamedText_ ? lastNamedItem_ : nullptr;
    }
    const Ptr& remember(const QString& sought, const Ptr& item) const {
        lastNamedText_ = sought;
        lastNamedItem_ = item;
        return item;
    }
    void forgetRemembered() const {
        lastNamedItem_.reset();
        lastNamedText_.clear();
        commonFolderKnown_ = false;
    }

    std::optional<QString> commonFolderOfNames() const {
        if (items_.empty()) return std::nullopt;
        const QStringView first = FolderOfName(items_.front()->Name());
        for (const Ptr& item : items_)
            if (FolderOfName(item->Name()) != first) return std::nullopt;
        return first.toString();
    }


    qsizetype checkedPosition(int position) const {
        if (position < 1 || position > Count()) vb::raise(9, source_);
        return position - 1;
    }

    static int positionOf(const QVariant& indexKey) { return vb::CLng(indexKey); }

    static qint32 property(const T& item, int which) {
        switch (which) {
            case 0:
                return item.Number();
            case 1:
                return item.Order();
            default:
                return item.Index();
        }
    }

    static QString foldedField(const T& item, int keySearch) {
        return vb::Trim(keySearch == 0 ? item.Key() : item.Name()).toCaseFolded();
    }

    // A field that trims to nothing is not indexed: every unkeyed item would share one entry,
    // grown per item. A search for nothing walks the list instead.
    void indexItem(const Ptr& item) const {
        for (int keySearch : {0, 1}) {
            const QString folded = foldedField(*item, keySearch);
            if (!folded.isEmpty()) (keySearch == 0 ? byKey_ : byName_).add(Index::hashOf(folded), item);
        }
    }

    void unindexItem(const Ptr& item) const {
        for (int keySearch : {0, 1}) {
            const QString folded = foldedField(*item, keySearch);
            if (!folded.isEmpty()) (keySearch == 0 ? byKey_ : byName_).remove(Index::hashOf(folded), item);
        }
    }

    void rebuildIndex() const {
        byKey_.clear();
        byName_.clear();
        for (const Ptr& item : items_) indexItem(item);
        indexValid_ = true;
    }

    Ptr findText(int keySearch, const QString& sought, int compare) const {
        if (sought.isEmpty()) {
            for (const Ptr& item : items_)
                if (vb::Trim(keySearch == 0 ? item->Key() : item->Name()).isEmpty()) return item;
            return nullptr;
        }
        const bool exactName = keySearch == 1 && compare == 0;
        if (exactName)
            if (Ptr item = lastNamed(sought)) return item;
        if (!indexValid_) rebuildIndex();
        const Index& index = keySearch == 0 ? byKey_ : byName_;
        const vb::Compare how = compare == 0 ? vb::Compare::Binary : vb::Compare::Text;
        const Ptr item = index.find(Index::hashOf(sought.toCaseFolded()), [&](const Ptr& p) {
            return vb::StrComp(vb::Trim(keySearch == 0 ? p->Key() : p->Name()), sought, how) == 0;
        });
        return item && exactName ? remember(sought, item) : item;
    }

    template <class Field>
    Ptr findNumber(const QString& sought, Field field) const {
        for (const Ptr& item : items_)
            if (QString::number(field(*item)) == sought) return item;
        return nullptr;
    }

    // Positions of the items in the order of the shell sort over (Index, Order or Number).
    std::vector<qsizetype> sortedPositions(int keyAlignment) const {
        std::vector<cSorts::Column> table;
        table.reserve(items_.size());
        QHash<qint32, QList<qsizetype>> positionsByIndex;
        for (qsizetype pos = 0; pos < qsizetype(items_.size()); ++pos) {
            const T& item = *items_[pos];
            table.push_back({item.Index(), keyAlignment != 0 ? item.Order() : item.Number()});
            positionsByIndex[item.Index()].append(pos);
        }
        cSorts().ShellSortNumbers2Dimension(table, 1, 0);
        std::vector<qsizetype> order;
        order.reserve(table.size());
        for (const cSorts::Column& column : table) order.push_back(positionsByIndex[column[0]].takeFirst());
        return order;
    }

    const char* source_;
    std::vector<Ptr> items_;
    // The key each keyed item was added under, which Remove takes out of keyed_.
    QHash<const T*, QString> collectionKeys_;
    QHash<QString, Ptr> keyed_;
    qint32 counter_ = 0;
    qint32 baseNumber_ = 0;
    QString lastAccessKey_;
    qint32 baseOrder_ = 0;
    using Index = FoldedTextIndex<Ptr>;
    mutable Index byKey_;
    mutable Index byName_;
    // Built at the first lookup, then kept up: a list of scanned files is mostly never searched.
    mutable bool indexValid_ = false;
    mutable QString lastNamedText_;
    mutable Ptr lastNamedItem_;
    mutable std::optional<QString> commonFolder_;
    mutable bool commonFolderKnown_ = false;
};
