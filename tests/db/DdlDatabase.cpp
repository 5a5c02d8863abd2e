/*
 * Turns DDL text into a Jet database. The text is read into a script first, then each table is
 * defined with its columns and indexes and appended, and the indexes listed apart from the tables
 * follow. Commit comes last, once every definition is in place.
 */
#include "tests/db/DdlDatabase.h"

#include "platform/jet/DataType.h"
#include "platform/jet/DbEngine.h"
#include "platform/jet/DdlReader.h"

namespace {

bool isText(int type) {
    return type == jet::dbText || type == jet::dbMemo;
}

// A primary index is made unique even if the script does not mark it so.
void appendIndex(jet::TableDef& td, const jet::DdlIndex& i) {
    jet::Index index = td.CreateIndex(i.name);
    for (const QString& name : i.fields) index.AppendField(index.CreateField(name));
    index.setPrimary(i.primary);
    index.setUnique(i.unique || i.primary);
    td.AppendIndex(index);
}

void appendTable(jet::Database& db, const jet::DdlTable& table) {
    jet::TableDef td = db.CreateTableDef(table.name);
    for (const jet::DdlColumn& c : table.columns) {
        jet::Field f = td.CreateField(c.name, c.jetType, c.size);
        if (c.autoIncrement) f.setAttributes(jet::dbAutoIncrField);
        if (!c.defaultValue.isEmpty()) f.setDefaultValue(c.defaultValue);
        // Only text and memo columns receive the zero-length setting.
        if (isText(c.jetType)) f.setAllowZeroLength(c.allowZeroLength);
        f.setRequired(c.required);
        td.AppendField(f);
    }
    for (const jet::DdlIndex& i : table.indexes) appendIndex(td, i);
    // The table joins the database before the second pass, which sets the seed through the
    // database by table and column name.
    db.AppendTableDef(td);
    for (const jet::DdlColumn& c : table.columns) {
        if (c.unicodeCompression) {
            jet::Field f = td.Fields(c.name);
            f.AppendProperty(f.CreateProperty(QStringLiteral("UnicodeCompression"), jet::dbBoolean, true));
        }
        if (c.autoIncrement && c.seed != 1) db.setAutoNumberSeed(table.name, c.name, c.seed, c.step);
    }
}

}  // namespace

jet::Database createDdlDatabase(const QString& path, const QString& ddl, const QString& password) {
    jet::Database db = jet::CreateDatabase(path, password);
    const jet::DdlScript script = jet::DdlReader::read(ddl);
    for (const jet::DdlTable& table : script.tables) appendTable(db, table);
    // These name their table, so all tables must have been appended before the lookup.
    for (const jet::DdlTableIndex& extra : script.extraIndexes) {
        jet::TableDef td = db.TableDefs(extra.table);
        appendIndex(td, extra.index);
    }
    db.Commit();
    return db;
}
