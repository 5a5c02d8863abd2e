// cGridManager: applying a layout to a grid control and carrying the user's changes back.
#include "layout/cGridManager.h"

#include "platform/vb/Conversion.h"
#include "services/cLogger2.h"
#include "services/cStopWatch.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr qint32 kMinRowHeight = 255;
constexpr qint32 kRowHeaderWidth = 300;

// Columns whose header caption depends on the property kind.
const QString kRenamedColumns[] = {u"沿線"_s,          u"駅名"_s,    u"共益費_管理費"_s, u"敷引_償却"_s,
                                   u"敷引_償却単位"_s, u"号室"_s,    u"建物構造"_s,      u"総戸数"_s,
                                   u"フリー1"_s,       u"フリー2"_s, u"フリー3"_s};

const QString kCurrencyColumns[] = {u"賃料"_s,       u"坪賃料"_s,     u"共益費_管理費"_s, u"坪管理費"_s,
                                    u"駐車場料金"_s, u"火災保険料"_s, u"入居費用"_s,      u"めやす賃料"_s,
                                    u"諸費用額1"_s,  u"諸費用額2"_s,  u"諸費用額3"_s,     u"諸費用額4"_s};

// A choice is "#value;text" and "|" separates the choices, so a cell of 種別 that holds 1 is shown
// as 事業用.
struct ComboList {
    QString column;
    QString choices;
};
const ComboList kComboLists[] = {
    {u"種別"_s, u"#0;居住用|#1;事業用|#2;駐車場"_s},
    {u"物件分類"_s, u"#0;通常|#1;商談中|#2;成約済|#3;部屋止"_s},
    {u"公開オプション"_s, u"#0;一般|#1;メール|#2;会員|#3;ラフ"_s},
};

// Alternate row colour by kind (blue in the high byte).
constexpr quint32 kAlternateColours[] = {0xC0FFC0, 0xC0E0FF, 0xFFC0C0, 0xC0FFFF};

// A caption that differs for one kind.
struct KindCaption {
    QString column;
    qint32 kind;
    QString forKind;
    QString otherwise;
};
const KindCaption kKindCaptions[] = {
    {u"共益費_管理費"_s, 0, u"共益費"_s, u"管理費"_s},     {u"敷引_償却"_s, 1, u"償却"_s, u"敷引"_s},
    {u"敷引_償却単位"_s, 1, u"償却単位"_s, u"敷引単位"_s}, {u"号室"_s, 2, u"区画番号"_s, u"号室"_s},
    {u"建物構造"_s, 2, u"構造"_s, u"建物構造"_s},          {u"総戸数"_s, 2, u"総区画数"_s, u"総戸数"_s},
};

// The selection runs from the row header in column 0 to the last column.
void selectRow(IGridControl& grid, qint32 row) {
    grid.Select(row, 0, row, grid.cols() - 1);
}

}  // namespace

// Carries the layout to the control. Without Force only the row heights are applied; the header
// width, the frozen columns and the order, alignment and width of the columns need Force.
void cGridManager::GridRefresh(const QString& Key, IGridControl& VSFlexGrid, bool /*ClassAll*/, bool Force,
                               bool NotRowHeader) {
    const cGridGroupPtr group = findGroup(Key);
    if (!group) return;
    group->Columns().RebuildOrder();
    VSFlexGrid.setRowHeightMin(kMinRowHeight);
    // Row -1 stands for every row, the header included, so the header row has to be set back to
    // the minimum after this call.
    VSFlexGrid.setRowHeight(-1, group->RowHeight());
    VSFlexGrid.setRowHeight(0, VSFlexGrid.RowHeightMin());
    if (!Force) return;
    if (!NotRowHeader) VSFlexGrid.setColwidth(0, kRowHeaderWidth);
    // A negative count from a hand-edited file would be refused by the control.
    if (group->FrozenCol() >= 0 && group->FrozenCol() < VSFlexGrid.cols())
        VSFlexGrid.setFrozenCols(group->FrozenCol());
    placeColumns(*group, VSFlexGrid);
}

// Walks the columns in collection order, so RebuildOrder must have run before, as GridRefresh sees
// to. Position 0 belongs to the row header. A column the control lacks uses up no position: for A,
// X, B without X in the control, A goes to 1 and B to 2.
void cGridManager::placeColumns(cGridGroup& group, IGridControl& VSFlexGrid) const {
    qint32 position = 1;
    for (const cGridColumnPtr& column : group.Columns()) {
        qint32 col = VSFlexGrid.ColIndex(column->Key());
        if (col == -1) continue;
        VSFlexGrid.setColPosition(col, position);
        // The move has changed the column's index, and the old one may now name another column.
        // With A at 1 and B at 2, placing B first leaves B at 1 and A at 2.
        col = VSFlexGrid.ColIndex(column->Key());
        if (VSFlexGrid.rows() >= 1) {
            VSFlexGrid.setFixedAlignment(col, column->Align());
            VSFlexGrid.setColAlignment(col, column->Align());
        }
        VSFlexGrid.setColwidth(col, column->Width());
        ++position;
    }
}

// A negative Row leaves the row heights alone, but the widths of the data columns are still taken
// over.
void cGridManager::GridResize(const QString& Key, IGridControl& VSFlexGrid, qint32 Row, qint32 /*Col*/) {
    cStopWatch watch;
    watch.StartNew();
    GridResizeRow(Key, VSFlexGrid, Row);
    GridResizeCols(Key, VSFlexGrid);
    watch.Stoped();
    Logger().DebugOut(u"cGridManager.GridResize:"_s + QString::number(watch.ElapsedMilliseconds()) + u"ms"_s);
}

// The height of one row becomes that of the layout and of all data rows. If row 3 was dragged to
// 400, the layout stores 400 and rows 1 onward get it, while header row 0 is not set.
void cGridManager::GridResizeRow(const QString& Key, IGridControl& VSFlexGrid, qint32 Row) {
    const cGridGroupPtr group = findGroup(Key);
    if (!group || Row < 0) return;
    const qint32 height = VSFlexGrid.RowHeight(Row);
    group->setRowHeight(height);
    for (qint32 r = 1; r < VSFlexGrid.rows(); ++r) VSFlexGrid.setRowHeight(r, height);
}

// Starts at 1 because column 0 is the row header, whose width GridRefresh sets from a constant.
void cGridManager::GridResizeCols(const QString& Key, IGridControl& VSFlexGrid) {
    const cGridGroupPtr group = findGroup(Key);
    if (!group) return;
    for (qint32 c = 1; c < VSFlexGrid.cols(); ++c) resizeColumn(*group, VSFlexGrid, c);
}

void cGridManager::GridResizeCol(const QString& Key, IGridControl& VSFlexGrid, qint32 Col) {
    const cGridGroupPtr group = findGroup(Key);
    if (group && Col >= 0) resizeColumn(*group, VSFlexGrid, Col);
}

// Goes from the control to the layout, the reverse of placeColumns. A control column whose key the
// layout does not hold is passed over.
void cGridManager::resizeColumn(cGridGroup& group, IGridControl& VSFlexGrid, qint32 col) const {
    if (const cGridColumnPtr column = group.Columns().Find(VSFlexGrid.ColKey(col), 1))
        column->setWidth(VSFlexGrid.colwidth(col));
}

// With 3 frozen columns and an offset of 1 the layout stores 2. An offset above the control's
// count stores a negative number, which GridRefresh then does not apply.
void cGridManager::GridFrozenCol(const QString& Key, IGridControl& VSFlexGrid, qint32 ColOffset) {
    if (const cGridGroupPtr group = findGroup(Key)) group->setFrozenCol(VSFlexGrid.FrozenCols() - ColOffset);
}

// The control is aligned even when the layout has no column for that key; the alignment is then
// not remembered.
void cGridManager::GridColAlign(const QString& Key, IGridControl& VSFlexGrid, qint32 Col, qint32 Alignment) {
    const cGridGroupPtr group = findGroup(Key);
    if (!group) return;
    VSFlexGrid.setFixedAlignment(Col, Alignment);
    VSFlexGrid.setColAlignment(Col, Alignment);
    if (const cGridColumnPtr column = group->Columns().Find(VSFlexGrid.ColKey(Col), 1))
        column->setAlign(Alignment);
}

// Position is where the column already stands, so its neighbours in the control tell the layout
// where it belongs. With data columns 1 to 4, Position 1 goes before column 2 and Position 4 goes
// after column 3. With SelectCol, Position 4 first looks for column 5, finds none and turns to
// column 3 as well.
void cGridManager::GridMoveCol(const QString& Key, IGridControl& VSFlexGrid, qint32 Position,
                               bool SelectCol) {
    const cGridGroupPtr group = findGroup(Key);
    if (!group) return;
    const auto isDataColumn = [&](qint32 col) { return col >= 1 && col < VSFlexGrid.cols(); };
    bool before = Position == 1 || SelectCol;
    // At either end of the control the column has a neighbour on one side only.
    if (!isDataColumn(before ? Position + 1 : Position - 1)) before = !before;
    const qint32 neighbour = before ? Position + 1 : Position - 1;
    // A lone data column has no neighbour on either side, so the layout stays as it is.
    if (!isDataColumn(neighbour)) return;
    group->Columns().ChangeOrder(VSFlexGrid.ColKey(Position), VSFlexGrid.ColKey(neighbour), before);
}

// Only the hiding of columns depends on the layout: captions, formats, choice lists and row colour
// are set even when no layout has Key.
void cGridManager::GridMaskCol(const QString& Key, IGridControl& VSFlexGrid, qint32 Syubetu,
                               bool /*ClassAll*/, bool ConvFlagValue) {
    for (const QString& name : kRenamedColumns) {
        const qint32 col = VSFlexGrid.ColIndex(name);
        if (col >= 0) VSFlexGrid.setCell(0, 0, col, GridRenameCol(name, Syubetu));
    }
    if (const cGridGroupPtr group = findGroup(Key)) {
        // Column -1 stands for every column. Showing them all first brings back those hidden by an
        // earlier call whose Hidden mark has since been cleared.
        VSFlexGrid.setColHidden(-1, false);
        for (const cGridColumnPtr& column : group->Columns()) {
            const qint32 col = column->Hidden() ? VSFlexGrid.ColIndex(column->Key()) : -1;
            if (col >= 0) VSFlexGrid.setColHidden(col, true);
        }
    }
    for (const QString& name : kCurrencyColumns) {
        const qint32 col = VSFlexGrid.ColIndex(name);
        if (col >= 0) VSFlexGrid.setColFormat(col, u"Currency"_s);
    }
    if (ConvFlagValue) {
        for (const ComboList& list : kComboLists) {
            const qint32 col = VSFlexGrid.ColIndex(list.column);
            if (col >= 0) VSFlexGrid.setColComboList(col, list.choices);
        }
    }
    // A kind outside 0 to 3, such as a negative one for no kind, leaves the row colour unchanged.
    if (Syubetu >= 0 && Syubetu < qint32(std::size(kAlternateColours)))
        VSFlexGrid.setBackColorAlternate(kAlternateColours[Syubetu]);
}

// 号室 becomes 区画番号 for kind 2 and stays 号室 for any other kind, negative ones included.
QString cGridManager::GridRenameCol(const QString& ColKey, qint32 Syubetu) const {
    for (const KindCaption& caption : kKindCaptions)
        if (caption.column == ColKey) return Syubetu == caption.kind ? caption.forKind : caption.otherwise;
    // Columns captioned from settings that nothing provides keep their own name rather than a blank.
    return ColKey;
}

// SearchMode chooses what is remembered. 0 keeps the current rows and reads the number from the
// ColKey cell of the current row; 1 keeps Number with both rows set to 1; any other value keeps
// Number with the current rows. RestoreCursorPos relies on these values, so it should be given the
// same mode.
void cGridManager::StoreCursorPos(IGridControl& VSFlexGrid, const QString& ColKey, qint32 Number,
                                  qint32 SearchMode) {
    if (ColKey.isEmpty()) return;
    cursorLeftCol_ = VSFlexGrid.LeftCol();
    if (SearchMode != 0) {
        cursorTopRow_ = SearchMode == 1 ? 1 : VSFlexGrid.TopRow();
        cursorRow_ = SearchMode == 1 ? 1 : VSFlexGrid.Row();
        cursorNumber_ = Number;
        return;
    }
    cursorTopRow_ = VSFlexGrid.TopRow();
    cursorRow_ = VSFlexGrid.Row();
    const qint32 col = VSFlexGrid.ColIndex(ColKey);
    if (VSFlexGrid.rows() > 1 && col >= 0)
        cursorNumber_ = vb::CLng(vb::Val(VSFlexGrid.Cell(0, VSFlexGrid.Row(), col)));
}

// Mode 0 goes back to the stored row by position; the other modes search the ColKey column for the
// stored number, which still finds the record after the rows have changed places.
void cGridManager::RestoreCursorPos(IGridControl& VSFlexGrid, const QString& ColKey, qint32 SearchMode) {
    if (ColKey.isEmpty()) return;
    VSFlexGrid.setLeftCol(cursorLeftCol_);
    VSFlexGrid.setTopRow(cursorTopRow_);
    if (SearchMode != 0) {
        const qint32 row = cursorNumber_ > 0
                               ? VSFlexGrid.FindRow(cursorNumber_, std::nullopt, VSFlexGrid.ColIndex(ColKey))
                               : 0;
        // Without a positive number row is 0 and the first data row is selected. A negative result
        // from the search leaves the selection alone.
        if (row > 0) {
            selectRow(VSFlexGrid, row);
            // In mode 1 the stored top row is just 1, so the row found is scrolled to the top
            // instead.
            if (SearchMode == 1) VSFlexGrid.setTopRow(row);
        } else if (row == 0 && VSFlexGrid.rows() != 1) {
            selectRow(VSFlexGrid, 1);
        }
        return;
    }
    if (VSFlexGrid.rows() > 1) {
        // The control may hold fewer rows than when the position was stored: row 8 stored and 6
        // rows now gives row 5, the last one.
        const qint32 row = std::min(cursorRow_, VSFlexGrid.rows() - 1);
        if (row > 0) selectRow(VSFlexGrid, row);
        // Set again because selecting a row can scroll the control.
        VSFlexGrid.setTopRow(cursorTopRow_);
    }
}
