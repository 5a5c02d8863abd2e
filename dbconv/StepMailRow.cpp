/*
 * Fills a target row from a source row, one listed column at a time, passing each value through
 * its column's rule. Adding and saving the target row stay with the caller.
 */
#include "dbconv/StepMailRow.h"

#include "platform/vb/Conversion.h"
#include "platform/vb/Strings.h"

QVariant StepMailRow::read(Rule rule, const QVariant& value) {
    switch (rule) {
        case Rule::Text:
            return vb::Text(value);
        case Rule::Trimmed:
            return vb::Trim(vb::Text(value));
        case Rule::Number:
            return vb::Val(vb::Text(value));
        // Given falls in with Raw only to complete the switch; write takes such columns from the
        // caller's map instead.
        case Rule::Raw:
        case Rule::Given:
            break;
    }
    return value;
}

void StepMailRow::write(const jet::Recordset& source, jet::Recordset& target, std::span<const Column> columns,
                        const QVariantMap& given) {
    for (const Column& column : columns) {
        const QString name = QString::fromUtf8(column.name);
        if (column.rule == Rule::Given) {
            // With assertions compiled out, a missing name yields an invalid QVariant from
            // value().
            Q_ASSERT(given.contains(name));
            target.setValue(name, given.value(name));
        } else {
            target.setValue(name, read(column.rule, source.value(name)));
        }
    }
}
