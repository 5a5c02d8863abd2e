// The console's conversion run: the ticked keys of the list on display, straight through a core.
#include "app/console/ConsoleProcedures.h"
#include "app/console/fConvertTest.h"
#include "app/fConvertProcessEx.h"
#include "convert/ConvertFactory.h"
#include "convert/mSettings.h"
#include "platform/fs/DisplayPath.h"
#include "platform/vb/Events.h"
#include "platform/vb/VbError.h"
#include "services/ErrorReport.h"
#include "services/IMessageBox.h"
#include "services/cFastAddStringEx.h"
#include "services/cLogger2.h"
#include "services/cProcessProgress.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <exception>

namespace {

const QString kLabel = QStringLiteral("[fConvertTest.Convert]");
const QString kTitle = QStringLiteral("データコンバート");

// A step that fails is reported and passed over: the run goes on with the next one.
template <class Step>
void guarded(const QString& step, Step&& run) {
    // A VbError goes to ReportError under the label and step name; a std::exception goes to both
    // the result text and the log. A step must throw nothing outside these two kinds, because
    // endRun is reached by plain flow and not by a destructor.
    try {
        run();
    } catch (const vb::VbError& error) {
        ReportError(kLabel + QLatin1Char(' ') + step, error);
    } catch (const std::exception& error) {
        ResultText().AppendLine(QStringLiteral("【Err.Description】") + QString::fromLocal8Bit(error.what()));
        Logger().WarnOut(kLabel + QLatin1Char(' ') + step + QStringLiteral(": ") +
                         QString::fromLocal8Bit(error.what()));
    }
}

// A key the console reaches but the core has no procedure for yet is said as the driver says it,
// never passed over in silence.
void reportMissing(const QString& key) {
    const QString passedOver = QStringLiteral(" はコンバートする処理がないため、コンバートしていません");
    Logger().WarnOut(QStringLiteral("fConvertTest.Convert.") + key + passedOver);
    ResultText().AppendLine(key + passedOver + QStringLiteral("。"));
}

}  // namespace

// The checks that can refuse stand before beginRun. From there on the function has no early
// return, so endRun gives back the window and cursor that beginRun took, even when the databases
// do not open.
void fConvertTest::mnuFileConvert_Click() {
    // walkKeys stops at its first key while this is true, so a stop left over from earlier work
    // must be cleared before a new run.
    abort_ = false;
    if (profileMissing()) return;
    const char* group = chosenList();
    if (refuseRun(group)) return;
    beginRun();
    // The run reads the ticks from the key list, not from the widget, so they are copied once
    // here, when the window is already disabled and the user can no longer change them.
    copyTicks(group);
    // Set before openDatabases, which reads its paths and passwords from the same Converter.
    guarded(QStringLiteral("OldApplicationPath"),
            [this] { Converter->setOldApplicationPath(sourceFolder_); });
    if (std::unique_ptr<IDatabaseSet> databases = openDatabases()) {
        // refuseRun has turned a null group away, and chosenList gives only two other values, so
        // the else branch means kFolderList.
        if (qstrcmp(group, kTableList) == 0)
            runTableKeys(*databases);
        else
            runFolderKeys(*databases);
        // The conversion core is a local of runTableKeys or runFolderKeys and is destroyed when
        // they return, so the databases it was given are closed only after it has gone.
        guarded(QStringLiteral("CloseDb"), [&databases] { databases->CloseDb(); });
    }
    endRun();
}

// Gives null when neither list is ticked in the menu, which refuseRun turns into a message. The
// table list wins if both are ticked.
const char* fConvertTest::chosenList() const {
    if (mnuListDatabase_->isChecked()) return kTableList;
    if (mnuListSystemFile_->isChecked()) return kFolderList;
    return nullptr;
}

// Refused before anything is shown or opened: no key list on display, or folder keys without a
// scanned-file list (none yet, or the last scan was stopped or failed).
bool fConvertTest::refuseRun(const char* group) {
    QString reason;
    if (!group)
        reason = QStringLiteral("コンバートするキーの一覧を「ｺﾝﾊﾞｰﾄﾘｽﾄ」メニューで選んでください。");
    else if (qstrcmp(group, kFolderList) == 0 && (!scannedFiles_ || scannedFiles_->Count() == 0))
        reason = QStringLiteral(
            "コンバート元のファイル一覧がありません。「開く」でフォルダを読み込み直してください。");
    // An empty reason is the sign to go on. Table keys get here without a look at the scanned
    // files, which only the folder keys need.
    if (reason.isEmpty()) return false;
    box(reason, IMessageBox::vbExclamation, kTitle);
    return true;
}

void fConvertTest::beginRun() {
    // Override cursors stack in Qt: this one needs exactly one restoreOverrideCursor, made in
    // fConvertProcessEx::EndRun.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setEnabled(false);
    progressWindow_ = new fConvertProcessEx();
    // The console is passed twice: as the window to be shown over, and as the IAbortable whose
    // Abort the stop button calls.
    progressWindow_->ShowProgress(this, this);
    // progress_ is null until this call, so it has to come before the first use of the reporter.
    bindProgress();
    progress_->setPrimaryMaximum(100);
}

void fConvertTest::bindProgress() {
    progress_ = progressWindow_->BindReporter();
}

// Carries the ticks on display into the flags of the key entries, matched by the key stored under
// Qt::UserRole. A row whose key has no entry is passed over.
void fConvertTest::copyTicks(const char* group) {
    const cGroupItemPtr keys = keyLists_->FindItem(0, QString::fromLatin1(group), 0);
    if (!keys) return;
    for (int row = 0; row < ListView2_->count(); ++row) {
        const QListWidgetItem* item = ListView2_->item(row);
        if (const cSubItemPtr entry = keys->cSubItems().FindItem(0, item->data(Qt::UserRole), 1))
            entry->setFlags(item->checkState() == Qt::Checked);
    }
}

// The console's own database set, filled from the profile. On a failure the set is closed again (the
// toolkit's set closes what it opened; a set that cannot is closed here) and nothing is returned.
std::unique_ptr<IDatabaseSet> fConvertTest::openDatabases() {
    std::unique_ptr<IDatabaseSet> databases;
    // With no maker registered the set stays null and ends in the same message as a failed open.
    if (const auto& make = CurrentConvertFactory().databaseSet) databases = make();
    // Stays false when OpenDb throws, since guarded swallows the exception before the assignment
    // is made.
    bool opened = false;
    if (databases) {
        guarded(QStringLiteral("DatabaseSet"), [&databases] {
            databases->setOldDatabasePath(Converter->OldDatabasePath());
            databases->setOldMailDatabasePath(Converter->OldMailDatabasePath());
            databases->setOldDatabasePassword(Converter->OldDatabasePassword());
            databases->setNewDatabasePath(Converter->NewDatabasePath());
            databases->setNewMailDatabasePath(Converter->NewMailDatabasePath());
            databases->setNewDatabasePassword(Converter->NewDatabasePassword());
            databases->setConvertDatabasePath(Converter->ConvertDatabasePath());
        });
        guarded(QStringLiteral("OpenDb"), [&databases, &opened] { opened = databases->OpenDb(); });
    }
    if (opened) return databases;
    box(QStringLiteral("データベースが開けません。"), IMessageBox::vbExclamation, kTitle);
    if (databases) {
        try {
            databases->CloseDb();
        } catch (const vb::VbError&) {
            // Nothing was left open.
        }
    }
    return nullptr;
}

void fConvertTest::runTableKeys(IDatabaseSet& databases) {
    Text1_->clear();
    const auto& make = CurrentConvertFactory().dbCore;
    // A core that cannot be made does not end the run: the setup is skipped and each ticked key is
    // reported as missing.
    std::unique_ptr<IDbConvertCore> core = make ? make() : nullptr;
    if (core) {
        guarded(QStringLiteral("DbCore"), [&] {
            core->setConvertEdition(2);
            core->setOldDatabase(databases.OldDatabase());
            core->setOldMailDatabase(databases.OldMailDatabase());
            core->setNewDatabase(databases.NewDatabase());
            core->setNewMailDatabase(databases.NewMailDatabase());
            core->setConvertDatabase(databases.ConvertDatabase());
            core->setProcessProgress(progress_);
            core->setOldApplicationPath(sourceFolder_);
        });
    }
    // A borrowed pointer that lets Abort reach the core while walkKeys runs. It is cleared below,
    // before the unique_ptr destroys the core, so it must not be used after the run.
    runningDbCore_ = core.get();
    progress_->BeginPrimary(QStringLiteral("database conveting..."));
    walkKeys(kTableList, [&core](const QString& key) {
        return core ? ConsoleProcedures::RunTableKey(*core, key) : ProcedureResult::Missing;
    });
    // Also after an abort: the publication flags follow what was converted.
    if (core) {
        guarded(QStringLiteral("Change_緯度経度"), [&core] { core->Change_緯度経度(); });
        guarded(QStringLiteral("Change_画像マスタ"), [&core] { core->Change_画像マスタ(); });
    }
    progress_->EndPrimary(QString(), cProcessProgress::kWindowTextColor);
    runningDbCore_ = nullptr;
}

void fConvertTest::runFolderKeys(IDatabaseSet& databases) {
    Text1_->clear();
    const auto& make = CurrentConvertFactory().fileCore;
    std::unique_ptr<IFileConvertCore> core = make ? make() : nullptr;
    // Both lists are new for every run and shared by its folder keys, because the one core holds
    // them from the first key to the last.
    auto processedSource = std::make_shared<cGroupItems>();
    auto processedTarget = std::make_shared<cGroupItems>();
    if (core) {
        // The setters and InitPropertySql form one guarded step: if one throws, those after it are
        // skipped and the walk still starts. InitPropertySql stands last, when the databases and
        // paths are in place.
        guarded(QStringLiteral("FileCore"), [&] {
            core->setConvertEdition(2);
            core->setOldDatabase(databases.OldDatabase());
            core->setNewDatabase(databases.NewDatabase());
            core->setConvertDatabase(databases.ConvertDatabase());
            core->setProcessProgress(progress_);
            core->setOldApplicationFiles(scannedFiles_);
            core->setProcessedSourceFiles(processedSource);
            core->setProcessedTargetFiles(processedTarget);
            core->setOldApplicationPath(sourceFolder_);
            core->setOldInstallation(Converter->OldInstallationRule());
            core->setVersionMark(Converter->VersionMark());
            core->setSystemName(QStringLiteral("＠harbel-Velmor(賃貸版)"));
            core->setForceOverride(true);
            core->InitPropertySql();
        });
    }
    runningFileCore_ = core.get();
    progress_->BeginPrimary(QStringLiteral("files conveting..."));
    walkKeys(kFolderList, [&core](const QString& key) {
        return core ? ConsoleProcedures::RunFolderKey(*core, key) : ProcedureResult::Missing;
    });
    progress_->EndPrimary(QString(), cProcessProgress::kWindowTextColor);
    runningFileCore_ = nullptr;
}

// Runs the ticked keys in list order through the given function. With three keys and the second
// unticked, the function runs twice and the bar steps twice, but the loop passes three times and
// refreshes the text each time.
void fConvertTest::walkKeys(const char* group,
                            const std::function<ProcedureResult(const QString& key)>& run) {
    const cGroupItemPtr keys = keyLists_->FindItem(0, QString::fromLatin1(group), 0);
    if (!keys) return;
    for (const cSubItemPtr& entry : keys->cSubItems()) {
        // Lets a waiting click on the stop button be handled before the flag is read. A stop
        // during the second of three keys lets that call return and its messages be shown; the
        // third key is never started.
        vb::DoEvents();
        if (abort_) break;
        // Emptied for each key, so the text box shows the messages of one key at a time.
        ResultText().setText(QString());
        if (entry->Flags()) {
            const QString& key = entry->Key();
            progress_->SetPrimaryMessage(QStringLiteral("files conveting... ") + key);
            guarded(key, [&] {
                if (run(key) == ProcedureResult::Missing) reportMissing(key);
            });
            // Outside the guarded step, so a key that fails or has no procedure still moves the
            // bar.
            progress_->StepPrimary();
        }
        showResult();
    }
}

void fConvertTest::showResult() {
    QString text = ResultText().Text();
    if (!text.isEmpty()) text += QStringLiteral("\r\n");
    // The collected text breaks its lines with CR LF, while the text box is given plain LF. Moving
    // the cursor to the end then brings the newest message into view.
    Text1_->setPlainText(fs::displayText(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    Text1_->moveCursor(QTextCursor::End);
}

// Passes the members by reference: EndRun empties progress_ and deletes the window, after which
// progressWindow_ reads as null.
void fConvertTest::endRun() {
    fConvertProcessEx::EndRun(*this, progressWindow_, progress_);
}
