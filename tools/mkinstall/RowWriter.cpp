/*
 * Keeps one record set open on the table for the writer's lifetime; set and value work on the row
 * that begin starts and end saves and counts.
 */
#include "tools/mkinstall/RowWriter.h"

RowWriter::RowWriter(jet::Database& db, const QString& table)
    : rs_(db.OpenRecordset(QStringLiteral("SELECT * FROM [%1]").arg(table))) {
    for (const jet::Field& f : rs_.Fields()) fields_.insert(f.Name(), f);
}

void RowWriter::begin() {
    rs_.AddNew();
}

// Looks for the exact spelling first; other names go to the record set's own lookup.
const jet::Field& RowWriter::field(const QString& column) {
    const auto it = fields_.constFind(column);
    return it != fields_.constEnd() ? it.value() : rs_.Fields(column);
}

void RowWriter::set(const QString& column, const QVariant& value) {
    field(column).setValue(value);
}

QVariant RowWriter::value(const QString& column) const {
    return rs_.value(column);
}

void RowWriter::end() {
    rs_.Update();
    ++rows_;
}
