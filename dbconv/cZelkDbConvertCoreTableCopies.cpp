#include "dbconv/cZelkDbConvertCore.h"

#include "db/cDbUtilities.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/VbError.h"
#include "services/ErrorReport.h"
#include "services/cLogger2.h"
#include "services/cProcessProgress.h"

#include <algorithm>
#include <array>

namespace {

enum class Databases { Main, Mail };

// One table of this family moved unchanged, ids kept.
struct ListedCopy {
    const char* procedure;
    const char* word;  // of the caption
    Databases databases;
    const char* table;
    const char* orderBy;    // of the source, "" for none
    const char* autoField;  // "" for the table's first counter, re-seeded after the copy only
};

constexpr std::array<ListedCopy, 14> kListedCopies{{
    {"Do業者FAX", "業者FAX", Databases::Main, "業者FAXリスト", "", ""},
    {"Do口座番号", "口座番号", Databases::Main, "口座番号マスタ", " ORDER BY ID", "ID"},
    {"Do印刷タイトル履歴", "印刷タイトル履歴", Databases::Main, "履歴マスタ", " ORDER BY ID", "ID"},
    {"Do評価", "評価", Databases::Main, "評価条件マスタ", "", ""},
    // The caption carries the procedure's name, as the application has always shown it.
    {"Do評価点", "Do評価点", Databases::Main, "評価点マスタ", "", ""},
    {"DoHP駅別", "HP駅別", Databases::Main, "駅別一覧表示マスタ", "", ""},
    {"DoHP詳細", "HP詳細", Databases::Main, "詳細画面表示マスタ", "", ""},
    {"DoHPタグ", "HPタグ", Databases::Main, "HP追加タグマスタ", "", ""},
    {"Do緯度経度", "緯度経度", Databases::Main, "緯度経度マスタ", "", "ID"},
    {"Doメールアカウント", "メールアカウント", Databases::Mail, "メールアカウントマスタ", "", ""},
    {"Do迷惑メール", "迷惑メール", Databases::Mail, "迷惑メールマスタ", "", ""},
    {"DoDL禁止", "DL禁止", Databases::Mail, "DL禁止マスタ", "", ""},
    {"DoVPN管理者", "VPN管理者", Databases::Main, "VPN管理者マスタ", "", "管理ID"},
    {"DoVPNマスタ", "VPNマスタ", Databases::Main, "VPNマスタ", " ORDER BY VPNID", "VPNID"},
}};

const ListedCopy& listedCopy(const QString& procedure) {
    const auto* found = std::find_if(kListedCopies.begin(), kListedCopies.end(), [&](const ListedCopy& copy) {
        return procedure == QString::fromUtf8(copy.procedure);
    });
    Q_ASSERT(found != kListedCopies.end());
    return *found;
}

// Table names come from the catalogue or from this file, never from a row.
QString selectAll(const QString& table) {
    return QStringLiteral("SELECT * FROM [") + table + QLatin1Char(']');
}

}  // namespace

ProcedureResult cZelkDbConvertCore::copyListedTable(const QString& procedure) {
    const ListedCopy& copy = listedCopy(procedure);
    const bool mail = copy.databases == Databases::Mail;
    jet::Database& source = mail ? oldMailDb_ : oldDb_;
    jet::Database& target = mail ? newMailDb_ : newDb_;
    const QString table = QString::fromUtf8(copy.table);
    const QString targetSql = selectAll(table);
    const QString sourceSql = targetSql + QString::fromUtf8(copy.orderBy);
    const QString autoField = QString::fromUtf8(copy.autoField);
    return runTable(procedure, tableCaption(QString::fromUtf8(copy.word)), [&](bool& result) {
        result = utilities_->CopyTableRecords(source, sourceSql, target, targetSql, table, autoField, true);
    });
}

void cZelkDbConvertCore::copyBranchTables(jet::Database& source, jet::Database& target,
                                          const QString& baseName, const QString& autoField) {
    // Nothing to walk: the old database lacks the table, which the conversion cannot pass over.
    const QStringList names = branchTables(source, baseName);
    for (const QString& name : names) {
        if (!utilities_->TableExists(target, name))
            utilities_->CopyTableDefinition(target, baseName, name, false);
        Logger().DebugOut(name);
        utilities_->CopyTableRecords(source, selectAll(name), target, selectAll(name), name, autoField, true);
    }
}

void cZelkDbConvertCore::convertRowsByRule(jet::Database& source, const QString& sourceSql,
                                           jet::Database& target, const QString& table,
                                           const RowFiller& fill) {
    const qint32 total = utilities_->GetRecordCount(source, table);
    utilities_->ClearTable(target, table, QString());
    jet::Recordset from = source.OpenRecordset(sourceSql);
    jet::Recordset to = target.OpenRecordset(selectAll(table));
    qint32 done = 0;
    for (; !from.Eof(); from.MoveNext()) {
        to.AddNew();
        fill(from, to);
        to.Update();
        reportRowProgress(total, ++done, RowBar::FullUncapped);
    }
    Logger().InfoOut(table + QStringLiteral(" - count:") + QString::number(done));
}

ProcedureResult cZelkDbConvertCore::copyOptionalTable(const QString& procedure, const QString& word,
                                                      const QString& table, const QString& autoField,
                                                      const std::function<void()>& prepare) {
    // An installation that never had the table: nothing to move, no caption shown and the bar left
    // as it was; a failure before the caption still ends it.
    return runTable({.procedure = procedure, .barEnd = BarEnd::UnlessLeftEarly}, [&](bool& result) {
        if (!utilities_->TableExists(oldDb_, table)) {
            result = true;
            return;
        }
        prepare();
        beginSecondary(tableCaption(word));
        result = utilities_->CopyTableRecords(oldDb_, selectAll(table), newDb_, selectAll(table), table,
                                              autoField, true);
    });
}
