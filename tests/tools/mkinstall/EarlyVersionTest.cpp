/*
 * Generates a pair with the early option set and looks at the old side only: tables and a column
 * that later versions added must be absent, while others close to them must be present. Both old
 * databases are opened with the old password, and their table names are read without the system
 * tables.
 */
#include "platform/jet/DataType.h"
#include "platform/jet/DbEngine.h"
#include "tests/support/TempDir.h"
#include "tools/mkinstall/Conventions.h"
#include "tools/mkinstall/InstallationGenerator.h"

#include <gtest/gtest.h>

namespace {

QStringList userTables(jet::Database& db) {
    QStringList names;
    for (const jet::TableDef& t : db.TableDefs())
        if (!(t.Attributes() & jet::dbSystemObject)) names << t.Name();
    return names;
}

}  // namespace

TEST(EarlyVersionTest, AnEarlyOldInstallationLacksWhatLaterVersionsAdded) {
    TempDir temp;
    GeneratorOptions options;
    // windows() already ends in a backslash, so the names are appended directly. The folders set
    // here end without one, which is why a separator is added before each database name below.
    options.oldFolder = temp.windows() + "old";
    options.newFolder = temp.windows() + "new";
    options.early = true;
    InstallationGenerator::run(options);
    const QString connect = ";pwd=" + Conventions::oldPassword();
    jet::Database main =
        jet::OpenDatabase(options.oldFolder + "\\" + Conventions::oldMainDatabase(), connect);
    const QStringList tables = userTables(main);
    for (const QString& later : Conventions::laterMainTables())
        EXPECT_FALSE(tables.contains(later)) << later.toStdString();
    // A table that must be there: an empty database would pass the loop above.
    EXPECT_TRUE(tables.contains("送信済みリスト2"));
    QStringList drawingColumns;
    for (const jet::Field& f : main.TableDefs("図面マスタ").Fields()) drawingColumns << f.Name();
    EXPECT_FALSE(drawingColumns.contains("項目分割"));
    EXPECT_TRUE(drawingColumns.contains("表示位置"));
    jet::Database mail =
        jet::OpenDatabase(options.oldFolder + "\\" + Conventions::oldMailDatabase(), connect);
    // Matched by prefix, so that a name with a suffix after it is caught too.
    for (const QString& table : userTables(mail))
        EXPECT_FALSE(table.startsWith("メッセージIDマスタ")) << table.toStdString();
    EXPECT_TRUE(userTables(mail).contains("メールフォルダ2"));
}
