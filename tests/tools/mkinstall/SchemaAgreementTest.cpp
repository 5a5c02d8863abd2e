/*
 * Holds the schema files and the toolkit to each other by building databases from both sides. The
 * first test compares table definitions as text; the second lets the toolkit search for the tables
 * that SchemaBuilder made. Each test works in a temporary folder of its own.
 */
#include "db/cDbUtilities.h"
#include "platform/jet/DbEngine.h"
#include "tests/support/TempDir.h"
#include "tools/mkinstall/SchemaBuilder.h"
#include "tools/mkinstall/SchemaSource.h"

#include <gtest/gtest.h>

namespace {

// A table's definition as text: every field's settings and every index, in order.
QStringList describe(jet::Database& db, const QString& table) {
    QStringList lines;
    const jet::TableDef def = db.TableDefs(table);
    // Fields and indexes are written in the order the definition lists them, so two tables with
    // the same columns in another order count as different.
    for (const jet::Field& f : def.Fields())
        lines << QStringLiteral("%1 type=%2 size=%3 attr=%4 default=%5 zero=%6 required=%7")
                     .arg(f.Name())
                     .arg(f.Type())
                     .arg(f.Size())
                     .arg(f.Attributes())
                     .arg(f.DefaultValue())
                     .arg(f.AllowZeroLength())
                     .arg(f.Required());
    for (const jet::Index& i : def.Indexes())
        lines << QStringLiteral("index %1 (%2) primary=%3 unique=%4")
                     .arg(i.Name(), i.FieldNames().join(','))
                     .arg(i.Primary())
                     .arg(i.Unique());
    return lines;
}

}  // namespace

// The schema files hold 管理者マスタ and ステップ認証マスタ as the toolkit creates them, in both versions.
TEST(SchemaAgreementTest, TheOptionalTablesMatchWhatTheToolkitCreates) {
    TempDir temp;
    jet::Database toolkit = jet::CreateDatabase(temp.windows() + "toolkit.mdb");
    cDbUtilities utilities;
    utilities.CreateAdminMasterTable(toolkit);
    utilities.CreateStepAuthMasterTable(toolkit);
    for (const char* schemaName : {"C6VmrDB", "C7VmrDB"}) {
        jet::Database db = jet::CreateDatabase(temp.windows() + schemaName + ".mdb");
        SchemaBuilder(SchemaSource::text(schemaName)).build(db, 1);
        for (const char* table : {"管理者マスタ", "ステップ認証マスタ"})
            EXPECT_EQ(describe(db, table), describe(toolkit, table)) << schemaName << " " << table;
    }
}

// The conversion counts the branches by the toolkit's search for the sent lists.
TEST(SchemaAgreementTest, TheToolkitFindsTheBranchTablesTheBuilderMade) {
    TempDir temp;
    jet::Database db = jet::CreateDatabase(temp.windows() + "old.mdb");
    const SchemaBuilder schema(SchemaSource::text("C6VmrDB"));
    schema.build(db, 4);
    cDbUtilities utilities;
    // Four branches give one unnumbered table and the suffixes 1 to 3, so the count must include
    // the unnumbered one.
    EXPECT_EQ(utilities.CountNumberedTables(db, "送信済みリスト"), 4);
    for (const QString& table : schema.perBranchTables()) {
        QStringList names = utilities.GetNumberedTableNames(db, table);
        // Sorting leaves the order of the search open. Plain text order suits 1 to 3; from 11
        // branches on, suffix 10 would sort before 2.
        names.sort();
        EXPECT_EQ(names, QStringList({table, table + "1", table + "2", table + "3"})) << table.toStdString();
    }
}
