/*
 * Drives whole conversions through the fixture's driver with fake cores, then checks what the run
 * left behind: the journal of core calls, the keys that took a progress step, the log records, the
 * captions and the result text. A test first scripts the journal, with a return value per
 * procedure or an onCall hook that fires inside a call, and then calls Convert with a selection
 * string whose four characters switch the master, system, mail and log stages. The two key tables
 * give the expected order, and parameterized suites cover step counts, failures and the gate on
 * the movie check. Driver and journal live for one test, so tests that convert twice see counts
 * that add up and scripts that stay in force.
 */
#include "DriverFixture.h"

#include "convert/ProcedureTimer.h"
#include "tests/convert/FolderKeyProcedures.h"

#include "platform/vb/VbError.h"
#include "services/ErrorReport.h"
#include "services/RunShortfalls.h"

#include <iterator>
#include <tuple>

namespace {

// These procedures belong to the three keys that run for application type 1 and are left out for
// type 0, which is why the master stage takes 73 steps in one case and 70 in the other.
const QStringList kVpnProcedures = {"DoVPN共通定義", "DoVPN管理者", "DoVPNマスタ"};
// None of these six runs in edition 1, yet the system stage loses only five steps there, 20 down
// to 15, because the placement key still takes its step without its procedure being called.
const QStringList kEdition2Procedures = {"DoPlacement", "DoAdv", "DoSns", "DoPlugin", "DoDb", "DoDyn"};

// A key and its procedure as the fake cores note the call.
using KeyProcedure = FolderKeyProcedure;

// The table keys in list order with the procedure each runs: keys 1 to 73 in the master stage, the
// rest in the mail stage.
const KeyProcedure kTableKeys[] = {
    {"共通定義マスタ", "Do共通定義"},
    {"種目マスタ", "Do種目"},
    {"特選マスタ", "Do特選"},
    {"特色マスタ", "Do特色"},
    {"エリアマスタ", "Doエリア"},
    {"沿線マスタ", "Do沿線"},
    {"駅名マスタ", "Do駅名"},
    {"エリア駅", "Doエリア駅"},
    {"B_間取マスタ", "Do間取"},
    {"検索条件マスタ", "Do検索条件"},
    {"固定キーマスタ", "Do固定キー"},
    {"アクションマスタ", "Doアクション"},
    {"ルールマスタ", "Doルール"},
    {"ランクマスタ", "Doランク"},
    {"T_取扱物件", "Do物件(T_取扱物件)"},
    {"T_不要物件", "Do物件(T_不要物件)"},
    {"諸費用マスタ", "Do諸費用"},
    {"価格履歴マスタ", "Do価格履歴"},
    {"物件分類変更履歴", "Do物件分類履歴"},
    {"顧客マスタ", "Do顧客"},
    {"顧客希望管理", "Do顧客希望"},
    {"送信済みリスト", "Do送信済み"},
    {"スケジュールマスタ", "Doスケジュール"},
    {"スケジュール管理", "Doスケジュール管理"},
    {"接客状況マスタ", "Do接客状況"},
    {"帯送信用雛型説明マスタ", "Do帯送信用雛型説明"},
    {"業者マスタ", "Do業者"},
    {"業者FAXリスト", "Do業者FAX"},
    {"口座番号マスタ", "Do口座番号"},
    {"データパスマスタ", "Doデータパスマスタ"},
    {"客付ダウンロードマスタ", "Do客付ダウンロードマスタ"},
    {"一覧表マスタ", "Do一覧表"},
    {"履歴マスタ", "Do印刷タイトル履歴"},
    {"図面マスタ", "Do図面"},
    {"評価条件マスタ", "Do評価"},
    {"評価点マスタ", "Do評価点"},
    {"駅別一覧表示マスタ", "DoHP駅別"},
    {"詳細画面表示マスタ", "DoHP詳細"},
    {"HP追加タグマスタ", "DoHPタグ"},
    {"雛形署名マスタ", "Do雛型署名"},
    {"雛形説明マスタ", "Do雛形説明"},
    {"重複処理マスタ", "Do重複項目"},
    {"緯度経度マスタ", "Do緯度経度"},
    {"オプション機能マスタ", "Doオプション機能"},
    {"郵便番号", "Do郵便番号(郵便番号)"},
    {"郵便番号_顧客", "Do郵便番号(郵便番号_顧客)"},
    {"検索条件グループマスタ", "Do検索条件グループマスタ"},
    {"物件削除履歴", "Do物件削除履歴"},
    {"Category", "DoCategory"},
    {"Recommend", "DoRecommend"},
    {"Trait", "DoTrait"},
    {"SearchConditions", "DoSearchConditions"},
    {"SearchSet", "DoSearchSet"},
    {"CategoryType", "DoCategoryType"},
    {"Kind", "DoKind"},
    {"ステップ認証マスタ", "Doステップ認証"},
    {"ステップメール区分マスタ", "Doステップメール区分マスタ"},
    {"シナリオマスタ", "Doシナリオ"},
    {"ステップマスタ", "Doステップ"},
    {"ステップ原稿マスタ", "Doステップ原稿"},
    {"配信顧客リスト", "Do配信顧客"},
    {"配信予定リスト", "Do配信予定"},
    {"配信履歴リスト", "Do配信履歴"},
    {"ルールシナリオ", "Doルールシナリオ"},
    {"管理者マスタ", "Do管理者"},
    {"画像マスタ", "Do画像マスタ"},
    {"VPN共通定義マスタ", "DoVPN共通定義"},
    {"VPN管理者マスタ", "DoVPN管理者"},
    {"VPNマスタ", "DoVPNマスタ"},
    {"棟マスタ", "Do棟マスタ"},
    {"棟物件", "Do棟物件"},
    {"棟削除履歴", "Do棟削除履歴"},
    {"お勧め一覧", "Doお勧め一覧"},
    {"メールアカウントマスタ", "Doメールアカウント"},
    {"メールフォルダ", "Doメールフォルダ"},
    {"メッセージIDマスタ", "DoメールID"},
    {"仕訳マスタ", "Do仕訳ルール"},
    {"迷惑メールマスタ", "Do迷惑メール"},
    {"DL禁止マスタ", "DoDL禁止"},
};

// Takes a half-open range, so the master and mail parts of one table can be cut at a shared
// pointer without repeating or losing the entry at the boundary. Keys are decoded as UTF-8 because
// most of them are Japanese text.
QStringList keysOf(const KeyProcedure* first, const KeyProcedure* last) {
    QStringList keys;
    for (const KeyProcedure* entry = first; entry != last; ++entry)
        keys.append(QString::fromUtf8(entry->key));
    return keys;
}

// Works on the same half-open range as keysOf, but yields the names as the journal notes them,
// including a fixed argument in brackets such as "Do物件(T_不要物件)".
QStringList proceduresOf(const KeyProcedure* first, const KeyProcedure* last) {
    QStringList procedures;
    for (const KeyProcedure* entry = first; entry != last; ++entry)
        procedures.append(QString::fromUtf8(entry->procedure));
    return procedures;
}

class StageTest : public DriverFixture {};

// Ties both expected tables to the driver's own comma-separated lists. The other tests derive
// order and counts from these tables, so a key that is added, dropped or moved in the driver shows
// up here first. The table list covers the mail keys as well as the master keys.
TEST_F(StageTest, KeyListsHoldEveryKeyInOrder) {
    EXPECT_EQ(cConverterCommon::DatabaseList().split(','),
              keysOf(std::begin(kTableKeys), std::end(kTableKeys)));
    EXPECT_EQ(cConverterCommon::FolderList().split(','),
              keysOf(std::begin(kFolderKeyProcedures), std::end(kFolderKeyProcedures)));
}

// Compares the complete call journal with one expected sequence, so a missing, extra, repeated or
// misplaced call fails. The movie check reports no deletion here, which is why no
// BukkenMastDataCheck calls follow it.
TEST_F(StageTest, EveryKeyReachesItsProcedureInItsStage) {
    ASSERT_TRUE(driver->Convert("1111"));

    // One past the 73rd entry: the master stage owns indexes 0 to 72, and the remaining six of the
    // 79 entries belong to the mail stage.
    const KeyProcedure* masterEnd = kTableKeys + 73;
    QStringList systemFolders;
    // The log and mail folders are in the folder table but run in stages of their own, so they are
    // taken out here and their procedures are appended at the end, mail before log.
    for (const KeyProcedure& entry : kFolderKeyProcedures)
        if (QString(entry.key) != "log" && QString(entry.key) != "mail")
            systemFolders.append(QString::fromUtf8(entry.procedure));
    // The order carries meaning: the two Change_ calls close the master stage after its last key,
    // InitPropertySql opens the system stage before its first folder, and the movie check follows
    // the last folder.
    const QStringList expected = proceduresOf(kTableKeys, masterEnd) +
                                 QStringList{"Change_緯度経度", "Change_画像マスタ", "InitPropertySql"} +
                                 systemFolders + QStringList{"PhotoMastEggDataCheck"} +
                                 proceduresOf(masterEnd, std::end(kTableKeys)) +
                                 QStringList{"DoMail", "DoLog"};
    EXPECT_EQ(journal->calls, expected);
    EXPECT_EQ(steppedKeys("MasterToConvert"), keysOf(kTableKeys, masterEnd));
}

// One combination of application type and edition with the steps it should produce. The mail and
// log stages depend on neither value, so their 7 and 1 steps are written into the test instead.
struct StepCase {
    qint32 applicationType;
    qint32 edition;
    qsizetype master;
    qsizetype system;
    // Tells whether the procedures in kVpnProcedures run once each or not at all.
    bool vpnRun;
    // Tells the same for kEdition2Procedures; it can be false while the placement key still counts
    // towards the system steps.
    bool edition2FoldersRun;
};

class StepCountTest : public DriverFixture, public testing::WithParamInterface<StepCase> {};

// Both settings have to be made before Convert, as they decide which keys the run takes up.
TEST_P(StepCountTest, EachStageStepsForTheKeysItRuns) {
    const StepCase& c = GetParam();
    driver->setApplicationType(c.applicationType);
    driver->setConvertEdition(c.edition);

    ASSERT_TRUE(driver->Convert("1111"));

    EXPECT_EQ(steppedKeys("MasterToConvert").size(), c.master);
    EXPECT_EQ(steppedKeys("SystemToConvert").size(), c.system);
    EXPECT_EQ(steppedKeys("MailToConvert").size(), 7);
    EXPECT_EQ(steppedKeys("LogToConvert"), QStringList{"log"});
    // The maximum is the sum of fixed stage lengths, 72 + 20 + 7 + 1, and does not follow the type
    // or edition. The steps really taken can therefore fall short of it or exceed it by one.
    EXPECT_EQ(progress->PrimaryMaximum(), 100);
    // One fill per step; the 8 is the mail stage's 7 plus the log stage's 1. Type 1 with edition 2
    // gives 73 + 20 + 8 = 101.
    EXPECT_EQ(bar->fills.size(), size_t(c.master + c.system + 8));
    // The fill is capped at the maximum. With 101 steps the last fill is 100, while type 0 with
    // edition 1 stops at 70 + 15 + 8 = 93.
    EXPECT_DOUBLE_EQ(bar->fills.back(), std::min(100.0, double(c.master + c.system + 8)));
    for (const QString& procedure : kVpnProcedures) EXPECT_EQ(journal->count(procedure), c.vpnRun ? 1 : 0);
    for (const QString& procedure : kEdition2Procedures)
        EXPECT_EQ(journal->count(procedure), c.edition2FoldersRun ? 1 : 0) << procedure.toStdString();
    // Holds in both editions, although DoPlacement itself is not called in edition 1.
    EXPECT_TRUE(steppedKeys("SystemToConvert").contains("placement"));
    EXPECT_FALSE(steppedKeys("SystemToConvert").contains("log"));
    EXPECT_FALSE(steppedKeys("SystemToConvert").contains("mail"));
    EXPECT_EQ(journal->lastDbEdition, c.edition);
}

// All four pairings of the two settings, which shows that they act independently: the type changes
// only the master count and the edition only the system count.
INSTANTIATE_TEST_SUITE_P(TypesAndEditions, StepCountTest,
                         testing::Values(StepCase{1, 2, 73, 20, true, true},
                                         StepCase{0, 2, 70, 20, false, true},
                                         StepCase{1, 1, 73, 15, true, false},
                                         StepCase{0, 1, 70, 15, false, false}));

// An exclusion does not leave the folder's procedure out: the procedure is still called and gets
// the flag as its argument. That is why DoDraw(true) and DoJpeg(true) are expected next to
// DoHtml(false) and DoTemp(false).
TEST_F(StageTest, KeysReachTheirProceduresWithTheirArguments) {
    driver->setExclusionDraw(true);
    driver->setExclusionJpeg(true);
    ASSERT_TRUE(driver->Convert("1100"));
    const QStringList& calls = journal->calls;
    for (const char* expected :
         {"Do物件(T_取扱物件)", "Do物件(T_不要物件)", "Do郵便番号(郵便番号)", "Do郵便番号(郵便番号_顧客)",
          "Doルールシナリオ", "DoDraw(true)", "DoHtml(false)", "DoJpeg(true)", "DoTemp(false)", "DoDyn"})
        EXPECT_EQ(journal->count(expected), 1) << expected;
    EXPECT_EQ(calls.first(), "Do共通定義");
    EXPECT_LT(calls.indexOf("Doお勧め一覧"), calls.indexOf("Change_緯度経度"));
    // Requires the two calls to be direct neighbours. As indexOf gives -1 for an absent name, the
    // comparison also fails when both calls are missing, since 0 is not -1.
    EXPECT_EQ(calls.indexOf("Change_緯度経度") + 1, calls.indexOf("Change_画像マスタ"));
    EXPECT_EQ(calls.indexOf("InitPropertySql") + 1, calls.indexOf("DoSystem"));
    // The jpeg folder was excluded: the movie check would find no movie and must not run.
    EXPECT_EQ(journal->count("PhotoMastEggDataCheck"), 0);
    // With the movie check left out, the last folder's procedure is also the last call of the run.
    EXPECT_EQ(calls.last(), "DoZipup");
    EXPECT_EQ(journal->count("Doメールアカウント"), 0);
    EXPECT_FALSE(journal->oldDatabaseOpen);  // no OpenDB in this run
    EXPECT_EQ(journal->lastSystemName, QString());
    // A run that completes lets go of both cores. Failed runs, and aborted ones that stop before a
    // selected stage, keep them, as the tests further down check.
    EXPECT_FALSE(driver->HasDbCore());
    EXPECT_FALSE(driver->HasFileCore());
    // The master and system stages share one database core; a second one would mean it was created
    // anew per stage.
    EXPECT_EQ(journal->dbCoresMade, 1);
}

// The follow-up for the two property tables depends on the movie check returning true. Comparing
// everything after the check also proves that nothing else runs behind it.
TEST_F(StageTest, RecomputesImageCodesOnlyAfterMoviesWereDeleted) {
    journal->photoCheckResult = true;
    ASSERT_TRUE(driver->Convert("0100"));
    const QStringList& calls = journal->calls;
    const auto check = calls.indexOf("PhotoMastEggDataCheck");
    ASSERT_GE(check, 0);
    EXPECT_EQ(calls.mid(check + 1),
              QStringList({"BukkenMastDataCheck(T_取扱物件)", "BukkenMastDataCheck(T_不要物件)"}));
}

// The benchmark's view of a run: every procedure the driver runs, with its stage, and each stage whole.
TEST_F(StageTest, AnObserverIsToldTheTimeOfEveryProcedureAndStage) {
    journal->photoCheckResult = true;
    QList<std::pair<QString, QString>> timed;
    // The observer is set on the class, not on the driver, so it stays in place beyond a single
    // run. It captures a local list by reference and must be removed before that list goes out of
    // scope.
    ProcedureTimer::setObserver(
        [&timed](const QString& stage, const QString& procedure, const ProcedureTimer::Spent& spent) {
            EXPECT_GE(spent.nanoseconds, 0);
            EXPECT_GE(spent.threadNanoseconds, 0);
            timed.append({stage, procedure});
        });
    // The result is kept and asserted only after the observer is removed. A failing ASSERT returns
    // from the test at once and would otherwise leave the observer pointing at a dead list.
    const bool converted = driver->Convert("1111");
    ProcedureTimer::setObserver({});
    ASSERT_TRUE(converted);

    QStringList stages;
    qsizetype procedures = 0;
    for (const auto& [stage, procedure] : timed) {
        // An empty procedure name marks the record for a whole stage; the others are single
        // procedures.
        if (procedure.isEmpty())
            stages.append(stage);
        else
            ++procedures;
    }
    EXPECT_EQ(stages, QStringList({"MasterToConvert", "SystemToConvert", "MailToConvert", "LogToConvert"}));
    // Every core call but the property query the system pass prepares is a procedure of its own.
    EXPECT_EQ(procedures, journal->calls.size() - journal->count("InitPropertySql"));
    for (const std::pair<QString, QString>& expected :
         {std::pair<QString, QString>{"MasterToConvert", "[cZelkDbConvertCore.Do物件] T_不要物件"},
          {"MasterToConvert", "[cZelkDbConvertCore.Change_画像マスタ]"},
          {"SystemToConvert", "[cZelkFileConvertCore.DoSystem] system"},
          {"SystemToConvert", "[cZelkDbConvertCore.BukkenMastDataCheck] T_取扱物件"},
          {"MailToConvert", "[cZelkFileConvertCore.DoMail] mail"}})
        EXPECT_TRUE(timed.contains(expected)) << expected.second.toStdString();

    // With the observer removed, a further conversion must add nothing to the list.
    timed.clear();
    ASSERT_TRUE(driver->Convert("0001"));
    EXPECT_TRUE(timed.isEmpty());
}

// Selects the mail stage alone, which shows that its six tables come before the mail folder and
// that the override flag and version mark set on the driver arrive at the cores.
TEST_F(StageTest, MailStageRunsItsTablesThenTheMailFolder) {
    driver->setForceOverride(true);
    driver->setVersionMark("C7Vmr");
    ASSERT_TRUE(driver->Convert("0010"));
    EXPECT_EQ(journal->calls, QStringList({"Doメールアカウント", "Doメールフォルダ", "DoメールID",
                                           "Do仕訳ルール", "Do迷惑メール", "DoDL禁止", "DoMail"}));
    EXPECT_EQ(steppedKeys("MailToConvert"),
              QStringList({"メールアカウントマスタ", "メールフォルダ", "メッセージIDマスタ", "仕訳マスタ",
                           "迷惑メールマスタ", "DL禁止マスタ", "mail"}));
    EXPECT_TRUE(journal->lastForceOverride);
    EXPECT_EQ(journal->lastVersionMark, "C7Vmr");
}

// One scripted failure. The same failure may appear twice with different notRun values, to show
// that neither the next key nor the calls at the end of the stage are reached.
struct FailureCase {
    const char* procedure;
    // False and Empty both end the run. Missing is a different outcome, in which the key is passed
    // over and the run goes on.
    ProcedureResult result;
    const char* selection;
    const char* stage;
    const char* notRun;  // a procedure after the failing one
    const char* label;   // the failing procedure's log label
};

class FailureTest : public DriverFixture, public testing::WithParamInterface<FailureCase> {};

// Checks that a failure cuts off everything behind it: the rest of the stage, the later stages,
// the time records and the totals. Both cores are kept and no processed files are registered, in
// contrast to a completed run.
TEST_P(FailureTest, AFailingProcedureEndsItsStageAndTheRun) {
    const FailureCase& c = GetParam();
    journal->script.insert(c.procedure, c.result);

    EXPECT_FALSE(driver->Convert(c.selection));

    const QStringList messages = records();
    EXPECT_EQ(journal->count(c.notRun), 0);
    // The duration reads 0 seconds because the test's clock moves only when a test advances it, so
    // this is the exact record a finished stage would write.
    EXPECT_FALSE(messages.contains(QString(c.stage) + " の処理時間：0秒"));
    for (const QString& message : messages) {
        EXPECT_FALSE(message.startsWith("Convert の処理時間")) << message.toStdString();
        EXPECT_FALSE(message.endsWith("個のファイルを処理しました。"));
    }
    // The result text names the failing procedure and says what state the databases are in.
    EXPECT_TRUE(ResultText().Text().startsWith("データコンバートはエラーが発生したため中止しました。\r\n"))
        << ResultText().Text().toStdString();
    EXPECT_TRUE(ResultText().Text().contains(QString("  処理：") + c.label +
                                             "\r\n新しいデータベースはコンバートの途中の状態です。\r\n"))
        << ResultText().Text().toStdString();
    EXPECT_TRUE(driver->RunFailed());
    EXPECT_TRUE(driver->HasDbCore());
    EXPECT_TRUE(driver->HasFileCore());
    EXPECT_EQ(driver->ProcessedTargetFiles()->Count(), 0);
}

// Covers failures in each stage but the log stage. Some cases look across a boundary: DoSystem
// failing under "0101" must keep DoLog in a later stage from running, and DoIcon failing must hold
// back the movie check.
INSTANTIATE_TEST_SUITE_P(
    Procedures, FailureTest,
    testing::Values(FailureCase{"Do共通定義", ProcedureResult::False, "1111", "MasterToConvert", "Do種目",
                                "[cZelkDbConvertCore.Do共通定義]"},
                    FailureCase{"Do共通定義", ProcedureResult::False, "1111", "MasterToConvert",
                                "Change_緯度経度", "[cZelkDbConvertCore.Do共通定義]"},
                    FailureCase{"Doルールシナリオ", ProcedureResult::Empty, "1000", "MasterToConvert",
                                "Do管理者", "[cZelkDbConvertCore.Doルールシナリオ]"},
                    FailureCase{"Do棟マスタ", ProcedureResult::False, "1000", "MasterToConvert", "Do棟物件",
                                "[cZelkDbConvertCore.Do棟マスタ]"},
                    FailureCase{"DoHtml", ProcedureResult::False, "0100", "SystemToConvert", "DoIcon",
                                "[cZelkFileConvertCore.DoHtml]"},
                    FailureCase{"DoIcon", ProcedureResult::False, "0111", "SystemToConvert",
                                "PhotoMastEggDataCheck", "[cZelkFileConvertCore.DoIcon]"},
                    FailureCase{"DoメールID", ProcedureResult::False, "0010", "MailToConvert", "DoMail",
                                "[cZelkDbConvertCore.DoメールID]"},
                    FailureCase{"DoSystem", ProcedureResult::False, "0101", "SystemToConvert", "DoLog",
                                "[cZelkFileConvertCore.DoSystem]"}));

// The step is taken after a key succeeds, so a failure in the third key leaves exactly two steps
// and two fills.
TEST_F(StageTest, AFailingKeyTakesNoStepAndWritesNoTimeRecord) {
    journal->script.insert("Do特選", ProcedureResult::False);
    EXPECT_FALSE(driver->Convert("1000"));
    EXPECT_EQ(steppedKeys("MasterToConvert"), QStringList({"共通定義マスタ", "種目マスタ"}));
    EXPECT_EQ(bar->fills.size(), 2u);
}

// The hook sets the abort while key 10 is running. That key finishes normally, and the remaining
// 69 keys take their steps without any procedure call. The run then stops before the next selected
// stage and returns true, since an abort is not an error.
TEST_F(StageTest, AbortDuringAMasterKeyPassesOverTheRestAndStopsTheRun) {
    journal->onCall = [this](const QString& procedure) {
        if (procedure == "Do検索条件") driver->setAbort(true);
    };

    EXPECT_TRUE(driver->Convert("1111"));

    const QStringList& calls = journal->calls;
    const auto aborted = calls.indexOf("Do検索条件");
    // The driver hands the abort on to both cores at once. The two Change_ calls still run,
    // because they close the stage and are not bound to a key.
    EXPECT_EQ(calls.mid(aborted + 1),
              QStringList({"db.setAbort(1)", "file.setAbort(1)", "Change_緯度経度", "Change_画像マスタ"}));
    const QStringList stepped = steppedKeys("MasterToConvert");
    EXPECT_EQ(stepped.size(), 79);  // keys 1 to 10 ran, 11 to 79 were passed over, the mail keys included
    EXPECT_EQ(stepped.at(9), "検索条件マスタ");
    EXPECT_TRUE(records().contains("MasterToConvert の処理時間：0秒"));
    EXPECT_FALSE(records().contains("[cC6VmrConverterEx.SystemToConvert]"));
    EXPECT_TRUE(driver->HasDbCore());
    // No failing procedure to name, but the databases are half converted all the same.
    EXPECT_TRUE(
        ResultText().Text().startsWith("データコンバートは途中で中止されました。\r\n"
                                       "新しいデータベースはコンバートの途中の状態です。\r\n"));
    EXPECT_FALSE(driver->RunFailed());
}

// With the master stage alone, no later stage is left to be held back. The run therefore reaches
// its normal end, with the file registered, the totals written and the cores released.
TEST_F(StageTest, AbortDuringAMasterOnlyRunStillRegistersAndTotals) {
    journal->onCall = [this](const QString& procedure) {
        if (procedure == "Do検索条件") driver->setAbort(true);
    };
    EXPECT_TRUE(driver->Convert("1000"));
    EXPECT_EQ(driver->ProcessedTargetFiles()->Count(), 1);
    EXPECT_TRUE(ResultText().Text().contains("1 個のファイルを処理しました。"));
    EXPECT_FALSE(driver->HasDbCore());
}

// The abort comes after html and jpeg could have been handled, and the deletion result is scripted
// as true, so the missing check here is due to the abort itself.
TEST_F(StageTest, AbortDuringTheSystemStageSkipsTheMovieCheck) {
    journal->photoCheckResult = true;
    journal->onCall = [this](const QString& procedure) {
        if (procedure == "DoIcon") driver->setAbort(true);
    };

    EXPECT_TRUE(driver->Convert("0100"));

    EXPECT_EQ(journal->count("PhotoMastEggDataCheck"), 0);
    EXPECT_EQ(journal->count("DoPlan"), 0);
    const QStringList stepped = steppedKeys("SystemToConvert");
    EXPECT_EQ(stepped.size(), 22);  // the four run, the other eighteen passed over, log and mail included
    EXPECT_TRUE(records().contains("SystemToConvert の処理時間：0秒"));
}

// A False result normally fails the run, but here the abort flag is already set when DoIcon
// returns it. The driver takes it as the consequence of the abort and returns true, still without
// starting the log stage.
TEST_F(StageTest, AFileProcedureThatMeetsTheAbortEndsTheRunAsSuccess) {
    journal->onCall = [this](const QString& procedure) {
        if (procedure == "DoIcon") driver->setAbort(true);
    };
    journal->script.insert("DoIcon", ProcedureResult::False);
    EXPECT_TRUE(driver->Convert("0101"));
    EXPECT_EQ(journal->count("DoLog"), 0);
    EXPECT_TRUE(driver->HasFileCore());
}

// The flag is looked at before anything else happens: no log label, no core, and not even an empty
// list of processed files, hence the null pointer.
TEST_F(StageTest, ConvertWithTheFlagSetDoesNothing) {
    driver->setAbort(true);
    EXPECT_TRUE(driver->Convert("1111"));
    EXPECT_EQ(records(), QStringList());
    EXPECT_EQ(journal->dbCoresMade, 0);
    EXPECT_EQ(driver->ProcessedTargetFiles(), nullptr);
}

// The position chooses the stage, and a character other than "1" leaves it off. For "2011" only
// mail and log remain, giving 7 + 1 = 8.
TEST_F(StageTest, SelectionCountsOnlyTheCharacterOne) {
    EXPECT_TRUE(driver->Convert("2011"));
    EXPECT_EQ(progress->PrimaryMaximum(), 8);
    EXPECT_EQ(steppedKeys("MasterToConvert"), QStringList());
    EXPECT_EQ(steppedKeys("SystemToConvert"), QStringList());
    EXPECT_EQ(steppedKeys("MailToConvert").size(), 7);
    EXPECT_EQ(steppedKeys("LogToConvert").size(), 1);

    // Short strings leave the missing stages off, and characters after the fourth are ignored:
    // "00011" selects only the log stage with length 1, while "11" gives 72 + 20 = 92. An empty
    // selection is a successful run of length 0.
    for (const auto& [selection, length] :
         {std::pair{"1000", 72}, {"0000", 0}, {"", 0}, {"11", 92}, {"00011", 1}}) {
        EXPECT_TRUE(driver->Convert(selection));
        EXPECT_EQ(progress->PrimaryMaximum(), length) << selection;
    }
}

TEST_F(StageTest, TimeRecordsNameStageKeyAndDuration) {
    // Each core call costs two seconds, including the one that turns out to have no procedure.
    // This makes the expected durations a plain count of calls.
    journal->onCall = [this](const QString&) { clock.advance(2000); };
    journal->script.insert("Do種目", ProcedureResult::Missing);

    ASSERT_TRUE(driver->Convert("1000"));

    const QStringList messages = records();
    EXPECT_EQ(messages.first(), "[cC6VmrConverterEx.Convert]");
    EXPECT_EQ(messages.at(1), "[cC6VmrConverterEx.MasterToConvert]");
    EXPECT_EQ(messages.at(2), "MasterToConvert.共通定義マスタ の処理時間：2秒");
    // The key without a procedure takes no step but says so; the next key's time covers both.
    EXPECT_EQ(messages.at(3),
              "MasterToConvert.種目マスタ はコンバートする処理がないため、コンバートしていません");
    EXPECT_EQ(messages.at(4), "MasterToConvert.特選マスタ の処理時間：4秒");
    // The stage makes 75 calls, 73 keys plus the two Change_ calls, and 75 times 2 seconds is 150
    // seconds.
    EXPECT_TRUE(messages.contains("MasterToConvert の処理時間：2分30秒"));
    EXPECT_TRUE(messages.contains("Convert の処理時間：2分30秒"));
    EXPECT_TRUE(messages.contains("1 個のファイルを処理しました。"));
    EXPECT_TRUE(messages.contains("処理したファイル容量は 2,000 byte ( 1.95 KB ) です。"));
    // Fixes the order of the result text: passed-over keys first, then the duration and the
    // totals, and finally the number of items not converted.
    EXPECT_EQ(ResultText().Text(),
              "種目マスタ はコンバートする処理がないため、\r\nコンバートしていません。\r\n"
              "処理時間は 2分30秒 でした。\r\n1 個のファイルを処理しました。\r\n"
              "処理したファイル容量は 2,000 byte ( 1.95 KB ) です。\r\n"
              "1 個の項目はコンバートされていません\r\n（上の一覧を確認してください）。\r\n");
}

// The two counted sizes add up to 3,221,225,472 + 2,147,483,648 = 5,368,709,120 bytes, exactly 5
// GB in units of 1024. Each of them is too large for a signed 32-bit value, and the sum is too
// large for an unsigned one.
TEST_F(StageTest, TotalsCountWhatTheFileCoreActedOnInSixtyFourBits) {
    journal->onCall = [this](const QString& procedure) {
        // The hook fires on each core call, so the entries are added only once, during DoSystem.
        if (procedure != "DoSystem") return;
        const cGroupItemPtr group = journal->fileCoreTargets->Add(QString(), "Z:\\new\\jpeg");
        // The third file has action 0 and must affect neither the count nor the size.
        for (const auto& [name, size, action] : {std::tuple{"a.jpg", 3'221'225'472LL, 1},
                                                 {"b.jpg", 2'147'483'648LL, 1},
                                                 {"c.jpg", 1'073'741'824LL, 0}}) {
            const cSubItemPtr entry = group->cSubItems().Add(QString(), QString("Z:\\new\\jpeg\\") + name);
            entry->setValue(size);
            entry->setAction(action);
        }
    };
    ASSERT_TRUE(driver->Convert("0100"));
    EXPECT_TRUE(records().contains("2 個のファイルを処理しました。"));
    EXPECT_TRUE(records().contains("処理したファイル容量は 5,368,709,120 byte ( 5. GB ) です。"));
    EXPECT_TRUE(
        ResultText().Text().endsWith("2 個のファイルを処理しました。\r\n"
                                     "処理したファイル容量は 5,368,709,120 byte ( 5. GB ) です。\r\n"));
}

// An error thrown out of a core does not escape Convert: it turns into a false result, with the
// error number and description at the head of the result text. As with a returned failure, the
// cores stay and no files are registered.
TEST_F(StageTest, AnErrorRaisedByACoreFailsTheRunAndIsRecorded) {
    journal->onCall = [](const QString& procedure) {
        if (procedure == "Do種目") vb::raise(17, "cZelkDbConvertCore");
    };

    EXPECT_FALSE(driver->Convert("1111"));

    EXPECT_EQ(steppedKeys("MasterToConvert"), QStringList{"共通定義マスタ"});
    EXPECT_TRUE(ResultText().Text().startsWith("【Err.Number】17\r\n【Err.Description】"));
    EXPECT_EQ(records().count("[cC6VmrConverterEx.Convert]"), 2);  // the label, then the warning
    EXPECT_EQ(journal->count("Change_緯度経度"), 0);
    EXPECT_EQ(driver->ProcessedTargetFiles()->Count(), 0);
    EXPECT_TRUE(driver->HasDbCore());
}

TEST_F(StageTest, CaptionsNameEachStage) {
    ASSERT_TRUE(driver->Convert("1111"));
    for (const char* expected : {"マスタデータをコンバート中です...", "システムファイルをコンバート中です...",
                                 "メールデータをコンバート中です...", "ログファイルをコンバート中です..."})
        EXPECT_TRUE(caption->captions.contains(expected)) << expected;
}

// An empty factory yields no cores. Each stage is still entered and logged, but no key takes a
// step, and the run counts as successful with 79 table keys and 22 folder keys passed over, 101 in
// all.
TEST_F(StageTest, WithoutCoresEveryKeyIsPassedOver) {
    SetConvertFactory(ConvertFactory{});
    EXPECT_TRUE(driver->Convert("1111"));
    for (const char* stage : {"MasterToConvert", "SystemToConvert", "MailToConvert", "LogToConvert"}) {
        EXPECT_EQ(steppedKeys(stage), QStringList()) << stage;
        EXPECT_TRUE(records().contains(QString("[cC6VmrConverterEx.") + stage + "]"));
    }
    EXPECT_TRUE(bar->fills.empty());
    // The file total is independent of the cores having run, so it does not prove that something
    // was converted; the passed-over count does that.
    EXPECT_TRUE(ResultText().Text().contains("2 個のファイルを処理しました。"));
    // Nothing was converted, and the run says so for every key.
    EXPECT_EQ(driver->PassedOverKeys().size(), 101);
    EXPECT_TRUE(ResultText().Text().contains("101 個の項目はコンバートされていません"));
}

// Scripts one gap in the master stage and one in the system stage. The passed-over list keeps run
// order across stages, and the run still succeeds, so log, result text and final caption have to
// carry the message.
TEST_F(StageTest, AKeyWithoutItsProcedureIsReportedNeverHidden) {
    journal->script.insert("Do特色", ProcedureResult::Missing);
    journal->script.insert("DoIcon", ProcedureResult::Missing);

    ASSERT_TRUE(driver->Convert("1100"));

    EXPECT_EQ(driver->PassedOverKeys(), QStringList({"特色マスタ", "icon"}));
    const QStringList messages = records();
    EXPECT_TRUE(messages.contains(
        "MasterToConvert.特色マスタ はコンバートする処理がないため、コンバートしていません"));
    EXPECT_TRUE(
        messages.contains("SystemToConvert.icon はコンバートする処理がないため、コンバートしていません"));
    const QString result = ResultText().Text();
    EXPECT_TRUE(
        result.startsWith("特色マスタ はコンバートする処理がないため、\r\nコンバートしていません。\r\n"
                          "icon はコンバートする処理がないため、\r\nコンバートしていません。\r\n"));
    EXPECT_TRUE(
        result.endsWith("2 個の項目はコンバートされていません\r\n（上の一覧を確認してください）。\r\n"));
    EXPECT_FALSE(steppedKeys("MasterToConvert").contains("特色マスタ"));

    // The progress window's last caption does not call the run complete.
    driver->CloseDB();
    EXPECT_EQ(caption->captions.last(), "コンバート処理を終了しました（未処理の項目があります）");
    EXPECT_EQ(caption->color, cProcessProgress::kRed);
}

// A core that leaves part of its work undone says so in a line of its own; the run is then not
// called complete, and the next conversion starts without the old shortfalls.
TEST_F(StageTest, AShortfallOfACoreEndsTheRunIncomplete) {
    journal->onCall = [](const QString& procedure) {
        if (procedure == "DoIcon") Shortfalls().Add("icon\\a.ico は見つからないため、コピーしていません。");
    };
    ASSERT_TRUE(driver->Convert("1100"));
    EXPECT_TRUE(driver->PassedOverKeys().isEmpty());
    EXPECT_TRUE(driver->Incomplete());
    EXPECT_TRUE(ResultText().Text().contains("icon\\a.ico は見つからないため、コピーしていません。\r\n"));
    driver->CloseDB();
    EXPECT_EQ(caption->captions.last(), "コンバート処理を終了しました（未処理の項目があります）");

    journal->onCall = nullptr;
    ASSERT_TRUE(driver->Convert("1100"));
    EXPECT_FALSE(driver->Incomplete());
}

// Only a key whose procedure was expected and absent counts as passed over. Keys ruled out by type
// or edition must not appear, or such a run would always be reported as incomplete.
TEST_F(StageTest, KeysTheRunLeavesOutOnPurposeAreNotPassedOver) {
    driver->setApplicationType(0);  // no VPN keys
    driver->setConvertEdition(1);   // no edition-bound folders
    ASSERT_TRUE(driver->Convert("1111"));
    EXPECT_EQ(driver->PassedOverKeys(), QStringList());
    EXPECT_FALSE(ResultText().Text().contains("コンバートしていません"));
}

// One combination of the two folders' outcomes and exclusions. A folder counts as copied only if
// its procedure ran and it was not excluded, and both folders must qualify for runs to be true.
struct MovieCheckCase {
    const char* name;
    ProcedureResult html;
    ProcedureResult jpeg;
    bool excludeHtml;
    bool excludeJpeg;
    bool runs;
};

class MovieCheckGateTest : public DriverFixture, public testing::WithParamInterface<MovieCheckCase> {};

// The check deletes every movie row whose file it cannot find: it may run only when both folders
// were copied in this run.
TEST_P(MovieCheckGateTest, RunsOnlyAfterHtmlAndJpegRanWithoutExclusion) {
    const MovieCheckCase& c = GetParam();
    journal->script.insert("DoHtml", c.html);
    journal->script.insert("DoJpeg", c.jpeg);
    driver->setExclusionHtml(c.excludeHtml);
    driver->setExclusionJpeg(c.excludeJpeg);
    // With the deletion result set to true, the follow-up on the property table must appear
    // exactly when the check runs, so both counts share one expectation.
    journal->photoCheckResult = true;

    ASSERT_TRUE(driver->Convert("0100"));

    EXPECT_EQ(journal->count("PhotoMastEggDataCheck"), c.runs ? 1 : 0);
    EXPECT_EQ(journal->count("BukkenMastDataCheck(T_取扱物件)"), c.runs ? 1 : 0);
    // A check that is left out has to be logged with its reason, and one that ran must not leave
    // that record.
    EXPECT_EQ(records().contains("PhotoMastEggDataCheck は html と jpeg のフォルダがこの実行で"
                                 "コンバートされていないため、実行しませんでした"),
              !c.runs);
}

// The first case is the only one where the check runs; the others each break one condition or,
// once, both. The case name becomes part of the test name, so it has to be unique and limited to
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Folders, MovieCheckGateTest,
                         testing::Values(MovieCheckCase{"BothRan", ProcedureResult::True,
                                                        ProcedureResult::True, false, false, true},
                                         MovieCheckCase{"HtmlPassedOver", ProcedureResult::Missing,
                                                        ProcedureResult::True, false, false, false},
                                         MovieCheckCase{"JpegPassedOver", ProcedureResult::True,
                                                        ProcedureResult::Missing, false, false, false},
                                         MovieCheckCase{"BothPassedOver", ProcedureResult::Missing,
                                                        ProcedureResult::Missing, false, false, false},
                                         MovieCheckCase{"HtmlExcluded", ProcedureResult::True,
                                                        ProcedureResult::True, true, false, false},
                                         MovieCheckCase{"JpegExcluded", ProcedureResult::True,
                                                        ProcedureResult::True, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The journal's counts add up over both runs, so the count staying at 1 means that the second run
// did not call the check.
TEST_F(StageTest, MovieCheckLooksOnlyAtTheFoldersOfThisRun) {
    ASSERT_TRUE(driver->Convert("0100"));
    ASSERT_EQ(journal->count("PhotoMastEggDataCheck"), 1);
    // A second run in which the folders are not there any more does not inherit the first one's.
    journal->script.insert("DoJpeg", ProcedureResult::Missing);
    ASSERT_TRUE(driver->Convert("0100"));
    EXPECT_EQ(journal->count("PhotoMastEggDataCheck"), 1);
}

// A thrown error brings no return value, so the driver must know by itself which procedure was
// active. The text gives the folder in words and the procedure's label, as it does for a returned
// failure.
TEST_F(StageTest, ARaisedErrorNamesTheProcedureThatRaisedIt) {
    journal->onCall = [](const QString& procedure) {
        if (procedure == "DoAgent") vb::raise(70, "cZelkFileConvertCore");
    };
    EXPECT_FALSE(driver->Convert("0100"));
    EXPECT_TRUE(
        ResultText().Text().contains("データコンバートはエラーが発生したため中止しました。\r\n"
                                     "  項目：agent フォルダ\r\n"
                                     "  処理：[cZelkFileConvertCore.DoAgent]\r\n"
                                     "新しいデータベースは"))
        << ResultText().Text().toStdString();
}

// The key in words beside the procedure's label, and the step inside the procedure that reported the
// error; an error an earlier key recorded and got over is not taken for it.
TEST_F(StageTest, AFailureNamesTheKeyAndTheStepThatFailed) {
    const vb::VbError readOnly(3027, "データベースまたはオブジェクトが読み取り専用なので、更新できません。",
                               "jet");
    // The hook stays in force for both runs. The first key reports an error but returns success,
    // and 特選 reports one from an inner step named DoClear.
    journal->onCall = [&readOnly](const QString& procedure) {
        if (procedure == "Do共通定義") ReportError("[cZelkDbConvertCore.Do共通定義]", readOnly);
        if (procedure == "Do特選") ReportError("[cZelkDbConvertCore.DoClear]", readOnly);
    };
    journal->script.insert("Do特選", ProcedureResult::False);
    EXPECT_FALSE(driver->Convert("1000"));
    EXPECT_TRUE(
        ResultText().Text().contains("データコンバートはエラーが発生したため中止しました。\r\n"
                                     "  項目：特選マスタ\r\n"
                                     "  処理：[cZelkDbConvertCore.Do特選]\r\n"
                                     "  エラーの箇所：[cZelkDbConvertCore.DoClear]\r\n"))
        << ResultText().Text().toStdString();

    // Now 特選 still reports its error but succeeds, and 特色 fails without reporting one. The text
    // must go straight from the procedure line to the database line, without a failing step
    // borrowed from the earlier key.
    journal->script.insert("Do特選", ProcedureResult::True);
    journal->script.insert("Do特色", ProcedureResult::False);
    EXPECT_FALSE(driver->Convert("1000"));
    EXPECT_TRUE(
        ResultText().Text().contains("  項目：特色マスタ\r\n"
                                     "  処理：[cZelkDbConvertCore.Do特色]\r\n"
                                     "新しいデータベースは"))
        << ResultText().Text().toStdString();
}

}  // namespace
