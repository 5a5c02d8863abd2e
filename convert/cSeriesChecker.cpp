/*
 * Finds a table by walking the database's table definitions and comparing names.
 */
#include "convert/cSeriesChecker.h"

#include "platform/jet/DataType.h"
#include "platform/jet/Database.h"

bool cSeriesChecker::TableExists(const jet::Database& database, const QString& table) {
    for (const jet::TableDef& tableDef : database.TableDefs()) {
        // Tested before the name, so a system table of the sought name counts as absent.
        if ((tableDef.Attributes() & jet::dbSystemObject) != 0) continue;
        if (tableDef.Name().compare(table, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}
