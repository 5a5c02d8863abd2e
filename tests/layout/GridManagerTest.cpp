/*
 * Follows grid layouts from their defaults through the layout file and back. Readfile makes one
 * column per master name, gives it defaults that depend on the kind and the user flag, and lets
 * the file's values override them. The group stays in the manager, where tests change it before
 * SaveFile writes the sections out or ResetFile restores the defaults. Tests that need a clean
 * start make their own manager, because a second read without force keeps the group already in
 * memory. Expected files are compared section by section.
 */
#include "layout/GridDefaultValidity.h"
#include "layout/cGridManager.h"
#include "services/cLogger2.h"
#include "tests/layout/LayoutTest.h"
#include "tests/support/FakeClock.h"

#include <QDir>

namespace {

// Names the sections in the file: the plain name holds the layout's own values, and names such as
// Bukken-Order hold one line per column.
const QString kBase = "Bukken";
// Equals what BuildKey returns for B0 with the unique name and base set in SetUp. It serves as
// both the file name and the group's key.
const QString kKey = "u01SysGridB0.ini";

QStringList masterNames() {
    return GridDefaultValidity::InnerMasterColumns().split(',');
}

QStringList keysOf(cGridColumns& columns) {
    QStringList keys;
    for (const cGridColumnPtr& c : columns) keys.append(c->Key());
    return keys;
}

}  // namespace

class GridManagerTest : public LayoutTest {
protected:
    void SetUp() override {
        // The folder must exist before a save; reading from a missing one merely gives defaults.
        QDir(dir_.native()).mkdir("System");
        manager_.setGridFileDirectory(win("System"));
        manager_.setGridFileBase("SysGrid.ini");
        manager_.setUniqueName("u01");
        manager_.SetMasterColumnsForInner();
    }
    QString file() const { return "System/" + kKey; }
    void writeLayout(const Sections& sections) { writeIni(file(), sections); }
    cGridGroupPtr read(qint32 kind, bool user = false, bool force = false) {
        // Readfile takes force before user, the reverse of this helper's parameters. The empty
        // folder makes the manager use the directory set in SetUp.
        manager_.Readfile(kKey, kBase, kind, force, user, QString());
        return manager_.Groups().Find(kKey, 1);
    }
    // The first flag covers two sections, Valid and ValidAll; each of the others covers one.
    void save(bool valid = true, bool order = true, bool align = true, bool width = true) {
        manager_.SaveFile(kKey, kBase, 0, QString(), valid, order, align, width);
    }
    cGridColumnPtr column(const cGridGroupPtr& g, const QString& key) { return g->Columns().Find(key, 1); }

    cGridManager manager_;
};

TEST_F(GridManagerTest, BuildKey) {
    struct Case {
        QString symbol;
        qint32 kind;
        QString unique, key;
    };
    // The symbol, and the kind unless it is negative, go in front of the base name's extension,
    // with the unique name before it all: u01, SysGrid, B0, 2 and .ini give u01SysGridB02.ini. A
    // unique name passed in replaces the manager's own.
    const Case cases[] = {
        {"B0", -1, "", "u01SysGridB0.ini"}, {"UB0", -1, "", "u01SysGridUB0.ini"},
        {"B0", 2, "", "u01SysGridB02.ini"}, {"B0", 0, "", "u01SysGridB00.ini"},
        {"B0", -1, "x", "xSysGridB0.ini"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(manager_.BuildKey(c.symbol, c.kind, c.unique), c.key);
        EXPECT_EQ(manager_.LastBuildKey(), c.key);
    }
    manager_.setUniqueName("");
    EXPECT_EQ(manager_.BuildKey("gb", -1, ""), "SysGridgb.ini");
    // Without an extension there is no place to insert the symbol, which raises 5.
    manager_.setGridFileBase("SysGrid");
    EXPECT_EQ(errorOf([&] { manager_.BuildKey("B0", -1, ""); }), 5);
}

TEST_F(GridManagerTest, NewLayoutFromTheDefaults) {
    const cGridGroupPtr g = read(0);
    ASSERT_TRUE(g);
    EXPECT_EQ(keysOf(g->Columns()), masterNames());
    // Counts along with the loop, so Order and Index are both checked to run from 1 without gaps,
    // and the final value proves that all 171 columns were visited.
    qint32 order = 0;
    for (const cGridColumnPtr& c : g->Columns()) {
        EXPECT_EQ(c->Order(), ++order);
        EXPECT_EQ(c->Index(), order);
        EXPECT_EQ(c->Align(), 9);
        EXPECT_EQ(c->Width(), 1005);
        EXPECT_EQ(c->Action(), 0);
    }
    EXPECT_EQ(order, 171);
    // The two flags are separate: 坪賃料 is not offered at all for kind 0, shown by -1 in both, while
    // 沿線2 is shown for this kind but not in the view over all kinds.
    EXPECT_EQ(column(g, "坪賃料")->Valid(), -1);
    EXPECT_EQ(column(g, "坪賃料")->ValidAll(), -1);
    EXPECT_EQ(column(g, "沿線2")->Valid(), 1);
    EXPECT_EQ(column(g, "沿線2")->ValidAll(), 0);
    EXPECT_EQ(g->FrozenCol(), 0);
    EXPECT_EQ(g->RowHeight(), 255);
    EXPECT_EQ(g->ClassSync(), 0);
    EXPECT_FALSE(exists(file())) << "reading creates no file";
}

TEST_F(GridManagerTest, DefaultsByKindAndUserMode) {
    struct Case {
        qint32 kind;
        bool user;
        QString column;
        qint32 valid, validAll;
    };
    // Kind and user flag act together: for kind 3, 種別 is -1 with the flag and 1 without it. Kind 5
    // has defaults as well, so a kind outside the usual ones does not fail.
    const Case cases[] = {
        {3, true, "種別", -1, -1},         {3, false, "種別", 1, 1},
        {0, false, "種別", 0, 0},          {3, true, "号室", 0, 0},
        {3, true, "物件名フリガナ", 0, 0}, {3, true, "住所2", 0, 0},
        {0, true, "坪賃料", -1, -1},       {1, true, "坪賃料", 1, 1},
        {3, true, "元付業者名", -1, -1},   {3, true, "賃料", 1, 1},
        {3, true, "沿線2", 1, 0},          {3, false, "携帯Webコメント", 1, 0},
        {2, false, "間取番号", -1, -1},    {0, false, "間取番号", 0, 0},
        {1, false, "総戸数", -1, -1},      {2, false, "車長", 1, 1},
        {1, false, "車長", -1, -1},        {2, false, "西暦築年月", -1, -1},
        {5, false, "坪賃料", 1, 1},        {5, false, "種別", 0, 0},
    };
    for (const Case& c : cases) {
        // A manager per case, since one manager would keep the first layout read under this key.
        // It has no directory of its own, so the folder is passed to Readfile.
        cGridManager m;
        m.SetMasterColumnsForInner();
        m.Readfile(kKey, kBase, c.kind, false, c.user, win("System"));
        const cGridColumnPtr col = m.Groups().Find(kKey, 1)->Columns().Find(c.column, 1);
        EXPECT_EQ(col->Valid(), c.valid)
            << c.column.toStdString() << " kind " << c.kind << " user " << c.user;
        EXPECT_EQ(col->ValidAll(), c.validAll)
            << c.column.toStdString() << " kind " << c.kind << " user " << c.user;
    }
}

TEST_F(GridManagerTest, FileValuesMergeIntoTheDefaults) {
    struct Case {
        QString section, line, column;
        qint32 valid, validAll;
    };
    // The starting point is the default for kind 0, which is 1 and 1 for 賃料. A 0 in one section
    // changes that flag alone, giving 0 and 1. A -1 in ValidAll is taken as 0 for a column that is
    // offered, giving 1 and 0, and no value can bring back a column whose default is -1.
    const Case cases[] = {
        {"Bukken-Valid", "坪賃料=1", "坪賃料", -1, -1},  // not offered stays so
        {"Bukken-Valid", "沿線2=-1", "沿線2", 1, 0},     // -1 changes nothing in one class
        {"Bukken-ValidAll", "賃料=-1", "賃料", 1, 0},    // -1 hides in all classes
        {"Bukken-ValidAll", "坪賃料=-1", "坪賃料", -1, -1},
        {"Bukken-Valid", "賃料=0", "賃料", 0, 1},
        {"Bukken-ValidAll", "沿線2=1", "沿線2", 1, 1},
        {"Bukken-Valid", "賃料=-5", "賃料", 1, 1},         // below -1 reads as no value
        {"Bukken-Valid", "物件番号=0", "物件番号", 1, 1},  // never read
        {"Bukken-ValidAll", "物件分類=-1", "物件分類", 1, 1},
        {"Bukken-Valid", "ｶﾅ=0", "賃料", 1, 1},
    };
    for (const Case& c : cases) {
        // The file goes first, so that each case is decided by its one line and not by a section
        // from the case before.
        remove(file());
        writeLayout({{c.section, {c.line}}});
        cGridManager m;
        m.SetMasterColumnsForInner();
        m.Readfile(kKey, kBase, 0, false, false, win("System"));
        const cGridColumnPtr col = m.Groups().Find(kKey, 1)->Columns().Find(c.column, 1);
        EXPECT_EQ(col->Valid(), c.valid) << c.line.toStdString();
        EXPECT_EQ(col->ValidAll(), c.validAll) << c.line.toStdString();
    }
}

TEST_F(GridManagerTest, FileOrderWidthAlignAndLayoutValues) {
    // An order of 0 in the file counts as none, so 間取 keeps its place among the columns without an
    // entry, which follow the ordered ones in master order.
    writeLayout({{"Bukken", {"FrozenCol=3", "RowHeight=300", "ClassSync=1"}},
                 {"Bukken-Order", {"物件名=2", "賃料=1", "間取=0"}},
                 {"Bukken-Align", {"賃料=7"}},
                 {"Bukken-Width", {"賃料=2000", "旧項目=10"}}});
    const cGridGroupPtr g = read(0);
    QStringList expected = masterNames();
    // Both names are taken out and put in front again, 物件名 first, so that 賃料 ends up at the head.
    expected.removeAll("賃料");
    expected.removeAll("物件名");
    expected.prepend("物件名");
    expected.prepend("賃料");
    EXPECT_EQ(keysOf(g->Columns()), expected);
    EXPECT_EQ(column(g, "間取")->Order(), expected.indexOf("間取") + 1);
    EXPECT_EQ(column(g, "賃料")->Align(), 7);
    EXPECT_EQ(column(g, "賃料")->Width(), 2000);
    EXPECT_EQ(column(g, "物件名")->Width(), 1005);
    // The file cannot add columns: a name missing from the master list is passed over.
    EXPECT_FALSE(column(g, "旧項目"));
    EXPECT_EQ(g->FrozenCol(), 3);
    EXPECT_EQ(g->RowHeight(), 300);
    EXPECT_EQ(g->ClassSync(), 1);

    save();
    // The section is replaced as a whole and written in column order. 賃料 therefore comes first,
    // and the entry for the unknown column is gone after the save.
    const QStringList widths = section(file(), "Bukken-Width");
    EXPECT_EQ(widths.size(), 171);
    EXPECT_EQ(widths.first(), "賃料=2000");
    EXPECT_FALSE(widths.join(',').contains("旧項目"));
    EXPECT_EQ(section(file(), "Bukken"), (QStringList{"FrozenCol=3", "RowHeight=300", "ClassSync=1"}));
}

TEST_F(GridManagerTest, SavedFileFormat) {
    const cGridGroupPtr g = read(0);
    // Two columns may never be switched off in the file: 物件番号 and 物件分類 are written as 1 whatever
    // the group holds.
    column(g, "物件番号")->setValid(0);
    column(g, "物件分類")->setValidAll(-1);
    // In memory 0 is an ordinary order and sorts before 1, unlike a 0 read from the file. Saving
    // sorts and renumbers, so 号室 is written first with 1.
    column(g, "号室")->setOrder(0);
    save();
    EXPECT_EQ(sectionNames(file()), (QStringList{"Bukken", "Bukken-Valid", "Bukken-ValidAll", "Bukken-Order",
                                                 "Bukken-Align", "Bukken-Width"}));
    const QStringList valid = section(file(), "Bukken-Valid");
    const QStringList order = section(file(), "Bukken-Order");
    ASSERT_EQ(valid.size(), 171);
    EXPECT_EQ(order.first(), "号室=1");
    // Checks the line's place against its number: orders are written in sequence from 1 without
    // gaps.
    for (qsizetype i = 0; i < order.size(); ++i) EXPECT_TRUE(order[i].endsWith("=" + QString::number(i + 1)));
    EXPECT_TRUE(valid.contains("物件番号=1"));
    EXPECT_TRUE(section(file(), "Bukken-ValidAll").contains("物件分類=1"));
    EXPECT_TRUE(valid.contains("坪賃料=-1"));
    EXPECT_TRUE(section(file(), "Bukken-ValidAll").contains("沿線2=0"));
    EXPECT_TRUE(section(file(), "Bukken-Align").contains("賃料=9"));
    EXPECT_EQ(column(g, "物件番号")->Valid(), 0) << "only the file carries the forced 1";
}

// Each value is written back as QString::number writes it, the extremes of a 32-bit value included.
TEST_F(GridManagerTest, SavedNumbersAreWrittenAsTheyRead) {
    // A number too large for 32 bits is cut to the largest value, so 99999999999 is saved as
    // 2147483647, and -0 becomes 0. Negative widths pass through unchanged.
    const struct {
        const char* column;
        const char* inFile;
        qint32 saved;
    } cases[] = {
        {"賃料", "2147483647", 2147483647},
        {"物件名", "-2147483648", -2147483647 - 1},
        {"号室", "99999999999", 2147483647},
        {"間取", "-7", -7},
        {"住所1", "0", 0},
        {"YoutubeID", "-0", 0},
        {"沿線", "10", 10},
        {"駅名", "-1000000000", -1000000000},
    };
    QStringList widths;
    for (const auto& c : cases) widths << QString(c.column) + "=" + c.inFile;
    writeLayout({{"Bukken-Width", widths}});
    read(0);
    save();
    const QStringList saved = section(file(), "Bukken-Width");
    for (const auto& c : cases)
        EXPECT_TRUE(saved.contains(QString(c.column) + "=" + QString::number(c.saved))) << c.column;
}

// A column is read under its key in any ASCII case and with blanks around it, the first entry of the
// key winning in each section; a key the file cannot hold is refused, named with the first section read.
TEST_F(GridManagerTest, ColumnKeysAreMatchedAsTheProfileMatchesThem) {
    // Each section spells the key differently. In the Align section the first line wins with 3
    // despite its blanks and capitals, although the second matches the key exactly.
    writeLayout({{"Bukken-ValidAll", {"YOUTUBEid=1"}},
                 {"Bukken-Order", {"youtubeid=1"}},
                 {"Bukken-Align", {" YOUTUBEID =3", "YoutubeID=4"}},
                 {"Bukken-Width", {"webコメント=1500", "Webコメント=1"}}});
    const cGridGroupPtr g = read(0);
    EXPECT_EQ(column(g, "YoutubeID")->ValidAll(), 1);
    EXPECT_EQ(column(g, "YoutubeID")->Order(), 1);
    EXPECT_EQ(column(g, "YoutubeID")->Align(), 3);
    EXPECT_EQ(column(g, "Webコメント")->Width(), 1500);

    cGridManager broken;
    broken.setGridFileDirectory(win("System"));
    broken.setGridFileBase("SysGrid.ini");
    broken.setUniqueName("u01");
    // The line break is part of the second name, which no line of a profile file could hold.
    broken.SetMasterColumnsForString(QString::fromUtf8("賃料,改行\nあり"));
    try {
        broken.Readfile(kKey, kBase, 0, false, false, QString());
        // Reached only if nothing was thrown; without it the test would pass when the key is
        // accepted.
        ADD_FAILURE() << "a key with a line break was read";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), 5);
        // The message shows the line break as a visible backslash and n, so that the error text
        // stays on one line.
        EXPECT_TRUE(e.description().contains("[Bukken-Valid] 改行\\nあり")) << e.description();
    }
}

TEST_F(GridManagerTest, SaveFileWritesOnlyTheSectionsAskedFor) {
    writeLayout(
        {{"Bukken-Valid", {"旧=5"}}, {"Bukken-ValidAll", {"旧=6"}}, {"Edition", {"Version_C7Vmr=OK"}}});
    read(0);
    // With the first flag off, both validity sections keep their old line, and the section that
    // does not belong to the layout is left alone.
    save(false, true, true, true);
    EXPECT_EQ(section(file(), "Bukken-Valid"), QStringList{"旧=5"});
    EXPECT_EQ(section(file(), "Bukken-ValidAll"), QStringList{"旧=6"});
    EXPECT_EQ(section(file(), "Bukken-Order").size(), 171);
    EXPECT_EQ(section(file(), "Edition"), QStringList{"Version_C7Vmr=OK"});

    save(true, false, false, false);
    // A count of exactly 171 shows that the old entry was replaced and not kept beside the new
    // ones.
    EXPECT_EQ(section(file(), "Bukken-Valid").size(), 171);
    // The six layout sections and Edition.
    EXPECT_EQ(sectionNames(file()).size(), 7);
}

TEST_F(GridManagerTest, SecondReadWithoutForceKeepsChangesAndForceReapplies) {
    writeLayout({{"Bukken-Valid", {"賃料=0"}}, {"Bukken-Order", {"号室=1"}}});
    cGridGroupPtr g = read(0);
    column(g, "賃料")->setValid(1);
    column(g, "沿線2")->setValid(-1);
    column(g, "沿線2")->setWidth(5);
    // The group is already in memory, so the file is not applied again: 賃料 keeps the 1 set by hand
    // although the file says 0.
    g = read(0);
    EXPECT_EQ(column(g, "賃料")->Valid(), 1);
    EXPECT_EQ(column(g, "沿線2")->Width(), 5);
    EXPECT_EQ(manager_.Groups().Count(), 1);

    // Force starts from the defaults and then applies the file, so columns the file does not
    // mention lose their changes too.
    g = read(0, false, true);
    EXPECT_EQ(column(g, "賃料")->Valid(), 0);
    EXPECT_EQ(column(g, "沿線2")->Valid(), 1) << "the default is applied again";
    EXPECT_EQ(column(g, "沿線2")->Width(), 1005);
    EXPECT_EQ(keysOf(g->Columns()).first(), "号室");
}

TEST_F(GridManagerTest, NegativeKindReadsTheFileWithoutDefaults) {
    writeLayout({{"Bukken", {"RowHeight=400"}}, {"Bukken-Order", {"賃料=1"}}});
    // A negative kind makes no default columns, and the Order entry cannot create one. The
    // layout's own values are still read.
    const cGridGroupPtr g = read(-1);
    EXPECT_EQ(g->Columns().Count(), 0);
    EXPECT_EQ(g->RowHeight(), 400);
}

TEST_F(GridManagerTest, LayoutWithoutOrFromAnotherFolder) {
    // Saving a key that was never read is no error and writes nothing.
    manager_.SaveFile("無い.ini", kBase, 0, QString(), true, true, true, true);
    EXPECT_FALSE(exists("System/無い.ini"));

    QDir(dir_.native()).mkdir("other");
    // A folder passed to the call takes precedence over the manager's directory, for reading and
    // saving alike.
    manager_.Readfile(kKey, kBase, 1, false, false, win("other"));
    manager_.SaveFile(kKey, kBase, 1, win("other"), true, true, true, true);
    EXPECT_TRUE(exists("other/" + kKey));
    EXPECT_FALSE(exists(file()));
}

TEST_F(GridManagerTest, FailuresReachTheCaller) {
    // An empty base leaves the sections without a name, which is refused with 17 on both paths.
    EXPECT_EQ(errorOf([&] { manager_.Readfile(kKey, "", 0, false, false, QString()); }), 17);
    EXPECT_EQ(errorOf([&] { manager_.SaveFile(kKey, "", 0, QString(), true, true, true, true); }), 17);
    manager_.setGridFileDirectory(win("missing"));
    // This read also puts the group in memory. The save after it needs one, since saving an
    // unknown key returns quietly and would never reach the failing write.
    EXPECT_EQ(errorOf([&] { read(0, false, true); }), 0) << "a missing file reads as defaults";
    EXPECT_NE(errorOf([&] { save(); }), 0) << "a write that fails is not success";
}

TEST_F(GridManagerTest, ResetFile) {
    writeLayout({{"Bukken", {"FrozenCol=2", "RowHeight=300", "ClassSync=1"}}, {"Bukken-Order", {"号室=1"}}});
    cGridGroupPtr g = read(0);
    column(g, "賃料")->setValid(0);
    // The key is found in spite of the blank in front. The last argument keeps the reset in memory
    // only.
    manager_.ResetFile(" " + kKey, kBase, 0, false, true);
    EXPECT_EQ(manager_.Groups().Count(), 1);
    // Fetched again so that the checks look at the group the manager holds after the reset.
    g = manager_.Groups().Find(kKey, 1);
    EXPECT_EQ(column(g, "賃料")->Valid(), 1);
    EXPECT_EQ(g->FrozenCol(), 0);
    EXPECT_EQ(g->RowHeight(), 255);
    // ClassSync is the one layout value that a reset carries over; frozen columns and row height
    // return to 0 and 255.
    EXPECT_EQ(g->ClassSync(), 1);
    EXPECT_EQ(section(file(), "Bukken-Order"), QStringList{"号室=1"}) << "NotSave leaves the file";

    manager_.ResetFile(kKey, kBase, 0, false, false);
    // Now the reset is saved as well, and the order section starts with the first master column
    // again.
    EXPECT_EQ(section(file(), "Bukken"), (QStringList{"FrozenCol=0", "RowHeight=255", "ClassSync=1"}));
    EXPECT_EQ(section(file(), "Bukken-Order").first(), "物件分類=1");

    // A key without a group is ignored: no group is made and no file written.
    manager_.ResetFile("無い.ini", kBase, 0, false, false);
    EXPECT_EQ(manager_.Groups().Count(), 1);
    EXPECT_FALSE(exists("System/無い.ini"));
}

TEST_F(GridManagerTest, SortAndHelpColumns) {
    read(0);
    const cGridGroupPtr g = manager_.Groups().Find(kKey, 1);
    column(g, "賃料")->setValid(0);
    column(g, "沿線2")->setHidden(true);
    // A sort column has to be offered, not shown: 賃料 stays with Valid 0 and 沿線2 stays while
    // hidden. Empty parts, unknown names and 坪賃料, whose Valid is -1, are dropped.
    EXPECT_EQ(manager_.CheckFixSortParts(kKey, 0, "賃料,,車長"), "賃料");
    EXPECT_EQ(manager_.CheckFixSortParts(kKey, 0, "沿線2,無い,坪賃料"), "沿線2");
    EXPECT_EQ(manager_.CheckFixSortParts(kKey, 0, ""), "");
    // Without a layout there is nothing to check against, so the list comes back as given, empty
    // part included.
    EXPECT_EQ(manager_.CheckFixSortParts("無い.ini", 0, "a,,b"), "a,,b");

    manager_.IncludeHiddenSortColumns(kKey, false, "", "物件名");
    EXPECT_TRUE(column(g, "沿線2")->Hidden()) << "no sort parts: nothing changes";
    // Old hidden marks are cleared first, which frees 沿線2. Then columns named in either list are
    // marked if they are offered but not shown: 賃料 has Valid 0 and is marked, 物件名 is shown
    // already, and 坪賃料 is not offered.
    manager_.IncludeHiddenSortColumns(kKey, false, "賃料,無い,物件名", "物件コード,坪賃料");
    EXPECT_FALSE(column(g, "沿線2")->Hidden());
    EXPECT_TRUE(column(g, "賃料")->Hidden());
    EXPECT_FALSE(column(g, "物件名")->Hidden());
    EXPECT_TRUE(column(g, "物件コード")->Hidden());
    EXPECT_FALSE(column(g, "坪賃料")->Hidden());
    // With the second argument true, ValidAll decides: 沿線2 has 0 there and is marked, although its
    // Valid is 1.
    manager_.IncludeHiddenSortColumns(kKey, true, "沿線2", "");
    EXPECT_TRUE(column(g, "沿線2")->Hidden());
    EXPECT_FALSE(column(g, "賃料")->Hidden());

    // 賃料 lost its mark in the last call and its Valid is 0, so nothing lists it any more.
    const QString shown = manager_.GetValidColumns(kKey, false);
    EXPECT_FALSE(shown.split(',').contains("賃料"));
    EXPECT_TRUE(manager_.GetColumns(kKey, true, true).split(',').contains("沿線2"));
    EXPECT_EQ(manager_.GetColumns("無い.ini", false, true), "");
}

TEST_F(GridManagerTest, MasterColumnLists) {
    cGridManager m;
    EXPECT_EQ(m.GetMasterColumns(), "");
    m.setGridFileDirectory(win("System"));
    m.Readfile(kKey, kBase, 0, false, false, QString());
    EXPECT_EQ(m.Groups().Find(kKey, 1)->Columns().Count(), 0) << "no master list: no columns";

    m.SetMasterColumnsForString("賃料,独自,,物件名");
    EXPECT_EQ(m.GetMasterColumns(), "賃料,独自,物件名");
    // Another key is needed, because the layout read without a master list would be kept under the
    // first one.
    m.Readfile("x.ini", kBase, 0, false, false, QString());
    cGridColumns& columns = m.Groups().Find("x.ini", 1)->Columns();
    EXPECT_EQ(keysOf(columns), (QStringList{"賃料", "独自", "物件名"}));
    // A name the default lists do not know still becomes a column, with Valid 0.
    EXPECT_EQ(columns.Find("独自", 1)->Valid(), 0);

    // The old list is gone by the time the repeated name raises 457. The names before it, a and b,
    // stay as the new list, and c is not reached.
    EXPECT_EQ(errorOf([&] { m.SetMasterColumnsForString("a,b,A,c"); }), 457);
    EXPECT_EQ(m.GetMasterColumns(), "a,b");

    // Local types are enough here: the call needs Fields() from the record set and Name() from
    // each field.
    struct Field {
        QString name;
        QString Name() const { return name; }
    };
    struct RecordSet {
        QList<Field> fields;
        const QList<Field>& Fields() const { return fields; }
    };
    m.SetMasterColumnsForRecordset(RecordSet{{{"物件番号"}, {"賃料"}}});
    EXPECT_EQ(m.GetMasterColumns(), "物件番号,賃料");

    m.SetMasterColumnsForInner();
    EXPECT_EQ(m.GetMasterColumns(), m.SetInnerMasterColumns());
    EXPECT_EQ(m.GetMasterColumns().split(',').size(), 171);
}

// The defaults reach a column by the name before the first "=", as "name=value" lines always gave them:
// a master name holding "=" gets none and makes no column of its own; names that differ only in blanks
// at their ends share one column, the later one's defaults winning.
TEST_F(GridManagerTest, DefaultsOfMasterNamesWithEqualsOrBlanks) {
    struct Case {
        QString master;
        QStringList keys;
    };
    // In the second case the line for a=b would be read as name a with a value starting at b, so
    // it must not disturb the real column a. In the last case both names trim to 種別 and only one
    // column results.
    const Case cases[] = {
        {"賃料,a=b,物件名", {"賃料", "物件名"}},
        {"賃料,a=b,a", {"賃料", "a"}},
        {"賃料, 種別", {"賃料", " 種別"}},
        {"種別, 種別", {"種別"}},
    };
    for (const Case& c : cases) {
        cGridManager m;
        m.setGridFileDirectory(win("System"));
        m.SetMasterColumnsForString(c.master);
        m.Readfile(kKey, kBase, 3, false, false, QString());
        cGridColumns& columns = m.Groups().Find(kKey, 1)->Columns();
        EXPECT_EQ(keysOf(columns), c.keys) << c.master.toStdString();
        // The last case has no 賃料 column, so it compares 1 with 1 and passes.
        EXPECT_EQ(columns.Find("賃料", 1) ? columns.Find("賃料", 1)->Valid() : 1, 1)
            << c.master.toStdString();
    }
}

TEST_F(GridManagerTest, LogsTheTimeOfReadsAndWrites) {
    // Created before the logged calls, so that the stamp is fixed and no time passes between start
    // and end, which makes each duration 0.
    FakeClock clock;
    Logger().setOutputPath(win("conv.log"));
    // Level 0 lets the DEBUG lines through.
    Logger().setOutputLevel(0);
    Logger().setAllowOutput(true);
    read(0);
    save();
    manager_.ResetFile(kKey, kBase, 0, false, true);
    // Logging is switched off before the file is read, so that no later call adds lines to it.
    Logger().setAllowOutput(false);
    QFile log(dir_.nativeFile("conv.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString stamp = "2026/03/04 05:06:07【DEBUG】";
    // The log is CP932 text with CRLF line ends. A reset logs one line of its own and none for a
    // read or save, and that line carries no unit after the number.
    EXPECT_EQ(text::decodeCp932(log.readAll()), stamp + "cGridManager.ReadFile:0ms\r\n" + stamp +
                                                    "cGridManager.SaveFile:0ms\r\n" + stamp +
                                                    "cGridManager.ResetFile:0\r\n");
}
