/*
 * Copies the schedule tables and the smaller tables beside the customers from the old database to
 * the new one, whole tables at a time through CopyTableRecords. The single tables are described by
 * rows of kSideTables: a Do method passes its own name to copyCustomerSideTable, which looks the
 * row up and builds both statements from it. The schedule master comes in branch tables instead,
 * so copyScheduleTables loops over them and gives one result for all.
 */
#include "dbconv/cZelkDbConvertCore.h"

#include "db/cDbUtilities.h"
#include "services/cLogger2.h"

#include <algorithm>
#include <array>

namespace {

// A table beside the customers moved unchanged from the old main database, ids kept.
struct SideTable {
    const char* procedure;
    const char* word;  // of the caption
    const char* table;
    const char* orderBy;  // of the source, "" for none
    bool keepCounter;     // the new table's counter is left as it is
};

constexpr std::array<SideTable, 5> kSideTables{{
    {"Doスケジュール管理", "スケジュール管理", "スケジュール管理", "", false},
    {"Do接客状況", "接客状況", "接客状況マスタ", " ORDER BY 状況No", true},
    {"Do帯送信用雛型説明", "帯送信用雛形説明", "帯送信用雛型説明マスタ", " ORDER BY ID", true},
    {"Doデータパスマスタ", "データパスマスタ", "データパスマスタ", "", false},
    {"Do客付ダウンロードマスタ", "客付ダウンロード", "客付ダウンロードマスタ", "", false},
}};

// The name must equal a row's procedure text exactly, so a new Do method needs its row in
// kSideTables first.
const SideTable& sideTable(const QString& procedure) {
    const auto* found = std::find_if(kSideTables.begin(), kSideTables.end(), [&](const SideTable& side) {
        return procedure == QString::fromUtf8(side.procedure);
    });
    Q_ASSERT(found != kSideTables.end());
    return *found;
}

const QString kSchedules = QStringLiteral("スケジュールマスタ");

QString selectAll(const QString& table) {
    return QStringLiteral("SELECT * FROM [") + table + QLatin1Char(']');
}

}  // namespace

ProcedureResult cZelkDbConvertCore::copyCustomerSideTable(const QString& procedure) {
    const SideTable& side = sideTable(procedure);
    const QString table = QString::fromUtf8(side.table);
    const QString targetSql = selectAll(table);
    // Only the source is sorted: for Do接客状況 it reads SELECT * FROM [接客状況マスタ] ORDER BY 状況No, while
    // the target stays the bare select.
    const QString sourceSql = targetSql + QString::fromUtf8(side.orderBy);
    const QString autoField = side.keepCounter ? cDbUtilities::kNoReset : QString();
    return runTable(procedure, tableCaption(QString::fromUtf8(side.word)), [&](bool& result) {
        result = utilities_->CopyTableRecords(oldDb_, sourceSql, newDb_, targetSql, table, autoField, true);
    });
}

ProcedureResult cZelkDbConvertCore::Doスケジュール() {
    return runTable(QStringLiteral("Doスケジュール"), tableCaption(QStringLiteral("スケジュール")),
                    [&](bool& result) { copyScheduleTables(result); });
}

// The result is set only once every branch is copied: a later branch's error must not leave an
// earlier branch's success standing.
void cZelkDbConvertCore::copyScheduleTables(bool& result) {
    // With no branch table at all this stays false, and so does the result. With three tables of
    // which the second fails, the third is not tried and the result is false.
    bool copied = false;
    for (const QString& table : oldBranchTables(kSchedules)) {
        // The copy selects from the table of the same name in the new database, so this call comes
        // first.
        ensureNewBranchTable(kSchedules, table);
        Logger().DebugOut(table);
        copied = utilities_->CopyTableRecords(oldDb_,
                                              selectAll(table) + QStringLiteral(" ORDER BY スケジュールNo"),
                                              newDb_, selectAll(table), table, QString(), true);
        if (!copied) break;
    }
    result = copied;
}

ProcedureResult cZelkDbConvertCore::Doスケジュール管理() {
    return copyCustomerSideTable(QStringLiteral("Doスケジュール管理"));
}
ProcedureResult cZelkDbConvertCore::Do接客状況() {
    return copyCustomerSideTable(QStringLiteral("Do接客状況"));
}
ProcedureResult cZelkDbConvertCore::Do帯送信用雛型説明() {
    return copyCustomerSideTable(QStringLiteral("Do帯送信用雛型説明"));
}
ProcedureResult cZelkDbConvertCore::Doデータパスマスタ() {
    return copyCustomerSideTable(QStringLiteral("Doデータパスマスタ"));
}
ProcedureResult cZelkDbConvertCore::Do客付ダウンロードマスタ() {
    return copyCustomerSideTable(QStringLiteral("Do客付ダウンロードマスタ"));
}
