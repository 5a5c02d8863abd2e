#pragma once

#include "layout/GridCollection.h"
#include "layout/cGridColumn.h"

#include <QString>
#include <memory>

// The column settings of one layout, in display order once RebuildOrder has run.
class cGridColumns : public GridCollection<cGridColumn> {
public:
    cGridColumns() : GridCollection("cGridColumns") {}

    // A new column numbered from the running counter (Index and Order); a non-empty key is also its
    // collection key.
    cGridColumnPtr Add(const QString& Key, const QString& Name);

    // Keys, joined by ",", of the columns shown (Valid, or ValidAll when ClassAll, is 1), and with
    // IncludeHidden also of those marked Hidden.
    QString GetColumns(bool ClassAll, bool IncludeHidden) const;
    void ResetHidden();
    qint32 ValidCount(bool ClassAll) const;
    // Columns whose Action is above 0.
    qint32 ActionCountAll() const;
    // Columns whose Action lies from 0 to 3.
    qint32 ActionCount() const;

    // Moves the column MoveKey next to TargetKey and numbers every Order by position. A target that
    // names no other column moves nothing.
    void ChangeOrder(const QString& MoveKey, const QString& TargetKey, bool BeforeTarget);
    // Puts the columns in ascending Order with the shell sort whose tie order the stored layouts
    // show, and numbers them 1, 2, 3, ...
    void RebuildOrder();

private:
    void numberByPosition();
};

using cGridColumnsPtr = std::shared_ptr<cGridColumns>;
