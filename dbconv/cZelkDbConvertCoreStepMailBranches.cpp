/*
 * Fills the branches' step mail tables in two separate passes. One copies branch 0's categories,
 * scenarios, manuscripts and steps to the further branches; the other adds the support database's
 * series to the branches, branch 0 included. Both work from parent to child: each copied row
 * yields a link from its old id to its new one, and the rows below it are written under the new
 * id. Categories must therefore be done before scenarios and manuscripts, and those before steps.
 * addCopy writes each new row from a column list, which says how a value is read, and a map with
 * the values that belong to the branch.
 */
#include "dbconv/cZelkDbConvertCore.h"

#include "db/cDbUtilities.h"
#include "dbconv/ColumnReader.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/VbError.h"
#include "services/ErrorReport.h"
#include "services/cLogger2.h"

#include <QList>

#include <algorithm>
#include <array>
#include <optional>
#include <span>

namespace {

// VB's run-time error 9, raised here when the support database does not fit the two slots or
// yields no manuscript for its steps.
constexpr long kSubscriptOutOfRange = 9;
const QString kSource = QStringLiteral("cZelkDbConvertCore");
// The 区分名 by which a branch's copy of the built-in series category is known.
const QString kSeriesName = QStringLiteral("＠harbel標準ステップメール");

const QString kCategories = QStringLiteral("ステップメール区分マスタ");
const QString kScenarios = QStringLiteral("シナリオマスタ");
const QString kManuscripts = QStringLiteral("ステップ原稿マスタ");

// The copies of branch 0's rows for a further branch; the engine gives the new ids.
constexpr ColumnReading kCategoryCopy[] = {
    {"分類", Reading::Number},    {"区分名", Reading::Text},  {"表示順", Reading::Number},
    {"分割番号", Reading::Given}, {"更新日時", Reading::Raw}, {"更新者", Reading::Text},
};
// シナリオID is not listed, so the copy keeps the id the engine gave it. 区分ID and 分割番号 are Given
// because the copy hangs under another category and another branch than its template.
constexpr ColumnReading kScenarioCopy[] = {
    {"区分ID", Reading::Given},          {"アカウントNo", Reading::Number},
    {"シナリオ名", Reading::Text},       {"メモ", Reading::Text},
    {"配信対象", Reading::Number},       {"配信フラグ", Reading::Raw},
    {"削除フラグ", Reading::Raw},        {"重複登録", Reading::Raw},
    {"自動登録", Reading::Raw},          {"登録アクション", Reading::Number},
    {"対象SQL", Reading::Text},          {"終了条件", Reading::Number},
    {"終了アクション", Reading::Number}, {"移行シナリオID", Reading::Number},
    {"表示順", Reading::Number},         {"分割番号", Reading::Given},
    {"更新日時", Reading::Raw},          {"更新者", Reading::Text},
};
// The body text is taken Raw here, while kSeriesManuscript reads it as Text; the two lists are not
// interchangeable.
constexpr ColumnReading kManuscriptCopy[] = {
    {"区分ID", Reading::Given},  {"メール対象", Reading::Number}, {"メール形式", Reading::Number},
    {"タイトル", Reading::Text}, {"件名テキスト", Reading::Text}, {"本文テキスト", Reading::Raw},
    {"表示順", Reading::Number}, {"分割番号", Reading::Given},    {"更新日時", Reading::Raw},
    {"更新者", Reading::Text},
};
// No 分割番号 is written for a step: only its scenario and manuscript ids tie it to a branch, so both
// must be the branch's new ids.
constexpr ColumnReading kStepCopy[] = {
    {"シナリオID", Reading::Given},
    {"ステップNo", Reading::Number},
    {"ステップ名", Reading::Text},
    {"メモ", Reading::Text},
    {"PC原稿ID", Reading::Given},
    {"携帯原稿ID", Reading::Number},
    {"間隔", Reading::Number},
    {"間隔単位", Reading::Number},
    {"配信時間", Reading::Number},
    {"配信フラグ", Reading::Raw},
    {"削除フラグ", Reading::Raw},
    {"ループフラグ", Reading::Raw},
    {"ループステップNo", Reading::Number},
    {"最大ループ回数", Reading::Number},
    {"更新日時", Reading::Raw},
    {"更新者", Reading::Text},
};

// The support series' rows as merged: display orders are the branch's, and a few columns keep
// the support value as it is.
constexpr ColumnReading kSeriesCategory[] = {
    {"分類", Reading::Number},    {"区分名", Reading::Text},  {"表示順", Reading::Given},
    {"分割番号", Reading::Given}, {"更新日時", Reading::Raw}, {"更新者", Reading::Text},
};
// Differs from kScenarioCopy in two columns: アカウントNo passes Raw, and 表示順 is Given so that the
// branch's own numbering can go on.
constexpr ColumnReading kSeriesScenario[] = {
    {"区分ID", Reading::Given},          {"アカウントNo", Reading::Raw},
    {"シナリオ名", Reading::Text},       {"メモ", Reading::Text},
    {"配信対象", Reading::Number},       {"配信フラグ", Reading::Raw},
    {"削除フラグ", Reading::Raw},        {"重複登録", Reading::Raw},
    {"自動登録", Reading::Raw},          {"登録アクション", Reading::Number},
    {"対象SQL", Reading::Text},          {"終了条件", Reading::Number},
    {"終了アクション", Reading::Number}, {"移行シナリオID", Reading::Number},
    {"表示順", Reading::Given},          {"分割番号", Reading::Given},
    {"更新日時", Reading::Raw},          {"更新者", Reading::Text},
};
// Differs from kManuscriptCopy in two columns: 本文テキスト is read as Text and 表示順 is Given.
constexpr ColumnReading kSeriesManuscript[] = {
    {"区分ID", Reading::Given},  {"メール対象", Reading::Number}, {"メール形式", Reading::Number},
    {"タイトル", Reading::Text}, {"件名テキスト", Reading::Text}, {"本文テキスト", Reading::Text},
    {"表示順", Reading::Given},  {"分割番号", Reading::Given},    {"更新日時", Reading::Raw},
    {"更新者", Reading::Text},
};
// Differs from kStepCopy in メモ alone, which passes Raw here.
constexpr ColumnReading kSeriesStep[] = {
    {"シナリオID", Reading::Given},
    {"ステップNo", Reading::Number},
    {"ステップ名", Reading::Text},
    {"メモ", Reading::Raw},
    {"PC原稿ID", Reading::Given},
    {"携帯原稿ID", Reading::Number},
    {"間隔", Reading::Number},
    {"間隔単位", Reading::Number},
    {"配信時間", Reading::Number},
    {"配信フラグ", Reading::Raw},
    {"削除フラグ", Reading::Raw},
    {"ループフラグ", Reading::Raw},
    {"ループステップNo", Reading::Number},
    {"最大ループ回数", Reading::Number},
    {"更新日時", Reading::Raw},
    {"更新者", Reading::Text},
};

// A category, scenario or manuscript of the template (branch 0, or the support database) and its
// counterpart in the branch; categories use the first two members only.
struct IdLink {
    // Old ids are looked up on the template's side, new ids are written on the branch's side. A
    // row the branch already owned is linked to itself, with old and new alike.
    qint32 oldCategory = 0;
    qint32 newCategory = 0;
    qint32 oldId = 0;
    qint32 newId = 0;
};
using IdMap = QList<IdLink>;

// A scenario or manuscript table with what its copies need.
struct Definitions {
    // Held by reference, so the string must outlive the struct; duplicateBranch passes constants
    // of this file.
    const QString& table;
    const char* idColumn;
    std::span<const ColumnReading> columns;
};

QString number(qint32 value) {
    return QString::number(value);
}

qint32 idOf(const jet::Recordset& rs, const QString& column) {
    return vb::CLng(rs.value(column));
}

// The template rows are walked even when nothing was recorded: as one link of zeros.
IdMap walked(const IdMap& map) {
    // With no categories, duplicateDefinitions still runs once and looks for rows under 区分ID=0;
    // without the zero link it would not look at all.
    return map.isEmpty() ? IdMap{IdLink{}} : map;
}

// Adds a copy of the source's current row; the new id is the one the engine hands out at AddNew.
qint32 addCopy(const jet::Recordset& source, jet::Recordset& target, const QString& idColumn,
               std::span<const ColumnReading> columns, const QVariantMap& given) {
    target.AddNew();
    // Read between AddNew and Update, while the new row is the one being edited, so that callers
    // can link the child rows to it.
    const qint32 id = idOf(target, idColumn);
    // Columns marked Given take their value from the map, so the map must name each of them; the
    // others come from the source row.
    ColumnReader::copy(source, target, columns, given);
    target.Update();
    return id;
}

// ---- one further branch from branch 0 ----

IdMap duplicateCategories(jet::Database& db, qint32 branch) {
    const QString select = QStringLiteral("SELECT * FROM ステップメール区分マスタ WHERE 分割番号=");
    const QString order = QStringLiteral(" ORDER BY 区分ID");
    const QString id = QStringLiteral("区分ID");
    IdMap map;
    // Serves twice: first to see whether the branch has categories, then, being empty, as the
    // recordset the copies are added to.
    jet::Recordset own = db.OpenRecordset(select + number(branch) + order);
    if (!own.Eof()) {
        // The branch keeps what it has. A single row is enough to stop the copying from branch 0,
        // so a second run adds no categories.
        for (; !own.Eof(); own.MoveNext()) map.append({idOf(own, id), idOf(own, id)});
        return map;
    }
    // Ordered by id, so the new ids are handed out in the same sequence as the template's.
    jet::Recordset first = db.OpenRecordset(select + QStringLiteral("0") + order);
    for (; !first.Eof(); first.MoveNext()) {
        const qint32 copied = addCopy(first, own, id, kCategoryCopy, {{QStringLiteral("分割番号"), branch}});
        map.append({idOf(first, id), copied});
    }
    return map;
}

// Per category: the branch's own rows map to themselves; a category without any gets branch 0's.
IdMap duplicateDefinitions(jet::Database& db, qint32 branch, const IdMap& categories,
                           const Definitions& def) {
    const QString id = QString::fromUtf8(def.idColumn);
    const QString select = QStringLiteral("SELECT * FROM ") + def.table + QStringLiteral(" WHERE 分割番号=");
    const QString order = QStringLiteral(" ORDER BY ") + id;
    IdMap map;
    // Decided category by category: one may keep its own rows while the next is filled from branch
    // 0.
    for (const IdLink& category : walked(categories)) {
        jet::Recordset own = db.OpenRecordset(select + number(branch) + QStringLiteral(" AND 区分ID=") +
                                              number(category.newCategory) + order);
        if (!own.Eof()) {
            // The links still have to be recorded, since duplicateSteps finds its rows through
            // them.
            for (; !own.Eof(); own.MoveNext())
                map.append({category.newCategory, category.newCategory, idOf(own, id), idOf(own, id)});
            continue;
        }
        // Asks for the template's rows by the old category id, while the copies below are stored
        // under the new one. For a link 3 to 12 it reads 区分ID=3 in branch 0 and writes 区分ID=12.
        jet::Recordset first =
            db.OpenRecordset(select + QStringLiteral("0 AND 区分ID=") + number(category.oldCategory) + order);
        for (; !first.Eof(); first.MoveNext()) {
            const qint32 copied = addCopy(
                first, own, id, def.columns,
                {{QStringLiteral("区分ID"), category.newCategory}, {QStringLiteral("分割番号"), branch}});
            map.append({category.oldCategory, category.newCategory, idOf(first, id), copied});
        }
    }
    return map;
}

// Both the template's step and the branch's are found by this pair of ids, as a step has no branch
// number to filter on.
QString stepQuery(qint32 scenario, qint32 manuscript) {
    return QStringLiteral("SELECT * FROM ステップマスタ WHERE シナリオID=") + number(scenario) +
           QStringLiteral(" AND PC原稿ID=") + number(manuscript);
}

// A template step whose scenario and manuscript both have counterparts is copied once.
void duplicateSteps(jet::Database& db, const IdMap& scenarios, const IdMap& manuscripts) {
    for (const IdLink& scenario : walked(scenarios)) {
        // Tries every scenario with every manuscript: 4 scenarios and 5 manuscripts make 20
        // lookups, and most of the cost lies here when the lists are long.
        for (const IdLink& manuscript : walked(manuscripts)) {
            jet::Recordset first = db.OpenRecordset(stepQuery(scenario.oldId, manuscript.oldId));
            if (first.Eof()) continue;
            jet::Recordset own = db.OpenRecordset(stepQuery(scenario.newId, manuscript.newId));
            // A pair the branch already has is left alone. Where both links point to themselves,
            // the two queries are the same, so such a pair is never added to.
            if (!own.Eof()) continue;
            addCopy(first, own, QStringLiteral("ステップID"), kStepCopy,
                    {{QStringLiteral("シナリオID"), scenario.newId},
                     {QStringLiteral("PC原稿ID"), manuscript.newId}});
        }
    }
}

// The order matters: the definitions need the category links, and the steps need the links of both
// scenarios and manuscripts.
void duplicateBranch(jet::Database& db, qint32 branch) {
    const IdMap categories = duplicateCategories(db, branch);
    const IdMap scenarios =
        duplicateDefinitions(db, branch, categories, {kScenarios, "シナリオID", kScenarioCopy});
    const IdMap manuscripts =
        duplicateDefinitions(db, branch, categories, {kManuscripts, "原稿ID", kManuscriptCopy});
    duplicateSteps(db, scenarios, manuscripts);
}

// ---- the support database's series into one branch ----

struct SeriesSlots {
    // Entries start as zeros, and a new id of 0 later means that nothing was merged there.
    std::array<IdLink, 2> categories{};  // slot k: the k-th support category in display order
    std::array<IdLink, 2> scenarios{};   // the first scenario of each slot's support category
    IdMap manuscripts;                   // the branch's merged manuscripts
};

// The branch's own copy of the series category, the first in display order.
std::optional<qint32> seriesCategory(jet::Database& db, qint32 branch) {
    jet::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT 区分ID,区分名 FROM ステップメール区分マスタ WHERE 分割番号=") +
        number(branch) + QStringLiteral(" ORDER BY 表示順"));
    for (; !rs.Eof(); rs.MoveNext()) {
        if (vb::Text(rs.value(QStringLiteral("区分名"))).compare(kSeriesName, Qt::CaseInsensitive) == 0)
            return idOf(rs, QStringLiteral("区分ID"));
    }
    // Without a match, the support database's category 1 is copied like the others and the
    // numbering starts afresh.
    return std::nullopt;
}

double largestOrder(jet::Database& db, const QString& table, const QString& condition) {
    // MAX without grouping returns one row even when no record matches, so the value is read
    // without an Eof check.
    jet::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT MAX(表示順) AS 最大表示順 FROM ") + table +
                                         QStringLiteral(" WHERE ") + condition);
    return ColumnReader::number(rs.value(QStringLiteral("最大表示順")));
}

QString inBranch(qint32 category, qint32 branch) {
    return QStringLiteral("区分ID=") + number(category) + QStringLiteral(" AND 分割番号=") + number(branch);
}

// Support category 1 is the series itself: a branch that has it already keeps its own.
void mergeCategories(jet::Database& db, jet::Database& support, qint32 branch, std::optional<qint32> series,
                     SeriesSlots& merged) {
    // Raised by one before each added category. With a largest order of 7, two added categories
    // get 8 and 9; if the series is kept, the other one gets 8.
    double order = largestOrder(db, kCategories, QStringLiteral("分割番号=") + number(branch));
    jet::Recordset source =
        support.OpenRecordset(QStringLiteral("SELECT * FROM ステップメール区分マスタ ORDER BY 表示順"));
    // Opened only to add rows to; its existing rows are not read.
    jet::Recordset own =
        db.OpenRecordset(QStringLiteral("SELECT * FROM ステップメール区分マスタ WHERE 分割番号=") +
                         number(branch) + QStringLiteral(" ORDER BY 表示順"));
    const QString id = QStringLiteral("区分ID");
    for (std::size_t slot = 0; !source.Eof(); source.MoveNext(), ++slot) {
        // A third support category raises the error before it is copied; the first two have been
        // added by then.
        if (slot >= merged.categories.size()) vb::raise(kSubscriptOutOfRange, kSource);
        const qint32 supportId = idOf(source, id);
        if (supportId == 1 && series) {
            merged.categories[slot] = {supportId, *series};
            // The loop's own step still runs, so the kept category takes up its slot and the next
            // one goes into the following slot.
            continue;
        }
        order += 1;
        const qint32 added =
            addCopy(source, own, id, kSeriesCategory,
                    {{QStringLiteral("表示順"), order}, {QStringLiteral("分割番号"), branch}});
        merged.categories[slot] = {supportId, added};
    }
}

// Only the first scenario of each support category comes along.
void mergeScenarios(jet::Database& db, jet::Database& support, qint32 branch, double start,
                    SeriesSlots& merged) {
    const QString id = QStringLiteral("シナリオID");
    for (std::size_t slot = 0; slot < merged.categories.size(); ++slot) {
        const IdLink& category = merged.categories[slot];
        jet::Recordset source = support.OpenRecordset(
            QStringLiteral("SELECT * FROM シナリオマスタ WHERE 区分ID=") + number(category.oldCategory));
        jet::Recordset own =
            db.OpenRecordset(QStringLiteral("SELECT * FROM シナリオマスタ ORDER BY シナリオID"));
        // The slot's link is left as it was, so a support category without scenarios brings no
        // steps along.
        if (source.Eof()) continue;
        // Slot 0 goes on from the caller's number, which is used as it stands; slot 1 gets 1.
        const double order = slot == 0 ? start : 1;
        const qint32 added = addCopy(source, own, id, kSeriesScenario,
                                     {{QStringLiteral("区分ID"), category.newCategory},
                                      {QStringLiteral("表示順"), order},
                                      {QStringLiteral("分割番号"), branch}});
        merged.scenarios[slot] = {category.oldCategory, category.newCategory, idOf(source, id), added};
    }
}

void mergeManuscripts(jet::Database& db, jet::Database& support, qint32 branch, double start,
                      SeriesSlots& merged) {
    const QString id = QStringLiteral("原稿ID");
    // The slots are reused for the next branch. Links left from the last one would be found first
    // by counterpart and tie this branch's steps to the other's manuscripts.
    merged.manuscripts.clear();
    double order = start;
    for (std::size_t slot = 0; slot < merged.categories.size(); ++slot) {
        const IdLink& category = merged.categories[slot];
        jet::Recordset source =
            support.OpenRecordset(QStringLiteral("SELECT * FROM ステップ原稿マスタ WHERE 区分ID=") +
                                  number(category.oldCategory) + QStringLiteral(" ORDER BY 原稿ID"));
        jet::Recordset own =
            db.OpenRecordset(QStringLiteral("SELECT * FROM ステップ原稿マスタ ORDER BY 原稿ID"));
        for (; !source.Eof(); source.MoveNext()) {
            // Here the start is the last number in use and is raised before it is written: a start
            // of 5 gives 6, 7 and 8 in slot 0. Manuscripts of slot 1 all get 1.
            const double shown = slot == 0 ? (order += 1) : 1;
            const qint32 added = addCopy(source, own, id, kSeriesManuscript,
                                         {{QStringLiteral("区分ID"), category.newCategory},
                                          {QStringLiteral("表示順"), shown},
                                          {QStringLiteral("分割番号"), branch}});
            merged.manuscripts.append({category.oldCategory, category.newCategory, idOf(source, id), added});
        }
    }
}

template <class Links>
qint32 counterpart(const Links& links, double supportId) {
    // The id arrives as a double, which holds every qint32 exactly, so comparing with == is
    // reliable. The template lets the array of scenarios and the list of manuscripts share the
    // search.
    const auto found =
        std::find_if(links.begin(), links.end(), [&](const IdLink& link) { return link.oldId == supportId; });
    // 0 stands for no counterpart; an unfilled slot leads to the same answer, since its new id is
    // 0 too.
    return found == links.end() ? 0 : found->newId;
}

// A support step comes along when both its scenario and its manuscript were merged.
void mergeSteps(jet::Database& db, jet::Database& support, const SeriesSlots& merged) {
    // The whole step table is read once and filtered below; its order decides the sequence in
    // which the new step ids are given.
    jet::Recordset source =
        support.OpenRecordset(QStringLiteral("SELECT * FROM ステップマスタ ORDER BY PC原稿ID"));
    jet::Recordset own = db.OpenRecordset(QStringLiteral("SELECT * FROM ステップマスタ ORDER BY ステップID"));
    for (; !source.Eof(); source.MoveNext()) {
        const double scenarioId = ColumnReader::number(source.value(QStringLiteral("シナリオID")));
        const double manuscriptId = ColumnReader::number(source.value(QStringLiteral("PC原稿ID")));
        // No merged manuscript at all: the support series is incomplete.
        if (merged.manuscripts.isEmpty()) vb::raise(kSubscriptOutOfRange, kSource);
        const qint32 scenario = counterpart(merged.scenarios, scenarioId);
        const qint32 manuscript = counterpart(merged.manuscripts, manuscriptId);
        // Steps of a support scenario that was not the first of its category end here, as only
        // that first one has a link.
        if (scenario == 0 || manuscript == 0) continue;
        addCopy(source, own, QStringLiteral("ステップID"), kSeriesStep,
                {{QStringLiteral("シナリオID"), scenario}, {QStringLiteral("PC原稿ID"), manuscript}});
    }
}

}  // namespace

// A single branch has nothing to share: no caption is shown then, and the bar is left as it was.
bool cZelkDbConvertCore::StepMailDuplicateBranches() {
    return runTable({.procedure = QStringLiteral("Doステップ分割"), .barEnd = BarEnd::WhenShown},
                    [this](bool& result) {
                        const qint16 branches = utilities_->CountNumberedTables(oldDb_, kBranchCountTable);
                        // Branch 0 is the template and counts as one, so copying needs at least
                        // two.
                        if (branches >= 2) {
                            beginSecondary(tableCaption(QStringLiteral("分割用ステップ")));
                            for (qint32 branch = 1; branch < branches; ++branch) {
                                duplicateBranch(newDb_, branch);
                                // With 3 branches this reports 1 and then 2 of 3.
                                reportRowProgress(branches, branch, RowBar::EmptyCapped);
                            }
                        }
                        // Having nothing to copy counts as success as well.
                        result = true;
                    }) == ProcedureResult::True;
}

bool cZelkDbConvertCore::Doステップメールコンバート() {
    return runTable(QStringLiteral("Doステップメールコンバート"),
                    QStringLiteral("コンバート中 → ステップメールコンバート"), [this](bool& result) {
                        mergeStepMailSeries();
                        // Reached only when the merge returns, so an error thrown on the way does
                        // not set it.
                        result = true;
                    }) == ProcedureResult::True;
}

void cZelkDbConvertCore::mergeStepMailSeries() {
    const qint16 branches = utilities_->CountNumberedTables(oldDb_, kBranchCountTable);
    // A single branch would give 4 * 0 = 0, so the total is kept at 4 or more.
    const qint32 total = std::max(4 * (branches - 1), 4);
    qint32 done = 0;
    // Shared by the steps of one branch and reused by the next: mergeCategories writes the
    // category slots anew and mergeManuscripts empties its list.
    SeriesSlots merged;
    for (qint32 branch = 0; branch < branches; ++branch) {
        // Must be looked up before mergeCategories, since it has to tell whether the branch held
        // the series beforehand.
        const std::optional<qint32> series = seriesCategory(newDb_, branch);
        // Overwritten once the support database lists a category; with none listed, slot 0 still
        // names the branch's series for the numbering below.
        if (series) merged.categories[0] = {*series, *series};
        mergeCategories(newDb_, convertDb_, branch, series, merged);
        reportRowProgress(total, ++done, RowBar::EmptyCapped);
        // The series' numbering goes on after what the branch's series category holds already.
        const qint32 home = merged.categories[0].newCategory;
        // The two starts differ by one on purpose of their use: with a largest order of 5,
        // scenarios receive 6 and write it directly, while manuscripts receive 5 and raise it
        // first.
        const double scenarioStart =
            series ? largestOrder(newDb_, kScenarios, inBranch(home, branch)) + 1 : 1;
        mergeScenarios(newDb_, convertDb_, branch, scenarioStart, merged);
        const double manuscriptStart =
            series ? largestOrder(newDb_, kManuscripts, inBranch(home, branch)) : 0;
        mergeManuscripts(newDb_, convertDb_, branch, manuscriptStart, merged);
        reportRowProgress(total, ++done, RowBar::EmptyCapped);
        // Comes last because it relies on the scenario and manuscript links of this very branch.
        mergeSteps(newDb_, convertDb_, merged);
        reportRowProgress(total, ++done, RowBar::EmptyCapped);
    }
}
