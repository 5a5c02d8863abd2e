/*
 * Drives the conversion wizard through whole runs against a fake converter and checks the order of
 * operations, the message boxes, the result page and the end state. A test arranges the outcome
 * first, through the converter's `failing` list and its `hooks`, then calls open() and run(), and
 * afterwards reads what the fakes recorded. Arranging has to come first because the run is over
 * when run() returns; a look at the middle of a run needs a hook or `onWait_`. Parameterised
 * suites repeat one body over tables of failing operations, endings and unwritable places.
 */
#include "services/RunShortfalls.h"
#include "services/cFastAddStringEx.h"
#include "services/cProcessProgress.h"
#include "tests/app/WizardFixture.h"

#include <QDate>
#include <QDir>
#include <functional>

namespace {

// Serves both as the filter for operations() and as the expected text of a run that called all
// six, so the order here has to be the order of the calls.
const QString kOperations = QStringLiteral("OpenDb,Check,Backup,Convert,CloseDb,Compact");

class WizardRunTest : public WizardFixture {
protected:
    // The operations among the recorded calls.
    QString operations() const {
        // Keeps the recorded order and any repeats. Settings such as "Abort=0" and the later
        // "MarkConverted" drop out, and a run that never started gives an empty string.
        QStringList ops;
        for (const QString& call : converter_->calls)
            if (kOperations.split(',').contains(call)) ops << call;
        return ops.join(',');
    }
    // Checks what the endings have in common: page 6, no way forward, a cancel button that now
    // reads 終了, no progress window left and the wizard enabled again. cmdPrevious is left to the
    // callers because it is hidden after Done but shown after the other ends.
    void expectResultPage(const QString& text, const QColor& color, bool resultShown) {
        EXPECT_EQ(wizard_->activePage(), 6);
        // The parameters hide the fixture's text() and color(), hence `this->`.
        EXPECT_EQ(this->text("pnlDescription_6"), text);
        EXPECT_EQ(this->color("pnlDescription_6"), color);
        EXPECT_EQ(shown("txtConversionResult"), resultShown);
        EXPECT_FALSE(shown("cmdNext"));
        EXPECT_EQ(control<QPushButton>("cmdCancel")->text(), "終了");
        EXPECT_EQ(progressWindow(), nullptr);
        EXPECT_TRUE(wizard_->isEnabled());
    }
};

TEST_F(WizardRunTest, SuccessfulRunCallsInOrderWithItsPauses) {
    converter_->hooks["Convert"] = [] { ResultText().AppendLine("変換しました"); };
    // Runs inside the run, the one moment at which the disabled wizard and the open progress
    // window can be seen; both are back to normal once run() returns.
    converter_->hooks["OpenDb"] = [this] {
        EXPECT_FALSE(wizard_->isEnabled());
        wizard_->close();  // cannot close while the run uses it
        EXPECT_TRUE(wizard_->isVisible());
        ASSERT_NE(progressWindow(), nullptr);
        EXPECT_TRUE(progressWindow()->findChild<QPushButton*>("cmdAbort")->isEnabled());
    };
    // Text left from before. The check of the box at the end expects just the line from the
    // Convert hook, so the run has to empty the result first.
    ResultText().setText("前回の結果");
    open();
    run();
    // Calls recorded before ProcessProgress belong to the earlier pages, so the comparison starts
    // there. From that point the list must match exactly: settings first, then the operations,
    // then the mark.
    EXPECT_EQ(converter_->calls.mid(converter_->calls.indexOf("ProcessProgress")),
              (QStringList{"ProcessProgress", "OldApplicationFiles", "ApplicationType=1", "Abort=0",
                           "ForceOverride=1", "ExclusionHtml=0", "ExclusionJpeg=0", "ExclusionTemp=0",
                           "ExclusionDraw=0", "OpenDb", "Check", "Backup", "Convert", "CloseDb", "Compact",
                           "MarkConverted"}));
    EXPECT_EQ(waits_, (QList<float>{1, 1, 1, 1}));
    // One digit for each category, all ticked by default.
    EXPECT_EQ(converter_->selection, "1111");
    EXPECT_EQ(converter_->files_, wizard_->scannedFiles());
    EXPECT_EQ(wizard_->resultState(), fConvertWizardEx::Done);
    expectResultPage("データコンバートが完了しました。「終了」ボタンをクリックしてください。",
                     QColor(0, 0, 255), true);
    EXPECT_FALSE(shown("cmdPrevious"));
    EXPECT_EQ(control<QPlainTextEdit>("txtConversionResult")->toPlainText(),
              "変換しました\n");  // the box shows lines, not CR LF
    // The profile keeps the reporter; writing to it after the window has gone is harmless.
    ASSERT_NE(converter_->progress_, nullptr);
    converter_->progress_->BeginPrimary("後");
    converter_->progress_->OnIntervalTimer();
}

TEST_F(WizardRunTest, SelectionFollowsTheTickedCategories) {
    open();
    toOptions();
    // The boxes start ticked, so these clicks untick them: "1111" becomes "1000", the first digit
    // belonging to the category not clicked.
    for (const char* name : {"chkConversion_1", "chkConversion_2", "chkConversion_3"})
        control<QCheckBox>(name)->click();
    // The first step leads from the options to the summary, the second starts the run.
    next();
    next();
    EXPECT_EQ(converter_->selection, "1000");
}

// One operation made to fail, the text its box must show, and the operations expected up to the
// failure together with any closing after it.
struct FailureCase {
    const char* operation;
    const char* message;
    const char* operations;
};

class RunFailureTest : public WizardRunTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RunFailureTest, BoxOverTheOpenProgressWindowAndTheErrorPage) {
    converter_->failing << GetParam().operation;
    open();
    run();
    EXPECT_EQ(operations(), GetParam().operations);
    // Stops the test here if there is no box, since last() must not be called on an empty list.
    // The last box is the one wanted because the start question comes before it.
    ASSERT_FALSE(box_->boxes.isEmpty());
    const FakeMessageBox::Box& failure = box_->boxes.last();
    EXPECT_EQ(failure.prompt, GetParam().message);
    EXPECT_EQ(failure.style, IMessageBox::vbExclamation);
    EXPECT_EQ(failure.title, "データコンバート");
    // Recorded by the fake at the moment the box was shown. It cannot be checked afterwards, as
    // the progress window is gone by the time the result page is up.
    EXPECT_TRUE(failure.progressVisible);
    EXPECT_EQ(wizard_->resultState(), fConvertWizardEx::Error);
    expectResultPage(
        "データコンバートでエラーが発生したため中止しました。問題を解決の上、再度データコンバートを実行してく"
        "ださい。",
        QColor(255, 0, 0), true);
    EXPECT_EQ(control<QPushButton>("cmdPrevious")->text(), "最初に戻る");
    // Going back from an error leads to page 1, not to the summary before it.
    previous();
    EXPECT_EQ(wizard_->activePage(), 1);
}

// Once OpenDb has succeeded, CloseDb follows whichever later step fails: a failing Check gives
// "OpenDb,Check,CloseDb". A failing OpenDb is followed by nothing, and Compact appears in no row.
// The operation also names the test, so it has to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Operations, RunFailureTest,
    ::testing::Values(FailureCase{"OpenDb", "データベースが開けません。", "OpenDb"},
                      FailureCase{"Check", "データベースバージョンが違います。", "OpenDb,Check,CloseDb"},
                      // Nothing is converted without a backup to go back to.
                      FailureCase{
                          "Backup",
                          "データベースのバックアップに失敗したため、データコンバートを開始しませんでした。",
                          "OpenDb,Check,Backup,CloseDb"},
                      FailureCase{"Convert", "データコンバートでエラーが発生したため中止しました。",
                                  "OpenDb,Check,Backup,Convert,CloseDb"},
                      // A close that lost what was written is an error, and nothing is compacted.
                      FailureCase{"CloseDb",
                                  "データベースを閉じる際にエラーが発生しました。"
                                  "コンバートした内容が保存されていない可能性があります。",
                                  "OpenDb,Check,Backup,Convert,CloseDb"}),
    [](const auto& info) { return std::string(info.param.operation); });

TEST_F(WizardRunTest, AbortFromTheProgressWindowEndsInterrupted) {
    // The user stops during the pause after OpenDb.
    onWait_ = [this] {
        onWait_ = nullptr;
        fConvertProcessEx* progress = progressWindow();
        ASSERT_NE(progress, nullptr);
        // The click brings up the question whose prompt is checked after the run.
        progress->findChild<QPushButton*>("cmdAbort")->click();
        EXPECT_EQ(progress->pnlPrimaryMessage()->text(), "処理中です...しばらくお待ちください...");
    };
    open();
    run();
    EXPECT_TRUE(box_->prompts().contains("データコンバートを中止しますか？"));
    // An abort does not shorten the list of calls: all six operations are still called, and the
    // interruption shows in the end state and the result page.
    EXPECT_EQ(operations(), kOperations);
    EXPECT_EQ(wizard_->resultState(), fConvertWizardEx::Interrupted);
    // The result text says how far the run got and which backups restore the databases.
    expectResultPage(
        "データコンバートを中止しました。コンバートは完了していません。再度データコンバートを実行してください"
        "。",
        QApplication::palette().color(QPalette::WindowText), true);
    EXPECT_EQ(control<QPushButton>("cmdPrevious")->text(), "最初に戻る");
}

// A key passed over is no failure, but the run is not called complete either.
TEST_F(WizardRunTest, PassedOverKeysEndTheRunIncomplete) {
    // Plays the part of a converter that met a key it has no code for: the key goes into
    // `passedOver` and a line into the result text, while Convert itself succeeds.
    converter_->hooks["Convert"] = [this] {
        converter_->passedOver = QStringList{"特色マスタ"};
        ResultText().AppendLine("特色マスタ はコンバートする処理がないため、コンバートしていません。");
    };
    open();
    run();
    EXPECT_EQ(operations(), kOperations);
    EXPECT_EQ(wizard_->resultState(), fConvertWizardEx::Incomplete);
    expectResultPage(
        "データコンバートは終了しましたが、コンバートされていないデータがあります。下の内容を確認してください"
        "。",
        QColor(255, 0, 0), true);
    EXPECT_TRUE(control<QPlainTextEdit>("txtConversionResult")->toPlainText().contains("特色マスタ"));
    EXPECT_TRUE(shown("cmdPrevious"));
}

// Work a core left undone ends the run as not complete, with its line on the result page.
TEST_F(WizardRunTest, ShortfallsEndTheRunIncomplete) {
    // Shortfalls are added to a shared list and not to the converter, so the wizard has to take
    // them from there into the result text.
    converter_->hooks["Convert"] = [] {
        Shortfalls().Add("顧客マスタ1 が古いデータベースにないため、コンバートしていません。");
    };
    open();
    run();
    EXPECT_EQ(wizard_->resultState(), fConvertWizardEx::Incomplete);
    EXPECT_TRUE(control<QPlainTextEdit>("txtConversionResult")->toPlainText().contains("顧客マスタ1 が"));
}

TEST_F(WizardRunTest, SecondRunAfterGoingBackKeepsTheChoicesAndStartsAnEmptyResult) {
    int runs = 0;
    // The hook runs even when Convert is set to fail, so the first run writes "run 1" and the
    // second "run 2". A box with "run 2" alone shows that the text was emptied in between.
    converter_->hooks["Convert"] = [&runs] { ResultText().AppendLine("run " + QString::number(++runs)); };
    converter_->failing << "Convert";
    open();
    run();
    ASSERT_EQ(wizard_->resultState(), fConvertWizardEx::Error);
    // Compared as a pointer below: the second run must use the very same scanned list, not a fresh
    // one with equal contents.
    const cGroupItemsPtr files = wizard_->scannedFiles();
    previous();  // 最初に戻る
    converter_->failing.clear();
    // Five steps from page 1, the fifth starting the run. No folder or login is entered again, so
    // the steps pass only if the wizard kept them.
    for (int page = 1; page <= 5; ++page) next();
    EXPECT_EQ(wizard_->resultState(), fConvertWizardEx::Done);
    EXPECT_EQ(wizard_->scannedFiles(), files);
    EXPECT_EQ(converter_->files_, files);
    EXPECT_EQ(control<QPlainTextEdit>("txtConversionResult")->toPlainText(), "run 2\n");
}

TEST_F(WizardRunTest, ProcessedFileListOpensOrSaysThereIsNone) {
    open();
    run();
    click("cmdOutLog");
    ASSERT_EQ(converter_->outPaths.size(), 1);
    EXPECT_TRUE(converter_->outPaths[0].startsWith(programDir_.windows()));
    EXPECT_TRUE(converter_->outPaths[0].endsWith(".txt"));
    // The folder, which ends in its separator, then a name of 14 characters and the 4 of ".txt".
    EXPECT_EQ(converter_->outPaths[0].size(), programDir_.windows().size() + 14 + 4);
    ASSERT_EQ(shell_.executed.size(), 1);
    EXPECT_EQ(shell_.executed[0].what, converter_->outPaths[0]);
    EXPECT_EQ(shell_.executed[0].arguments.value(0), "open");
    // The second click finds no list to write. The count of executed commands stays at 1, so
    // nothing is opened besides the message.
    converter_->failing << "OutProcessedfile";
    box_->boxes.clear();
    click("cmdOutLog");
    ASSERT_EQ(box_->boxes.size(), 1);
    EXPECT_EQ(box_->boxes[0].prompt, "処理したファイルはありません。");
    EXPECT_EQ(box_->boxes[0].style, IMessageBox::vbInformation);
    EXPECT_EQ(shell_.executed.size(), 1);
}

// The stamp that makes the next run a later conversion is written after a run that ended done only;
// after any other end the next run is a first conversion again, which overwrites what this one did.
struct EndCase {
    const char* name;
    std::function<void(FakeConverter&)> arrange;
    int state;
};

// The Aborted case sets the abort from within Convert, when the run is already under way. Its hook
// may hold a reference to the converter because the hook is stored in that same converter.
const EndCase kEndCases[] = {
    {"Done", [](FakeConverter&) {}, fConvertWizardEx::Done},
    {"Failed", [](FakeConverter& c) { c.failing << "Convert"; }, fConvertWizardEx::Error},
    {"CloseFailed", [](FakeConverter& c) { c.failing << "CloseDb"; }, fConvertWizardEx::Error},
    {"Aborted", [](FakeConverter& c) { c.hooks["Convert"] = [&c] { c.setAbort(true); }; },
     fConvertWizardEx::Interrupted},
    {"Incomplete",
     [](FakeConverter& c) { c.hooks["Convert"] = [] { Shortfalls().Add("顧客マスタ1 がありません。"); }; },
     fConvertWizardEx::Incomplete},
};

class RunEndTest : public WizardRunTest, public ::testing::WithParamInterface<EndCase> {};

// An incomplete run converted what it could; an error or an interruption leaves the next run a first
// conversion.
TEST_P(RunEndTest, OnlyARunThatEndedDoneOrIncompleteMarksTheInstallationConverted) {
    GetParam().arrange(*converter_);
    open();
    run();
    // Stops here if the run ended differently from the case's state, as the check of the mark
    // would then say nothing about that ending.
    ASSERT_EQ(wizard_->resultState(), GetParam().state);
    EXPECT_EQ(converter_->calls.contains("MarkConverted"),
              GetParam().state == fConvertWizardEx::Done || GetParam().state == fConvertWizardEx::Incomplete);
}

INSTANTIATE_TEST_SUITE_P(Ends, RunEndTest, ::testing::ValuesIn(kEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The run writes into the program folder, its db folder, the new databases and the log: a place it
// cannot write is named before anything starts, and the summary page stays for another try.
struct UnwritableCase {
    const char* name;
    bool programFolder;
    bool databaseFolder;
    bool mainDatabase;
    bool mailDatabase;
    bool log;
};

// The last row sets all five flags, which shows that the places are gathered into one message and
// that the check does not stop at the first.
const UnwritableCase kUnwritableCases[] = {
    {"ProgramFolder", true, false, false, false, false},
    {"DatabaseFolder", false, true, false, false, false},
    {"ReadOnlyMainDatabase", false, false, true, false, false},
    {"ReadOnlyMailDatabase", false, false, false, true, false},
    {"ReadOnlyLog", false, false, false, false, true},
    {"Everything", true, true, true, true, true},
};

// Leaves the file alone when the flag is false, so the caller can pass the case's flag straight
// in. It returns void because ASSERT_TRUE needs that, and a failure there ends this helper, not
// the calling test.
void setReadOnly(const QString& file, bool readOnly) {
    if (!readOnly) return;
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup));
}

class UnwritableTest : public WizardRunTest, public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(UnwritableTest, NamesWhatCannotBeWrittenAndDoesNotStart) {
    const UnwritableCase& c = GetParam();
    // Both databases have to exist before their permissions can be changed.
    makeProgramFile("db/C7VmrDB.mdb");
    makeProgramFile("db/C7VmrMailDB.mdb");
    const QString mainDatabase = programDir_.nativeFile("db/C7VmrDB.mdb");
    const QString mailDatabase = programDir_.nativeFile("db/C7VmrMailDB.mdb");
    setReadOnly(mainDatabase, c.mainDatabase);
    setReadOnly(mailDatabase, c.mailDatabase);
    // windows() ends in a separator, but the folder is asked about without one, and the comparison
    // below is on the exact text.
    const QString program = programDir_.windows().chopped(1);
    const QString databases = programDir_.windows() + "db";
    // Permission bits do not stop root: the folders are read-only as the machine answers for them.
    context_.canCreateIn = [=](const QString& folder) {
        return !((c.programFolder && folder == program) || (c.databaseFolder && folder == databases));
    };
    open();
    // The log is named after the day and exists once the wizard is open, so its permissions can be
    // taken away only between open() and run().
    const QString log = programDir_.nativeFile("conv" + QDate::currentDate().toString("yyyyMMdd") + ".log");
    ASSERT_TRUE(QFileInfo::exists(log));
    if (c.log) {
        ASSERT_TRUE(QFile::setPermissions(log, QFile::ReadOwner | QFile::ReadGroup));
    }
    run();
    // Builds the expected list in the order of the message, one indented line for each place. With
    // the program folder alone it is a single line, the native path followed by （プログラムフォルダ）.
    QString places;
    if (c.programFolder) places += "\r\n  " + programDir_.native() + "（プログラムフォルダ）";
    if (c.databaseFolder) places += "\r\n  " + programDir_.native() + "/db（データベースフォルダ）";
    if (c.mainDatabase) places += "\r\n  " + mainDatabase + "（データベース）";
    if (c.mailDatabase) places += "\r\n  " + mailDatabase + "（メールデータベース）";
    if (c.log) places += "\r\n  " + log + "（ログファイル）";
    ASSERT_FALSE(box_->boxes.isEmpty());
    EXPECT_EQ(box_->boxes.last().prompt, "次の場所に書き込めないため、データコンバートを開始できません。" +
                                             places +
                                             "\r\n書き込めるようにしてから、もう一度実行してください。");
    EXPECT_EQ(box_->boxes.last().style, IMessageBox::vbExclamation);
    EXPECT_EQ(operations(), "");
    EXPECT_EQ(wizard_->activePage(), 5);
    EXPECT_EQ(progressWindow(), nullptr);
    // Gives write permission back on all three files, whichever the case changed, so that no
    // read-only file is left for the clean-up.
    for (const QString& file : {log, mainDatabase, mailDatabase})
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
}

INSTANTIATE_TEST_SUITE_P(Places, UnwritableTest, ::testing::ValuesIn(kUnwritableCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A run whose databases' folder is missing is the open's to report; nothing is said of writing.
TEST_F(WizardRunTest, AMissingDatabaseFolderIsLeftToTheOpen) {
    // Unlike the unwritable cases, this test makes no database files, and the last box must be the
    // open's own message.
    converter_->failing << "OpenDb";
    open();
    run();
    EXPECT_EQ(operations(), "OpenDb");
    EXPECT_EQ(box_->boxes.last().prompt, "データベースが開けません。");
}

TEST_F(WizardRunTest, StartQuestionCancelStaysOnTheSummary) {
    // The reply is tied to the prompt's exact text and has to be in place before run() brings the
    // question up.
    answer("データコンバートを開始します。\r\nよろしいですか？", IMessageBox::vbCancel);
    open();
    run();
    EXPECT_EQ(wizard_->activePage(), 5);
    EXPECT_EQ(operations(), "");
    EXPECT_EQ(box_->boxes.last().style, IMessageBox::vbOKCancel | IMessageBox::vbExclamation);
}

TEST(CopyFileGroups, CopiesNamesAndSizesInOrder) {
    auto source = std::make_shared<cGroupItems>();
    auto group = source->Add("k", "Z:\\old\\db");
    // The key "k" and the action 3 are set so that the checks can show they are not copied: the
    // target's group has an empty key and action 0.
    group->setAction(3);
    group->cSubItems().Add("", "Z:\\old\\db\\a.mdb")->setValue(qint64(5));
    group->cSubItems().Add("", "Z:\\old\\db\\b.mdb")->setValue(qint64(7));
    source->Add("", "Z:\\old\\system");
    cGroupItemsPtr target = std::make_shared<cGroupItems>();
    // Must be gone after the copy, which replaces the target's contents and does not add to them.
    target->Add("", "stale");
    fConvertWizardEx::CopyFileGroups(source, target);
    ASSERT_EQ(target->Count(), 2);
    EXPECT_EQ(target->Item(1)->Name(), "Z:\\old\\db");
    EXPECT_EQ(target->Item(1)->Key(), "");
    EXPECT_EQ(target->Item(1)->Action(), 0);
    // Items count from 1, so this is b.mdb with its size of 7.
    EXPECT_EQ(target->Item(1)->cSubItems().Item(2)->Value().toLongLong(), 7);
    EXPECT_EQ(target->Item(2)->Name(), "Z:\\old\\system");
    // A null source leaves the target as it was, with its two groups, and does not empty it.
    cGroupItemsPtr none;
    fConvertWizardEx::CopyFileGroups(none, target);
    EXPECT_EQ(target->Count(), 2);
}

// Writes a picture of every page, filled in as for a run, for a reviewer to look at.
TEST_F(WizardRunTest, ScreenshotOfEveryPage) {
    const QString folder = QStringLiteral(VMR_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    converter_->hooks["Convert"] = [] {
        ResultText().AppendLine("【マスタデータ】 72 件のテーブルをコンバートしました");
        ResultText().AppendLine("【システムファイル】 1,024 個のファイルをコピーしました");
    };
    open();
    const auto save = [&](int page) {
        // Guards against saving a picture under the wrong page number. A mismatch leaves this
        // lambda only, and the test goes on to the next page.
        ASSERT_EQ(wizard_->activePage(), page);
        EXPECT_TRUE(wizard_->grab().save(folder + QString("/wizard-page%1.png").arg(page)));
    };
    save(1);
    next();
    choose({oldFolder()});
    save(2);
    next();
    control<QLineEdit>("txtLogin")->setText("admin");
    control<QLineEdit>("txtPassword")->setText("pw");
    save(3);
    next();
    save(4);
    next();
    save(5);
    // Makes the last picture show the error page, with the two lines from the hook in its result
    // box.
    converter_->failing << "Convert";
    next();
    save(6);
}

}  // namespace
