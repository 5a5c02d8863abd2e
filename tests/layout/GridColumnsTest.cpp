/*
 * Checks the column collection on its own, without a file or a grid control: lookup, numbering,
 * errors, sorting and moving, and the lists built from column flags. Three properties are kept
 * apart throughout. The position is where a column stands when the collection is iterated, Order
 * is the value RebuildOrder sorts by and then renumbers from 1, and Index is the number given when
 * the column was added. The helpers read back keys and orders by position, so one comparison shows
 * both the sequence and the renumbering. Errors are compared by number through errorOf.
 */
#include "layout/cGridColumns.h"
#include "layout/cGridGroups.h"
#include "tests/layout/LayoutTest.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace {

// Columns keyed by the names, with the given orders (Index follows the adding order).
void fill(cGridColumns& columns, const QStringList& keys, const std::vector<qint32>& orders = {}) {
    // A list of orders shorter than the keys leaves the remaining columns with the order Add gave
    // them.
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const cGridColumnPtr column = columns.Add(keys[i], QString());
        if (i < qsizetype(orders.size())) column->setOrder(orders[i]);
    }
}

QStringList keysOf(const cGridColumns& columns) {
    QStringList keys;
    for (const cGridColumnPtr& c : columns) keys.append(c->Key());
    return keys;
}

std::vector<qint32> ordersOf(const cGridColumns& columns) {
    std::vector<qint32> orders;
    for (const cGridColumnPtr& c : columns) orders.push_back(c->Order());
    return orders;
}

// The orders expected after a rebuild or a move: consecutive numbers from 1, whatever gaps there
// were before.
std::vector<qint32> oneTo(qint32 n) {
    std::vector<qint32> v;
    for (qint32 i = 1; i <= n; ++i) v.push_back(i);
    return v;
}

}  // namespace

// The counter starts at 1 in a new collection, and Add uses it for Index and Order alike. The
// remaining values are what a column or group holds before any file or default list has been
// applied.
TEST(GridColumnTest, NewColumnCarriesTheStoredDefaults) {
    cGridColumns columns;
    const cGridColumnPtr c = columns.Add("賃料", "名前");
    EXPECT_EQ(c->Key(), "賃料");
    EXPECT_EQ(c->Name(), "名前");
    EXPECT_EQ(c->Index(), 1);
    EXPECT_EQ(c->Order(), 1);
    EXPECT_EQ(c->Align(), 9);
    EXPECT_EQ(c->Width(), 1005);
    EXPECT_EQ(c->Valid(), 0);
    EXPECT_EQ(c->ValidAll(), 0);
    EXPECT_EQ(c->Number(), 0);
    EXPECT_EQ(c->Action(), 0);
    EXPECT_FALSE(c->Hidden());

    cGridGroups groups;
    const cGridGroupPtr g = groups.Add("u01SysGridB0.ini");
    EXPECT_EQ(g->Index(), 1);
    EXPECT_EQ(g->RowHeight(), 255);
    EXPECT_EQ(g->FrozenCol(), 0);
    EXPECT_EQ(g->ClassSync(), 0);
    EXPECT_EQ(g->Columns().Count(), 0);
}

TEST(GridColumnTest, FindTrimsBlanksAndComparesByMode) {
    cGridColumns columns;
    // The last key is stored with blanks around it, to show that the stored side is trimmed for
    // the comparison too while Key() still returns it unchanged.
    fill(columns, {"物件番号", "賃料", "YoutubeID", " 間取 "});
    struct Case {
        QString sought;
        int compare;
        QString found;  // empty: none
    };
    // Mode 1 ignores the case of ASCII letters and mode 0 does not. Full-width letters do not
    // match their half-width forms, a tab is not trimmed as a blank is, and part of a key finds
    // nothing.
    const Case cases[] = {
        {" 賃料 ", 1, "賃料"},
        {"賃料", 0, "賃料"},
        {"youtubeid", 1, "YoutubeID"},
        {"youtubeid", 0, ""},
        {"ＹｏｕｔｕｂｅＩＤ", 1, ""},
        {"\t賃料", 1, ""},
        {"物件", 1, ""},
        {"", 1, ""},
        {"間取", 0, " 間取 "},
        {"間取 ", 1, " 間取 "},
    };
    for (const Case& c : cases) {
        const cGridColumnPtr column = columns.Find(c.sought, c.compare);
        // A failed search returns a null pointer, mapped here to a null QString, which compares
        // equal to the empty string in the table.
        EXPECT_EQ(column ? column->Key() : QString(), c.found) << c.sought.toStdString() << " " << c.compare;
    }
}

TEST(GridColumnTest, CounterNumbersAddsAcrossClearButRestartsWhenRemovedEmpty) {
    cGridColumns columns;
    for (int i = 0; i < 171; ++i) columns.Add(QString("c%1").arg(i), QString());
    // Clear drops the columns but not the counter, so after 171 adds the next column gets 172.
    columns.Clear();
    EXPECT_EQ(columns.Count(), 0);
    const cGridColumnPtr afterClear = columns.Add("a", "");
    EXPECT_EQ(afterClear->Index(), 172);
    EXPECT_EQ(afterClear->Order(), 172);

    const cGridColumnPtr keyless = columns.Add("", "");
    EXPECT_TRUE(keyless->Key().isEmpty());
    EXPECT_EQ(keyless->Index(), 173);
    // The key is found in the other case and leaves only the keyless column. Removing that one by
    // position empties the collection, and this restarts the counter at 1.
    columns.Remove("A");
    columns.Remove(1);
    EXPECT_EQ(columns.Add("b", "")->Index(), 1);
}

TEST(GridColumnTest, CollectionErrors) {
    cGridColumns columns;
    fill(columns, {"賃料", "物件名"});
    // The refused Add still uses up number 3, so the next column gets Index 4 although it stands
    // at position 3.
    EXPECT_EQ(errorOf([&] { columns.Add("賃料", ""); }), 457);
    EXPECT_EQ(columns.Count(), 2);
    EXPECT_EQ(columns.Add("間取", "")->Index(), 4) << "the failed Add advanced the counter";
    EXPECT_EQ(errorOf([&] { columns.Item(0); }), 9);
    // Item and Remove take positions, not Index values: 4 is out of range here even though a
    // column with Index 4 exists. A bad position raises 9 and an unknown key 5.
    EXPECT_EQ(errorOf([&] { columns.Item(4); }), 9);
    EXPECT_EQ(errorOf([&] { columns.Item("無い"); }), 5);
    EXPECT_EQ(errorOf([&] { columns.Remove(5); }), 9);
    EXPECT_EQ(errorOf([&] { columns.Remove("無い"); }), 5);
    EXPECT_EQ(columns.Count(), 3);
    EXPECT_EQ(columns.Item("物件名")->Key(), "物件名");
    EXPECT_EQ(columns.Item(3)->Key(), "間取");

    cGridGroups groups;
    groups.Add("a.ini");
    EXPECT_EQ(errorOf([&] { groups.Add("A.INI"); }), 457);
    EXPECT_EQ(groups.Item("A.ini")->Key(), "a.ini");
}

// Keys are found where their elements went after removals, moves and a rebuilt order.
TEST(GridColumnTest, KeysFollowTheirElements) {
    // Removing position 2 leaves A, C, d. Order 0 then sorts C to the front, giving C, A, d, and
    // moving A behind d gives C, d, A. Lookup by key must follow each of these steps.
    cGridColumns columns;
    fill(columns, {"A", "b", "C", "d"});
    columns.Remove(2);
    columns.Item("c")->setOrder(0);
    columns.RebuildOrder();
    columns.ChangeOrder("A", "D", false);
    QStringList byPosition;
    for (int i = 1; i <= columns.Count(); ++i) byPosition << columns.Item(i)->Key();
    EXPECT_EQ(byPosition, QStringList({"C", "d", "A"}));
    for (const QString& key : byPosition) EXPECT_EQ(columns.Item(key.toLower())->Key(), key);
    EXPECT_EQ(errorOf([&] { columns.Item("B"); }), 5);
    // The removed key is free again, whereas a key still present collides in the other case too.
    EXPECT_EQ(columns.Add("B", "")->Key(), "B");
    EXPECT_EQ(errorOf([&] { columns.Add("a", ""); }), 457);
}

TEST(GridColumnTest, GetColumnsAndCounts) {
    cGridColumns columns;
    fill(columns, {"a", "b", "c", "d"});
    // The four columns differ in every flag, so each combination of arguments picks a different
    // reason for being listed.
    const qint32 valid[] = {1, 0, 0, -1};
    const qint32 validAll[] = {0, 1, 1, 1};
    const bool hidden[] = {false, true, false, true};
    const qint32 action[] = {0, 1, 4, -1};
    qint32 i = 0;
    for (const cGridColumnPtr& c : columns) {
        c->setValid(valid[i]);
        c->setValidAll(validAll[i]);
        c->setHidden(hidden[i]);
        c->setAction(action[i]);
        ++i;
    }
    // The first argument chooses between Valid and ValidAll, and only the value 1 counts. The
    // second adds hidden columns: a is listed for its Valid of 1, b and d only because they are
    // hidden, c not at all.
    EXPECT_EQ(columns.GetColumns(false, true), "a,b,d");
    EXPECT_EQ(columns.GetColumns(false, false), "a");
    EXPECT_EQ(columns.GetColumns(true, false), "b,c,d");
    EXPECT_EQ(columns.GetColumns(true, true), "b,c,d");
    EXPECT_EQ(columns.ValidCount(false), 1);
    EXPECT_EQ(columns.ValidCount(true), 3);
    EXPECT_EQ(columns.ActionCountAll(), 2);
    EXPECT_EQ(columns.ActionCount(), 2) << "0 and 1 count, 4 and -1 do not";
    columns.ResetHidden();
    // With the hidden marks gone, b and d lose their only reason to be listed.
    EXPECT_EQ(columns.GetColumns(false, true), "a");
    EXPECT_EQ(cGridColumns().GetColumns(false, true), "");
}

TEST(GridColumnTest, RebuildOrderFollowsTheShellSort) {
    struct Case {
        const char* what;
        QStringList keys;
        std::vector<qint32> orders;
        QStringList sorted;
    };
    // The sort is not stable, and the second case fixes that result. At gap 4, A with order 2 is
    // exchanged with E with order 1, giving E, B, C, D, A. The pass with gap 1 then moves A back
    // past D and C but stops at B, which has the same order, so B ends before A. A stable sort
    // would return E, A, B, C, D and change the layouts users see.
    const Case cases[] = {
        {"gaps and the unordered tail", {"A", "B", "C", "D"}, {3, 256, 1, 257}, {"C", "A", "B", "D"}},
        {"gap 4 exchanges equal orders",
         {"A", "B", "C", "D", "E"},
         {2, 2, 5, 5, 1},
         {"E", "B", "A", "C", "D"}},
        {"already in order", {"A", "B", "C"}, {1, 2, 3}, {"A", "B", "C"}},
        {"one column", {"A"}, {40}, {"A"}},
        {"negative orders first", {"A", "B"}, {0, -5}, {"B", "A"}},
    };
    for (const Case& c : cases) {
        cGridColumns columns;
        fill(columns, c.keys, c.orders);
        columns.RebuildOrder();
        EXPECT_EQ(keysOf(columns), c.sorted) << c.what;
        EXPECT_EQ(ordersOf(columns), oneTo(qint32(c.keys.size()))) << c.what;
        // Sorting must not lose the link between a key and its column.
        for (const QString& key : c.keys) EXPECT_EQ(columns.Item(key)->Key(), key) << "collection key kept";
    }
    cGridColumns empty;
    empty.RebuildOrder();
    EXPECT_EQ(empty.Count(), 0);
}

TEST(GridColumnTest, RebuildOrderKeepsEveryColumnWithRepeatedIndexOrNoKey) {
    cGridColumns columns;
    fill(columns, {"A", "B", "C"}, {3, 1, 2});
    // Index is not unique here, and the added column has no key, so neither can identify a column
    // during the rebuild. All four must survive, sorted by orders 0, 1, 2, 3.
    columns.Item("C")->setIndex(columns.Item("A")->Index());
    columns.Add("", "")->setOrder(0);
    columns.RebuildOrder();
    EXPECT_EQ(keysOf(columns), (QStringList{"", "B", "C", "A"}));
    EXPECT_EQ(ordersOf(columns), oneTo(4));
}

TEST(GridColumnTest, ChangeOrderMovesNextToTheTarget) {
    const QStringList keys{"物件番号", "物件名", "間取", "賃料", "号室"};
    struct Case {
        const char* what;
        QString move, target;
        bool before;
        QStringList result;
    };
    const Case cases[] = {
        {"before", "賃料", "物件名", true, {"物件番号", "賃料", "物件名", "間取", "号室"}},
        {"after", "賃料", "物件名", false, {"物件番号", "物件名", "賃料", "間取", "号室"}},
        {"to the end", "物件番号", "号室", false, {"物件名", "間取", "賃料", "号室", "物件番号"}},
        {"to the front", "号室", "物件番号", true, {"号室", "物件番号", "物件名", "間取", "賃料"}},
        {"key found without regard to blanks",
         " 間取 ",
         "物件番号",
         true,
         {"間取", "物件番号", "物件名", "賃料", "号室"}},
        {"unknown column", "無い", "物件名", true, keys},
        {"unknown target keeps the column", "賃料", "無い", true, keys},
        {"itself as target keeps the column", "賃料", "賃料", false, keys},
    };
    for (const Case& c : cases) {
        cGridColumns columns;
        // Orders start at 10 to 50, so the check for 1 to 5 also proves that a move which changes
        // nothing still renumbers the columns.
        fill(columns, keys, {10, 20, 30, 40, 50});
        columns.Item("賃料")->setHidden(true);
        const cGridColumnPtr moved = columns.Find(c.move, 1);
        // The 0 stands in for a column that does not exist and is not compared later.
        const qint32 index = moved ? moved->Index() : 0;
        columns.ChangeOrder(c.move, c.target, c.before);
        EXPECT_EQ(keysOf(columns), c.result) << c.what;
        EXPECT_EQ(ordersOf(columns), oneTo(5)) << c.what;
        if (moved) {
            EXPECT_EQ(moved->Index(), index) << c.what;
            // Pointers are compared: a move has to keep the same column object, because callers
            // may hold on to it.
            EXPECT_EQ(columns.Item(moved->Key()), moved) << c.what;
        }
    }
}

TEST(GridColumnTest, ChangeOrderClearsHiddenOfTheMovedColumnOnly) {
    cGridColumns columns;
    fill(columns, {"a", "b", "c"});
    for (const cGridColumnPtr& c : columns) c->setHidden(true);
    // The column moved becomes visible again; the target and the column pushed along keep their
    // hidden mark.
    columns.ChangeOrder("c", "a", true);
    EXPECT_EQ(keysOf(columns), (QStringList{"c", "a", "b"}));
    EXPECT_FALSE(columns.Item("c")->Hidden());
    EXPECT_TRUE(columns.Item("a")->Hidden());
    EXPECT_TRUE(columns.Item("b")->Hidden());
}

TEST(GridColumnTest, GroupColumnsCanBeReplaced) {
    cGridGroup group;
    group.Columns().Add("a", "");
    auto other = std::make_shared<cGridColumns>();
    other->Add("x", "");
    other->Add("y", "");
    // The group's earlier column a disappears as a whole; nothing is merged.
    group.setColumns(other);
    EXPECT_EQ(keysOf(group.Columns()), (QStringList{"x", "y"}));
}
