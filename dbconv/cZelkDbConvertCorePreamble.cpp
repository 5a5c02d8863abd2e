/*
 * Prepares the new databases before the tables are converted. Work tables are emptied, missing
 * tables of further branches are created, the step-mail definitions are split by branch, and last
 * the numbering columns are carried over. The order matters: a failed clearing or an abort during
 * the split ends the preamble before the numbering is touched. Success travels through the result
 * flag of each runTable callback.
 */
#include "dbconv/cZelkDbConvertCore.h"

#include "db/cDbUtilities.h"
#include "services/cFastAddStringEx.h"
#include "services/cLogger2.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

struct WorkTable {
    const char* name;
    qint16 bar;  // sevenths of the bar, the share each table stood for
};

// The values are rounded sevenths: 1/7 gives 14 and 4/7 gives 57, so the bar jumps after the first
// table. The last entry has to be 100 for the bar to fill.
constexpr std::array<WorkTable, 5> kWorkTables{{
    {"削除履歴マスタ", 14},
    {"ワークエリアマスタ", 57},
    {"ワーク駅名マスタ", 71},
    {"抜取表", 86},
    {"重複チェックリスト", 100},
}};

struct BranchTable {
    const char* name;
    bool inMail;    // the new mail database, else the new main database
    bool copyRows;  // the plain table's rows come along
};

constexpr std::array<BranchTable, 5> kBranchTables{{
    {"メールフォルダ", true, false},
    {"メッセージIDマスタ", true, false},
    {"仕訳マスタ", true, false},
    {"雛形説明マスタ", false, true},
    {"帯送信用雛型説明マスタ", false, true},
}};

// Only these columns are written; when the new row already exists, its other columns keep their
// values.
constexpr std::array<const char*, 6> kNumberingColumns{
    {"物件番号", "顧客番号", "沿線オートNo", "ルールNo", "アクションNo", "棟番号"}};

}  // namespace

const QString cZelkDbConvertCore::kBranchCountTable = QStringLiteral("送信済みリスト");

ProcedureResult cZelkDbConvertCore::Do共通定義() {
    checkEdition();
    if (!DoClear()) return ProcedureResult::False;
    // The returned bool is not used; the Abort check that follows decides whether to go on.
    Doステップ分割();
    // An abort inside the step-mail split ends the preamble as it ends a table.
    if (Abort()) return ProcedureResult::False;
    return runTable(QStringLiteral("Do共通定義"), tableCaption(QStringLiteral("共通定義")),
                    [this](bool& result) { copyNumbering(result); });
}

bool cZelkDbConvertCore::DoClear() {
    const ProcedureResult outcome = runTable(
        QStringLiteral("DoClear"), QStringLiteral("データ初期化しています..."), [this](bool& result) {
            clearWorkTables();
            createBranchTables();
            result = true;
        });
    // Outcomes other than True, Empty included, count as failure and stop the preamble.
    return outcome == ProcedureResult::True;
}

// Every further branch gets its own copy of the first branch's step-mail definitions.
bool cZelkDbConvertCore::Doステップ分割() {
    return StepMailDuplicateBranches();
}

void cZelkDbConvertCore::clearWorkTables() {
    for (const WorkTable& table : kWorkTables) {
        utilities_->ClearTable(newDb_, QString::fromUtf8(table.name), QString());
        updateSecondary(table.bar);
    }
}

void cZelkDbConvertCore::createBranchTables() {
    const qint16 branches = utilities_->CountNumberedTables(oldDb_, kBranchCountTable);
    // A single branch uses the plain table names, so there is nothing numbered to create.
    if (branches <= 1) return;
    struct Missing {
        // Points into the static kBranchTables, so it stays valid while the list grows.
        const BranchTable* table;
        QString name;
    };
    std::vector<Missing> missing;
    for (qint16 branch = 0; branch < branches; ++branch) {
        for (const BranchTable& table : kBranchTables) {
            const QString plain = QString::fromUtf8(table.name);
            // The first branch has no number: three branches give メールフォルダ, メールフォルダ1 and メールフォルダ2.
            const QString name = branch == 0 ? plain : plain + QString::number(branch);
            Logger().DebugOut(name);
            if (!utilities_->TableExists(table.inMail ? newMailDb_ : newDb_, name))
                missing.push_back({&table, name});
        }
    }
    // Tables copied with rows go to each database in one batch, with no commit among them: each commit
    // syncs the file several times.
    for (const bool inMail : {false, true}) {
        jet::Database& db = inMail ? newMailDb_ : newDb_;
        const auto create = [&] {
            for (const Missing& m : missing)
                if (m.table->inMail == inMail)
                    utilities_->CopyTableDefinition(db, QString::fromUtf8(m.table->name), m.name,
                                                    m.table->copyRows);
        };
        // One table with rows is enough to batch everything for that database. With the present
        // list this applies to the main database only, as no mail table brings its rows.
        if (std::any_of(missing.begin(), missing.end(),
                        [&](const Missing& m) { return m.table->inMail == inMail && m.table->copyRows; }))
            db.inOneBatch(create);
        else
            create();
    }
}

void cZelkDbConvertCore::copyNumbering(bool& result) {
    const QString sql = QStringLiteral("SELECT * FROM 共通定義マスタ");
    jet::Recordset source = oldDb_.OpenRecordset(sql);
    // Without a source row the message is added and result is left unset, so the step does not
    // report success.
    if (source.Eof()) {
        ResultText().AppendLine(QStringLiteral("共通定義マスタが異常です。"));
        return;
    }
    jet::Recordset target = newDb_.OpenRecordset(sql);
    // The table is used as a single row: the first one is overwritten, or one is added when there
    // is none.
    if (target.Eof()) {
        target.AddNew();
    } else {
        target.Edit();
    }
    for (const char* column : kNumberingColumns) {
        const QString name = QString::fromUtf8(column);
        target.setValue(name, source.value(name));
    }
    target.Update();
    result = true;
}
