#pragma once

#include "layout/IGridControl.h"
#include "layout/cGridGroups.h"
#include "platform/profile/SectionValues.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>

class cPrivateProfile;

// The grid layouts of one folder of layout files: builds a layout from the master column list, the
// default settings of its property kind and its file, writes it back, and applies it to a grid
// control. A layout's key is its file name.
//
// Layout file, for a section base B: [B] FrozenCol, RowHeight, ClassSync; [B-Valid], [B-ValidAll],
// [B-Order], [B-Align], [B-Width] one "column=integer" line per column, in ascending Order.
class cGridManager {
public:
    // Property kinds: 0 居住用, 1 事業用, 2 駐車場, 3 all kinds; a negative kind stands for none.
    // The layouts read so far, created empty on the first read.
    cGridGroups& Groups();
    void setGroups(cGridGroupsPtr value) { groups_ = std::move(value); }

    const QString& GridFileBase() const { return gridFileBase_; }
    void setGridFileBase(const QString& value) { gridFileBase_ = value; }
    const QString& GridFileDirectory() const { return gridFileDirectory_; }
    void setGridFileDirectory(const QString& value) { gridFileDirectory_ = value; }
    const QString& UniqueName() const { return uniqueName_; }
    void setUniqueName(const QString& value) { uniqueName_ = value; }
    const QString& LastBuildKey() const { return lastBuildKey_; }

    // unique (UniqueName when empty) + base name + symbol + kind when 0 or more + extension:
    // "u01SysGridB0.ini". A GridFileBase without "." fails with error 5.
    QString BuildKey(const QString& symbol, qint32 Syubetu, const QString& unique);
    QString GetValidColumns(const QString& Key, bool ClassAll);
    QString GetColumns(const QString& Key, bool ClassAll, bool IncludeHidden);
    // Marks Hidden the sort and help columns that the list offers but does not show.
    void IncludeHiddenSortColumns(const QString& Key, bool ClassAll, const QString& SortParts,
                                  const QString& HelpParts);
    // The sort columns that the layout offers in the list of all classes.
    QString CheckFixSortParts(const QString& Key, qint32 Syubetu, const QString& SortParts);
    // Builds the layout (when new, or when Force) from the defaults and its file; reorders it always.
    void Readfile(const QString& Key, const QString& SectionBase, qint32 Syubetu, bool Force, bool UserMode,
                  const QString& filePath);
    // Writes the layout: its three values, and the column sections asked for, each replaced whole.
    void SaveFile(const QString& Key, const QString& SectionBase, qint32 Syubetu, const QString& filePath,
                  bool SaveValid, bool SaveOrder, bool SaveAlign, bool SaveWidth);
    // Replaces the layout by the defaults, keeping its ClassSync, and saves it unless NotSave.
    void ResetFile(const QString& Key, const QString& SectionBase, qint32 Syubetu, bool UserMode,
                   bool NotSave);

    // The master column list becomes the record set's field names, in field order.
    template <class RecordSet>
    void SetMasterColumnsForRecordset(const RecordSet& rswk) {
        QStringList names;
        for (const auto& field : rswk.Fields()) names.append(field.Name());
        setMasterColumns(names);
    }
    // The master column list becomes the parts of fieldlist, split at ",", unchanged; empty parts
    // are left out.
    void SetMasterColumnsForString(const QString& fieldlist);
    void SetMasterColumnsForInner();
    QString SetInnerMasterColumns() const;
    QString GetMasterColumns() const;

    // Grid control operations. Those given a Key do nothing when no layout has it.
    void GridRefresh(const QString& Key, IGridControl& VSFlexGrid, bool ClassAll, bool Force,
                     bool NotRowHeader);
    void GridResize(const QString& Key, IGridControl& VSFlexGrid, qint32 Row, qint32 Col);
    void GridResizeRow(const QString& Key, IGridControl& VSFlexGrid, qint32 Row);
    void GridResizeCols(const QString& Key, IGridControl& VSFlexGrid);
    void GridResizeCol(const QString& Key, IGridControl& VSFlexGrid, qint32 Col);
    void GridFrozenCol(const QString& Key, IGridControl& VSFlexGrid, qint32 ColOffset);
    void GridColAlign(const QString& Key, IGridControl& VSFlexGrid, qint32 Col, qint32 Alignment);
    // After the control moved a column to Position: the layout moves it next to its new neighbour.
    void GridMoveCol(const QString& Key, IGridControl& VSFlexGrid, qint32 Position, bool SelectCol);
    // Captions, hidden columns, formats, choice lists and row colour for a kind.
    void GridMaskCol(const QString& Key, IGridControl& VSFlexGrid, qint32 Syubetu, bool ClassAll,
                     bool ConvFlagValue);
    // The header caption of a column for a kind.
    QString GridRenameCol(const QString& ColKey, qint32 Syubetu) const;
    void StoreCursorPos(IGridControl& VSFlexGrid, const QString& ColKey, qint32 Number, qint32 SearchMode);
    void RestoreCursorPos(IGridControl& VSFlexGrid, const QString& ColKey, qint32 SearchMode);

private:
    enum ColumnValue { kValid = 0, kValidAll = 1, kOrder = 2, kAlign = 3, kWidth = 4 };

    cGridGroupPtr findGroup(const QString& Key);
    QString layoutFile(const QString& filePath, const QString& Key) const;
    void setMasterColumns(const QStringList& names);
    void applyDefaults(cGridColumns& columns, qint32 Syubetu, bool UserMode) const;
    void readLayoutFile(cGridGroup& group, const QString& file, const QString& SectionBase) const;
    using ColumnSections = std::array<profile::SectionValues, kWidth + 1>;
    void readColumn(const ColumnSections& sections, cGridColumn& column, qint32& unordered) const;

    QStringList DefaultValidity(qint32 kind, bool ClassAll, bool UserMode) const;
    qint32 defaultValue(const QString& name, qint32 kind, bool ClassAll, bool UserMode) const;
    static QHash<QString, cGridColumnPtr> columnsByName(const cGridColumns& columns);
    void ApplyColumnValues(qint32 setting, cGridColumns& columns, const QStringList& lines) const;
    QStringList GetColumnValues(qint32 setting, cGridColumns& columns) const;
    qint32 RestrictUserModeColumn(const QString& name, qint32 value) const;
    bool IsMasterColumn(const QString& name) const;
    static void AppendToArray(QStringList& lines, const QString& text) { lines.append(text); }

    void placeColumns(cGridGroup& group, IGridControl& VSFlexGrid) const;
    void resizeColumn(cGridGroup& group, IGridControl& VSFlexGrid, qint32 col) const;

    cGridGroupsPtr groups_;
    QString gridFileBase_;
    QString gridFileDirectory_;
    QString uniqueName_;
    QString lastBuildKey_;
    bool hasMasterColumns_ = false;
    QStringList masterColumns_;
    QSet<QString> foldedMasterColumns_;
    QStringList masterColumnNames_;  // each master column's name as Find compares it
    bool masterNameHasEquals_ = false;
    // Kept by StoreCursorPos.
    qint32 cursorLeftCol_ = 0;
    qint32 cursorTopRow_ = 0;
    qint32 cursorRow_ = 0;
    qint32 cursorNumber_ = 0;
};
