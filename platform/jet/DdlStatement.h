#pragma once

#include "platform/jet/Connection.h"

#include <QString>

namespace jet {

// "CREATE TABLE" and "CREATE [UNIQUE] INDEX" in Jet's DDL run through Execute. The table or index
// goes into the catalogue as a TableDef would put it (types, sizes, autonumbers with their seed,
// defaults, required and zero-length flags, compression, indexes), or nothing is made: a table
// that the catalogue does not know is never created.
class DdlStatement {
public:
    static bool handles(const QString& jetSql);
    // Raises 3290 on bad syntax, 3010 when the table exists, 3078 for an index on a missing table.
    static void run(Connection& connection, const QString& jetSql);
};

}  // namespace jet
