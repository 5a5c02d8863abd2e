/*
 * Fills a table row by row: generated column values go in first, then the caller's function may
 * replace them before the row is saved.
 */
#include "tools/mkinstall/TableFiller.h"

#include "tools/mkinstall/ColumnValues.h"

int TableFiller::fill(jet::Database& db, const jet::DdlTable& table, const QString& name, int rows, Prng& rng,
                      const Customise& customise) {
    const ColumnValues values(table);
    RowWriter writer(db, name);
    for (int row = 0; row < rows; ++row) {
        writer.begin();
        for (int column = 0; column < values.count(); ++column) {
            const QVariant v = values.value(column, row, rng);
            // An invalid value leaves the column unset, so it takes its default.
            if (v.isValid()) writer.set(values.name(column), v);
        }
        if (customise) customise(row, writer, rng);
        writer.end();
    }
    return writer.rowsWritten();
}
