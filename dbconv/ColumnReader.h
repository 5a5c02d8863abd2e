#pragma once

#include "platform/jet/Recordset.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <span>

// How a column-by-column conversion reads an old value before the engine stores it in the new column.
enum class Reading {
    Raw,             // the value itself, Null included; the engine converts it
    Text,            // the text of the value, Null giving ""; not trimmed
    Trimmed,         // the text without the blanks at both ends
    OneLine,         // the text without carriage returns and line feeds, then trimmed
    Number,          // the leading number of the text, 0 when there is none, as a double
    LineNumber,      // the number; a negative one is -1 (no line or station)
    AgentNumber,     // the number; zero or less is 0 (no agent)
    Minutes,         // the number; a negative one is Null (no time given)
    Flag2,           // the text padded with "0" and cut to 2
    Flag200,         // the text padded with "0" and cut to 200
    TrimmedFlag2,    // the trimmed text padded with "0" and cut to 2
    TrimmedFlag200,  // the trimmed text padded with "0" and cut to 200
    Given,           // not read: the caller supplies the value
};

// A new column written from the old column of the same name.
struct ColumnReading {
    const char* column;
    Reading reading;
};

class ColumnReader {
public:
    // Given is not a reading of the value: it gives the value back unchanged.
    static QVariant read(Reading reading, const QVariant& value);
    static QString text(const QVariant& value);
    static QString trimmed(const QVariant& value);
    static double number(const QVariant& value);
    static QVariant lineNumber(const QVariant& value);
    static QVariant agentNumber(const QVariant& value);
    static QVariant minutes(const QVariant& value);
    // The trimmed text with the old short transaction words "一般" and "専任" in full; rewritten tells
    // whether it was one of them.
    static QString transactionType(const QVariant& value, bool& rewritten);
    // The text padded with "0" and cut to the width.
    static QString flag(const QString& text, int width);
    // Every carriage return, then every line feed removed; then trimmed.
    static QString RemoveNewLines(const QString& text);
    // The column name of a reading list as text, converted once per name rather than per row.
    static QString columnName(const char* utf8);
    // Stores the source field's current value in the target field as the reading gives it; a text
    // that the reading leaves as it is goes across as the old database holds it.
    static void store(Reading reading, const jet::Field& source, const jet::Field& target);
    // Writes the listed columns of the new row in list order; a Given column takes the caller's
    // value of that name.
    static void copy(const jet::Recordset& from, jet::Recordset& to, std::span<const ColumnReading> columns,
                     const QVariantMap& given = {});
};
