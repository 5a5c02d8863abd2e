/*
 * Copies rows column by column, keeping each pair of source and target fields once the first row
 * has reached it.
 */
#include "dbconv/ColumnCopy.h"

#include <QtGlobal>

ColumnCopy::ColumnCopy(std::span<const ColumnReading> columns) : columns_(columns) {
    for ([[maybe_unused]] const ColumnReading& entry : columns) Q_ASSERT(entry.reading != Reading::Given);
    found_.reserve(columns.size());
}

void ColumnCopy::reset() {
    found_.clear();
}

void ColumnCopy::write(const jet::Recordset& from, jet::Recordset& to) {
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        // With three columns the first row finds pairs at i = 0, 1 and 2; later rows skip this
        // until reset() empties the list.
        if (i == found_.size()) {
            const QString name = ColumnReader::columnName(columns_[i].column);
            jet::Field source = from.Fields(name);
            found_.push_back({std::move(source), to.Fields(name)});
        }
        ColumnReader::store(columns_[i].reading, found_[i].source, found_[i].target);
    }
}
