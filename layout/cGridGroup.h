#pragma once

#include "layout/cGridColumns.h"

#include <QString>
#include <memory>

// One grid layout: its column settings and the row height, frozen columns and class-sync flag.
// The key is the name of the layout file.
class cGridGroup {
public:
    static constexpr qint32 kDefaultRowHeight = 255;

    // The layout's columns, created empty on the first read.
    cGridColumns& Columns();
    void setColumns(cGridColumnsPtr value) { columns_ = std::move(value); }
    const QString& Key() const { return key_; }
    void setKey(const QString& value) { key_ = value; }
    qint32 Index() const { return index_; }
    void setIndex(qint32 value) { index_ = value; }
    qint32 FrozenCol() const { return frozenCol_; }
    void setFrozenCol(qint32 value) { frozenCol_ = value; }
    qint32 RowHeight() const { return rowHeight_; }
    void setRowHeight(qint32 value) { rowHeight_ = value; }
    qint32 ClassSync() const { return classSync_; }
    void setClassSync(qint32 value) { classSync_ = value; }
    qint32 Action() const { return action_; }
    void setAction(qint32 value) { action_ = value; }

private:
    cGridColumnsPtr columns_;
    QString key_;
    qint32 index_ = 0;
    qint32 frozenCol_ = 0;
    qint32 rowHeight_ = kDefaultRowHeight;
    qint32 classSync_ = 0;
    qint32 action_ = 0;
};

using cGridGroupPtr = std::shared_ptr<cGridGroup>;
