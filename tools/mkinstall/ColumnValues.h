#pragma once

#include "platform/jet/DdlReader.h"
#include "tools/mkinstall/Prng.h"

#include <QList>
#include <QVariant>

// Plausible values for every column of a table, chosen once per column from its type and its name
// (an address column gets addresses, a staff column names). Key columns of a unique or primary index
// count up from 1; other columns are sometimes Null and texts sometimes carry blanks around them.
class ColumnValues {
public:
    enum class Kind {
        Skip,
        Key,
        Flag,
        Small,
        Number,
        Amount,
        Date,
        Text,
        Memo,
        Name,
        Kana,
        Company,
        Building,
        Address,
        Postal,
        PostalDigits,
        Phone,
        Mail,
        Url,
        Station,
        Line,
        DateText,
        Era,
        Western,
        Layout,
        Structure,
        Staff
    };

    explicit ColumnValues(const jet::DdlTable& table);

    int count() const { return static_cast<int>(columns_.size()); }
    const QString& name(int column) const { return columns_.at(column).name; }
    Kind kind(int column) const { return columns_.at(column).kind; }
    // The value of a column for the row (0-based), or an invalid variant for a column left to the engine.
    QVariant value(int column, int row, Prng& rng) const;

private:
    struct Column {
        QString name;
        Kind kind = Kind::Text;
        int size = 0;
        bool nullable = true;
    };

    static Kind kindOf(const jet::DdlColumn& column, bool key);
    QVariant text(const Column& column, Prng& rng) const;

    QList<Column> columns_;
};
