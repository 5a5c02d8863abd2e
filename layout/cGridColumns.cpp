/*
 * Keeps a layout's columns in a sequence and brings their position and Order into line.
 * RebuildOrder sorts by Order; ChangeOrder runs that sort first and then moves one column. Both
 * end in numberByPosition, so position and Order agree afterwards. The listing and counting
 * methods change nothing.
 */
#include "layout/cGridColumns.h"

#include "services/cSorts.h"

#include <QStringList>
#include <algorithm>

cGridColumnPtr cGridColumns::Add(const QString& Key, const QString& Name) {
    const qint32 number = nextCounter();
    auto column = std::make_shared<cGridColumn>();
    column->setName(Name);
    column->setIndex(number);
    column->setOrder(number);
    if (!Key.isEmpty()) column->setKey(Key);
    append(column, Key);
    return column;
}

QString cGridColumns::GetColumns(bool ClassAll, bool IncludeHidden) const {
    QStringList keys;
    for (const cGridColumnPtr& c : *this)
        if (c->setting(ClassAll) == 1 || (IncludeHidden && c->Hidden())) keys.append(c->Key());
    return keys.join(u',');
}

void cGridColumns::ResetHidden() {
    for (const cGridColumnPtr& c : *this) c->setHidden(false);
}

qint32 cGridColumns::ValidCount(bool ClassAll) const {
    return qint32(
        std::count_if(begin(), end(), [&](const cGridColumnPtr& c) { return c->setting(ClassAll) == 1; }));
}

qint32 cGridColumns::ActionCountAll() const {
    return qint32(std::count_if(begin(), end(), [](const cGridColumnPtr& c) { return c->Action() > 0; }));
}

// Neither action count contains the other: of Actions 0, 2 and 7, this one counts 0 and 2, while
// ActionCountAll counts 2 and 7.
qint32 cGridColumns::ActionCount() const {
    return qint32(std::count_if(
        begin(), end(), [](const cGridColumnPtr& c) { return c->Action() >= 0 && c->Action() <= 3; }));
}

void cGridColumns::ChangeOrder(const QString& MoveKey, const QString& TargetKey, bool BeforeTarget) {
    if (Count() == 0) return;
    // The positions used below follow the display order only after this sort.
    RebuildOrder();
    const cGridColumnPtr moved = Find(MoveKey, 1);
    if (!moved) return;
    const qsizetype from = positionOf(moved);
    const qsizetype target = findKey(TargetKey);
    // The column is taken out only when it has a place to go, so that it is never lost.
    if (target >= 0 && target != from) {
        // The column goes back under the collection key it was stored with.
        const QString key = collectionKey(from);
        eraseAt(from);
        // Taking the column out shifts those behind it, so the target is looked up again. Moving A
        // after C in A, B, C, D: C falls from 2 to 1, and A is inserted at 2, giving B, C, A, D.
        const qsizetype at = findKey(TargetKey);
        moved->setHidden(false);
        insertAt(BeforeTarget ? at : at + 1, moved, key);
    }
    numberByPosition();
}

void cGridColumns::RebuildOrder() {
    if (Count() == 0) return;
    // The sort carries each column's former position beside its Order, so that a column is found
    // again even when a caller gave two columns the same Index.
    std::vector<cSorts::Column> pairs;
    pairs.reserve(Count());
    qint32 position = 0;
    for (const cGridColumnPtr& c : *this) pairs.push_back({position++, c->Order()});
    // Orders 5, 2, 9 make the pairs (0,5), (1,2), (2,9); sorted by the second number, they give
    // the former positions 1, 0, 2.
    cSorts().ShellSortNumbers2Dimension(pairs, 1, 0);
    std::vector<qsizetype> from;
    from.reserve(pairs.size());
    for (const cSorts::Column& pair : pairs) from.push_back(pair[0]);
    reorder(from);
    numberByPosition();
}

void cGridColumns::numberByPosition() {
    qint32 order = 0;
    for (const cGridColumnPtr& c : *this) c->setOrder(++order);
}
