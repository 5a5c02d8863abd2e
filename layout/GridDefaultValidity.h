#pragma once

#include "layout/GridValidityTable.h"

#include <QString>

// The built-in property-list columns and their default settings by property kind, as a layout is
// built before its file is read.
class GridDefaultValidity {
public:
    // The 171 built-in column names in their master order, joined by ",".
    static QString InnerMasterColumns();
    // The default Valid, or ValidAll when ClassAll, of a column for the kind; a name the table
    // lacks defaults to 0.
    static qint32 Default(const QString& name, qint32 kind, bool ClassAll);
    // The value after the restriction of a user's own layout.
    static qint32 RestrictUserModeColumn(const QString& name, qint32 value);
    static const GridValidityTable& Table();
};
