/*
 * Overwrites date values in rows that already exist, so the tables must be created and filled
 * before place runs. For each table it finds the date and day columns from the schema, then walks
 * the rows of every branch copy and the list of dates side by side.
 */
#include "tools/mkinstall/ZoneEdgeRows.h"

#include "platform/jet/Recordset.h"
#include "platform/vb/Conversion.h"
#include "tools/mkinstall/ColumnValues.h"

namespace {

// The columns of a table that take a date or the text of a day.
struct DateColumns {
    QStringList dates;
    QStringList days;
};

// Sorts the columns by the kind ColumnValues gives them, so the columns edited here are those the
// filler treats as dates.
DateColumns dateColumnsOf(const jet::DdlTable& table) {
    const ColumnValues values(table);
    DateColumns columns;
    for (int column = 0; column < values.count(); ++column) {
        if (values.kind(column) == ColumnValues::Kind::Date) columns.dates << values.name(column);
        if (values.kind(column) == ColumnValues::Kind::DateText) columns.days << values.name(column);
    }
    return columns;
}

void placeInto(jet::Database& db, const QString& table, const DateColumns& columns) {
    const QList<QDateTime>& dates = ZoneEdgeRows::dates();
    jet::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM [%1]").arg(table));
    for (const QDateTime& date : dates) {
        // The shorter side ends the walk: a table of three rows gets the first three dates, and
        // rows after the tenth keep their values. No row is added.
        if (rs.Eof()) break;
        rs.Edit();
        // All date columns of a row get the same moment and its day columns the same day:
        // 1949-04-03 00:30 is written as "1949/04/03" there.
        for (const QString& column : columns.dates) rs.setValue(column, date);
        for (const QString& column : columns.days)
            rs.setValue(column, date.date().toString(QStringLiteral("yyyy/MM/dd")));
        rs.Update();
        rs.MoveNext();
    }
    rs.Close();
}

}  // namespace

// The order matters: small tables get only the dates at the front.
const QList<QDateTime>& ZoneEdgeRows::dates() {
    static const QList<QDateTime> kDates = {
        // Japan: days without a midnight, the clocks going from 0:00 to 1:00; a time in that hour
        vb::ZoneFree(QDate(1949, 4, 3)),
        vb::ZoneFree(QDate(1948, 5, 2)),
        vb::ZoneFree(QDate(1950, 5, 7)),
        vb::ZoneFree(QDate(1951, 5, 6)),
        vb::ZoneFree(QDate(1949, 4, 3), QTime(0, 30)),
        // Japan: the hour after midnight that came twice
        vb::ZoneFree(QDate(1948, 9, 12), QTime(0, 30)),
        vb::ZoneFree(QDate(1951, 9, 9)),
        // New York: an hour skipped, an hour twice
        vb::ZoneFree(QDate(2021, 3, 14), QTime(2, 30)),
        vb::ZoneFree(QDate(2020, 3, 8), QTime(2, 0)),
        vb::ZoneFree(QDate(2021, 11, 7), QTime(1, 30)),
    };
    return kDates;
}

void ZoneEdgeRows::place(jet::Database& db, const SchemaBuilder& schema, int branches) {
    for (const jet::DdlTable& table : schema.script().tables) {
        const DateColumns columns = dateColumnsOf(table);
        if (columns.dates.isEmpty() && columns.days.isEmpty()) continue;
        const bool perBranch = schema.perBranchTables().contains(table.name);
        // branches must not exceed the number the database was built with, or a numbered table
        // would be missing.
        for (int branch = 0; branch < (perBranch ? branches : 1); ++branch)
            placeInto(db, SchemaBuilder::branchTable(table.name, branch), columns);
    }
}
