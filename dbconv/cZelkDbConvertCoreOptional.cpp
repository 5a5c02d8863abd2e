/*
 * Handles tables that need some care before their rows are copied into the new main database.
 * Steps built on copyOptionalTable pass a callback, which may be empty, for work the table needs
 * beyond the copy. The postal-code step builds its own SQL and therefore checks the table name
 * first.
 */
#include "dbconv/cZelkDbConvertCore.h"

#include "db/cDbUtilities.h"
#include "platform/vb/VbError.h"

namespace {

constexpr long kInvalidProcedureCall = 5;

}  // namespace

ProcedureResult cZelkDbConvertCore::Do緯度経度() {
    return copyListedTable(QStringLiteral("Do緯度経度"));
}

ProcedureResult cZelkDbConvertCore::Doオプション機能() {
    return copyOptionalTable(QStringLiteral("Doオプション機能"), QStringLiteral("オプション機能"),
                             QStringLiteral("オプション機能マスタ"), QString(), [] {});
}

// The name goes into the toolkit's SQL texts, so only the two postal-code tables are accepted.
ProcedureResult cZelkDbConvertCore::Do郵便番号(const QString& table) {
    return runTable(
        QStringLiteral("Do郵便番号"), tableCaption(QStringLiteral("郵便番号")), [&](bool& result) {
            if (table != QStringLiteral("郵便番号") && table != QStringLiteral("郵便番号_顧客"))
                vb::raise(kInvalidProcedureCall, QStringLiteral("cZelkDbConvertCore"));
            // One text serves as both source and target query, since the table has the same name
            // in both databases.
            const QString sql = QStringLiteral("SELECT * FROM ") + table;
            result = utilities_->CopyTableRecords(oldDb_, sql, newDb_, sql, table, QString(), true);
        });
}

ProcedureResult cZelkDbConvertCore::Do管理者() {
    const QString table = QStringLiteral("管理者マスタ");
    return copyOptionalTable(QStringLiteral("Do管理者"), QStringLiteral("管理者"), table,
                             cDbUtilities::kNoReset, [&] {
                                 // An administrator table already in the new database is left as
                                 // it is; only a missing one is created.
                                 if (!utilities_->TableExists(newDb_, table))
                                     utilities_->CreateAdminMasterTable(newDb_);
                             });
}
