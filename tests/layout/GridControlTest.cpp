/*
 * Exercises the traffic between a stored layout and a grid control in both directions. The fixture
 * reads a layout of seven columns into a manager, and each test builds a fake grid with some of
 * those columns, in an order of its own. Refresh and mask calls push layout values into the grid,
 * while resize, align and move calls carry the grid's state back into the layout. The two sides
 * are matched by column key, so columns known to one side alone must be passed over. The cursor
 * tests store a position from one grid and restore it into the same or a smaller one.
 */
#include "layout/cGridManager.h"
#include "tests/layout/FakeGridControl.h"
#include "tests/layout/LayoutTest.h"

namespace {

const QString kKey = "SysGridB0.ini";

}  // namespace

class GridControlTest : public LayoutTest {
protected:
    void SetUp() override {
        // The master list has to be set before Readfile, which makes the layout's columns from it.
        // Nothing here writes a layout file, so the columns start with default values.
        manager_.setGridFileDirectory(dir_.windows());
        manager_.SetMasterColumnsForString("物件番号,賃料,物件名,号室,沿線,共益費_管理費,種別");
        manager_.Readfile(kKey, "Bukken", 0, false, false, QString());
        layout_ = manager_.Groups().Find(kKey, 1);
    }
    QStringList layoutKeys() const {
        QStringList keys;
        for (const cGridColumnPtr& c : layout_->Columns()) keys.append(c->Key());
        return keys;
    }
    // The pointer is shared with the layout, so a value set through it is what the manager sees in
    // its next call.
    cGridColumnPtr column(const QString& key) const { return layout_->Columns().Find(key, 1); }

    cGridManager manager_;
    cGridGroupPtr layout_;
};

TEST_F(GridControlTest, RefreshWithoutForceSetsOnlyRowHeights) {
    FakeGridControl grid({"号室", "物件番号"}, 4);
    layout_->setRowHeight(300);
    layout_->setFrozenCol(1);
    // Without force only heights are passed on: the heading row gets the minimum 255 and the data
    // rows the layout's 300. Column order, header width and the frozen columns stay as the grid
    // had them.
    manager_.GridRefresh(kKey, grid, false, false, false);
    EXPECT_EQ(grid.RowHeightMin(), 255);
    EXPECT_EQ(grid.heights(), (std::vector<qint32>{255, 300, 300, 300}));
    EXPECT_EQ(grid.keys(), (QStringList{"号室", "物件番号"}));
    EXPECT_EQ(grid.colwidth(0), 1000);
    EXPECT_EQ(grid.FrozenCols(), 0);
}

TEST_F(GridControlTest, RefreshPlacesTheColumnsTheControlHas) {
    FakeGridControl grid({"種別", "号室", "賃料", "物件番号"}, 3);
    column("賃料")->setAlign(7);
    column("賃料")->setWidth(1500);
    column("物件番号")->setWidth(800);
    layout_->setFrozenCol(2);
    manager_.GridRefresh(kKey, grid, false, true, false);
    // The layout's order with the columns the grid lacks left out: 物件名, 沿線 and 共益費_管理費 take up no
    // position.
    EXPECT_EQ(grid.keys(), (QStringList{"物件番号", "賃料", "号室", "種別"}));
    EXPECT_EQ(grid.column("賃料").align, 7);
    EXPECT_EQ(grid.column("賃料").fixedAlign, 7);
    EXPECT_EQ(grid.column("賃料").width, 1500);
    EXPECT_EQ(grid.column("物件番号").width, 800);
    EXPECT_EQ(grid.column("号室").width, 1005);
    EXPECT_EQ(grid.colwidth(0), 300);
    EXPECT_EQ(grid.FrozenCols(), 2);

    struct Case {
        qint32 frozen;
        bool notRowHeader;
        qint32 frozenAfter, headerWidth;
    };
    // The grids have four keys and so five positions. A frozen count of 5 or -1 does not fit and
    // becomes 0, while 4 is the largest that does. The header column is narrowed to 300 unless the
    // last argument says it is no row header, in which case the fake's 1000 remains.
    const Case cases[] = {{5, true, 0, 1000}, {-1, false, 0, 300}, {4, true, 4, 1000}};
    for (const Case& c : cases) {
        FakeGridControl other({"号室", "賃料", "物件番号", "物件名"}, 2);
        layout_->setFrozenCol(c.frozen);
        manager_.GridRefresh(kKey, other, false, true, c.notRowHeader);
        EXPECT_EQ(other.FrozenCols(), c.frozenAfter) << c.frozen;
        EXPECT_EQ(other.colwidth(0), c.headerWidth) << c.frozen;
    }
    FakeGridControl unknown({"賃料"}, 2);
    manager_.GridRefresh("無い.ini", unknown, false, true, false);
    // A key without a layout leaves the grid untouched, down to its initial minimum height of 0.
    EXPECT_EQ(unknown.RowHeightMin(), 0);
}

TEST_F(GridControlTest, ResizeCarriesTheControlBackIntoTheLayout) {
    FakeGridControl grid({"賃料", "旧", "号室"}, 4);
    grid.setRowHeight(2, 420);
    grid.setColwidth(1, 1234);
    grid.setColwidth(3, 999);
    grid.setFrozenCols(3);
    // The height of row 2 becomes the layout's height and is spread to the other data rows, while
    // heading row 0 keeps 200. Column 0 stands for all columns here: the widths at 1 and 3 are
    // both taken over, and 旧, which the layout does not know, is passed over.
    manager_.GridResize(kKey, grid, 2, 0);
    EXPECT_EQ(layout_->RowHeight(), 420);
    EXPECT_EQ(grid.heights(), (std::vector<qint32>{200, 420, 420, 420}));
    EXPECT_EQ(column("賃料")->Width(), 1234);
    EXPECT_EQ(column("号室")->Width(), 999);

    // The width changes first so that the calls with -1 have something they could wrongly pick up.
    // Only the call naming column 1 carries the 50 over.
    grid.setColwidth(1, 50);
    manager_.GridResizeRow(kKey, grid, -1);
    manager_.GridResizeCol(kKey, grid, -1);
    EXPECT_EQ(layout_->RowHeight(), 420);
    EXPECT_EQ(column("賃料")->Width(), 1234);
    manager_.GridResizeCol(kKey, grid, 1);
    EXPECT_EQ(column("賃料")->Width(), 50);

    manager_.GridFrozenCol(kKey, grid, 1);
    EXPECT_EQ(layout_->FrozenCol(), 2);
    // Position 3 is 号室; the alignment goes into the layout and into both the cells and the heading
    // of the grid.
    manager_.GridColAlign(kKey, grid, 3, 4);
    EXPECT_EQ(column("号室")->Align(), 4);
    EXPECT_EQ(grid.column("号室").align, 4);
    EXPECT_EQ(grid.column("号室").fixedAlign, 4);
}

TEST_F(GridControlTest, MoveColFollowsTheNewNeighbour) {
    struct Case {
        const char* what;
        QStringList control;
        qint32 position;
        bool selectCol;
        QStringList layout;
    };
    const QStringList all{"物件番号", "賃料", "物件名", "号室", "沿線", "共益費_管理費", "種別"};
    // The grid already shows the new sequence, and the position says where the moved column now
    // stands. In the third case 種別 sits between 物件番号 and 物件名, but the layout has 賃料 between those
    // two. Following the previous neighbour would put 種別 before 賃料; the selected mode follows the
    // next one and puts it after.
    const Case cases[] = {
        {"first position: before the next",
         {"号室", "物件番号", "賃料"},
         1,
         false,
         {"号室", "物件番号", "賃料", "物件名", "沿線", "共益費_管理費", "種別"}},
        {"after the previous",
         {"物件番号", "号室", "賃料"},
         2,
         false,
         {"物件番号", "号室", "賃料", "物件名", "沿線", "共益費_管理費", "種別"}},
        {"selected: before the next",
         {"物件番号", "種別", "物件名"},
         2,
         true,
         {"物件番号", "賃料", "種別", "物件名", "号室", "沿線", "共益費_管理費"}},
        {"selected at the last position: after the previous",
         {"物件番号", "物件名", "賃料"},
         3,
         true,
         {"物件番号", "物件名", "賃料", "号室", "沿線", "共益費_管理費", "種別"}},
        {"alone in the control", {"賃料"}, 1, false, all},
    };
    for (const Case& c : cases) {
        // A new group collection makes SetUp read a fresh layout. Otherwise the second Readfile,
        // being without force, would keep the order left by the case before. SetUp also points
        // layout_ at the new group.
        manager_.setGroups(std::make_shared<cGridGroups>());
        SetUp();
        FakeGridControl grid(c.control, 2);
        manager_.GridMoveCol(kKey, grid, c.position, c.selectCol);
        EXPECT_EQ(layoutKeys(), c.layout) << c.what;
    }
}

TEST_F(GridControlTest, MaskColumnsForAKind) {
    FakeGridControl grid({"号室", "沿線", "共益費_管理費", "賃料", "種別", "物件名"}, 3);
    // Grid and layout disagree on purpose: 号室 is hidden only in the grid and must appear, 物件名 is
    // hidden only in the layout and must vanish.
    column("物件名")->setHidden(true);
    grid.column("号室").hidden = true;
    manager_.GridMaskCol(kKey, grid, 2, false, true);
    // The caption is written to heading row 0 and the key stays as it was, so ColIndex still finds
    // the column by its original name.
    EXPECT_EQ(grid.header(grid.ColIndex("号室")), "区画番号");
    EXPECT_EQ(grid.header(grid.ColIndex("共益費_管理費")), "管理費");
    EXPECT_EQ(grid.header(grid.ColIndex("沿線")), "沿線");
    EXPECT_FALSE(grid.column("号室").hidden);
    EXPECT_TRUE(grid.column("物件名").hidden);
    EXPECT_EQ(grid.column("賃料").format, "Currency");
    EXPECT_EQ(grid.column("共益費_管理費").format, "Currency");
    EXPECT_EQ(grid.column("号室").format, "");
    EXPECT_EQ(grid.column("種別").combo, "#0;居住用|#1;事業用|#2;駐車場");
    EXPECT_EQ(grid.backColorAlternate_, 0xFFC0C0u);

    struct Case {
        qint32 kind;
        quint32 colour;
    };
    const Case cases[] = {{0, 0xC0FFC0}, {1, 0xC0E0FF}, {3, 0xC0FFFF}, {4, 0x123456}, {-1, 0x123456}};
    for (const Case& c : cases) {
        FakeGridControl other({"種別"}, 1);
        // A marker colour, so that kinds 4 and -1, which have no colour, can be seen to leave the
        // grid's own in place. The colour is set even though this key has no layout.
        other.backColorAlternate_ = 0x123456;
        manager_.GridMaskCol("無い.ini", other, c.kind, false, false);
        EXPECT_EQ(other.backColorAlternate_, c.colour) << c.kind;
        EXPECT_EQ(other.column("種別").combo, "");
    }
}

TEST_F(GridControlTest, RenameCol) {
    struct Case {
        QString column;
        qint32 kind;
        QString caption;
    };
    // The caption depends on the column and the kind together: 敷引_償却 becomes 償却 for kind 1 and 敷引
    // for kind 2. Columns without a special caption come back under their own name.
    const Case cases[] = {
        {"号室", 2, "区画番号"},          {"号室", 0, "号室"},       {"共益費_管理費", 0, "共益費"},
        {"共益費_管理費", 3, "管理費"},   {"敷引_償却", 1, "償却"},  {"敷引_償却", 2, "敷引"},
        {"敷引_償却単位", 1, "償却単位"}, {"建物構造", 2, "構造"},   {"総戸数", 2, "総区画数"},
        {"総戸数", 1, "総戸数"},          {"フリー1", 0, "フリー1"}, {"賃料", 2, "賃料"},
    };
    for (const Case& c : cases) EXPECT_EQ(manager_.GridRenameCol(c.column, c.kind), c.caption) << c.column;
}

TEST_F(GridControlTest, CursorPositionIsKeptAndRestored) {
    FakeGridControl grid({"物件番号", "賃料"}, 6);
    // Rows 1 to 5 hold 101 to 105 in the 物件番号 column, so a kept number tells which row it came
    // from.
    for (qint32 r = 1; r < 6; ++r) grid.setCell(0, r, 1, QString::number(100 + r));
    grid.setLeftCol(2);
    grid.setTopRow(2);
    grid.setRow(4);
    manager_.StoreCursorPos(grid, "物件番号", 0, 0);

    FakeGridControl fewer({"物件番号", "賃料"}, 3);
    // Mode 0 goes by row: the kept row 4 is cut to 2, the last of three rows. The selection runs
    // from column 0 to the last column.
    manager_.RestoreCursorPos(fewer, "物件番号", 0);
    EXPECT_EQ(fewer.LeftCol(), 2);
    EXPECT_EQ(fewer.TopRow(), 2);
    EXPECT_EQ(fewer.selection_, (std::vector<qint32>{2, 0, 2, 2})) << "the kept row, at most the last";

    manager_.RestoreCursorPos(grid, "物件番号", 2);
    EXPECT_EQ(grid.selection_, (std::vector<qint32>{4, 0, 4, 2})) << "the row of the kept number 104";

    manager_.StoreCursorPos(grid, "物件番号", 103, 1);
    // Row 3 now lies above the visible part, so restoring has to bring TopRow back to it besides
    // selecting it.
    grid.setTopRow(5);
    manager_.RestoreCursorPos(grid, "物件番号", 1);
    EXPECT_EQ(grid.selection_, (std::vector<qint32>{3, 0, 3, 2}));
    EXPECT_EQ(grid.TopRow(), 3);

    // In this mode a number of 0 is kept as no number; the first store, in mode 0, took 104 from
    // the current row instead.
    manager_.StoreCursorPos(grid, "物件番号", 0, 2);
    manager_.RestoreCursorPos(grid, "物件番号", 2);
    EXPECT_EQ(grid.selection_, (std::vector<qint32>{1, 0, 1, 2})) << "no number: the first row";

    // Cleared so that a selection left from the previous step cannot hide that no call to Select
    // was made.
    grid.selection_.clear();
    manager_.StoreCursorPos(grid, "物件番号", 999, 2);
    manager_.RestoreCursorPos(grid, "物件番号", 2);
    EXPECT_TRUE(grid.selection_.empty()) << "a number no row holds selects nothing";

    grid.setLeftCol(1);
    // ColIndex gives -1 for an empty name, and both calls still have to end without an error.
    manager_.StoreCursorPos(grid, "", 0, 0);
    manager_.RestoreCursorPos(grid, "", 0);
    EXPECT_EQ(grid.LeftCol(), 1);
}
