#pragma once

#include <QString>
#include <QVariant>
#include <optional>

// The members of a grid control through which a layout is applied to it and read back from it.
// Row 0 is the header row, column 0 the row-header column; columns carry keys. Row and column
// arguments of -1 address every row or column where the member allows it. A member raises its own
// error for an index it refuses.
class IGridControl {
public:
    virtual ~IGridControl() = default;

    virtual qint32 RowHeightMin() const = 0;
    virtual void setRowHeightMin(qint32 value) = 0;
    virtual qint32 RowHeight(qint32 row) const = 0;
    virtual void setRowHeight(qint32 row, qint32 value) = 0;
    virtual qint32 rows() const = 0;
    virtual qint32 cols() const = 0;
    virtual qint32 colwidth(qint32 col) const = 0;
    virtual void setColwidth(qint32 col, qint32 value) = 0;
    virtual qint32 FrozenCols() const = 0;
    virtual void setFrozenCols(qint32 value) = 0;
    // -1 when no column has the key.
    virtual qint32 ColIndex(const QString& key) const = 0;
    virtual QString ColKey(qint32 col) const = 0;
    // Moves the column at index col to the position, shifting the columns between.
    virtual void setColPosition(qint32 col, qint32 position) = 0;
    virtual void setFixedAlignment(qint32 col, qint32 value) = 0;
    virtual void setColAlignment(qint32 col, qint32 value) = 0;
    virtual void setColHidden(qint32 col, bool value) = 0;
    virtual void setColFormat(qint32 col, const QString& value) = 0;
    // Choices in the control's list syntax ("#0;通常|#1;商談中").
    virtual void setColComboList(qint32 col, const QString& value) = 0;
    virtual QString Cell(qint32 setting, qint32 row, qint32 col) const = 0;
    virtual void setCell(qint32 setting, qint32 row, qint32 col, const QString& value) = 0;
    // Blue in the high byte, red in the low byte.
    virtual void setBackColorAlternate(quint32 value) = 0;
    virtual qint32 Row() const = 0;
    virtual void setRow(qint32 value) = 0;
    virtual qint32 TopRow() const = 0;
    virtual void setTopRow(qint32 value) = 0;
    virtual qint32 LeftCol() const = 0;
    virtual void setLeftCol(qint32 value) = 0;
    // The row whose cell in column col holds the item, searching from row (the first row when
    // omitted); below 1 when there is none.
    virtual qint32 FindRow(const QVariant& item, std::optional<qint32> row, qint32 col) const = 0;
    virtual void Select(qint32 row1, qint32 col1, qint32 row2, qint32 col2) = 0;
};
