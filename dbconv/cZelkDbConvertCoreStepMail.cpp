/*
 * Moves the step-mail tables from the old database to the new one in two ways, both driven by
 * arrays of descriptions. Most go through copyStepMailTable, which leaves the whole copy to
 * CopyTableRecords; two go through copyStepMailFields, which adds each row itself and reads the
 * columns by listed rules. In both cases a Do method passes its own name, entryOf finds the entry
 * for it, and runTable is given a lambda that does the work and sets the result.
 */
#include "dbconv/cZelkDbConvertCore.h"

#include "db/cDbUtilities.h"
#include "dbconv/ColumnReader.h"
#include "services/cLogger2.h"
#include "services/cProcessProgress.h"

#include <algorithm>
#include <array>
#include <span>

namespace {

// A step-mail table moved unchanged from the old main database, ids kept.
struct StepMailCopy {
    // The lookup key: it has to be the exact text the Do method passes.
    const char* procedure;
    const char* caption;
    const char* table;
    const char* orderBy;    // of the source, "" for none
    const char* autoField;  // "" lets the toolkit find the counter itself
    bool optional;          // an old database without the table leaves the new one alone
};

constexpr std::array<StepMailCopy, 7> kStepMailCopies{{
    {"Doステップ認証", "コンバート中 → ステップ認証データ", "ステップ認証マスタ", "", "", true},
    {"Doステップメール区分マスタ", "コンバート中 → ステップメール区分マスタデータ",
     "ステップメール区分マスタ", "", "区分ID", false},
    {"Doステップ", "コンバート中 → ステップデータ", "ステップマスタ", "", "ステップID", false},
    {"Do配信顧客", "コンバート中 → 配信顧客リストデータ", "配信顧客リスト", "", "", false},
    {"Do配信予定", "コンバート中 → 配信予定リストデータ", "配信予定リスト", "", "リストID", false},
    {"Do配信履歴", "コンバート中 → 配信履歴リストデータ", "配信履歴リスト", "", "リストID", false},
    {"Doルールシナリオ", "初期化中 → ルールシナリオ", "ルールシナリオ", " ORDER BY ルールシナリオID",
     "ルールシナリオID", false},
}};

// A column of シナリオマスタ is carried over by being listed here, together with the way its value is
// read.
constexpr ColumnReading kScenarioColumns[] = {
    {"シナリオID", Reading::Number},
    {"区分ID", Reading::Number},
    {"アカウントNo", Reading::Number},
    {"シナリオ名", Reading::Trimmed},
    {"メモ", Reading::Text},
    {"配信対象", Reading::Number},
    {"配信フラグ", Reading::Raw},
    {"削除フラグ", Reading::Raw},
    {"重複登録", Reading::Raw},
    {"自動登録", Reading::Raw},
    {"登録アクション", Reading::Number},
    {"対象SQL", Reading::Text},
    {"終了条件", Reading::Number},
    {"終了アクション", Reading::Number},
    {"移行シナリオID", Reading::Number},
    {"表示順", Reading::Number},
    {"分割番号", Reading::Number},
    {"更新日時", Reading::Raw},
    {"更新者", Reading::Text},
};

constexpr ColumnReading kManuscriptColumns[] = {
    {"原稿ID", Reading::Number},     {"区分ID", Reading::Number}, {"メール対象", Reading::Number},
    {"メール形式", Reading::Number}, {"タイトル", Reading::Text}, {"件名テキスト", Reading::Text},
    {"本文テキスト", Reading::Text}, {"表示順", Reading::Number}, {"分割番号", Reading::Number},
    {"更新日時", Reading::Raw},      {"更新者", Reading::Text},
};

// A step-mail table copied column by column with the value rules, the old ids kept.
struct StepMailFieldCopy {
    const char* procedure;
    const char* word;  // of the caption
    const char* table;
    const char* orderBy;
    const char* idColumn;
    // A view, not a copy: the arrays it points to are constants that last as long as the program,
    // so it stays valid.
    std::span<const ColumnReading> columns;
};

const std::array<StepMailFieldCopy, 2> kStepMailFieldCopies{{
    {"Doシナリオ", "シナリオ", "シナリオマスタ", " ORDER BY シナリオID", "シナリオID", kScenarioColumns},
    {"Doステップ原稿", "ステップ原稿", "ステップ原稿マスタ", " ORDER BY 原稿ID,区分ID", "原稿ID",
     kManuscriptColumns},
}};

// Serves both description arrays, as both entry types have a procedure field. The name must match
// one entry exactly. The reference returned points into the static array, so the lambdas can go on
// using it.
template <class Table>
const typename Table::value_type& entryOf(const Table& table, const QString& procedure) {
    const auto found = std::find_if(table.begin(), table.end(), [&](const auto& entry) {
        return procedure == QString::fromUtf8(entry.procedure);
    });
    Q_ASSERT(found != table.end());
    return *found;
}

}  // namespace

ProcedureResult cZelkDbConvertCore::Doステップ認証() {
    return copyStepMailTable(QStringLiteral("Doステップ認証"));
}
ProcedureResult cZelkDbConvertCore::Doステップメール区分マスタ() {
    return copyStepMailTable(QStringLiteral("Doステップメール区分マスタ"));
}
ProcedureResult cZelkDbConvertCore::Doシナリオ() {
    return copyStepMailFields(QStringLiteral("Doシナリオ"));
}
ProcedureResult cZelkDbConvertCore::Doステップ() {
    return copyStepMailTable(QStringLiteral("Doステップ"));
}
ProcedureResult cZelkDbConvertCore::Doステップ原稿() {
    return copyStepMailFields(QStringLiteral("Doステップ原稿"));
}
ProcedureResult cZelkDbConvertCore::Do配信顧客() {
    return copyStepMailTable(QStringLiteral("Do配信顧客"));
}
ProcedureResult cZelkDbConvertCore::Do配信予定() {
    return copyStepMailTable(QStringLiteral("Do配信予定"));
}
ProcedureResult cZelkDbConvertCore::Do配信履歴() {
    return copyStepMailTable(QStringLiteral("Do配信履歴"));
}
ProcedureResult cZelkDbConvertCore::Doルールシナリオ() {
    return copyStepMailTable(QStringLiteral("Doルールシナリオ"));
}

ProcedureResult cZelkDbConvertCore::copyStepMailTable(const QString& procedure) {
    const StepMailCopy& copy = entryOf(kStepMailCopies, procedure);
    const QString table = QString::fromUtf8(copy.table);
    const QString targetSql = QStringLiteral("SELECT * FROM ") + table;
    // Only the source takes the sort order: ルールシナリオ is read with ORDER BY ルールシナリオID and written
    // through the plain select.
    const QString sourceSql = targetSql + QString::fromUtf8(copy.orderBy);
    return runTable(procedure, QString::fromUtf8(copy.caption), [&](bool& result) {
        if (copy.optional) {
            if (!utilities_->TableExists(oldDb_, table)) {
                // A missing old table counts as success. The return comes before the new table is
                // created or touched, so whatever it holds stays.
                result = true;
                return;
            }
            // The only optional table is the authentication one.
            if (!utilities_->TableExists(newDb_, table)) utilities_->CreateStepAuthMasterTable(newDb_);
        }
        // A table that is not optional gets no existence test, so here the copy alone decides the
        // result.
        result = utilities_->CopyTableRecords(oldDb_, sourceSql, newDb_, targetSql, table,
                                              QString::fromUtf8(copy.autoField), true);
    });
}

ProcedureResult cZelkDbConvertCore::copyStepMailFields(const QString& procedure) {
    const StepMailFieldCopy& copy = entryOf(kStepMailFieldCopies, procedure);
    const QString table = QString::fromUtf8(copy.table);
    return runTable(procedure, tableCaption(QString::fromUtf8(copy.word)), [&](bool& result) {
        // Counted before the loop, as the progress report needs the total from the first row on.
        const qint32 total = utilities_->GetRecordCount(oldDb_, table);
        // The counter is re-seeded after the copy, from the ids copied.
        utilities_->ClearTable(newDb_, table, QString());
        const QString targetSql = QStringLiteral("SELECT * FROM ") + table;
        jet::Recordset source = oldDb_.OpenRecordset(targetSql + QString::fromUtf8(copy.orderBy));
        jet::Recordset target = newDb_.OpenRecordset(targetSql);
        qint32 done = 0;
        for (; !source.Eof(); source.MoveNext()) {
            target.AddNew();
            // Fills the new row, ids included, from the source's current row; the source advances
            // only after Update, in the loop header.
            ColumnReader::copy(source, target, copy.columns);
            target.Update();
            reportRowProgress(total, ++done, RowBar::EmptyCapped);
        }
        // Closed before the counter is adjusted, so that neither recordset still has the table
        // open then.
        source.Close();
        target.Close();
        Logger().InfoOut(table + QStringLiteral(" - count:") + QString::number(done));
        utilities_->AdjustAutoNumberSeekCounter(newDb_, table, QString::fromUtf8(copy.idColumn));
        // Set only after the counter is adjusted, so an exception in an earlier step skips it. An
        // old table without rows still gives true, with the new one cleared.
        result = true;
    });
}
