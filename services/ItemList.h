#pragma once

#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "services/FoldedTextIndex.h"
#include "services/ItemOwner.h"
#include "services/ItemStore.h"
#include "services/cSorts.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <bit>
#include <iterator>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

// The ordered, optionally keyed list behind both levels of the item lists. Positions count from 1;
// keys are unique without regard to letter case. Lookups by key or name go through an index of the
// case-folded texts' hashes kept beside the list, so that a list of many thousand files answers each
// lookup at once without holding its names twice. The items live in blocks owned by the list, their
// names in its store; a pointer handed out shares them, so an item outlives its list while held. Until
// an item is removed or the list sorted, the list order is the order the items were made in, read from
// the blocks themselves: a list of many thousand files keeps no pointer per item.
template <class T>
class ItemList : public ItemOwner {
    // The items in blocks that never move, each twice the last up to a bound: a list of one item costs
    // one small block, a list of many thousand a few wasted slots at most.
    struct Storage : ItemStore {
        static constexpr int kDoublings = 10;  // blocks of 1, 2, 4 ... up to the largest
        static constexpr qsizetype kLargest = qsizetype(1) << kDoublings;

        T* make() {
            if (lastUsed == lastSize) {
                lastSize = blocks.empty() ? 1 : std::min<qsizetype>(lastSize * 2, kLargest);
                blocks.push_back(std::make_unique<T[]>(size_t(lastSize)));
                lastUsed = 0;
            }
            ++made;
            return &blocks.back()[size_t(lastUsed++)];
        }
        // The item made n-th, counted from 0.
        T* at(qsizetype n) const {
            constexpr qsizetype kInDoubling = kLargest - 1;  // the items of the blocks below the largest
            if (n < kInDoubling) {
                const int block = std::bit_width(quint64(n + 1)) - 1;
                return &blocks[size_t(block)][size_t(n + 1 - (qsizetype(1) << block))];
            }
            const qsizetype beyond = n - kInDoubling;
            return &blocks[size_t(kDoublings + beyond / kLargest)][size_t(beyond % kLargest)];
        }
        std::vector<std::unique_ptr<T[]>> blocks;
        qsizetype lastSize = 0;
        qsizetype lastUsed = 0;
        qsizetype made = 0;
    };

public:
    using Ptr = std::shared_ptr<T>;

    // Walks the items in list order, handing out each as a pointer that keeps it alive (Shared) or
    // as a plain pointer (the list's own walks).
    template <bool Shared>
    class Walk {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::conditional_t<Shared, Ptr, T*>;
        using difference_type = std::ptrdiff_t;
        using pointer = const value_type*;
        using reference = value_type;

        Walk() = default;
        Walk(const ItemList* list, qsizetype at) : list_(list), at_(at) {}
        value_type operator*() const {
            if constexpr (Shared)
                return list_->ptr(list_->at(at_));
            else
                return list_->at(at_);
        }
        Walk& operator++() {
            ++at_;
            return *this;
        }
        Walk operator++(int) {
            Walk was = *this;
            ++at_;
            return was;
        }
        bool operator==(const Walk& other) const { return at_ == other.at_; }
        bool operator!=(const Walk& other) const { return at_ != other.at_; }

    private:
        const ItemList* list_ = nullptr;
        qsizetype at_ = 0;
    };
    using const_iterator = Walk<true>;

    explicit ItemList(const char* source) : source_(source), storage_(std::make_shared<Storage>()) {
        storage_->owner = this;
    }
    ItemList(const ItemList&) = delete;
    ItemList& operator=(const ItemList&) = delete;
    virtual ~ItemList() { storage_->owner = nullptr; }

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
                return ptr(findText(keySearch, sought, compare));
            case 2:
                return ptr(findNumber(sought, [](const T& item) { return item.Number(); }));
            case 3:
                return ptr(findNumber(sought, [](const T& item) { return item.Index(); }));
            default:
                return nullptr;
        }
    }

    qint32 TotalActionCount() const {
        return qint32(
            std::count_if(items().begin(), items().end(), [](const T* p) { return p->Action() > 0; }));
    }
    qint32 ValidActionCount() const {
        return qint32(std::count_if(items().begin(), items().end(),
                                    [](const T* p) { return p->Action() >= 0 && p->Action() <= 3; }));
    }
    // Largest Number (0), Order (1) or Index (2), never below 0; Number also at least BaseNumber.
    qint32 MaxProperty(int keyProperty) const {
        if (keyProperty < 0 || keyProperty > 2) return 0;
        qint32 result = 0;
        for (const T* p : items()) result = std::max(result, property(*p, keyProperty));
        if (keyProperty == 0) result = std::max(result, baseNumber_);
        return result;
    }

    // Removes every item; the running counter goes on. Items still held elsewhere keep their block.
    void Clear() {
        storage_->owner = nullptr;
        storage_ = std::make_shared<Storage>();
        storage_->owner = this;
        items_.clear();
        items_.shrink_to_fit();
        count_ = 0;
        inMadeOrder_ = true;
        collectionKeys_.clear();
        keyed_.clear();
        byKey_.clear();
        byName_.clear();
        indexValid_ = false;
        forgetRemembered();
    }

    // Puts the items in ascending order of Order (keyAlignment not 0) or Number (0).
    void Replace(int keyAlignment) {
        if (count_ == 0) return;
        std::vector<Ref> items;
        items.reserve(size_t(count_));
        for (qsizetype pos : sortedPositions(keyAlignment)) items.push_back(madeAt(pos));
        items_.swap(items);
        inMadeOrder_ = false;
        indexValid_ = false;
        forgetRemembered();
    }

    // Renumbers Order (keyAlignment not 0) from BaseOrder, or closes the gaps of Number above
    // BaseNumber, in sorted order; the list order stays.
    void Relocate(int keyAlignment) {
        if (count_ == 0) return;
        const std::vector<qsizetype> order = sortedPositions(keyAlignment);
        if (keyAlignment != 0) {
            qint32 v = baseOrder_;
            for (qsizetype pos : order) {
                T& item = *at(pos);
                if (item.Order() != v) {
                    item.setOrder(v);
                    item.setAction(item.Action() | 1);
                }
                ++v;
            }
        } else {
            qint32 v = baseNumber_ + 1;
            for (qsizetype pos : order) {
                T& item = *at(pos);
                if (item.Number() >= v) item.setNumber(v++);
            }
            baseNumber_ = v - 1;
        }
    }

    // Appends a new item; a key already in the list (letter case ignored) fails with 457 after the
    // running counter has moved on.
    Ptr Add(const QString& sKey, const QString& sName) {
        T* item = append(sKey, sName);
        if (indexValid_) indexItem(item, lastMade());
        return ptr(item);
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
            if (T* item = findText(1, sought, 0)) return {ptr(item), false};
            return {Add(QString(), sName), true};
        }
        if (T* item = lastNamed(sought)) return {ptr(item), false};
        if (!indexValid_) rebuildIndex();
        const size_t hash = Index::hashOf(Index::folded(sought));
        if (T* item =
                made(byName_.find(hash, [&](Ref ref) { return vb::Trim(made(ref)->Name()) == sought; })))
            return {ptr(remember(sought, item)), false};
        T* item = append(QString(), sName);
        byName_.add(hash, lastMade());
        return {ptr(remember(sought, item)), true};
    }

    Ptr Item(int position) {
        T* item = at(checkedPosition(position));
        lastAccessKey_ = item->Key();
        return ptr(item);
    }
    Ptr Item(const QString& key) {
        T* item = keyed_.value(Index::folded(key));
        if (!item) vb::raise(5, source_);
        lastAccessKey_ = item->Key();
        return ptr(item);
    }
    Ptr Item(const char* key) { return Item(QString::fromUtf8(key)); }
    Ptr Item(const QVariant& indexKey) {
        if (indexKey.typeId() == QMetaType::QString) return Item(indexKey.toString());
        return Item(positionOf(indexKey));
    }

    qint32 Count() const { return qint32(count_); }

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
        for (qsizetype pos = 0; pos < count_; ++pos)
            if (at(pos) == item.get()) return qint32(pos) + 1;
        return 0;
    }

    void Remove(int position) {
        const qsizetype pos = checkedPosition(position);
        T* item = at(pos);
        const Ref ref = madeAt(pos);
        const QString collectionKey = collectionKeys_.take(item);
        if (!collectionKey.isEmpty()) keyed_.remove(Index::folded(collectionKey));
        leaveMadeOrder();
        items_.erase(items_.begin() + pos);
        --count_;
        if (indexValid_) unindexItem(item, ref);
        item->setHeld(false);
        forgetRemembered();
        if (count_ == 0) counter_ = 0;
    }
    void Remove(const QString& key) {
        T* item = keyed_.value(Index::folded(key));
        if (!item) vb::raise(5, source_);
        Remove(IndexOf(ptr(item)));
    }
    void Remove(const char* key) { Remove(QString::fromUtf8(key)); }
    void Remove(const QVariant& indexKey) {
        if (indexKey.typeId() == QMetaType::QString) return Remove(indexKey.toString());
        Remove(positionOf(indexKey));
    }

    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, count_); }

protected:
    void itemFieldChanged() override {
        indexValid_ = false;
        forgetRemembered();
    }

private:
    Ptr ptr(T* item) const { return item ? Ptr(storage_, item) : nullptr; }

    // An item by when its block made it: what the name index holds.
    using Ref = FoldedTextIndex::Ref;
    T* made(Ref ref) const { return storage_->at(qsizetype(ref)); }
    T* made(std::optional<Ref> ref) const { return ref ? made(*ref) : nullptr; }
    Ref lastMade() const { return Ref(storage_->made - 1); }
    Ref madeAt(qsizetype pos) const { return inMadeOrder_ ? Ref(pos) : items_[size_t(pos)]; }
    T* at(qsizetype pos) const { return made(madeAt(pos)); }

    void leaveMadeOrder() {
        if (!inMadeOrder_) return;
        items_.reserve(size_t(count_));
        for (qsizetype pos = 0; pos < count_; ++pos) items_.push_back(Ref(pos));
        inMadeOrder_ = false;
    }

    // The items in list order, as plain pointers.
    struct ItemsView {
        const ItemList* list;
        Walk<false> begin() const { return Walk<false>(list, 0); }
        Walk<false> end() const { return Walk<false>(list, list->count_); }
    };
    ItemsView items() const { return ItemsView{this}; }

    // Add without the name index.
    T* append(const QString& sKey, const QString& sName) {
        const QString folded = sKey.isEmpty() ? QString() : Index::folded(sKey);
        ++counter_;
        if (!sKey.isEmpty() && keyed_.contains(folded)) vb::raise(457, source_);
        T* item = storage_->make();
        item->setStore(storage_.get());
        item->setName(sName);
        item->setIndex(counter_);
        if (!sKey.isEmpty()) {
            item->setKey(sKey);
            keyed_.insert(folded, item);
        }
        if (!inMadeOrder_) items_.push_back(lastMade());
        ++count_;
        if (!sKey.isEmpty()) collectionKeys_.insert(item, sKey);
        item->setHeld(true);
        forgetRemembered();
        return item;
    }

    // The last item found by its exact trimmed name: the files of one folder are looked up together.
    // Forgotten at every change of the list or of a field of its items.
    T* lastNamed(const QString& sought) const {
        return lastNamedItem_ && sought == lastNamedText_ ? lastNamedItem_ : nullptr;
    }
    T* remember(const QString& sought, T* item) const {
        lastNamedText_ = sought;
        lastNamedItem_ = item;
        return item;
    }
    void forgetRemembered() const {
        lastNamedItem_ = nullptr;
        lastNamedText_.clear();
        commonFolderKnown_ = false;
    }

    std::optional<QString> commonFolderOfNames() const {
        if (count_ == 0) return std::nullopt;
        const QStringView first = at(0)->FolderOfName();
        for (const T* item : items())
            if (item->FolderOfName() != first) return std::nullopt;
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
        return Index::folded(vb::Trim(keySearch == 0 ? item.Key() : item.Name()));
    }

    // A field that trims to nothing is not indexed: every unkeyed item would share one entry,
    // grown per item. A search for nothing walks the list instead.
    void indexItem(const T* item, Ref ref) const {
        for (int keySearch : {0, 1}) {
            const QString folded = foldedField(*item, keySearch);
            if (!folded.isEmpty()) (keySearch == 0 ? byKey_ : byName_).add(Index::hashOf(folded), ref);
        }
    }

    void unindexItem(const T* item, Ref ref) const {
        for (int keySearch : {0, 1}) {
            const QString folded = foldedField(*item, keySearch);
            if (!folded.isEmpty()) (keySearch == 0 ? byKey_ : byName_).remove(Index::hashOf(folded), ref);
        }
    }

    void rebuildIndex() const {
        byKey_.clear();
        byName_.clear();
        for (qsizetype pos = 0; pos < count_; ++pos) indexItem(at(pos), madeAt(pos));
        indexValid_ = true;
    }

    T* findText(int keySearch, const QString& sought, int compare) const {
        if (sought.isEmpty()) {
            for (T* item : items())
                if (vb::Trim(keySearch == 0 ? item->Key() : item->Name()).isEmpty()) return item;
            return nullptr;
        }
        const bool exactName = keySearch == 1 && compare == 0;
        if (exactName)
            if (T* item = lastNamed(sought)) return item;
        if (!indexValid_) rebuildIndex();
        const Index& index = keySearch == 0 ? byKey_ : byName_;
        const vb::Compare how = compare == 0 ? vb::Compare::Binary : vb::Compare::Text;
        T* item = made(index.find(Index::hashOf(Index::folded(sought)), [&](Ref ref) {
            const T* p = made(ref);
            return vb::StrComp(vb::Trim(keySearch == 0 ? p->Key() : p->Name()), sought, how) == 0;
        }));
        return item && exactName ? remember(sought, item) : item;
    }

    template <class Field>
    T* findNumber(const QString& sought, Field field) const {
        for (T* item : items())
            if (QString::number(field(*item)) == sought) return item;
        return nullptr;
    }

    // Positions of the items in the order of the shell sort over (Index, Order or Number).
    std::vector<qsizetype> sortedPositions(int keyAlignment) const {
        std::vector<cSorts::Column> table;
        table.reserve(size_t(count_));
        QHash<qint32, QList<qsizetype>> positionsByIndex;
        for (qsizetype pos = 0; pos < count_; ++pos) {
            const T& item = *at(pos);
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
    std::shared_ptr<Storage> storage_;
    // The items in list order once it is no longer the order they were made in; empty until then.
    std::vector<Ref> items_;
    qsizetype count_ = 0;
    bool inMadeOrder_ = true;
    // The key each keyed item was added under, which Remove takes out of keyed_.
    QHash<const T*, QString> collectionKeys_;
    QHash<QString, T*> keyed_;
    qint32 counter_ = 0;
    qint32 baseNumber_ = 0;
    QString lastAccessKey_;
    qint32 baseOrder_ = 0;
    using Index = FoldedTextIndex;
    mutable Index byKey_;
    mutable Index byName_;
    // Built at the first lookup, then kept up: a list of scanned files is mostly never searched.
    mutable bool indexValid_ = false;
    mutable QString lastNamedText_;
    mutable T* lastNamedItem_ = nullptr;
    mutable std::optional<QString> commonFolder_;
    mutable bool commonFolderKnown_ = false;
};
