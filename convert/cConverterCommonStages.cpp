// The four stages of cConverterCommon, their key lists and what each key runs.
#include "convert/cConverterCommon.h"

#include "convert/ProcedureTimer.h"
#include "platform/fs/FileSystem.h"
#include "platform/vb/Clock.h"
#include "platform/vb/Events.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "services/ErrorReport.h"
#include "services/RunShortfalls.h"
#include "services/cFastAddStringEx.h"
#include "services/cLogger2.h"
#include "services/cProcessProgress.h"
#include "services/cStopWatch.h"
#include "services/mShlwVB.h"

#include <QHash>
#include <QStringList>

#include <utility>

namespace {

// The longest keys that ran wait for their settle, as the engine's batches wait for their commit:
// each settle is a commit of four syncs and more, and at a second a large run settled about once a
// second.
constexpr quint32 kMillisecondsPerKeySettle = 5000;

enum class Stage { Master, System, Mail, Log };

// Table keys in list order, each run by one procedure of the database core in one stage.
struct TableProcedure {
    const char* key;
    Stage stage;
    const char* name;  // the procedure's name, as its log label has it
    ProcedureResult (*run)(IDbConvertCore& core, const QString& key);
    bool branchOnly;  // run with application type 1 only
};

#define PLAIN(procedure) #procedure, [](IDbConvertCore & core, const QString&) { return core.procedure(); }
#define KEYED(procedure) \
#procedure, [](IDbConvertCore & core, const QString& key) { return core.procedure(key); }

const TableProcedure kTableProcedures[] = {
    {"共通定義マスタ", Stage::Master, PLAIN(Do共通定義), false},
    {"種目マスタ", Stage::Master, PLAIN(Do種目), false},
    {"特選マスタ", Stage::Master, PLAIN(Do特選), false},
    {"特色マスタ", Stage::Master, PLAIN(Do特色), false},
    {"エリアマスタ", Stage::Master, PLAIN(Doエリア), false},
    {"沿線マスタ", Stage::Master, PLAIN(Do沿線), false},
    {"駅名マスタ", Stage::Master, PLAIN(Do駅名), false},
    {"エリア駅", Stage::Master, PLAIN(Doエリア駅), false},
    {"B_間取マスタ", Stage::Master, PLAIN(Do間取), false},
    {"検索条件マスタ", Stage::Master, PLAIN(Do検索条件), false},
    {"固定キーマスタ", Stage::Master, PLAIN(Do固定キー), false},
    {"アクションマスタ", Stage::Master, PLAIN(Doアクション), false},
    {"ルールマスタ", Stage::Master, PLAIN(Doルール), false},
    {"ランクマスタ", Stage::Master, PLAIN(Doランク), false},
    {"T_取扱物件", Stage::Master, KEYED(Do物件), false},
    {"T_不要物件", Stage::Master, KEYED(Do物件), false},
    {"諸費用マスタ", Stage::Master, PLAIN(Do諸費用), false},
    {"価格履歴マスタ", Stage::Master, PLAIN(Do価格履歴), false},
    {"物件分類変更履歴", Stage::Master, PLAIN(Do物件分類履歴), false},
    {"顧客マスタ", Stage::Master, PLAIN(Do顧客), false},
    {"顧客希望管理", Stage::Master, PLAIN(Do顧客希望), false},
    {"送信済みリスト", Stage::Master, PLAIN(Do送信済み), false},
    {"スケジュールマスタ", Stage::Master, PLAIN(Doスケジュール), false},
    {"スケジュール管理", Stage::Master, PLAIN(Doスケジュール管理), false},
    {"接客状況マスタ", Stage::Master, PLAIN(Do接客状況), false},
    {"帯送信用雛型説明マスタ", Stage::Master, PLAIN(Do帯送信用雛型説明), false},
    {"業者マスタ", Stage::Master, PLAIN(Do業者), false},
    {"業者FAXリスト", Stage::Master, PLAIN(Do業者FAX), false},
    {"口座番号マスタ", Stage::Master, PLAIN(Do口座番号), false},
    {"データパスマスタ", Stage::Master, PLAIN(Doデータパスマスタ), false},
    {"客付ダウンロードマスタ", Stage::Master, PLAIN(Do客付ダウンロードマスタ), false},
    {"一覧表マスタ", Stage::Master, PLAIN(Do一覧表), false},
    {"履歴マスタ", Stage::Master, PLAIN(Do印刷タイトル履歴), false},
    {"図面マスタ", Stage::Master, PLAIN(Do図面), false},
    {"評価条件マスタ", Stage::Master, PLAIN(Do評価), false},
    {"評価点マスタ", Stage::Master, PLAIN(Do評価点), false},
    {"駅別一覧表示マスタ", Stage::Master, PLAIN(DoHP駅別), false},
    {"詳細画面表示マスタ", Stage::Master, PLAIN(DoHP詳細), false},
    {"HP追加タグマスタ", Stage::Master, PLAIN(DoHPタグ), false},
    {"雛形署名マスタ", Stage::Master, PLAIN(Do雛型署名), false},
    {"雛形説明マスタ", Stage::Master, PLAIN(Do雛形説明), false},
    {"重複処理マスタ", Stage::Master, PLAIN(Do重複項目), false},
    {"緯度経度マスタ", Stage::Master, PLAIN(Do緯度経度), false},
    {"オプション機能マスタ", Stage::Master, PLAIN(Doオプション機能), false},
    {"郵便番号", Stage::Master, KEYED(Do郵便番号), false},
    {"郵便番号_顧客", Stage::Master, KEYED(Do郵便番号), false},
    {"検索条件グループマスタ", Stage::Master, PLAIN(Do検索条件グループマスタ), false},
    {"物件削除履歴", Stage::Master, PLAIN(Do物件削除履歴), false},
    {"Category", Stage::Master, PLAIN(DoCategory), false},
    {"Recommend", Stage::Master, PLAIN(DoRecommend), false},
    {"Trait", Stage::Master, PLAIN(DoTrait), false},
    {"SearchConditions", Stage::Master, PLAIN(DoSearchConditions), false},
    {"SearchSet", Stage::Master, PLAIN(DoSearchSet), false},
    {"CategoryType", Stage::Master, PLAIN(DoCategoryType), false},
    {"Kind", Stage::Master, PLAIN(DoKind), false},
    {"ステップ認証マスタ", Stage::Master, PLAIN(Doステップ認証), false},
    {"ステップメール区分マスタ", Stage::Master, PLAIN(Doステップメール区分マスタ), false},
    {"シナリオマスタ", Stage::Master, PLAIN(Doシナリオ), false},
    {"ステップマスタ", Stage::Master, PLAIN(Doステップ), false},
    {"ステップ原稿マスタ", Stage::Master, PLAIN(Doステップ原稿), false},
    {"配信顧客リスト", Stage::Master, PLAIN(Do配信顧客), false},
    {"配信予定リスト", Stage::Master, PLAIN(Do配信予定), false},
    {"配信履歴リスト", Stage::Master, PLAIN(Do配信履歴), false},
    {"ルールシナリオ", Stage::Master, PLAIN(Doルールシナリオ), false},
    {"管理者マスタ", Stage::Master, PLAIN(Do管理者), false},
    {"画像マスタ", Stage::Master, PLAIN(Do画像マスタ), false},
    {"VPN共通定義マスタ", Stage::Master, PLAIN(DoVPN共通定義), true},
    {"VPN管理者マスタ", Stage::Master, PLAIN(DoVPN管理者), true},
    {"VPNマスタ", Stage::Master, PLAIN(DoVPNマスタ), true},
    {"棟マスタ", Stage::Master, PLAIN(Do棟マスタ), false},
    {"棟物件", Stage::Master, PLAIN(Do棟物件), false},
    {"棟削除履歴", Stage::Master, PLAIN(Do棟削除履歴), false},
    {"お勧め一覧", Stage::Master, PLAIN(Doお勧め一覧), false},
    {"メールアカウントマスタ", Stage::Mail, PLAIN(Doメールアカウント), false},
    {"メールフォルダ", Stage::Mail, PLAIN(Doメールフォルダ), false},
    {"メッセージIDマスタ", Stage::Mail, PLAIN(DoメールID), false},
    {"仕訳マスタ", Stage::Mail, PLAIN(Do仕訳ルール), false},
    {"迷惑メールマスタ", Stage::Mail, PLAIN(Do迷惑メール), false},
    {"DL禁止マスタ", Stage::Mail, PLAIN(DoDL禁止), false},
};

#undef PLAIN
#undef KEYED

struct Exclusions {
    bool draw;
    bool html;
    bool jpeg;
    bool temp;
};

enum class EditionRule {
    Any,
    Edition2,           // run with edition 2 only; no step otherwise
    Edition2StepAlways  // run with edition 2 only; the key takes its step with any edition
};

// Folder keys in list order, in lower case, each run by one procedure of the file core in one stage.
struct FolderProcedure {
    const char* key;
    Stage stage;
    const char* name;  // the procedure's name, as its log label has it
    ProcedureResult (*run)(IFileConvertCore& core, const Exclusions& exclusions);
    EditionRule rule;
};

#define PLAIN(procedure) \
#procedure, [](IFileConvertCore & core, const Exclusions&) { return core.procedure(); }
#define EXCLUDING(procedure, flag)          \
#procedure, [](IFileConvertCore & core, \
                   const Exclusions& exclusions) { return core.procedure(exclusions.flag); }

const FolderProcedure kFolderProcedures[] = {
    {"system", Stage::System, PLAIN(DoSystem), EditionRule::Any},
    {"draw", Stage::System, EXCLUDING(DoDraw, draw), EditionRule::Any},
    {"html", Stage::System, EXCLUDING(DoHtml, html), EditionRule::Any},
    {"icon", Stage::System, PLAIN(DoIcon), EditionRule::Any},
    {"log", Stage::Log, PLAIN(DoLog), EditionRule::Any},
    {"mail", Stage::Mail, PLAIN(DoMail), EditionRule::Any},
    {"plan", Stage::System, PLAIN(DoPlan), EditionRule::Any},
    {"output", Stage::System, PLAIN(DoOutput), EditionRule::Any},
    {"reins", Stage::System, PLAIN(DoReins), EditionRule::Any},
    {"agent", Stage::System, PLAIN(DoAgent), EditionRule::Any},
    {"jpeg", Stage::System, EXCLUDING(DoJpeg, jpeg), EditionRule::Any},
    {"temp", Stage::System, EXCLUDING(DoTemp, temp), EditionRule::Any},
    {"placement", Stage::System, PLAIN(DoPlacement), EditionRule::Edition2StepAlways},
    {"adv", Stage::System, PLAIN(DoAdv), EditionRule::Edition2},
    {"sns", Stage::System, PLAIN(DoSns), EditionRule::Edition2},
    {"plugin", Stage::System, PLAIN(DoPlugin), EditionRule::Edition2},
    {"db", Stage::System, PLAIN(DoDb), EditionRule::Edition2},
    {"dyn", Stage::System, PLAIN(DoDyn), EditionRule::Edition2},
    {"inquiry", Stage::System, PLAIN(DoInquiry), EditionRule::Any},
    {"filemanager", Stage::System, PLAIN(DoFileManager), EditionRule::Any},
    {"custfilemanager", Stage::System, PLAIN(DoCustFileManager), EditionRule::Any},
    {"zipup", Stage::System, PLAIN(DoZipup), EditionRule::Any},
};

#undef PLAIN
#undef EXCLUDING

// Procedures of one stage by key: table keys exactly, folder keys in lower case.
template <class Procedure, std::size_t N>
QHash<QString, const Procedure*> indexed(const Procedure (&table)[N], Stage stage) {
    QHash<QString, const Procedure*> byKey;
    for (const Procedure& procedure : table)
        if (procedure.stage == stage) byKey.insert(QString::fromUtf8(procedure.key), &procedure);
    return byKey;
}

const TableProcedure* tableProcedure(Stage stage, const QString& key) {
    static const QHash<QString, const TableProcedure*> master = indexed(kTableProcedures, Stage::Master);
    static const QHash<QString, const TableProcedure*> mail = indexed(kTableProcedures, Stage::Mail);
    return (stage == Stage::Master ? master : mail).value(key);
}

const FolderProcedure* folderProcedure(Stage stage, const QString& key) {
    static const QHash<QString, const FolderProcedure*> byStage[] = {
        {},
        indexed(kFolderProcedures, Stage::System),
        indexed(kFolderProcedures, Stage::Mail),
        indexed(kFolderProcedures, Stage::Log)};
    return byStage[int(stage)].value(vb::LCase(key));
}

template <class Procedure, std::size_t N>
QString listText(const Procedure (&table)[N]) {
    QStringList keys;
    for (const Procedure& procedure : table) keys.append(QString::fromUtf8(procedure.key));
    return keys.join(QLatin1Char(','));
}

// The cores' class names, the first part of their procedures' log labels.
const QString kDbCoreName = QStringLiteral("cZelkDbConvertCore");
const QString kFileCoreName = QStringLiteral("cZelkFileConvertCore");

QString procedureLabel(const QString& core, const char* procedure) {
    return QStringLiteral("[") + core + QLatin1Char('.') + QString::fromUtf8(procedure) + QLatin1Char(']');
}

const QString kMasterStage = QStringLiteral("MasterToConvert");
const QString kSystemStage = QStringLiteral("SystemToConvert");
const QString kMailStage = QStringLiteral("MailToConvert");
const QString kLogStage = QStringLiteral("LogToConvert");

// The record that a key is done, with the time it took.
void logKeyTime(const QString& stage, const QString& key, qint32 milliseconds) {
    Logger().InfoOut(stage + QLatin1Char('.') + key + QStringLiteral(" の処理時間：") +
                     FromTimeInterval(milliseconds));
}

QString stageName(int stage) {
    static const QString names[] = {kMasterStage, kSystemStage, kMailStage, kLogStage};
    return names[stage];
}

}  // namespace

QString cConverterCommon::DatabaseList() {
    static const QString text = listText(kTableProcedures);
    return text;
}

QString cConverterCommon::FolderList() {
    static const QString text = listText(kFolderProcedures);
    return text;
}

bool cConverterCommon::beginStage(const QString& stage, const QString& caption) {
    if (abort_) return false;
    logLabel(stage);
    showPrimaryCaption(caption);
    return true;
}

void cConverterCommon::endStage(const QString& stage, cStopWatch& stageWatch) {
    if (dbCore_) dbCore_->endOfStage();
    stageWatch.Stoped();
    Logger().InfoOut(stage + QStringLiteral(" の処理時間：") +
                     FromTimeInterval(stageWatch.ElapsedMilliseconds()));
}

// Keys that ran within five seconds of the last settle are settled together: one commit and one sync
// for many small keys instead of four syncs and a file-system sync each. The promise is kept, only
// ordered per group: a key counts as done (its time record, its success) once what it wrote is on
// disk, never before. A run cut off between two settles leaves the keys since the last one not
// done, as a run cut off inside a key does (the engine may have committed part of their rows; a
// rerun converges). A commit lost meanwhile fails the last key that ran, and none of the group
// counts. The keys that ran are settled first before a key is passed over, before a failure or an
// abort is recorded and at the stage's end. In the log, the time records of a group follow its last
// procedure (after that procedure's own messages, a failure's included): each is written when its
// key became done. The primary bar only shows the pace of the work: it steps as each procedure ends.
bool cConverterCommon::walkKeys(const QString& stage, const cSubItems& keys, cStopWatch& keyWatch,
                                const KeyHandler& handler) {
    unsettled_.clear();
    lastSettleTick_ = vb::clock().tickCount();
    for (const cSubItemPtr& entry : keys) {
        vb::DoEvents();
        keyWatch.StartNew();
        const QString& key = entry->Key();
        // While the flag is set every remaining key takes its step without running.
        if (!abort_) {
            const std::optional<ProcedureResult> result = runKey(stage, key, handler);
            if (!result) continue;
            switch (*result) {
                case ProcedureResult::Missing:
                    runningProcedure_.clear();
                    if (!settleKeys(stage)) return false;
                    passOver(stage, key);
                    continue;
                case ProcedureResult::False:
                case ProcedureResult::Empty: {
                    const Stop stop{runningProcedure_, runningItem_, LastReportedLabel()};
                    runningProcedure_.clear();
                    if (settleKeys(stage)) failed_ = stop;
                    return false;
                }
                case ProcedureResult::True:
                    if (progress_) progress_->StepPrimary();
                    keyWatch.Stoped();
                    unsettled_.append({key, runningProcedure_,
                                       runningProcedure_.isEmpty() ? QString() : runningItem_,
                                       keyWatch.ElapsedMilliseconds()});
                    runningProcedure_.clear();
                    if (vb::clock().tickCount() - lastSettleTick_ >= kMillisecondsPerKeySettle &&
                        !settleKeys(stage))
                        return false;
                    continue;
            }
        }
        if (!settleKeys(stage)) return false;
        if (progress_) progress_->StepPrimary();
        keyWatch.Stoped();
        logKeyTime(stage, key, keyWatch.ElapsedMilliseconds());
    }
    return settleKeys(stage);
}

// An error that escapes the procedure fails the run; the keys that ran before it still count.
std::optional<ProcedureResult> cConverterCommon::runKey(const QString& stage, const QString& key,
                                                        const KeyHandler& handler) {
    try {
        return handler(key);
    } catch (const vb::VbError&) {
        settleKeys(stage);
        throw;
    }
}

bool cConverterCommon::settleKeys(const QString& stage) {
    lastSettleTick_ = vb::clock().tickCount();
    if (unsettled_.isEmpty()) return true;
    const QList<UnsettledKey> keys = std::exchange(unsettled_, {});
    const UnsettledKey& last = keys.last();
    // A commit that failed lost rows of any of them; the last one that ran is named.
    if (!settled(last.procedure.isEmpty() ? label(stage) : last.procedure, last.item)) return false;
    fs::syncDeferred();
    for (const UnsettledKey& done : keys) {
        if (!done.procedure.isEmpty()) succeededKeys_.insert(done.key);
        logKeyTime(stage, done.key, done.milliseconds);
    }
    return true;
}

// A key that is passed over is never hidden: the run says which keys were not converted.
void cConverterCommon::passOver(const QString& stage, const QString& key) {
    passedOver_.append(key);
    Logger().WarnOut(stage + QLatin1Char('.') + key +
                     QStringLiteral(" はコンバートする処理がないため、コンバートしていません"));
    appendResult(key + QStringLiteral(" はコンバートする処理がないため、コンバートしていません。"));
}

// A table key runs its procedure in its stage, with application type 1 for the branch-only keys; a
// missing core leaves every key without its procedure.
cConverterCommon::KeyHandler cConverterCommon::tableKeys(int stage) {
    return [this, stage](const QString& key) -> std::optional<ProcedureResult> {
        const TableProcedure* procedure = tableProcedure(Stage(stage), key);
        if (!procedure || (procedure->branchOnly && applicationType_ != 1)) return std::nullopt;
        if (!dbCore_) return ProcedureResult::Missing;
        runningProcedure_ = procedureLabel(kDbCoreName, procedure->name);
        runningItem_ = key;
        ForgetReportedLabel();
        return ProcedureTimer::measure(stageName(stage), runningProcedure_ + QLatin1Char(' ') + key,
                                       [&] { return procedure->run(*dbCore_, key); });
    };
}

// A folder key runs under the edition rule read from the file core; a key that takes its step
// without running answers True.
cConverterCommon::KeyHandler cConverterCommon::folderKeys(int stage) {
    return [this, stage](const QString& key) -> std::optional<ProcedureResult> {
        const FolderProcedure* procedure = folderProcedure(Stage(stage), key);
        if (!procedure) return std::nullopt;
        if (!fileCore_) return ProcedureResult::Missing;
        if (procedure->rule != EditionRule::Any && fileCore_->ConvertEdition() != 2) {
            if (procedure->rule == EditionRule::Edition2StepAlways) return ProcedureResult::True;
            return std::nullopt;
        }
        runningProcedure_ = procedureLabel(kFileCoreName, procedure->name);
        runningItem_ = key + QStringLiteral(" フォルダ");
        ForgetReportedLabel();
        const Exclusions exclusions{exclusionDraw_, exclusionHtml_, exclusionJpeg_, exclusionTemp_};
        return ProcedureTimer::measure(stageName(stage), runningProcedure_ + QLatin1Char(' ') + key,
                                       [&] { return procedure->run(*fileCore_, exclusions); });
    };
}

void cConverterCommon::handDbCoreMasterSettings() {
    if (!dbCore_) return;
    dbCore_->setOldDatabase(database(&IDatabaseSet::OldDatabase));
    dbCore_->setNewDatabase(database(&IDatabaseSet::NewDatabase));
    dbCore_->setOldMailDatabase(database(&IDatabaseSet::OldMailDatabase));
    dbCore_->setNewMailDatabase(database(&IDatabaseSet::NewMailDatabase));
    dbCore_->setConvertDatabase(database(&IDatabaseSet::ConvertDatabase));
    dbCore_->setProcessProgress(progress_);
    dbCore_->setOldApplicationFiles(oldApplicationFiles_);
    dbCore_->setProcessedSourceFiles(processedSource_);
    dbCore_->setProcessedTargetFiles(processedTarget_);
    dbCore_->setOldApplicationPath(oldApplicationPath_);
    dbCore_->setConvertEdition(edition_);
}

bool cConverterCommon::MasterToConvert() {
    if (!beginStage(kMasterStage, QStringLiteral("マスタデータをコンバート中です..."))) return false;
    ensureDbCore();
    cStopWatch stageWatch;
    cStopWatch keyWatch;
    stageWatch.StartNew();
    handDbCoreMasterSettings();
    if (!walkKeys(kMasterStage, tableKeys_, keyWatch, tableKeys(int(Stage::Master)))) return false;
    if (dbCore_) {
        if (!closingPass(kMasterStage, QStringLiteral("[cZelkDbConvertCore.Change_緯度経度]"),
                         [this] { dbCore_->Change_緯度経度(); }) ||
            !closingPass(kMasterStage, QStringLiteral("[cZelkDbConvertCore.Change_画像マスタ]"),
                         [this] { dbCore_->Change_画像マスタ(); }))
            return false;
    }
    endStage(kMasterStage, stageWatch);
    return true;
}

// A closing pass only records its own failures and the run goes on, but what it left undone is
// not done: the run ends as not complete, naming it. A commit that failed while it ran (the timer's
// included, whichever call met it) lost rows: that fails the stage, named after the pass.
bool cConverterCommon::closingPass(const QString& stage, const QString& procedure,
                                   const std::function<void()>& pass) {
    ForgetReportedLabel();
    ProcedureTimer::measure(stage, procedure, pass);
    if (!LastReportedLabel().isEmpty())
        Shortfalls().Add(procedure + QStringLiteral(" はエラーのため完了していません。"));
    return settled(procedure);
}

bool cConverterCommon::settled(const QString& procedure) {
    return settled(procedure, procedure == runningProcedure_ ? runningItem_ : QString());
}

bool cConverterCommon::settled(const QString& procedure, const QString& item) {
    if (!databaseSet_) return true;
    try {
        databaseSet_->Settle();
        return true;
    } catch (const vb::VbError& error) {
        ReportError(procedure, error);
        failed_ = {procedure, item, procedure};
        return false;
    }
}

// The movie check deletes every movie row whose file it cannot find, so it may run only when the
// html and jpeg folders were both copied in this run: not after an abort, an exclusion, a failure
// or a folder procedure that does not exist.
bool cConverterCommon::imageCheckAllowed() const {
    return !abort_ && !exclusionHtml_ && !exclusionJpeg_ && succeededKeys_.contains(QStringLiteral("html")) &&
           succeededKeys_.contains(QStringLiteral("jpeg"));
}

bool cConverterCommon::runImageCheck() {
    if (!imageCheckAllowed()) {
        Logger().InfoOut(QStringLiteral("PhotoMastEggDataCheck は html と jpeg のフォルダがこの実行で") +
                         QStringLiteral("コンバートされていないため、実行しませんでした"));
        return true;
    }
    ensureDbCore();
    if (!dbCore_) return true;
    dbCore_->setOldDatabase(database(&IDatabaseSet::OldDatabase));
    dbCore_->setNewDatabase(database(&IDatabaseSet::NewDatabase));
    dbCore_->setProcessProgress(progress_);
    dbCore_->setProcessedSourceFiles(processedSource_);
    dbCore_->setProcessedTargetFiles(processedTarget_);
    const QString check = QStringLiteral("[cZelkDbConvertCore.PhotoMastEggDataCheck]");
    bool checked = false;
    if (!closingPass(kSystemStage, check, [&] { checked = dbCore_->PhotoMastEggDataCheck(); })) return false;
    if (!checked) return true;
    for (const QString& table : {QStringLiteral("T_取扱物件"), QStringLiteral("T_不要物件")})
        if (!closingPass(kSystemStage, QStringLiteral("[cZelkDbConvertCore.BukkenMastDataCheck] ") + table,
                         [&] { dbCore_->BukkenMastDataCheck(table); }))
            return false;
    return true;
}

bool cConverterCommon::SystemToConvert() {
    if (!beginStage(kSystemStage, QStringLiteral("システムファイルをコンバート中です..."))) return false;
    ensureFileCore();
    cStopWatch stageWatch;
    cStopWatch keyWatch;
    stageWatch.StartNew();
    handFileCoreSettings(true);
    if (!walkKeys(kSystemStage, folderKeys_, keyWatch, folderKeys(int(Stage::System)))) return false;
    if (!runImageCheck()) return false;
    endStage(kSystemStage, stageWatch);
    return true;
}

// The system pass also gives the support database and the product name, and builds the property
// query its settings conversion needs.
void cConverterCommon::handFileCoreSettings(bool systemPass) {
    if (!fileCore_) return;
    fileCore_->setOldDatabase(database(&IDatabaseSet::OldDatabase));
    fileCore_->setNewDatabase(database(&IDatabaseSet::NewDatabase));
    if (systemPass) fileCore_->setConvertDatabase(database(&IDatabaseSet::ConvertDatabase));
    fileCore_->setProcessProgress(progress_);
    fileCore_->setOldApplicationFiles(oldApplicationFiles_);
    fileCore_->setProcessedSourceFiles(processedSource_);
    fileCore_->setProcessedTargetFiles(processedTarget_);
    if (systemPass) fileCore_->setSystemName(applicationName_);
    fileCore_->setOldApplicationPath(oldApplicationPath_);
    fileCore_->setOldInstallation(oldInstallation_);
    fileCore_->setConvertEdition(edition_);
    fileCore_->setForceOverride(forceOverride_);
    fileCore_->setVersionMark(versionMark_);
    if (systemPass) fileCore_->InitPropertySql();
}

bool cConverterCommon::MailToConvert() {
    if (!beginStage(kMailStage, QStringLiteral("メールデータをコンバート中です..."))) return false;
    ensureDbCore();
    ensureFileCore();
    cStopWatch stageWatch;
    cStopWatch keyWatch;
    stageWatch.StartNew();
    if (dbCore_) {
        dbCore_->setOldMailDatabase(database(&IDatabaseSet::OldMailDatabase));
        dbCore_->setNewMailDatabase(database(&IDatabaseSet::NewMailDatabase));
        dbCore_->setProcessProgress(progress_);
        dbCore_->setConvertEdition(edition_);
    }
    if (!walkKeys(kMailStage, tableKeys_, keyWatch, tableKeys(int(Stage::Mail)))) return false;
    handFileCoreSettings(false);
    if (!walkKeys(kMailStage, folderKeys_, keyWatch, folderKeys(int(Stage::Mail)))) return false;
    endStage(kMailStage, stageWatch);
    return true;
}

bool cConverterCommon::LogToConvert() {
    if (!beginStage(kLogStage, QStringLiteral("ログファイルをコンバート中です..."))) return false;
    ensureFileCore();
    cStopWatch stageWatch;
    cStopWatch keyWatch;
    stageWatch.StartNew();
    handFileCoreSettings(false);
    if (!walkKeys(kLogStage, folderKeys_, keyWatch, folderKeys(int(Stage::Log)))) return false;
    endStage(kLogStage, stageWatch);
    return true;
}
