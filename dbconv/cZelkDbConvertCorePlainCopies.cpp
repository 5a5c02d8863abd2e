/*
 * Copies a fixed set of tables row for row from the old main database to the new one. The
 * differences between the tables are kept as data: each public step passes its own name to
 * copyPlain, which finds the matching row, builds the caption and the two queries from it, and
 * runs the copy under runTable. A further table therefore needs both a row and a step whose
 * strings agree. A few steps at the end copy nothing themselves and go to runStub.
 */
#include "dbconv/cZelkDbConvertCore.h"

#include "db/cDbUtilities.h"
#include "platform/vb/VbError.h"

#include <algorithm>
#include <array>

namespace {

// One table moved unchanged from the old main database into the new one, ids kept.
struct PlainCopy {
    // Both the key that plainCopy searches for and the name handed to runTable, so it must match
    // the step's string exactly and be unique: the search stops at the first match.
    const char* procedure;
    const char* word;  // of the caption
    const char* table;
    // Appended directly to the query text, so a non-empty value has to begin with a space.
    const char* orderBy;    // of the source, "" for none
    const char* autoField;  // the counter restarted before and re-seeded after, "" for the first one
    bool dynamicPage;       // a table of the dynamic web pages
    // Passed to runTable as its last argument; it differs between tables, so it cannot be a
    // constant in copyPlain.
    ProcedureResult failure;
};

constexpr ProcedureResult kFalse = ProcedureResult::False;
constexpr ProcedureResult kEmpty = ProcedureResult::Empty;

// The row count is part of the type: adding a row without raising it does not compile. The order
// of the rows has no effect on the order of conversion, since rows are looked up by name. Only the
// last four use Empty as their failure value; the other dynamic-page tables use False.
constexpr std::array<PlainCopy, 22> kPlainCopies{{
    {"Do種目", "種目", "種目マスタ", " ORDER BY ID", "", false, kFalse},
    {"Do特選", "特選", "特選マスタ", " ORDER BY 切替フラグ,特選No", "ID", false, kFalse},
    {"Do特色", "特色", "特色マスタ", " ORDER BY 種別番号,特色No", "ID", false, kFalse},
    {"Doエリア", "エリア", "エリアマスタ", " ORDER BY エリア番号", "", false, kFalse},
    {"Do駅名", "駅名", "駅名マスタ", " ORDER BY 沿線番号,駅番号", "", false, kFalse},
    {"Doエリア駅", "エリア駅", "エリア駅", " ORDER BY エリア番号,沿線番号,駅番号", "", false, kFalse},
    {"Do間取", "間取", "B_間取マスタ", " ORDER BY 間取番号", "", false, kFalse},
    {"Do検索条件グループマスタ", "検索条件グループ", "検索条件グループマスタ", " ORDER BY 表示順", "", false,
     kFalse},
    {"Do画像マスタ", "画像マスタ", "画像マスタ", " ORDER BY ID", "ID", false, kFalse},
    {"Do棟削除履歴", "棟削除履歴", "棟削除履歴", " ORDER BY 棟番号", "", false, kFalse},
    {"Doお勧め一覧", "お勧め一覧", "お勧め一覧", " ORDER BY ID", "ID", false, kFalse},
    {"Doレインズ上書き", "レインズ上書き", "レインズ上書きマスタ", " ORDER BY レインズID", "", false, kFalse},
    {"Do価格履歴", "価格履歴", "価格履歴マスタ", " ORDER BY ID", "ID", false, kFalse},
    {"Do物件分類履歴", "物件分類履歴", "物件分類変更履歴", " ORDER BY ID", "ID", false, kFalse},
    {"Do物件削除履歴", "物件削除履歴", "物件削除履歴", "", "", false, kFalse},
    {"DoCategory", "Category", "Category", "", "", true, kFalse},
    {"DoRecommend", "Recommend", "Recommend", "", "", true, kFalse},
    {"DoTrait", "Trait", "Trait", "", "", true, kFalse},
    {"DoSearchConditions", "SearchConditions", "SearchConditions", "", "", true, kEmpty},
    {"DoSearchSet", "SearchSet", "SearchSet", "", "", true, kEmpty},
    {"DoCategoryType", "CategoryType", "CategoryType", "", "", true, kEmpty},
    {"DoKind", "Kind", "Kind", "", "", true, kEmpty},
}};

// The name must be in the table. Q_ASSERT checks this in debug builds only, so a new step should
// be run once in such a build. The reference stays valid because the table is static.
const PlainCopy& plainCopy(const QString& procedure) {
    const auto* found = std::find_if(kPlainCopies.begin(), kPlainCopies.end(), [&](const PlainCopy& copy) {
        return procedure == QString::fromUtf8(copy.procedure);
    });
    Q_ASSERT(found != kPlainCopies.end());
    return *found;
}

}  // namespace

// For "Do特選" the source query is "SELECT * FROM 特選マスタ ORDER BY 切替フラグ,特選No", the target query is
// the same without the ordering, and the counter field is "ID".
ProcedureResult cZelkDbConvertCore::copyPlain(const QString& procedure) {
    const PlainCopy& copy = plainCopy(procedure);
    const QString table = QString::fromUtf8(copy.table);
    QString caption = tableCaption(QString::fromUtf8(copy.word));
    // Added after tableCaption has built its text, so the mark stands at the very end of the
    // caption.
    if (copy.dynamicPage) caption += QStringLiteral("(動的ページ用)");
    const QString targetSql = QStringLiteral("SELECT * FROM ") + table;
    const QString sourceSql = targetSql + QString::fromUtf8(copy.orderBy);
    const QString autoField = QString::fromUtf8(copy.autoField);
    return runTable(
        procedure, caption,
        [&](bool& result) {
            // The locals are captured by reference, which holds only while runTable calls this
            // before copyPlain returns.
            result =
                utilities_->CopyTableRecords(oldDb_, sourceSql, newDb_, targetSql, table, autoField, true);
        },
        copy.failure);
}

// The string repeats the method's name by hand; renaming a step means changing its row in
// kPlainCopies as well, or the lookup finds nothing.
ProcedureResult cZelkDbConvertCore::Do種目() {
    return copyPlain(QStringLiteral("Do種目"));
}
ProcedureResult cZelkDbConvertCore::Do特選() {
    return copyPlain(QStringLiteral("Do特選"));
}
ProcedureResult cZelkDbConvertCore::Do特色() {
    return copyPlain(QStringLiteral("Do特色"));
}
ProcedureResult cZelkDbConvertCore::Doエリア() {
    return copyPlain(QStringLiteral("Doエリア"));
}
ProcedureResult cZelkDbConvertCore::Do駅名() {
    return copyPlain(QStringLiteral("Do駅名"));
}
ProcedureResult cZelkDbConvertCore::Doエリア駅() {
    return copyPlain(QStringLiteral("Doエリア駅"));
}
ProcedureResult cZelkDbConvertCore::Do間取() {
    return copyPlain(QStringLiteral("Do間取"));
}
ProcedureResult cZelkDbConvertCore::Do検索条件グループマスタ() {
    return copyPlain(QStringLiteral("Do検索条件グループマスタ"));
}
ProcedureResult cZelkDbConvertCore::Do画像マスタ() {
    return copyPlain(QStringLiteral("Do画像マスタ"));
}
ProcedureResult cZelkDbConvertCore::Do棟削除履歴() {
    return copyPlain(QStringLiteral("Do棟削除履歴"));
}
ProcedureResult cZelkDbConvertCore::Doお勧め一覧() {
    return copyPlain(QStringLiteral("Doお勧め一覧"));
}
ProcedureResult cZelkDbConvertCore::Doレインズ上書き() {
    return copyPlain(QStringLiteral("Doレインズ上書き"));
}
ProcedureResult cZelkDbConvertCore::Do価格履歴() {
    return copyPlain(QStringLiteral("Do価格履歴"));
}
ProcedureResult cZelkDbConvertCore::Do物件分類履歴() {
    return copyPlain(QStringLiteral("Do物件分類履歴"));
}
ProcedureResult cZelkDbConvertCore::Do物件削除履歴() {
    return copyPlain(QStringLiteral("Do物件削除履歴"));
}
ProcedureResult cZelkDbConvertCore::DoCategory() {
    return copyPlain(QStringLiteral("DoCategory"));
}
ProcedureResult cZelkDbConvertCore::DoRecommend() {
    return copyPlain(QStringLiteral("DoRecommend"));
}
ProcedureResult cZelkDbConvertCore::DoTrait() {
    return copyPlain(QStringLiteral("DoTrait"));
}
ProcedureResult cZelkDbConvertCore::DoSearchConditions() {
    return copyPlain(QStringLiteral("DoSearchConditions"));
}
ProcedureResult cZelkDbConvertCore::DoSearchSet() {
    return copyPlain(QStringLiteral("DoSearchSet"));
}
ProcedureResult cZelkDbConvertCore::DoCategoryType() {
    return copyPlain(QStringLiteral("DoCategoryType"));
}
ProcedureResult cZelkDbConvertCore::DoKind() {
    return copyPlain(QStringLiteral("DoKind"));
}

// These steps have no row in kPlainCopies, so they must not be sent through copyPlain.
ProcedureResult cZelkDbConvertCore::DoPrevWork_棟マスタ() {
    return runStub(QStringLiteral("DoPrevWork_棟マスタ"));
}
ProcedureResult cZelkDbConvertCore::PrevWork_棟物件() {
    return runStub(QStringLiteral("PrevWork_棟物件"));
}
ProcedureResult cZelkDbConvertCore::PrevWork_物件() {
    return runStub(QStringLiteral("PrevWork_物件"));
}
