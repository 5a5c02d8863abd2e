/*
 * Drives the console through whole conversion runs by its menu entries, with fake cores, a fake
 * database set and a recording message box. A test chooses a key list, narrows it with tickOnly
 * and calls run; journal_, set_, profile_ and box_ then hold what happened. The hook
 * journal_->onCall lets a test act while a procedure is running: write result text, raise an error
 * or click the abort button. expectTornDown states the condition that completed, failed, refused
 * and aborted runs alike must leave behind.
 */
#include "platform/vb/VbError.h"
#include "services/cFastAddStringEx.h"
#include "tests/app/console/ConsoleFixture.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>

namespace {

// Runs over fake cores and a fake database set: what is dispatched, shown, opened and closed.
class ConsoleRunTest : public ConsoleFixture {
protected:
    // The order matters: the file must exist and the console be open before the scan. windows()
    // ends in a backslash, which chopped(1) removes to give the folder path without it.
    void SetUp() override {
        ConsoleFixture::SetUp();
        makeFile(oldDir_, "agent/a.txt", 3);
        openListed();
        scan(oldDir_.windows().chopped(1));
        // A run of the folder keys needs this list. A fatal failure in SetUp keeps the test body
        // from running, so no test goes on without it.
        ASSERT_NE(console_->scannedFiles(), nullptr);
    }

    void run() { choose("mnuFileConvert"); }
    // Drops entries such as db.setAbort(1) and keeps the order of the rest, so the result can be
    // compared as a sequence.
    QStringList procedures() const {
        return journal_->calls.filter(QRegularExpression("^(Do|Change_|Init)"));
    }
    // Each resource of a run is checked by itself: the disabled window, the progress window, the
    // wait cursor and the cores. The two counts of living cores are added, so zero means that
    // neither kind is left.
    void expectTornDown() const {
        EXPECT_TRUE(console_->isEnabled());
        EXPECT_EQ(progressWindow(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(journal_->dbCoresAlive + journal_->fileCoresAlive, 0);
    }

    TempDir oldDir_;
};

TEST_F(ConsoleRunTest, TickedTableKeysRunInListOrderThenThePublicationPasses) {
    choose("mnuListDatabase");
    // The keys are named in the opposite order to the list, so the expected sequence can only come
    // from the list and not from the ticking.
    tickOnly({"沿線マスタ", "共通定義マスタ"});
    run();
    EXPECT_EQ(procedures(), QStringList({"Do共通定義", "Do沿線", "Change_緯度経度", "Change_画像マスタ"}));
    EXPECT_EQ(journal_->lastDbEdition, 2);
    // One core serves both ticked keys; it is not made anew for each.
    EXPECT_EQ(journal_->dbCoresMade, 1);
    EXPECT_EQ(journal_->fileCoresMade, 0);
    // The console's own set, filled from the profile, opened and closed.
    const QString old = oldDir_.windows();
    // The whole sequence is compared, so the paths and passwords must be set before OpenDb. The
    // old databases lie under the scanned folder, the new ones and ConvertDB.mdb under the program
    // folder. The password setters are recorded by name only, which is why the new password's
    // value is checked separately below.
    EXPECT_EQ(set_->calls,
              QStringList({"setOldDatabasePath " + old + "db\\C6VmrDB.mdb",
                           "setOldMailDatabasePath " + old + "db\\C6VmrMailDB.mdb", "setOldDatabasePassword",
                           "setNewDatabasePath " + programDir_.windows() + "db\\C7VmrDB.mdb",
                           "setNewMailDatabasePath " + programDir_.windows() + "db\\C7VmrMailDB.mdb",
                           "setNewDatabasePassword",
                           "setConvertDatabasePath " + programDir_.windows() + "db\\ConvertDB.mdb", "OpenDb",
                           "CloseDb"}));
    // The profile gets the folder without its closing backslash, while the database paths above
    // are built with it.
    EXPECT_EQ(profile_->OldApplicationPath(), oldDir_.windows().chopped(1));
    EXPECT_EQ(set_->newDatabasePassword, "new-secret");
    // Backup, compaction and the driver's run stay out of it.
    EXPECT_FALSE(profile_->calls.contains("Backup"));
    EXPECT_FALSE(profile_->calls.contains("Convert"));
    expectTornDown();
}

TEST_F(ConsoleRunTest, TickedFolderKeysRunThroughAWiredFileCore) {
    choose("mnuListSystemFile");
    tickOnly({"icon", "agent"});
    run();
    // InitPropertySql has to come before the first folder procedure, and no Change_ pass follows
    // as it does after table keys.
    EXPECT_EQ(procedures(), QStringList({"InitPropertySql", "DoAgent", "DoIcon"}));
    EXPECT_EQ(journal_->lastSystemName, "＠harbel-Velmor(賃貸版)");
    EXPECT_EQ(journal_->lastVersionMark, "C7Vmr");
    EXPECT_TRUE(journal_->lastForceOverride);
    ASSERT_NE(journal_->fileCoreTargets, nullptr);
    // The database set is opened and closed for folder keys as well, not just for table keys.
    EXPECT_EQ(set_->calls.filter(QRegularExpression("^(Open|Close)Db$")), QStringList({"OpenDb", "CloseDb"}));
    expectTornDown();
}

TEST_F(ConsoleRunTest, TextBoxShowsTheLastKeysResultText) {
    // 種目マスタ comes before 沿線マスタ in the list, so its error text is written first and must be gone
    // from the box when the run ends.
    journal_->onCall = [](const QString& procedure) {
        ResultText().AppendLine(procedure == "Do種目" ? "【Err.Number】3078" : "沿線: 12 件");
    };
    choose("mnuListDatabase");
    tickOnly({"種目マスタ", "沿線マスタ"});
    run();
    EXPECT_EQ(resultBox(), "沿線: 12 件\n\n");
}

TEST_F(ConsoleRunTest, TextBoxShowsPathsAsNativePaths) {
    journal_->onCall = [](const QString&) {
        ResultText().AppendLine("コピーできません: Z:\\srv\\old\\agent\\a.txt");
    };
    choose("mnuListDatabase");
    tickOnly({"沿線マスタ"});
    run();
    // On display the Z: prefix is dropped and the backslashes become slashes, so
    // Z:\srv\old\agent\a.txt reads /srv/old/agent/a.txt.
    EXPECT_EQ(resultBox(), "コピーできません: /srv/old/agent/a.txt\n\n");
}

TEST_F(ConsoleRunTest, TheLastKeyUntickedLeavesTheTextBoxEmpty) {
    journal_->onCall = [](const QString&) { ResultText().AppendLine("something"); };
    choose("mnuListDatabase");
    // The list ends with 沿線マスタ, which stays unticked here. The box follows that last entry whether
    // it ran or not, so the text written by the two keys that did run is not shown.
    tickOnly({"種目マスタ", "スケジュール管理"});
    run();
    EXPECT_EQ(procedures().filter("Do").size(), 2);
    EXPECT_EQ(resultBox(), "");
}

TEST_F(ConsoleRunTest, NothingTickedConvertsNothingButStillRunsThePublicationPasses) {
    choose("mnuListDatabase");
    tickOnly({});
    run();
    EXPECT_EQ(procedures(), QStringList({"Change_緯度経度", "Change_画像マスタ"}));
    EXPECT_EQ(resultBox(), "");
    expectTornDown();
}

// A procedure the core has not got is said in the result text and the log, and still takes its step.
TEST_F(ConsoleRunTest, AKeyWithoutAProcedureIsReported) {
    journal_->script["DoSystem"] = ProcedureResult::Missing;
    profile_->folderList = "agent,system";
    // Choosing the edition fills the key lists from the profile again; without it the folderList
    // set above would not reach the list chosen next.
    choose("mnuEditionItem_1");
    choose("mnuListSystemFile");
    int barAtEnd = -1;
    // Each call overwrites the value, so what remains is the bar's position at the last procedure.
    // The start value of -1 makes the check fail if the progress window was never found.
    journal_->onCall = [&](const QString&) {
        if (fConvertProcessEx* w = progressWindow()) barAtEnd = w->pnlPrimaryProgress()->value();
    };
    run();
    EXPECT_EQ(resultBox(), "system はコンバートする処理がないため、コンバートしていません。\n\n");
    EXPECT_TRUE(logText().contains(
        "fConvertTest.Convert.system はコンバートする処理がないため、コンバートしていません"));
    EXPECT_EQ(barAtEnd, 1);  // agent's step taken when system is called
}

TEST_F(ConsoleRunTest, AKeyUnknownToTheConsoleIsReportedToo) {
    // No core is scripted to answer Missing here: the second key itself is unknown to the console,
    // and it gets the same message as a procedure the core lacks.
    profile_->databaseList = "種目マスタ,新しいマスタ";
    choose("mnuEditionItem_1");
    choose("mnuListDatabase");
    run();
    EXPECT_EQ(resultBox(), "新しいマスタ はコンバートする処理がないため、コンバートしていません。\n\n");
}

TEST_F(ConsoleRunTest, ARaisingProcedureIsReportedAndTheRunGoesOn) {
    journal_->onCall = [](const QString& procedure) {
        // Only the first procedure raises, so the second key and both Change_ passes in the
        // expected sequence prove that the error stayed within its own key.
        if (procedure == "Do共通定義") vb::raise(3265, "test");
    };
    choose("mnuListDatabase");
    tickOnly({"共通定義マスタ", "種目マスタ"});
    run();
    EXPECT_EQ(procedures(), QStringList({"Do共通定義", "Do種目", "Change_緯度経度", "Change_画像マスタ"}));
    EXPECT_TRUE(logText().contains("[fConvertTest.Convert] 共通定義マスタ"));
    expectTornDown();
}

// A failed open: the box over the progress window, the set closed again, the progress window gone,
// the console enabled and the cursor back.
TEST_F(ConsoleRunTest, FailedOpenClosesWhatWasOpenedAndRestoresTheConsole) {
    set_->openResult = false;
    choose("mnuListDatabase");
    // Drops the boxes recorded so far, so the count after the run covers that run alone.
    box_->boxes.clear();
    run();
    ASSERT_EQ(box_->boxes.size(), 1);
    EXPECT_EQ(box_->boxes[0].prompt, "データベースが開けません。");
    EXPECT_EQ(box_->boxes[0].title, "データコンバート");
    EXPECT_EQ(box_->boxes[0].style, IMessageBox::vbExclamation);
    EXPECT_TRUE(box_->boxes[0].progressVisible);
    // CloseDb is expected although OpenDb answered false, because a failed open may have opened
    // part of the set.
    EXPECT_EQ(set_->calls.filter(QRegularExpression("^(Open|Close)Db$")), QStringList({"OpenDb", "CloseDb"}));
    EXPECT_EQ(journal_->dbCoresMade, 0);
    EXPECT_TRUE(procedures().isEmpty());
    expectTornDown();
    // And the console can run again.
    set_->openResult = true;
    run();
    // The failed run made no core, so a count of one belongs entirely to this second run.
    EXPECT_EQ(journal_->dbCoresMade, 1);
}

TEST_F(ConsoleRunTest, NoDatabaseSetCountsAsAFailedOpen) {
    // A default ConvertFactory takes the place of the fixture's, so the console gets no database
    // set at all instead of one that fails to open.
    ConvertFactory factory;
    SetConvertFactory(factory);
    choose("mnuListDatabase");
    box_->boxes.clear();
    run();
    ASSERT_EQ(box_->boxes.size(), 1);
    EXPECT_EQ(box_->boxes[0].prompt, "データベースが開けません。");
    expectTornDown();
}

TEST_F(ConsoleRunTest, WithoutAKeyListTheRunIsRefused) {
    box_->boxes.clear();
    run();
    ASSERT_EQ(box_->boxes.size(), 1);
    EXPECT_EQ(box_->boxes[0].prompt, "コンバートするキーの一覧を「ｺﾝﾊﾞｰﾄﾘｽﾄ」メニューで選んでください。");
    // The refusal comes before the database set is touched, so not even its paths have been set.
    EXPECT_TRUE(set_->calls.isEmpty());
    expectTornDown();
}

// The abort reaches the running core: a long table stops at its next row, the loop ends before the
// next key, the publication passes still run and everything is closed.
TEST_F(ConsoleRunTest, AbortReachesTheRunningCoreWhichStopsAtItsNextRow) {
    int rows = 0;
    journal_->onCall = [&](const QString& procedure) {
        if (procedure != "Do種目") return;
        // Rows 0 to 2 pass, and at row 3 the click puts db.setAbort(1) into the journal before it
        // returns. The counter then becomes 4 and the check at the top of the loop breaks, which
        // gives the 4 expected below; 1000 is only the bound if no abort arrives.
        for (rows = 0; rows < 1000; ++rows) {
            if (journal_->calls.contains("db.setAbort(1)")) break;
            if (rows == 3) progressWindow()->findChild<QPushButton*>("cmdAbort")->click();
        }
    };
    choose("mnuListDatabase");
    tickOnly({"種目マスタ", "沿線マスタ"});
    box_->boxes.clear();
    run();
    EXPECT_EQ(rows, 4);
    ASSERT_EQ(box_->boxes.size(), 1);
    EXPECT_EQ(box_->boxes[0].prompt, "データコンバートを中止しますか？");
    EXPECT_EQ(procedures(), QStringList({"Do種目", "Change_緯度経度", "Change_画像マスタ"}));
    EXPECT_TRUE(profile_->Abort());
    EXPECT_EQ(set_->calls.last(), "CloseDb");
    expectTornDown();

    // The next run starts with the console's flag cleared and a fresh core.
    journal_->onCall = nullptr;
    run();
    // The journal is not cleared between runs. The first Do種目 is from the aborted run, and the
    // other two show that the ticks were kept and that the second run got past the key where the
    // first had stopped.
    EXPECT_EQ(procedures().filter("Do"), QStringList({"Do種目", "Do種目", "Do沿線"}));
}

TEST_F(ConsoleRunTest, AbortReachesTheRunningFileCore) {
    journal_->onCall = [&](const QString& procedure) {
        // The click comes while agent is running. That procedure still returns normally, and icon,
        // next in the list, must not start.
        if (procedure == "DoAgent") progressWindow()->findChild<QPushButton*>("cmdAbort")->click();
    };
    choose("mnuListSystemFile");
    tickOnly({"agent", "icon"});
    run();
    EXPECT_TRUE(journal_->calls.contains("file.setAbort(1)"));
    EXPECT_EQ(procedures().filter("Do"), QStringList({"DoAgent"}));
    expectTornDown();
}

// Writes a picture of the console after a run, for a reviewer to look at.
TEST_F(ConsoleRunTest, ScreenshotAfterARun) {
    const QString folder = QStringLiteral(VMR_SCREENSHOT_DIR);
    // Saving a picture does not create missing folders, so the folder has to exist first.
    QDir().mkpath(folder);
    journal_->onCall = [](const QString& procedure) {
        if (procedure != "Do沿線") return;
        ResultText().AppendLine("【Err.Number】3265");
        ResultText().AppendLine("【Err.Description】このコレクションには項目がありません。");
    };
    clickNode(1);
    choose("mnuListDatabase");
    tickOnly({"共通定義マスタ", "種目マスタ", "沿線マスタ"});
    run();
    // Only the writing of the file is checked, not what the picture shows.
    EXPECT_TRUE(console_->grab().save(folder + "/console-after-run.png"));
}

}  // namespace
