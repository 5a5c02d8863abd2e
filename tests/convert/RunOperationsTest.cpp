#include "DriverFixture.h"
#include "platform/fs/DisplayPath.h"
#include "platform/vb/VbError.h"
#include "services/ErrorReport.h"
#include "services/MessageBoxService.h"
#include "services/ResultLines.h"
#include "tests/fakes/FakeMessageBox.h"

#include <ostream>
#include <string>

namespace {

class RunOperationsTest : public DriverFixture {
protected:
    void SetUp() override {
        DriverFixture::SetUp();
        driver->setOldDatabasePassword("old-secret");
        driver->setNewDatabasePassword("new-secret");
        driver->setConvertDatabasePath("Z:\\new\\db\\ConvertDB.mdb");
    }

    QString listFile() const { return temp.windows() + "20260304050607.txt"; }
    QString listText() const { return text::decodeCp932(fs::readFile(listFile())); }
};

TEST_F(RunOperationsTest, AWizardRunGoesThroughEveryOperation) {
    ASSERT_TRUE(driver->OpenDB());
    ASSERT_TRUE(driver->Check(true));
    ASSERT_TRUE(driver->Backup());
    ASSERT_TRUE(driver->Convert("1111"));
    EXPECT_TRUE(driver->CloseDB());
    ASSERT_TRUE(driver->Compact());

    const QStringList& setCalls = setState->calls;
    ASSERT_EQ(setCalls.size(), 11);
    EXPECT_EQ(setCalls.at(0), "setOldDatabasePassword");
    EXPECT_EQ(setCalls.at(1), "setNewDatabasePassword");
    EXPECT_TRUE(setCalls.at(2).startsWith("setOldDatabasePath "));
    EXPECT_EQ(setCalls.at(6), "setConvertDatabasePath Z:\\new\\db\\ConvertDB.mdb");
    EXPECT_EQ(setCalls.mid(7), QStringList({"OpenDb", "Backup", "CloseDb", "Compact"}));

    QStringList labels;
    for (const QString& message : records())
        if (message.startsWith("[cC6VmrConverterEx.")) labels.append(message);
    EXPECT_EQ(labels,
              QStringList({"[cC6VmrConverterEx.OpenDB]", "[cC6VmrConverterEx.Check]",
                           "[cC6VmrConverterEx.Backup]", "[cC6VmrConverterEx.Convert]",
                           "[cC6VmrConverterEx.MasterToConvert]", "[cC6VmrConverterEx.SystemToConvert]",
                           "[cC6VmrConverterEx.MailToConvert]", "[cC6VmrConverterEx.LogToConvert]",
                           "[cC6VmrConverterEx.CloseDB]", "[cC6VmrConverterEx.Compact]"}));
    EXPECT_TRUE(records().contains("7.0"));
    for (const QString& message : records()) EXPECT_FALSE(message.contains("secret"));

    EXPECT_EQ(caption->captions,
              QStringList({"データベースを開いてます...", "データベースをチェックしています...",
                           "データベースをバックアップしてます...", "マスタデータをコンバート中です...",
                           "システムファイルをコンバート中です...", "メールデータをコンバート中です...",
                           "ログファイルをコンバート中です...", "データベースを閉じてます...",
                           "コンバート処理を完了しました", "データベースを最適化してます..."}));
    EXPECT_EQ(caption->color, cProcessProgress::kWindowTextColor);

    // The four database files, each in its folder's group.
    ASSERT_EQ(driver->ProcessedSourceFiles()->Count(), 1);
    ASSERT_EQ(driver->ProcessedTargetFiles()->Count(), 1);
    const cGroupItemPtr target = driver->ProcessedTargetFiles()->Item(1);
    EXPECT_EQ(target->Name(), temp.windows() + "new\\db");
    ASSERT_EQ(target->cSubItems().Count(), 2);
    EXPECT_EQ(target->cSubItems().Item(1)->Name(), temp.windows() + "new\\db\\C7VmrDB.mdb");
    EXPECT_EQ(target->cSubItems().Item(1)->Value().toLongLong(), 2000);
    EXPECT_EQ(target->cSubItems().Item(2)->Value().toLongLong(), 400);
    EXPECT_EQ(target->cSubItems().Item(2)->Action(), 1);
    EXPECT_TRUE(ResultText().Text().contains(
        "2 個のファイルを処理しました。\r\n処理したファイル容量は 2,400 byte ( "));
}

TEST_F(RunOperationsTest, AFailedBackupStopsTheRunBeforeConvert) {
    setState->backupResult = false;
    ASSERT_TRUE(driver->OpenDB());
    ASSERT_TRUE(driver->Check(true));

    EXPECT_FALSE(driver->Backup());
    EXPECT_FALSE(driver->Convert("1111"));

    EXPECT_EQ(journal->calls, QStringList());  // no procedure ran
    EXPECT_EQ(journal->dbCoresMade, 0);
    EXPECT_EQ(ResultText().Text(),
              "新しいデータベースのバックアップに失敗したため、\r\nコンバートを開始しません。\r\n"
              "新しいデータベースのバックアップがないため、\r\nコンバートを開始しません。\r\n");
    EXPECT_TRUE(driver->RunFailed());
    EXPECT_TRUE(driver->CloseDB());
    EXPECT_EQ(caption->captions.last(), "コンバート処理でエラーが発生しました");
    EXPECT_EQ(caption->color, cProcessProgress::kRed);
}

TEST_F(RunOperationsTest, ConvertNeverStartsWithoutABackup) {
    ASSERT_TRUE(driver->OpenDB());
    EXPECT_FALSE(driver->Convert("1000"));
    EXPECT_EQ(journal->dbCoresMade, 0);
    // A new OpenDB needs a new backup.
    ASSERT_TRUE(driver->Backup());
    ASSERT_TRUE(driver->OpenDB());
    EXPECT_FALSE(driver->Convert("1000"));
    ASSERT_TRUE(driver->Backup());
    EXPECT_TRUE(driver->Convert("1000"));
}

TEST_F(RunOperationsTest, AFailedStageNamesTheBackupsToRestoreAndEndsInError) {
    setState->backupFiles = {"Z:\\new\\db\\restore\\CNV_20260304050607000C7VmrDB.mdb",
                             "Z:\\new\\db\\restore\\CNV_20260304050607000C7VmrMailDB.mdb"};
    journal->script.insert("Do顧客", ProcedureResult::False);
    ASSERT_TRUE(driver->OpenDB());
    ASSERT_TRUE(driver->Backup());

    EXPECT_FALSE(driver->Convert("1111"));
    EXPECT_TRUE(driver->CloseDB());

    // Paths on screen are native.
    const QString newMain = fs::displayPath(temp.windows() + "new\\db\\C7VmrDB.mdb");
    const QString newMail = fs::displayPath(temp.windows() + "new\\db\\C7VmrMailDB.mdb");
    // A path wider than the box's line reads on in the next, as the result text folds it.
    const auto below = [](const QString& path) { return ResultLines::Fold(path, "    ").join("\r\n"); };
    // In short lines for the result box: the key in words beside the procedure, each path below its heading.
    EXPECT_EQ(ResultText().Text(),
              "データコンバートはエラーが発生したため中止しました。\r\n"
              "  項目：顧客マスタ\r\n"
              "  処理：[cZelkDbConvertCore.Do顧客]\r\n"
              "新しいデータベースはコンバートの途中の状態です。\r\n"
              "コンバート前の状態に戻すには、\r\n"
              "次のバックアップファイルを元のファイルに戻してください。\r\n"
              "  バックアップ：\r\n"
              "    /new/db/restore/CNV_20260304050607000C7VmrDB.mdb\r\n"
              "  元のファイル：\r\n" +
                  below(newMain) +
                  "\r\n"
                  "  バックアップ：\r\n"
                  "    /new/db/restore/CNV_20260304050607000C7VmrMailDB.mdb\r\n"
                  "  元のファイル：\r\n" +
                  below(newMail) + "\r\n");
    // The log keeps a backup and its original to a line.
    EXPECT_TRUE(records().contains("新しいデータベースはコンバートの途中の状態です。"));
    EXPECT_TRUE(records().contains("  /new/db/restore/CNV_20260304050607000C7VmrDB.mdb → " + newMain));
    EXPECT_EQ(caption->captions.last(), "コンバート処理でエラーが発生しました");
    EXPECT_EQ(caption->color, cProcessProgress::kRed);
}

TEST_F(RunOperationsTest, AnAbortDuringTheStagesSaysTheDatabasesAreHalfConverted) {
    journal->onCall = [this](const QString& procedure) {
        if (procedure == "DoIcon") driver->setAbort(true);
    };
    ASSERT_TRUE(driver->OpenDB());
    ASSERT_TRUE(driver->Backup());
    EXPECT_TRUE(driver->Convert("1111"));
    EXPECT_TRUE(
        ResultText().Text().contains("データコンバートは途中で中止されました。\r\n"
                                     "新しいデータベースはコンバートの途中の状態です。\r\n"));
    driver->CloseDB();
    EXPECT_EQ(caption->captions.last(), "コンバート処理を中断しました");
}

TEST_F(RunOperationsTest, ALostFinalCommitEndsTheRunAsAnError) {
    setState->closeResult = false;
    ASSERT_TRUE(driver->OpenDB());
    ASSERT_TRUE(driver->Backup());
    ASSERT_TRUE(driver->Convert("0001"));

    EXPECT_FALSE(driver->CloseDB());

    EXPECT_TRUE(driver->RunFailed());
    EXPECT_TRUE(
        ResultText().Text().contains("データコンバートはエラーが発生したため中止しました。\r\n"
                                     "  処理：[cC6VmrConverterEx.CloseDB]\r\n"
                                     "新しいデータベースはコンバートの途中の状態です。\r\n"));
    EXPECT_EQ(caption->captions.last(), "コンバート処理でエラーが発生しました");
}

TEST_F(RunOperationsTest, AFailedCloseBeforeAnyConversionClaimsNoHalfConversion) {
    setState->closeResult = false;
    ASSERT_TRUE(driver->OpenDB());
    EXPECT_FALSE(driver->CloseDB());
    EXPECT_FALSE(ResultText().Text().contains("途中の状態"));
}

TEST_F(RunOperationsTest, AFailedOpenIsReported) {
    setState->openResult = false;
    EXPECT_FALSE(driver->OpenDB());
    SetConvertFactory(ConvertFactory{});
    EXPECT_FALSE(driver->OpenDB());
}

TEST_F(RunOperationsTest, OperationsNeedADatabaseSet) {
    EXPECT_FALSE(driver->Check(true));
    EXPECT_FALSE(driver->Backup());
    EXPECT_FALSE(driver->Compact());
    EXPECT_EQ(records(), QStringList());
}

TEST_F(RunOperationsTest, TheAbortFlagTurnsOperationsIntoSuccessWithoutWork) {
    ASSERT_TRUE(driver->Convert("0000"));
    const cGroupItemsPtr previous = driver->ProcessedTargetFiles();
    ASSERT_TRUE(driver->OpenDB());
    driver->setAbort(true);
    const qsizetype before = records().size();

    EXPECT_TRUE(driver->Check(false));
    EXPECT_TRUE(driver->Backup());
    EXPECT_TRUE(driver->Convert("1111"));
    EXPECT_TRUE(driver->Compact());
    EXPECT_EQ(records().size(), before);
    EXPECT_EQ(driver->ProcessedTargetFiles(), previous);

    EXPECT_TRUE(driver->CloseDB());
    EXPECT_EQ(caption->captions.last(), "コンバート処理を中断しました");
    EXPECT_EQ(caption->color, cProcessProgress::kRed);
    EXPECT_EQ(setState->calls.mid(7), QStringList({"OpenDb", "CloseDb"}));
}

TEST_F(RunOperationsTest, ASeriesMismatchIsOneResultEntryInShortLines) {
    ASSERT_TRUE(driver->OpenDB());
    EXPECT_FALSE(driver->Check(false));
    EXPECT_EQ(ResultText().Text(),
              "C7VmrDB.mdb のデータベースバージョンが違います。\r\n"
              "コンバート作業を中止し、弊社窓口へご連絡ください。\r\n");
    driver->CloseDB();
    EXPECT_EQ(caption->captions.last(), "コンバート処理でエラーが発生しました");
}

TEST_F(RunOperationsTest, NothingSelectedStillWritesTheTotals) {
    EXPECT_TRUE(driver->Convert("0000"));
    EXPECT_EQ(journal->dbCoresMade, 1);
    EXPECT_EQ(journal->fileCoresMade, 1);
    EXPECT_EQ(journal->dbCoresAlive + journal->fileCoresAlive, 0);
    EXPECT_TRUE(records().contains("0 個のファイルを処理しました。"));
    EXPECT_TRUE(records().contains("処理したファイル容量は 0 byte ( 0 ﾊﾞｲﾄ ) です。"));
}

TEST_F(RunOperationsTest, AFileIsRegisteredOncePerRun) {
    ASSERT_TRUE(driver->Convert("0000"));
    const QString other = databaseFile("new\\other\\a.txt", 7);
    driver->AddProcessedFile(databaseFile("old\\db\\C6VmrDB.mdb", 1000),
                             temp.windows() + "new\\db\\C7VmrDB.mdb");
    databaseFile("new\\db\\C7VmrDB.mdb", 9999);
    driver->AddProcessedFile(temp.windows() + "old\\db\\C6VmrDB.mdb",
                             temp.windows() + "new\\db\\C7VmrDB.mdb");
    driver->AddProcessedFile(other, other);
    driver->AddProcessedFile(QString(), QString());

    cGroupItems& target = *driver->ProcessedTargetFiles();
    ASSERT_EQ(target.Count(), 2);
    EXPECT_EQ(target.Item(1)->cSubItems().Count(), 1);
    EXPECT_EQ(target.Item(1)->cSubItems().Item(1)->Value().toLongLong(),
              2000);  // the size at the first registration
    EXPECT_EQ(target.Item(2)->Name(), temp.windows() + "new\\other");
    EXPECT_EQ(driver->ProcessedSourceFiles()->Count(), 2);
}

// The stamp that tells the wizard a later conversion from the first goes into the new system settings
// file only when the last Convert converted that file (Action 1), whatever the case of its name.
TEST_F(RunOperationsTest, MarkConvertedStampsTheSystemSettingsFileTheRunConverted) {
    const QString settings = databaseFile("new\\system\\syscfg.ini", 0);
    driver->setVersionMark("C7Vmr");
    EXPECT_FALSE(driver->MarkConverted(settings));  // no Convert yet
    for (const qint32 action : {0, 1}) {
        ASSERT_TRUE(driver->Convert("0000"));
        const cGroupItemPtr group =
            driver->ProcessedTargetFiles()->Add(QString(), temp.windows() + "new\\System");
        group->cSubItems().Add(QString(), temp.windows() + "new\\System\\SysCfg.ini")->setAction(action);
        EXPECT_EQ(driver->MarkConverted(settings), action == 1) << ResultText().Text().toStdString();
        EXPECT_EQ(fs::readFile(settings), action == 1 ? "[Edition]\r\nVersion_C7Vmr=OK\r\n" : "") << action;
    }
}

TEST_F(RunOperationsTest, ProcessedFileListNeedsAConvert) {
    EXPECT_FALSE(driver->OutProcessedfile(listFile()));
    EXPECT_FALSE(fs::fileExists(listFile()));
}

TEST_F(RunOperationsTest, ProcessedFileListListsActedFilesWithSizesAndTotals) {
    ASSERT_TRUE(driver->Convert("0000"));
    cGroupItems& target = *driver->ProcessedTargetFiles();
    const cGroupItemPtr group = target.Add(QString(), "Z:\\new\\html");
    const auto add = [&](const QString& name, qint64 size, qint32 action) {
        const cSubItemPtr entry = group->cSubItems().Add(QString(), name);
        entry->setValue(size);
        entry->setAction(action);
    };
    add("Z:\\new\\html\\big.mov", 5'368'709'120LL, 1);  // 5 GB
    add("Z:\\new\\html\\kept.htm", 100, 0);
    add("Z:\\new\\html\\表.htm", 5'242'880, 1);

    ASSERT_TRUE(driver->OutProcessedfile(listFile()));
    ASSERT_TRUE(driver->OutProcessedfile(listFile()));

    // A person reads the list: the paths are native.
    const QString once =
        "/new/html/big.mov ( 5,368,709,120 ﾊﾞｲﾄ ) \r\n"
        "/new/html/表.htm ( 5,242,880 ﾊﾞｲﾄ ) \r\n"
        "2 個のファイルを処理しました。\r\n"
        "処理したファイル容量は 5,373,952,000 byte ( 5. GB ) です。\r\n";
    EXPECT_EQ(listText(), once + once);
    EXPECT_EQ(text::encodeCp932(once + once), fs::readFile(listFile()));
}

TEST_F(RunOperationsTest, AnUnwritableListShowsTheErrorAndFails) {
    auto box = std::make_shared<FakeMessageBox>();
    SetMessageBoxService(box);
    ASSERT_TRUE(driver->Convert("0000"));
    EXPECT_FALSE(driver->OutProcessedfile(temp.windows() + "missing\\list.txt"));
    SetMessageBoxService(nullptr);
    ASSERT_EQ(box->boxes.size(), 1);
    EXPECT_TRUE(box->boxes.first().prompt.startsWith("76\r\n"));
    EXPECT_EQ(box->boxes.first().style, IMessageBox::vbOKOnly);
    EXPECT_EQ(box->boxes.first().title, QString());
}

TEST_F(RunOperationsTest, AbortReachesTheCoresThatExist) {
    journal->script.insert("Do共通定義", ProcedureResult::False);
    ASSERT_FALSE(driver->Convert("1000"));
    driver->setAbort(true);
    driver->setAbort(false);
    EXPECT_EQ(journal->calls.mid(1),
              QStringList({"db.setAbort(1)", "file.setAbort(1)", "db.setAbort(0)", "file.setAbort(0)"}));
    EXPECT_FALSE(driver->Abort());
    // The next Convert reuses the cores the failed one left.
    journal->script.clear();
    ASSERT_TRUE(driver->Convert("1000"));
    EXPECT_EQ(journal->dbCoresMade, 1);
}

// A commit the engine could not make (by the timer, or met by a call whose failure the procedure
// only recorded) lost rows: whoever ran when the databases are settled next fails, the key does not
// count as done, nothing after it runs and the run ends in error naming it.
struct LostCommitCase {
    const char* after;  // the core call after which the databases report the lost commit
    const char* selection;
    const char* label;   // the procedure named as failing
    const char* notRun;  // a call after it
};

void PrintTo(const LostCommitCase& c, std::ostream* os) {
    *os << c.after;
}

class LostCommitTest : public RunOperationsTest, public testing::WithParamInterface<LostCommitCase> {};

TEST_P(LostCommitTest, FailsTheProcedureThatRanAndTheRun) {
    const LostCommitCase& c = GetParam();
    journal->photoCheckResult = true;
    // Each procedure runs five seconds: every key is settled by itself.
    journal->onCall = [this](const QString&) { clock.advance(5000); };
    bool told = false;
    setState->settle = [&] {
        if (told || journal->calls.isEmpty() || journal->calls.last() != c.after) return;
        told = true;
        throw vb::VbError(3026,
                          "ディスクの空き領域が不足しています。データベース 'C7VmrDB.mdb' "
                          "への書き込みを確定できませんでした。",
                          "DAO.Database");
    };
    ASSERT_TRUE(driver->OpenDB());
    ASSERT_TRUE(driver->Backup());

    EXPECT_FALSE(driver->Convert(c.selection));
    EXPECT_TRUE(driver->CloseDB());

    EXPECT_TRUE(told);
    EXPECT_EQ(journal->count(c.notRun), 0);
    const QString text = ResultText().Text();
    EXPECT_TRUE(text.startsWith("【Err.Number】3026\r\n【Err.Description】")) << text.toStdString();
    EXPECT_TRUE(text.contains("ディスクの空き領域が不足しています。")) << text.toStdString();
    EXPECT_TRUE(text.contains("データコンバートはエラーが発生したため中止しました。\r\n"))
        << text.toStdString();
    // The procedure's label, on as many lines as it takes.
    EXPECT_TRUE(text.contains(QString("  処理：") + QString(c.label).replace(" ", "\r\n  ") +
                              "\r\n新しいデータベースはコンバートの途中の状態です。\r\n"))
        << text.toStdString();
    EXPECT_FALSE(text.contains("個のファイルを処理しました"));
    EXPECT_TRUE(records().contains(c.label));
    EXPECT_TRUE(driver->RunFailed());
    EXPECT_EQ(caption->captions.last(), "コンバート処理でエラーが発生しました");
}

INSTANTIATE_TEST_SUITE_P(
    Steps, LostCommitTest,
    testing::Values(
        LostCommitCase{"Do顧客", "1111", "[cZelkDbConvertCore.Do顧客]", "Do顧客希望"},
        LostCommitCase{"Doお勧め一覧", "1000", "[cZelkDbConvertCore.Doお勧め一覧]", "Change_緯度経度"},
        LostCommitCase{"Change_緯度経度", "1111", "[cZelkDbConvertCore.Change_緯度経度]",
                       "Change_画像マスタ"},
        LostCommitCase{"Change_画像マスタ", "1100", "[cZelkDbConvertCore.Change_画像マスタ]", "DoSystem"},
        LostCommitCase{"DoHtml(false)", "0100", "[cZelkFileConvertCore.DoHtml]", "DoIcon"},
        LostCommitCase{"PhotoMastEggDataCheck", "0110", "[cZelkDbConvertCore.PhotoMastEggDataCheck]",
                       "BukkenMastDataCheck(T_取扱物件)"},
        LostCommitCase{"BukkenMastDataCheck(T_不要物件)", "0110",
                       "[cZelkDbConvertCore.BukkenMastDataCheck] T_不要物件", "Doメールアカウント"},
        LostCommitCase{"DoLog", "0001", "[cZelkFileConvertCore.DoLog]", "-"}),
    [](const testing::TestParamInfo<LostCommitCase>& info) { return std::to_string(info.index); });

// A closing pass that fails records its error and the run goes on, but the run does not end done
// over what the pass left undone: it is not complete, and the result names the pass.
struct FailingPassCase {
    const char* pass;   // as the core's journal names it
    const char* label;  // as the result names it
    const char* after;  // a call after it, which still runs
};

void PrintTo(const FailingPassCase& c, std::ostream* os) {
    *os << c.label;
}

class FailingPassTest : public RunOperationsTest, public testing::WithParamInterface<FailingPassCase> {};

TEST_P(FailingPassTest, LeavesTheRunNotComplete) {
    const FailingPassCase& c = GetParam();
    journal->photoCheckResult = true;
    journal->onCall = [&](const QString& procedure) {
        if (procedure == c.pass)
            ReportError(c.label, vb::VbError(3026, "ディスクの空き領域が不足しています。", "DAO.Database"));
    };
    ASSERT_TRUE(driver->OpenDB());
    ASSERT_TRUE(driver->Backup());

    EXPECT_TRUE(driver->Convert("1111"));
    EXPECT_TRUE(driver->CloseDB());

    EXPECT_EQ(journal->count(c.after), 1);
    EXPECT_FALSE(driver->RunFailed());
    EXPECT_TRUE(driver->Incomplete());
    EXPECT_TRUE(ResultText().Text().contains(QString(c.label) + " はエラーのため完了していません。"))
        << ResultText().Text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Passes, FailingPassTest,
    testing::Values(
        FailingPassCase{"Change_緯度経度", "[cZelkDbConvertCore.Change_緯度経度]", "Change_画像マスタ"},
        FailingPassCase{"Change_画像マスタ", "[cZelkDbConvertCore.Change_画像マスタ]", "DoSystem"},
        FailingPassCase{"PhotoMastEggDataCheck", "[cZelkDbConvertCore.PhotoMastEggDataCheck]",
                        "BukkenMastDataCheck(T_取扱物件)"},
        FailingPassCase{"BukkenMastDataCheck", "[cZelkDbConvertCore.BukkenMastDataCheck] T_取扱物件",
                        "Doメールアカウント"}),
    [](const testing::TestParamInfo<FailingPassCase>& info) { return std::to_string(info.index); });

// Every key that wrote is settled before it counts as done, and the run once more before it ends.
TEST_F(RunOperationsTest, EveryKeyAndClosingPassIsSettledBeforeItCountsAsDone) {
    journal->photoCheckResult = true;
    // Each procedure runs five seconds: every key is settled by itself.
    journal->onCall = [this](const QString&) { clock.advance(5000); };
    ASSERT_TRUE(driver->OpenDB());
    ASSERT_TRUE(driver->Backup());
    ASSERT_TRUE(driver->Convert("1111"));
    // One per procedure that ran and per key that took its step without one, and one at the end.
    EXPECT_EQ(setState->settles, journal->calls.size() - journal->count("InitPropertySql") + 1);
}

// Keys that run within a second are settled together, in one commit and one sync, and none of them
// counts as done (time record) before that settle.
TEST_F(RunOperationsTest, ShortKeysAreSettledTogetherBeforeAnyCountsAsDone) {
    QList<qsizetype> steppedAtSettle;
    setState->settle = [&] { steppedAtSettle.append(steppedKeys("MasterToConvert").size()); };
    ASSERT_TRUE(driver->OpenDB());
    ASSERT_TRUE(driver->Backup());
    ASSERT_TRUE(driver->Convert("1000"));

    const qsizetype keys = steppedKeys("MasterToConvert").size();
    EXPECT_GT(keys, 1);
    // The keys, then each closing pass, then the run.
    EXPECT_EQ(steppedAtSettle, QList<qsizetype>({0, keys, keys, keys}));
}

// Keys that take two seconds each are settled in groups too: a large run does not commit and sync
// at every key, nor once a second.
TEST_F(RunOperationsTest, KeysOfTwoSecondsAreSettledInGroups) {
    journal->onCall = [this](const QString&) { clock.advance(2000); };
    ASSERT_TRUE(driver->OpenDB());
    ASSERT_TRUE(driver->Backup());
    ASSERT_TRUE(driver->Convert("1000"));
    const qsizetype calls = journal->calls.size();
    EXPECT_GT(calls, 6);
    // A settle at every third procedure at most, and at the stage's end, its closing passes and the run.
    EXPECT_LE(setState->settles, calls / 2 + 4) << calls << " procedures";
}

// The primary bar moves as each procedure ends, also among keys that are settled together later: a
// small run's master stage does not sit at 0 and then jump.
TEST_F(RunOperationsTest, ThePrimaryBarStepsAsEachProcedureEnds) {
    QList<size_t> fillsAtCall;
    QList<qsizetype> doneAtCall;
    journal->onCall = [&](const QString&) {
        fillsAtCall.append(bar->fills.size());
        doneAtCall.append(steppedKeys("MasterToConvert").size());
    };
    ASSERT_TRUE(driver->OpenDB());
    ASSERT_TRUE(driver->Backup());
    ASSERT_TRUE(driver->Convert("1000"));

    ASSERT_GE(fillsAtCall.size(), 20);
    for (qsizetype i = 0; i < 20; ++i) {
        EXPECT_EQ(fillsAtCall[i], fillsAtCall[0] + size_t(i)) << i;
        EXPECT_EQ(doneAtCall[i], 0) << "done only at the settle, " << i;
    }
}

// A commit lost among keys settled together may hold rows of any of them: none counts as done, the
// last one that ran is named, and nothing after it runs.
TEST_F(RunOperationsTest, ALostCommitAmongShortKeysCountsNoneOfThem) {
    bool told = false;
    QString lastCall;
    setState->settle = [&] {
        if (told) return;
        told = true;
        lastCall = journal->calls.last();
        throw vb::VbError(3026, "ディスクの空き領域が不足しています。", "DAO.Database");
    };
    ASSERT_TRUE(driver->OpenDB());
    ASSERT_TRUE(driver->Backup());

    EXPECT_FALSE(driver->Convert("1000"));

    EXPECT_EQ(steppedKeys("MasterToConvert"), QStringList());
    EXPECT_EQ(journal->count("Change_緯度経度"), 0);
    EXPECT_EQ(journal->calls.last(), lastCall);
    const QString text = ResultText().Text();
    EXPECT_TRUE(text.contains("  項目：お勧め一覧\r\n  処理：[cZelkDbConvertCore.Doお勧め一覧]\r\n"))
        << text.toStdString();
    EXPECT_TRUE(driver->RunFailed());
}

}  // namespace
