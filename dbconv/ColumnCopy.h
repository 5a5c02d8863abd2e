#pragma once

#include "dbconv/ColumnReader.h"

#include "platform/jet/Field.h"
#include "platform/jet/Recordset.h"

#include <span>
#include <vector>

// Writes a list of columns row after row from one record set into another, finding each field by name
// only at the first row: a table of many rows otherwise spends its time looking names up. The first row
// finds the columns in list order as it writes them, so a missing one raises there as it did by name.
class ColumnCopy {
public:
    // The list names no Given column: those take the caller's value through ColumnReader::copy.
    explicit ColumnCopy(std::span<const ColumnReading> columns);

    // Forgets the fields found; call it before the rows of another pair of record sets.
    void reset();
    void write(const jet::Recordset& from, jet::Recordset& to);

private:
    struct Found {
        jet::Field source;
        jet::Field target;
    };

    std::span<const ColumnReading> columns_;
    std::vector<Found> found_;
};
