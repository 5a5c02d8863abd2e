/*
 * Pins down the behaviour of the item lists: numbering, keyed and positional access, searches,
 * sorting, renumbering, and the storage of names, tags and values. Items are changed through the
 * pointers the list hands out, and the tests check that searches see such changes. Many tests
 * therefore search once, change an item or the list, and search again, so that anything remembered
 * from the first search is put to the proof. Others hold items past their removal or past the end
 * of the list. Positions start at 1, and failures are compared as error numbers through errorOf.
 */
#include "services/cGroupItems.h"
#include "services/cItemStruct.h"
#include "services/cSorts.h"

#include "tests/support/ErrorOf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Collects one field in list order. The getter is passed as a member pointer of ItemBase, so the
// same helper serves Order, Number and Index.
std::vector<qint32> fieldValues(const cSubItems& list, qint32 (ItemBase::*field)() const) {
    std::vector<qint32> values;
    for (const auto& item : list) values.push_back(((*item).*field)());
    return values;
}

}  // namespace

TEST(ItemList, UnkeyedItemsAreNumberedAndFoundByNameAndPosition) {
    cSubItems list;
    list.Add("", "a.txt");
    list.Add("", "b.txt");
    EXPECT_EQ(list.Item(1)->Index(), 1);
    EXPECT_EQ(list.Item(2)->Index(), 2);
    // The first argument chooses the field, 1 being the name; the last chooses the comparison, 0
    // being exact.
    EXPECT_EQ(list.FindItem(1, "b.txt", 0), list.Item(2));
    // An empty key means no key: both items were added with one, without a clash, and neither can
    // be fetched by it.
    EXPECT_EQ(errorOf([&] { list.Item(""); }), 5);
}

TEST(ItemList, KeysIgnoreLetterCase) {
    cSubItems list;
    auto first = list.Add("Alpha", "x");
    EXPECT_EQ(list.Item("ALPHA"), first);
    // The key is remembered as it was added, not as it was asked for.
    EXPECT_EQ(list.LastAccessKey(), "Alpha");
    // The refused item does not enter the list, so the count below stays 1.
    EXPECT_EQ(errorOf([&] { list.Add("alpha", "y"); }), 457);
    EXPECT_EQ(list.Count(), 1);
    // The failed call used up an Index.
    EXPECT_EQ(list.Add("beta", "z")->Index(), 3);
}

TEST(ItemList, MissingKeysAndPositionsFail) {
    cSubItems list;
    list.Add("k", "");
    struct Case {
        const char* what;
        // The call is stored and made later, inside errorOf, so that its error can be caught and
        // compared.
        std::function<void()> call;
        long error;
    };
    // A missing key raises 5 and a position outside the list raises 9, both for reading and for
    // removing.
    const Case cases[] = {
        {"item by missing key", [&] { list.Item("nope"); }, 5},
        {"remove by missing key", [&] { list.Remove("nope"); }, 5},
        {"item at 0", [&] { list.Item(0); }, 9},
        {"item past the end", [&] { list.Item(2); }, 9},
        {"remove past the end", [&] { list.Remove(2); }, 9},
        {"last access item before any keyed read", [&] { list.LastAccessItem(); }, 5},
    };
    for (const Case& c : cases) EXPECT_EQ(errorOf(c.call), c.error) << c.what;
    // Failed calls leave the list alone, and a failed keyed read is not remembered as the last
    // access.
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.LastAccessKey(), "");
}

TEST(ItemList, CounterRules) {
    cSubItems list;
    list.Add("", "only");
    // Emptying the list by removal starts the counter over, which Clear does not: after "again"
    // (1) and "second" (2) the next item gets 3.
    list.Remove(1);
    EXPECT_EQ(list.Add("", "again")->Index(), 1) << "removing the last item resets the counter";
    list.Add("", "second");
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Add("", "after clear")->Index(), 3) << "Clear keeps the counter";
}

TEST(ItemList, RemoveByKeyAndPositionKeepsTheRestInOrder) {
    cSubItems list;
    list.Add("a", "1");
    list.Add("b", "2");
    list.Add("c", "3");
    // Once b is gone, position 1 is a, so c alone remains. Both its place in the list and the key
    // table have to follow each removal.
    list.Remove("B");
    list.Remove(1);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Item(1)->Name(), "3");
    EXPECT_EQ(list.FindItem(0, "a", 0), nullptr);
    EXPECT_EQ(errorOf([&] { list.Item("a"); }), 5);
    list.Add("A", "again");  // the removed key is free again
    EXPECT_EQ(list.Count(), 2);
}

// A list of many thousand items reads each at its position, in order, past the blocks its items are
// made in, and still after an item is taken out, the list sorted or cleared and filled again.
TEST(ItemList, PositionsHoldPastManyBlocks) {
    // The counts lie just below, at and well past the sizes where a new block begins, since a
    // position is most easily misread at such an edge.
    const struct {
        const char* what;
        int count;
        int removeAt;  // a position taken out when not 0
        bool sort;     // sorted by Number, made to run backwards
        bool refill;   // cleared, then made again
    } cases[] = {
        {"one item", 1, 0, false, false},
        {"three items", 3, 0, false, false},
        {"the blocks below the full ones", 1023, 0, false, false},
        {"one item into the first full block", 1024, 0, false, false},
        {"two full blocks", 3071, 0, false, false},
        {"many blocks", 5000, 0, false, false},
        {"an item taken out of the middle", 3000, 1500, false, false},
        {"the first item taken out", 1100, 1, false, false},
        {"sorted", 2500, 0, true, false},
        {"cleared and filled again", 2100, 0, false, true},
    };
    for (const auto& c : cases) {
        cSubItems list;
        const auto fill = [&] {
            // Names run 0, 1, 2 and so on, while Number runs from count down to 1, so that sorting
            // by Number turns the list exactly round with no ties.
            for (int i = 0; i < c.count; ++i) list.Add("", QString::number(i))->setNumber(c.count - i);
        };
        fill();
        if (c.refill) {
            list.Clear();
            fill();
        }
        std::vector<QString> expected;
        for (int i = 0; i < c.count; ++i) expected.push_back(QString::number(i));
        if (c.removeAt != 0) {
            list.Remove(c.removeAt);
            // Positions count from 1 and the vector from 0. The item added next must land at the
            // end, not in the gap.
            expected.erase(expected.begin() + (c.removeAt - 1));
            list.Add("", "added");
            expected.push_back("added");
        }
        if (c.sort) {
            // Replace(0) sorts by Number, smallest first: the name "0" holds the largest number
            // and goes last.
            list.Replace(0);
            std::reverse(expected.begin(), expected.end());
        }
        ASSERT_EQ(list.Count(), qint32(expected.size())) << c.what;
        // Walking the list, reading by position and asking for an item's position are separate
        // ways in, and all three must agree.
        std::vector<QString> walked;
        for (const auto& item : list) walked.push_back(item->Name());
        EXPECT_EQ(walked, expected) << c.what;
        for (int pos = 1; pos <= list.Count(); ++pos) {
            const cSubItemPtr item = list.Item(pos);
            // ASSERT stops the test at the first wrong position instead of reporting thousands
            // after it.
            ASSERT_EQ(item->Name(), expected[size_t(pos - 1)]) << c.what << " at " << pos;
            ASSERT_EQ(list.IndexOf(item), pos) << c.what;
        }
    }
}

TEST(ItemList, FindItemMatching) {
    cSubItems list;
    auto section = list.Add("Section", "C:\\Data\\File.txt");
    section->setNumber(5);
    struct Case {
        int keySearch;
        QVariant value;
        int compare;
        bool found;
    };
    // The first value picks the field: 0 key, 1 name, 2 Number, 3 Index; 4 finds nothing.
    // Comparison 1 ignores letter case and outer blanks, so "  section " finds Section. Numbers
    // are compared as text after trimming: " 5 " finds 5, but "05" does not.
    const Case cases[] = {
        {0, QString("  section "), 1, true},
        {0, QString("  section "), 0, false},
        {0, QString("Section"), 0, true},
        {1, QString("C:\\Data\\File.txt"), 0, true},
        {1, QString("c:\\data\\file.txt"), 0, false},
        {1, QString("c:\\data\\file.txt"), 1, true},
        {2, 5, 0, true},
        {2, QString(" 5 "), 0, true},
        {2, QString("05"), 0, false},
        {3, 1, 0, true},
        {3, QString("2"), 0, false},
        {4, QString("Section"), 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list.FindItem(c.keySearch, c.value, c.compare) != nullptr, c.found)
            << c.keySearch << " " << c.value.toString().toStdString() << " " << c.compare;
}

TEST(ItemList, FindItemReturnsTheFirstMatchInListOrder) {
    cSubItems list;
    list.Add("", "dup");
    auto second = list.Add("", "DUP");
    auto third = list.Add("", "dup");
    EXPECT_EQ(list.FindItem(1, "dup", 0), list.Item(1));
    EXPECT_EQ(list.FindItem(1, "dup", 1), list.Item(1));
    // An exact search passes over "dup" to reach "DUP", while the search without regard to case
    // above stops at the first of the three.
    EXPECT_EQ(list.FindItem(1, "DUP", 0), second);
    list.Remove(1);
    // With the first item gone the two comparisons part: exactly, "dup" is now the third item
    // made; ignoring case, it is the second.
    EXPECT_EQ(list.FindItem(1, "dup", 0), third);
    EXPECT_EQ(list.FindItem(1, "dup", 1), second);
}

// Unkeyed items and blank names are found by a search for nothing, first in list order, as the
// list changes.
TEST(ItemList, FindItemForNothingFindsTheFirstBlankField) {
    cSubItems list;
    auto keyed = list.Add("k", "");
    auto unkeyed = list.Add("", "named");
    // A key of blanks counts as no key in a search, so this item is next in line once the unkeyed
    // one is removed.
    auto blank = list.Add("  ", "b");
    EXPECT_EQ(list.FindItem(1, "", 0), keyed);
    EXPECT_EQ(list.FindItem(0, "", 0), unkeyed);
    EXPECT_EQ(list.FindItem(0, "   ", 1), unkeyed);
    EXPECT_EQ(list.FindItem(1, "named", 1), unkeyed);
    list.Remove(2);
    EXPECT_EQ(list.FindItem(0, "", 0), blank);
    // A name set through the item has to take it out of the blank names. No other name is blank at
    // this point, so the search gives null.
    keyed->setName("now named");
    EXPECT_EQ(list.FindItem(1, "", 0), nullptr);
    auto last = list.Add("", " ");
    EXPECT_EQ(list.FindItem(1, " ", 0), last);
    // With a key set here, the first item without one is the last.
    blank->setKey("z");
    EXPECT_EQ(list.FindItem(0, "", 0), last);
    // Sorting may move items, so the search below checks that the key set later is still found
    // after it.
    list.Replace(0);
    EXPECT_EQ(list.FindItem(0, "Z", 1), blank);
}

TEST(ItemList, FindItemSeesFieldsChangedAfterAdd) {
    cSubItems list;
    auto item = list.Add("", "old");
    // The answer is not used. The search is made so that anything the list remembers about "old"
    // exists before the rename.
    list.FindItem(1, "old", 0);
    item->setName("new");
    item->setKey("k");
    EXPECT_EQ(list.FindItem(1, "old", 0), nullptr);
    EXPECT_EQ(list.FindItem(1, "new", 0), item);
    // A search by key reads the item's present Key, while Item() goes by the key given to Add.
    EXPECT_EQ(list.FindItem(0, "K", 1), item);
    EXPECT_EQ(errorOf([&] { list.Item("k"); }), 5) << "the collection key stays as added";
}

// FindOrAddNamed must do what FindItem(1, name) followed by Add(QString(), name) on a miss does,
// through every kind of change between calls.
TEST(ItemList, FindOrAddNamedActsAsFindThenAdd) {
    cSubItems fast;
    cSubItems plain;
    // The slow way, written with the two plain calls, gives the answer expected from
    // FindOrAddNamed.
    const auto findOrAdd = [](cSubItems& list, const QString& name) -> ItemList<cSubItem>::Found {
        if (auto item = list.FindItem(1, name, 0)) return {item, false};
        return {list.Add(QString(), name), true};
    };
    // The two lists hold different items, so pointers cannot be compared; position, Index and name
    // stand in for them.
    const auto position = [](cSubItems& list, const cSubItemPtr& item) { return list.IndexOf(item); };
    struct Step {
        const char* name;
        std::function<void(cSubItems&)> change;
    };
    // Steps build on each other, and a step's change runs before its name is looked up. At "b" the
    // first item has just been renamed from "a", so it must be found at position 1 and not added
    // again.
    const Step steps[] = {
        {"a", nullptr},
        {"a", nullptr},
        {"A", nullptr},
        {" a ", nullptr},
        {"", nullptr},
        {"  ", nullptr},
        {"b", [](cSubItems& l) { l.Item(1)->setName("b"); }},
        {"a", nullptr},
        {"a", [](cSubItems& l) { l.Remove(l.IndexOf(l.FindItem(1, "a", 0))); }},
        {"c", [](cSubItems& l) { l.Item(1)->setName("  c"); }},
        {"c", [](cSubItems& l) { l.Replace(0); }},
        {"d", [](cSubItems& l) { l.Add("", "d"); }},
        {"d", [](cSubItems& l) { l.Clear(); }},
        {"e", nullptr},
    };
    for (const Step& step : steps) {
        if (step.change) {
            // The change takes the list as its argument, so both lists go through the same one.
            step.change(fast);
            step.change(plain);
        }
        const auto got = fast.FindOrAddNamed(step.name);
        const auto want = findOrAdd(plain, step.name);
        EXPECT_EQ(got.added, want.added) << step.name;
        EXPECT_EQ(position(fast, got.item), position(plain, want.item)) << step.name;
        // Index shows whether the counters moved alike, also after Clear, which empties the list
        // but does not restart the counter.
        EXPECT_EQ(got.item->Index(), want.item->Index()) << step.name;
        EXPECT_EQ(got.item->Name(), want.item->Name()) << step.name;
        // ASSERT, because once the counts differ every later step would compare lists that no
        // longer match.
        ASSERT_EQ(fast.Count(), plain.Count()) << step.name;
    }
}

// A name found once is remembered; the memory must not outlive the item's name or place.
TEST(ItemList, FindItemForgetsTheLastNameFoundWhenTheListChanges) {
    cSubItems list;
    auto first = list.Add("", "x");
    EXPECT_EQ(list.FindItem(1, "x", 0), first);
    // Renamed through the item and not through the list, so the list itself gets no call that
    // could tell it to forget.
    first->setName("y");
    EXPECT_EQ(list.FindItem(1, "x", 0), nullptr);
    auto second = list.Add("", "x");
    EXPECT_EQ(list.FindItem(1, "x", 0), second);
    // The second item stands at position 2, since the first is still in the list under the name y.
    list.Remove(2);
    EXPECT_EQ(list.FindItem(1, "x", 0), nullptr);
    auto third = list.Add("", "x");
    // Here the name is found through FindOrAddNamed, so both ways of finding must forget it when
    // the list is cleared.
    EXPECT_EQ(list.FindOrAddNamed("x").item, third);
    list.Clear();
    EXPECT_EQ(list.FindItem(1, "x", 0), nullptr);
    EXPECT_TRUE(list.FindOrAddNamed("x").added);
}

// The folder every name shares is kept between calls; each change of the list or of a name must show
// in the next answer.
TEST(ItemList, CommonFolderFollowsEveryChange) {
    cSubItems list;
    struct Step {
        const char* what;
        std::function<void(cSubItems&)> change;
        // No value means that no folder is shared, as for an empty list. An empty text is a shared
        // folder too: that of names with nothing before their last backslash.
        std::optional<QString> folder;
    };
    // The steps work on one list in turn. A file in a subfolder already ends the sharing, because
    // the folders must be equal and not just begin alike. At the end "a.jpg" and "\b.jpg" both
    // have an empty folder, so they share it.
    const Step steps[] = {
        {"empty", nullptr, std::nullopt},
        {"one file", [](cSubItems& l) { l.Add("", R"(Z:\old\jpeg\1\a.jpg)"); }, R"(Z:\old\jpeg\1)"},
        {"same folder", [](cSubItems& l) { l.Add("", R"(Z:\old\jpeg\1\b.jpg)"); }, R"(Z:\old\jpeg\1)"},
        {"a subfolder", [](cSubItems& l) { l.Add("k", R"(Z:\old\jpeg\1\s\c.jpg)"); }, std::nullopt},
        {"removed", [](cSubItems& l) { l.Remove("k"); }, R"(Z:\old\jpeg\1)"},
        {"renamed away", [](cSubItems& l) { l.Item(1)->setName(R"(Z:\old\html\a.jpg)"); }, std::nullopt},
        {"renamed back", [](cSubItems& l) { l.Item(1)->setName(R"(Z:\old\jpeg\1\a.jpg)"); },
         R"(Z:\old\jpeg\1)"},
        {"found or added", [](cSubItems& l) { l.FindOrAddNamed(R"(Z:\old\x.jpg)"); }, std::nullopt},
        {"sorted", [](cSubItems& l) { l.Replace(0); }, std::nullopt},
        {"cleared", [](cSubItems& l) { l.Clear(); }, std::nullopt},
        {"no backslash", [](cSubItems& l) { l.Add("", "a.jpg"); }, QString("")},
        {"leading backslash", [](cSubItems& l) { l.Add("", R"(\b.jpg)"); }, QString("")},
    };
    for (const Step& step : steps) {
        if (step.change) step.change(list);
        EXPECT_EQ(list.CommonFolder(), step.folder) << step.what;
    }
}

TEST(ItemList, ActionCountsAndMaxProperty) {
    cSubItems list;
    const qint32 actions[] = {0, 1, 3, 4, -1};
    for (qint32 a : actions) list.Add("", "")->setAction(a);
    EXPECT_EQ(list.TotalActionCount(), 3);
    EXPECT_EQ(list.ValidActionCount(), 3);
    // A Number below 0 does not pull the maximum down: MaxProperty(0) stays 0.
    list.Item(1)->setNumber(-7);
    list.Item(2)->setOrder(9);
    // 0 asks for Number, 1 for Order and 2 for Index, here 5 for five items; 3 gives 0.
    EXPECT_EQ(list.MaxProperty(0), 0);
    EXPECT_EQ(list.MaxProperty(1), 9);
    EXPECT_EQ(list.MaxProperty(2), 5);
    EXPECT_EQ(list.MaxProperty(3), 0);
    list.setBaseNumber(12);
    // BaseNumber takes part in the maximum of Number, so 12 wins although no item comes near it.
    EXPECT_EQ(list.MaxProperty(0), 12);
}

TEST(ItemList, ReplaceSortsByOrderAndKeepsKeys) {
    cSubItems list;
    const qint32 orders[] = {3, 1, 2};
    for (qint32 o : orders) list.Add(QString("k%1").arg(o), "")->setOrder(o);
    // Replace(1) sorts by Order, smallest first, where Replace(0) goes by Number.
    list.Replace(1);
    EXPECT_EQ(fieldValues(list, &ItemBase::Order), (std::vector<qint32>{1, 2, 3}));
    EXPECT_EQ(list.Item(1)->Key(), "k1");
    // Keys move with their items: k3 was added first and now stands third, and is still found by
    // key.
    EXPECT_EQ(list.Item("k3"), list.Item(3));
    EXPECT_EQ(list.FindItem(0, "k2", 0), list.Item(2));
    // Sorting does not mark the items with an action.
    EXPECT_EQ(list.Item(1)->Action(), 0);
}

TEST(ItemList, ReplaceLeavesTiesInTheShellSortsOrder) {
    cSubItems list;
    const qint32 orders[] = {2, 1, 2, 1, 1};
    for (qint32 o : orders) list.Add(QString("k%1").arg(list.Count()), "")->setOrder(o);
    list.Replace(1);
    // Equal orders do not keep the order they were added in. A stable sort would give 2, 4, 5, 1,
    // 3, but the last item comes first here. Another sorting method would therefore change the
    // result.
    EXPECT_EQ(fieldValues(list, &ItemBase::Index), (std::vector<qint32>{5, 2, 4, 3, 1}));
}

TEST(ItemList, RelocateRenumbers) {
    struct Case {
        int keyAlignment;
        std::vector<qint32> before;
        std::vector<qint32> after;
        qint32 baseNumberAfter;
        qint32 actionAfter;
    };
    // A keyAlignment other than 0 renumbers Order, and 0 renumbers Number. Orders 10, 5, 7 become
    // their ranks 2, 0, 1 and the items get action 1; orders already in sequence keep action 0.
    // Numbers 0, 5, 6 close up to 0, 1, 2 without an action, and equal numbers stay equal. In the
    // Number cases BaseNumber ends at the highest number, 2.
    const Case cases[] = {
        {1, {10, 5, 7}, {2, 0, 1}, 0, 1},
        {1, {0, 1, 2}, {0, 1, 2}, 0, 0},
        {0, {1, 1, 1, 2}, {1, 1, 1, 2}, 2, 0},
        {0, {0, 5, 6}, {0, 1, 2}, 2, 0},
    };
    for (const Case& c : cases) {
        cSubItems list;
        for (qint32 v : c.before) {
            auto item = list.Add("", "");
            c.keyAlignment ? item->setOrder(v) : item->setNumber(v);
        }
        list.Relocate(c.keyAlignment);
        EXPECT_EQ(fieldValues(list, c.keyAlignment ? &ItemBase::Order : &ItemBase::Number), c.after);
        // Values are rewritten in place. The item added first still stands first, although its
        // order in the first case is the highest.
        EXPECT_EQ(list.Item(1)->Index(), 1) << "the list order stays";
        EXPECT_EQ(list.BaseNumber(), c.baseNumberAfter);
        for (const auto& item : list) EXPECT_EQ(item->Action(), c.actionAfter);
    }
}

TEST(Sorts, ShellSortTieOrderAndDirection) {
    struct Case {
        std::vector<qint32> keys;
        int order;
        std::vector<qint32> columns;
    };
    // The first two cases mirror each other: order 0 sorts upwards and 1 downwards, and swapping
    // the keys 1 and 2 along with the direction gives the same arrangement of ties. Empty and
    // single tables must pass through unchanged.
    const Case cases[] = {
        {{2, 1, 2, 1, 1}, 0, {4, 1, 3, 2, 0}},
        {{1, 2, 1, 2, 2}, 1, {4, 1, 3, 2, 0}},
        {{}, 0, {}},
        {{7}, 0, {0}},
    };
    for (const Case& c : cases) {
        std::vector<cSorts::Column> table;
        // A column is its original position followed by its key. Sorting goes by row 1, the key,
        // so row 0 afterwards tells where each column came from.
        for (qint32 k : c.keys) table.push_back({qint32(table.size()), k});
        cSorts().ShellSortNumbers2Dimension(table, 1, c.order);
        std::vector<qint32> columns;
        for (const auto& column : table) columns.push_back(column[0]);
        EXPECT_EQ(columns, c.columns);
    }
    std::vector<qint32> numbers{5, -1, 3, 3, 0, 40, 13, 2, 1, 8, 9, 11, 4, 6, 7};
    cSorts().ShellSortNumbers(numbers);
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
}

TEST(ItemList, GroupsOwnTheirEntryListsAndStructHoldsOneList) {
    cGroupItems groups;
    auto group = groups.Add("", "C:\\data");
    // The same address twice shows that the getter returns the group's own list and not a copy, so
    // changes made through it last.
    EXPECT_EQ(&group->cSubItems(), &group->cSubItems());
    group->cSubItems().Add("", "C:\\data\\a.txt")->setValue(12);
    EXPECT_EQ(groups.FindItem(1, "C:\\data", 0)->cSubItems().Item(1)->Value().toInt(), 12);
    EXPECT_EQ(groups.Item(1)->cSubItems().Item(1)->Value(), QVariant(12));

    auto fresh = std::make_shared<cSubItems>();
    // The group takes over the very list it is given, not its contents.
    group->setcSubItems(fresh);
    EXPECT_EQ(&group->cSubItems(), fresh.get());

    cItemStruct holder;
    // The holder has a list from the start, empty, and returns the same one on each call.
    EXPECT_EQ(&holder.cGroupItems(), &holder.cGroupItems());
    EXPECT_EQ(holder.cGroupItems().Count(), 0);
}

TEST(ItemList, NewItemsStartWithTheInitialValues) {
    cSubItems list;
    auto item = list.Add("", "n");
    // A new value is empty text, which differs from a null or an invalid QVariant.
    EXPECT_EQ(item->Value(), QVariant(QString("")));
    EXPECT_FALSE(item->Flags());
    EXPECT_EQ(item->attrib(), 0);
    EXPECT_TRUE(item->BeforeName().isEmpty());
    // A number in a QVariant is taken as a position and a text as a key.
    EXPECT_EQ(list.Item(QVariant(1)), item);
    EXPECT_EQ(errorOf([&] { list.Item(QVariant(QString("zz"))); }), 5);
}

// Names are held as a shared folder and a last part; every name must read back as it was given.
TEST(ItemList, NamesReadBackAsGiven) {
    // The names strain the split at the last backslash: none at all, one in front, one at the end
    // leaving an empty last part, and two in a row. Others test the letters: é and ÿ fit in a
    // byte, Ā is the first code beyond one, and 𠀋 takes two UTF-16 units. Outer blanks must be
    // kept as well.
    const QString names[] = {
        "",
        "a.txt",
        R"(\a.txt)",
        R"(Z:\old\jpeg\)",
        R"(Z:\old\jpeg\\a.jpg)",
        R"(\\server\share\a.jpg)",
        R"(Z:\old\物件\画像\写真 1.JPG)",
        QString::fromUtf8(R"(Z:\old\𠀋\a.txt)"),
        QString::fromUtf8(R"(Z:\old\café ÿ.txt)"),
        QString::fromUtf8(R"(Z:\old\Āb.txt)"),
        R"(  Z:\old\pad.txt  )",
    };
    for (const QString& name : names) {
        cGroupItems groups;
        auto group = groups.Add("", name);
        auto entry = group->cSubItems().Add("", name);
        // A neighbour whose folder some of the names share; storing it must not disturb the name
        // before it.
        auto other = group->cSubItems().Add("", R"(Z:\old\jpeg\b.jpg)");
        EXPECT_EQ(group->Name(), name);
        EXPECT_EQ(entry->Name(), name);
        EXPECT_EQ(other->Name(), R"(Z:\old\jpeg\b.jpg)");
        EXPECT_EQ(group->cSubItems().FindItem(1, name, 0), entry) << name.toStdString();
        // Renaming by one letter must change this item alone and read back whole.
        entry->setName(name + "x");
        EXPECT_EQ(entry->Name(), name + "x");
    }
    // An item made without a list has no shared storage to lean on and must hold its name itself.
    cGroupItem alone;
    alone.setName(R"(Z:\old\a.txt)");
    EXPECT_EQ(alone.Name(), R"(Z:\old\a.txt)");
}

// A list of many thousand files holds its names' texts in many blocks: every name and tag reads back,
// also one longer than a block, one that would straddle two, and one added after a long one; names
// of letters beyond a byte among the others.
TEST(ItemList, NamesAndTagsReadBackPastManyBlocks) {
    const struct {
        const char* what;
        std::vector<qsizetype> leafLengths;  // at least; in turn, all repeated as often as given
        int repeat;
        int wideEvery = 0;  // when not 0, every so many names are of a letter beyond a byte
    } cases[] = {
        {"many short names", {11, 10, 17, 1}, 4000},
        {"names near a block's size", {8191, 2, 8190, 3, 8192}, 3},
        {"names longer than a block", {8193, 5, 20000, 7, 16384}, 2},
        {"wide names among narrow ones", {1, 4096, 2, 3, 8192, 8193, 5}, 30, 2},
        {"wide names after odd narrow ones", {1, 3, 16383, 5}, 20, 3},
    };
    for (const auto& c : cases) {
        auto list = std::make_unique<cSubItems>();
        std::vector<std::pair<cSubItemPtr, QString>> added;
        int n = 0;
        for (int r = 0; r < c.repeat; ++r)
            for (qsizetype length : c.leafLengths) {
                // Every wideEvery-th name is padded with a letter that needs two bytes; the others
                // run through a to z, so that a misplaced read shows as a wrong letter.
                const QChar letter =
                    c.wideEvery != 0 && n % c.wideEvery == 0 ? QChar(u'物') : QChar(u'a' + n % 26);
                // The number goes to the end with the letters before it: n = 0 at length 11 is ten
                // times "a" and then "0". A number longer than the length is not cut, and its
                // digits keep the names distinct.
                const QString leaf = QString::number(n).rightJustified(length, letter);
                const QString name =
                    QStringLiteral(R"(Z:\old\jpeg\)") + QString::number(n % 3) + u'\\' + leaf;
                auto item = list->Add("", name);
                // The added "t" makes the tag differ from any ending of the name, so it cannot be
                // read from the name and needs text of its own.
                if (n % 2) item->setTag(QStringLiteral("t") + leaf);
                added.emplace_back(item, name);
                ++n;
            }
        // Checked after everything is added, so that early names have lived through all later
        // storage.
        for (const auto& [item, name] : added) {
            ASSERT_EQ(item->Name(), name) << c.what;
            // Index starts at 1 and n at 0, so the items tagged at odd n are those with an even
            // Index.
            EXPECT_EQ(item->Tag(), item->Index() % 2 == 0
                                       ? QStringLiteral("t") + name.mid(name.lastIndexOf(u'\\') + 1)
                                       : QString())
                << c.what;
            EXPECT_EQ(list->FindItem(1, name, 0), item) << c.what;
        }
    }
}

// Tags are held beside the names of the list that made the items, or as the end of the name they
// repeat; each must read back as last set, among names and tags added after it, after its item is
// renamed and after the list is gone.
TEST(ItemList, TagsReadBackAsLastSet) {
    const struct {
        QString name;
        std::vector<QString> tags;  // set in turn; the last one reads back
        // A tag that was the end of the old name must not follow the name when it changes.
        QString renamed;            // when not empty, the name set after the tags
    } cases[] = {
        {R"(Z:\old\none.jpg)", {}, {}},
        {R"(Z:\old\jpeg\4\a.jpg)", {R"(jpeg\4\a.jpg)"}, {}},
        {R"(Z:\old\jpeg\4\a.jpg)", {R"(a.jpg)"}, {}},
        {R"(Z:\old\jpeg\4\a.jpg)", {R"(\a.jpg)"}, {}},
        {R"(Z:\old\jpeg\4\a.jpg)", {R"(Z:\old\jpeg\4\a.jpg)"}, {}},
        {R"(Z:\old\jpeg\4\a.jpg)", {R"(jpeg\5\a.jpg)"}, {}},
        {R"(Z:\old\jpeg\4\a.jpg)", {R"(JPEG\4\a.jpg)"}, {}},
        {R"(Z:\old\jpeg\4\a.jpg)", {R"(4a.jpg)"}, {}},
        {R"(Z:\old\jpeg\4\a.jpg)", {R"(x\Z:\old\jpeg\4\a.jpg)"}, {}},
        {R"(a.jpg)", {R"(\a.jpg)"}, {}},
        {R"(Z:\old\html\b.htm)", {R"(jpeg\a.jpg)", R"(html\b.htm)"}, {}},
        {R"(Z:\old\html\b.htm)", {R"(html\b.htm)", ""}, {}},
        {R"(Z:\old\html\b.htm)", {R"(html\b.htm)"}, R"(Z:\new\html\c.htm)"},
        {R"(Z:\old\html\b.htm)", {R"(b.htm)"}, R"(Z:\new\html\b.htm)"},
        {QString::fromUtf8(R"(Z:\old\物件\𠀋 1.JPG)"), {QString::fromUtf8(R"(物件\𠀋 1.JPG)")}, {}},
        {R"(Z:\old\pad.txt  )", {"  "}, {}},
    };
    auto list = std::make_unique<cSubItems>();
    std::vector<std::pair<cSubItemPtr, QString>> tagged;
    for (const auto& c : cases) {
        auto item = list->Add("", c.name);
        for (const QString& tag : c.tags) item->setTag(tag);
        if (!c.renamed.isEmpty()) item->setName(c.renamed);
        // An item that never had a tag reads back as empty.
        tagged.emplace_back(item, c.tags.empty() ? QString() : c.tags.back());
        // A further name and tag are stored after each case, so that a tag kept with too short a
        // length or in the wrong place would be overwritten or misread.
        list->Add("", R"(Z:\old\after.txt)")->setTag("after");
    }
    for (const auto& [item, tag] : tagged) EXPECT_EQ(item->Tag(), tag) << item->Name().toStdString();
    // The held items must keep their tags once the list that made them is gone, so the same check
    // is run again.
    list.reset();
    for (const auto& [item, tag] : tagged) EXPECT_EQ(item->Tag(), tag) << item->Name().toStdString();
    cSubItem alone;
    alone.setTag("own");
    EXPECT_EQ(alone.Tag(), "own");
}

// A file's size is held as a number; every other value as given, Null and Empty apart.
TEST(ItemList, ValuesReadBackWithTheirKind) {
    // The whole numbers sit on both sides of the 32-bit limits. 4294967296 + 9 has 9 in its low 32
    // bits, so a value cut to that size would read as 9. An int beside the 64-bit ones, typed
    // nulls, an invalid value and the text "12" check that the kind is kept too.
    const QVariant values[] = {
        QVariant(qint64(5'000'000'000)),
        QVariant(qint64(0)),
        QVariant(qint64(2'147'483'647)),
        QVariant(qint64(2'147'483'648)),
        QVariant(qint64(-2'147'483'648)),
        QVariant(qint64(-2'147'483'649)),
        QVariant(qint64(4'294'967'296 + 9)),
        QVariant(qint64(-5'000'000'000)),
        QVariant(qint64(12)),
        QVariant(-3),
        QVariant(QMetaType::fromType<qlonglong>()),
        QVariant(QMetaType::fromType<int>()),
        QVariant(),
        QVariant(QString("")),
        QVariant(QString("12")),
        QVariant(2.5),
        QVariant(true),
    };
    cSubItems list;
    auto item = list.Add("", "v");
    // One item takes every value in turn, so each has to replace one of another size or kind
    // without leaving a trace of it.
    for (const QVariant& value : values) {
        item->setValue(value);
        const QVariant read = item->Value();
        // Kinds are compared by themselves because QVariant treats an int and a 64-bit number of
        // equal value as equal.
        EXPECT_EQ(read.typeId(), value.typeId()) << value.typeName();
        EXPECT_EQ(read.isNull(), value.isNull()) << value.typeName();
        // A typed null is null yet valid, while QVariant() is neither typed nor valid, so the two
        // checks are both needed.
        EXPECT_EQ(read.isValid(), value.isValid()) << value.typeName();
        EXPECT_EQ(read, value) << value.typeName();
    }
}

// The small fields share a word with the name's length: setting any one leaves the others as set.
TEST(ItemList, SmallFieldsKeepEachOther) {
    struct Case {
        bool flags;
        bool visible;
        QVariant value;
        QString name;
    };
    // The flags and visible pair takes all four combinations, with names from none to 5007
    // letters, so a length spilling into a neighbouring bit would change one of the fields.
    const Case cases[] = {
        {true, false, QVariant(qint64(-1)), R"(Z:\old\a.txt)"},
        {false, true, QVariant(-1), QString(300, u'x')},
        {true, true, QVariant(QString("v")), R"(Z:\old\)" + QString(5000, u'y')},
        {false, false, QVariant(qint64(0)), ""},
    };
    cSubItems list;
    auto item = list.Add("", "start");
    for (const Case& c : cases) {
        item->setFlags(c.flags);
        item->setValue(c.value);
        // The name is set between Flags and Visible, so its length is written over a flag already
        // set and has to survive one set after it.
        item->setName(c.name);
        item->setVisible(c.visible);
        EXPECT_EQ(item->Flags(), c.flags);
        EXPECT_EQ(item->Visible(), c.visible);
        EXPECT_EQ(item->Value(), c.value);
        EXPECT_EQ(item->Name(), c.name);
        EXPECT_EQ(list.FindItem(1, c.name, 0), item);
    }
}

// An item handed out stays whole while held: after it is removed, after the list is cleared and after
// the list is gone. Its changes then no longer reach the list.
TEST(ItemList, HeldItemsOutliveTheirPlaceInTheList) {
    auto list = std::make_unique<cSubItems>();
    auto removed = list->Add("r", R"(Z:\old\r.txt)");
    auto cleared = list->Add("", R"(Z:\old\c.txt)");
    removed->setValue(qint64(7));
    list->Remove("r");
    // The removed item takes the name of one still in the list. The search must give the listed
    // item, and IndexOf answers 0 for the one taken out.
    removed->setName(R"(Z:\old\c.txt)");
    EXPECT_EQ(list->FindItem(1, R"(Z:\old\c.txt)", 0), cleared);
    EXPECT_EQ(list->IndexOf(removed), 0);
    list->Clear();
    cleared->setName(R"(Z:\old\d.txt)");
    // The rename after Clear must not put the item back among the names the list can find.
    EXPECT_EQ(list->FindItem(1, R"(Z:\old\d.txt)", 0), nullptr);
    auto kept = list->Add("", R"(Z:\old\k.txt)");
    // From here the items stand alone: one was removed, one cleared and one still listed when the
    // list went. All three must be readable, and the last can still be renamed.
    list.reset();
    EXPECT_EQ(removed->Name(), R"(Z:\old\c.txt)");
    EXPECT_EQ(removed->Value(), QVariant(qint64(7)));
    EXPECT_EQ(cleared->Name(), R"(Z:\old\d.txt)");
    kept->setName(R"(Z:\old\k2.txt)");
    EXPECT_EQ(kept->Name(), R"(Z:\old\k2.txt)");
}

// The list hands out one pointer per item, whichever way it is reached.
TEST(ItemList, EveryWayToAnItemGivesTheSamePointer) {
    cGroupItems groups;
    auto group = groups.Add("g", R"(Z:\old)");
    cSubItems& files = group->cSubItems();
    auto a = files.Add("a", R"(Z:\old\a.txt)");
    auto b = files.FindOrAddNamed(R"(Z:\old\b.txt)").item;
    // Built from the list's iterators, which hand out the pointers themselves, so identity is
    // compared and not just equal contents.
    std::vector<cSubItemPtr> walked(files.begin(), files.end());
    EXPECT_EQ(walked, (std::vector<cSubItemPtr>{a, b}));
    EXPECT_EQ(files.Item(1), a);
    EXPECT_EQ(files.Item("A"), a);
    EXPECT_EQ(files.FindItem(1, R"(z:\OLD\B.TXT)", 1), b);
    // Index 2 is asked for as text, with the comparison left to its default.
    EXPECT_EQ(files.FindItem(3, "2"), b);
    EXPECT_EQ(files.IndexOf(b), 2);
    // FindFile is asked on the outer list but returns the entry inside the group, ignoring letter
    // case.
    EXPECT_EQ(groups.FindFile(R"(Z:\OLD\A.txt)"), a);
    EXPECT_EQ(groups.Item("g"), group);
}
