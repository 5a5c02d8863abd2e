#pragma once

#include "platform/jet/Database.h"
#include "tools/mkinstall/SchemaBuilder.h"

#include <QDateTime>
#include <QList>

// Dates on the days local clocks moved: the midnights Japan's summer time of 1948-1951 skipped, an
// hour it repeated, and New York's gaps and folds. A date taken through local time there is refused
// or moved, so the generator can put them into the first rows of every table to show it is not.
class ZoneEdgeRows {
public:
    // The dates, zone-free, the first one 1949-04-03 00:00:00.
    static const QList<QDateTime>& dates();

    // Gives the first rows of each table of the schema (every branch's copy) one of the dates each,
    // in every date column and as "yyyy/MM/dd" in every text column that holds a day.
    static void place(jet::Database& db, const SchemaBuilder& schema, int branches);
};
