#pragma once

#include "platform/jet/Recordset.h"

#include <QString>
#include <QVariant>
#include <span>

// How a column-by-column conversion reads an old value before the engine stores it in the new column.
enum class Reading {
    Raw,      // the value itself, Null included
    Text,     // the text of the value, Null giving ""; not trimmed
    Trimmed,  // the text without the blanks at both ends
    OneLine,  // the text without carriage returns and line feeds, then trimmed
    Number,   // the leading number of the text, 0 when there is none, as a double
};

// A new column written from the old column of the same name.
struct ColumnReading {
    const char* column;
    Reading reading;
};

class ColumnReader {
public:
    static QVariant read(Reading reading, const QVariant& value);
    // Every carriage return, then every line feed removed; then trimmed.
    static QString RemoveNewLines(const QString& text);
    // Writes the listed columns of the new row in list order.
    static void copy(const jet::Recordset& from, jet::Recordset& to, std::span<const ColumnReading> columns);
};
