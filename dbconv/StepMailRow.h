#pragma once

#include "platform/jet/Recordset.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <span>

// One step-mail row written column by column from a source row of the same table: each column by
// its value rule, in the order of its column table.
class StepMailRow {
public:
    enum class Rule {
        Raw,      // the value itself, Null included; the engine converts it
        Text,     // the value's text; Null gives ""
        Trimmed,  // the text without the blanks at its ends
        Number,   // the numeric reading of the text, 0 when it starts with no number
        Given,    // supplied by the caller: mapped ids, the branch, a display order
    };
    struct Column {
        const char* name;
        Rule rule;
    };

    static QVariant read(Rule rule, const QVariant& value);
    // Sets the columns of the target's added row from the source's current row; a Given column
    // takes the caller's value of that name.
    static void write(const jet::Recordset& source, jet::Recordset& target, std::span<const Column> columns,
                      const QVariantMap& given = {});
};
