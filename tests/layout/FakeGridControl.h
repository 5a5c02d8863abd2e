/*
 * Keeps a whole grid in plain memory so that layout code written against IGridControl can run in a
 * test. Position 0 is the row header and the keyed columns follow it. A position is checked,
 * turned into a Column, and texts are then stored under that column's key, so moving a column
 * reorders one vector while its heading and cells follow by themselves. A column position out of
 * range raises 381, whereas the cursor setters store what they are given. Tests fill the grid,
 * hand it to the manager and read back what changed.
 */
#pragma once

#include "layout/IGridControl.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/VbError.h"

#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>
#include <vector>

// A grid control in memory: keyed columns, rows with heights, cell texts and the cursor.
class FakeGridControl : public IGridControl {
public:
    // A width still at 1000 after a call shows that nothing has set it.
    struct Column {
        QString key;
        qint32 width = 1000;
        qint32 fixedAlign = 0;
        qint32 align = 0;
        bool hidden = false;
        QString format;
        QString combo;
    };

    // Column 0 is the row header; then one column per key.
    FakeGridControl(const QStringList& keys, qint32 rowCount) : rows_(rowCount) {
        // The row header gets an empty key, and ColIndex skips empty keys, so no search by key can
        // land on position 0.
        columns_.push_back(Column{});
        for (const QString& key : keys) {
            columns_.push_back(Column{});
            columns_.back().key = key;
        }
        heights_.assign(rowCount, 200);
    }

    QStringList keys() const {
        QStringList k;
        for (size_t c = 1; c < columns_.size(); ++c) k.append(columns_[c].key);
        return k;
    }
    // An unknown key gives -1 from ColIndex, which checked turns into error 381, so a misspelt key
    // fails the test instead of reading some other column.
    Column& column(const QString& key) { return columns_[checked(ColIndex(key))]; }
    const std::vector<qint32>& heights() const { return heights_; }

    qint32 RowHeightMin() const override { return rowHeightMin_; }
    void setRowHeightMin(qint32 value) override { rowHeightMin_ = value; }
    qint32 RowHeight(qint32 row) const override { return heights_.at(row); }
    void setRowHeight(qint32 row, qint32 value) override {
        // Row -1 means all rows, the heading row 0 included. Other rows go through at(), which
        // throws std::out_of_range and not 381.
        if (row == -1)
            heights_.assign(rows_, value);
        else
            heights_.at(row) = value;
    }
    qint32 rows() const override { return rows_; }
    qint32 cols() const override { return qint32(columns_.size()); }
    qint32 colwidth(qint32 col) const override { return columns_[checked(col)].width; }
    void setColwidth(qint32 col, qint32 value) override { columns_[checked(col)].width = value; }
    qint32 FrozenCols() const override { return frozen_; }
    void setFrozenCols(qint32 value) override {
        // At least one column must stay unfrozen: with three keys cols() is 4, so 3 is accepted
        // and 4 raises 381.
        if (value < 0 || value >= cols()) vb::raise(381);
        frozen_ = value;
    }
    qint32 ColIndex(const QString& key) const override {
        for (size_t c = 0; c < columns_.size(); ++c)
            if (!key.isEmpty() && columns_[c].key.compare(key, Qt::CaseInsensitive) == 0) return qint32(c);
        return -1;
    }
    QString ColKey(qint32 col) const override { return columns_[checked(col)].key; }
    void setColPosition(qint32 col, qint32 position) override {
        // Both positions are checked before the erase shortens the vector. The position is the
        // column's final place: with A, B, C at 1 to 3, moving 1 to 3 leaves B, C after the erase
        // and then gives B, C, A.
        checked(position);
        const Column moved = columns_[checked(col)];
        columns_.erase(columns_.begin() + col);
        columns_.insert(columns_.begin() + position, moved);
    }
    void setFixedAlignment(qint32 col, qint32 value) override { columns_[checked(col)].fixedAlign = value; }
    void setColAlignment(qint32 col, qint32 value) override { columns_[checked(col)].align = value; }
    void setColHidden(qint32 col, bool value) override {
        if (col == -1)
            for (Column& c : columns_) c.hidden = value;
        else
            columns_[checked(col)].hidden = value;
    }
    void setColFormat(qint32 col, const QString& value) override { columns_[checked(col)].format = value; }
    void setColComboList(qint32 col, const QString& value) override { columns_[checked(col)].combo = value; }
    QString Cell(qint32 setting, qint32 row, qint32 col) const override {
        // Row 0 falls back to the column key while no heading has been set. A cell never written
        // reads as an empty string.
        return setting == 0 && row == 0 ? header(col) : cells_.value({row, columns_[checked(col)].key});
    }
    void setCell(qint32 setting, qint32 row, qint32 col, const QString& value) override {
        if (setting != 0) vb::raise(5);
        if (row == 0)
            headers_[columns_[checked(col)].key] = value;
        else
            cells_[{row, columns_[checked(col)].key}] = value;
    }
    void setBackColorAlternate(quint32 value) override { backColorAlternate_ = value; }
    qint32 Row() const override { return row_; }
    void setRow(qint32 value) override { row_ = value; }
    qint32 TopRow() const override { return topRow_; }
    void setTopRow(qint32 value) override { topRow_ = value; }
    qint32 LeftCol() const override { return leftCol_; }
    void setLeftCol(qint32 value) override { leftCol_ = value; }
    qint32 FindRow(const QVariant& item, std::optional<qint32> row, qint32 col) const override {
        // Without a start row the search begins at 1, so the heading is not taken for a value. The
        // first match wins and -1 means none.
        for (qint32 r = row.value_or(1); r < rows_; ++r)
            if (Cell(0, r, col) == vb::Text(item)) return r;
        return -1;
    }
    void Select(qint32 row1, qint32 col1, qint32 row2, qint32 col2) override {
        // The range is only recorded; Row() keeps its value, so tests must look at selection_ to
        // see what was selected.
        selection_ = {row1, col1, row2, col2};
    }

    QString header(qint32 col) const { return headers_.value(columns_[checked(col)].key, columns_[col].key); }

    qint32 rowHeightMin_ = 0;
    qint32 frozen_ = 0;
    quint32 backColorAlternate_ = 0;
    qint32 row_ = 0;
    qint32 topRow_ = 0;
    qint32 leftCol_ = 0;
    // Empty until Select is called, which lets a test tell no selection from a selection of row 0.
    std::vector<qint32> selection_;

private:
    qint32 checked(qint32 col) const {
        if (col < 0 || col >= cols()) vb::raise(381);
        return col;
    }

    qint32 rows_;
    std::vector<Column> columns_;
    std::vector<qint32> heights_;
    QHash<QString, QString> headers_;
    // Keyed by row and column key rather than by position, so setColPosition needs to move no
    // texts.
    QHash<QPair<qint32, QString>, QString> cells_;
};
