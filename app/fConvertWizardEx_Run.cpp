// The run started from the summary page, the result page and the processed-file list.
#include "app/AppContext.h"
#include "app/fConvertProcessEx.h"
#include "app/fConvertWizardEx.h"
#include "convert/mSettings.h"
#include "platform/fs/DisplayPath.h"
#include "platform/fs/FileSystem.h"
#include "platform/vb/Clock.h"
#include "platform/vb/Events.h"
#include "platform/win/IShell.h"
#include "services/IMessageBox.h"
#include "services/ProgramFolder.h"
#include "services/ResultLines.h"
#include "services/RunShortfalls.h"
#include "services/cFastAddStringEx.h"
#include "services/cLogger2.h"
#include "services/cProcessProgress.h"
#include "services/mShlwVB.h"
#include "widgets/FlashWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

struct ResultRow {
    const char* text;
    QColor color;  // invalid: the system's window-text colour
    bool showResult;
};

const ResultRow kResults[] = {
    {"データコンバートが完了しました。「終了」ボタンをクリックしてください。", QColor(0, 0, 255), true},
    // The result text says how far the conversion got and which backups restore the databases.
    {"データコンバートを中止しました。コンバートは完了していません。再度データコンバートを実行してください。",
     QColor(), true},
    {"データコンバートでエラーが発生したため中止しました。問題を解決の上、再度データコンバートを実行してくだ"
     "さい。",
     QColor(255, 0, 0), true},
    {"データコンバートは終了しましたが、コンバートされていないデータがあります。下の内容を確認してください。",
     QColor(255, 0, 0), true},
};

}  // namespace

// The run writes its log, the processed-file list, the databases and their backups into the new
// installation, and the databases themselves; a place it cannot write is named before anything starts, rather
// than a run that logs nothing and fails part way.
bool fConvertWizardEx::CheckWritable() {
    const QString program = ProgramFolder();
    const QString databases = FindPathName(Converter->NewDatabasePath(), false);
    const QString log = Logger().OutputPath();
    const QString mainDatabase = Converter->NewDatabasePath();
    const QString mailDatabase = Converter->NewMailDatabasePath();
    const struct {
        const char* what;
        const QString& path;
        bool writable;
    } places[] = {
        {"プログラムフォルダ", program, AppContext::current().canCreateIn(program)},
        // A missing one is for the open of the databases to report.
        {"データベースフォルダ", databases,
         !fs::folderExists(databases) || AppContext::current().canCreateIn(databases)},
        // The databases are written in place; a missing one is, again, the open's to report.
        {"データベース", mainDatabase, !fs::fileExists(mainDatabase) || fs::canAppendTo(mainDatabase)},
        {"メールデータベース", mailDatabase, !fs::fileExists(mailDatabase) || fs::canAppendTo(mailDatabase)},
        {"ログファイル", log, fs::canAppendTo(log)},
    };
    QString unwritable;
    for (const auto& place : places)
        if (!place.writable)
            unwritable += QStringLiteral("\r\n  ") + fs::displayPath(place.path) + QStringLiteral("（") +
                          QString::fromUtf8(place.what) + QStringLiteral("）");
    if (unwritable.isEmpty()) return true;
    const QString message = QStringLiteral("次の場所に書き込めないため、データコンバートを開始できません。") +
                            unwritable + QStringLiteral("\r\n") +
                            QStringLiteral("書き込めるようにしてから、もう一度実行してください。");
    Logger().WarnOut(QStringLiteral("[fConvertWizardEx.CheckWritable] ") + message);
    box(message, IMessageBox::vbExclamation);
    return false;
}

bool fConvertWizardEx::RunConversion() {
    resultState_ = Error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setEnabled(false);
    progressWindow_ = new fConvertProcessEx();
    progressWindow_->ShowProgress(this, this);
    ResultText().setText(QString());
    reportScanSkipped();
    bindProgress();
    Converter->setProcessProgress(progress_);
    Converter->setOldApplicationFiles(scannedFiles_);
    Converter->setApplicationType(applicationType_);
    Converter->setAbort(false);
    Converter->setForceOverride(chkOverrides_->isChecked());
    Converter->setExclusionHtml(chkExclusion_[0]->isChecked());
    Converter->setExclusionJpeg(chkExclusion_[1]->isChecked());
    Converter->setExclusionTemp(chkExclusion_[2]->isChecked());
    Converter->setExclusionDraw(chkExclusion_[3]->isChecked());
    const bool completed = runOperations();
    endRun();
    return completed;
}

void fConvertWizardEx::bindProgress() {
    progress_ = progressWindow_->BindReporter();
}

// In lines that fit the result box, what runs over from an entry (its path) indented below it.
void fConvertWizardEx::reportScanSkipped() const {
    if (scanSkipped_.isEmpty()) return;
    ResultText().AppendLine(QStringLiteral("コンバート元の次のファイル・フォルダは"));
    ResultText().AppendLine(QStringLiteral("取得できなかったため、コンバートされません。"));
    for (const QString& line : scanSkipped_)
        for (const QString& part : ResultLines::Fold(line, QString(), QStringLiteral("  ")))
            ResultText().AppendLine(part);
}

bool fConvertWizardEx::runOperations() {
    const QString failure = runFailure();
    if (!failure.isEmpty()) {
        box(failure, IMessageBox::vbExclamation);  // over the still open progress window
        return false;
    }
    const auto wait = [] { AppContext::current().wait(1.0f); };
    wait();
    Converter->Compact();
    wait();
    if (Converter->Abort())
        resultState_ = Interrupted;
    else if (!Converter->PassedOverKeys().isEmpty() || !Shortfalls().IsEmpty() || !scanSkipped_.isEmpty())
        resultState_ = Incomplete;
    else
        resultState_ = Done;
    // A run that ended incomplete converted what it could: a cause the office cannot remove (names
    // that fold onto one, a folder link) must not make every later run a forced first conversion.
    if (resultState_ == Done || resultState_ == Incomplete) Converter->MarkConverted();
    return true;
}

// Runs the operations up to the close of the databases; the failure message, or the empty text.
// A failed backup stops the run before anything is converted, and a close that loses what was
// written fails the run.
QString fConvertWizardEx::runFailure() {
    const auto wait = [] { AppContext::current().wait(1.0f); };
    if (!Converter->OpenDb()) return QStringLiteral("データベースが開けません。");
    wait();
    QString failure;
    if (!Converter->Check()) {
        failure = QStringLiteral("データベースバージョンが違います。");
    } else {
        wait();
        if (!Converter->Backup())
            failure = QStringLiteral(
                "データベースのバックアップに失敗したため、データコンバートを開始しませんでした。");
        else if (!Converter->Convert(selection()))
            failure = QStringLiteral("データコンバートでエラーが発生したため中止しました。");
    }
    const bool closed = Converter->CloseDb();
    if (failure.isEmpty() && !closed)
        failure = QStringLiteral("データベースを閉じる際にエラーが発生しました。") +
                  QStringLiteral("コンバートした内容が保存されていない可能性があります。");
    return failure;
}

void fConvertWizardEx::endRun() {
    fConvertProcessEx::EndRun(*this, progressWindow_, progress_);
    FlashWindow(this);
}

void fConvertWizardEx::Abort() {
    vb::DoEventsNow();
    if (progressWindow_)
        progressWindow_->pnlPrimaryMessage()->setText(
            QStringLiteral("処理中です...しばらくお待ちください..."));
    Converter->setAbort(true);
}

void fConvertWizardEx::setUpResultPage() {
    const ResultRow& row = kResults[resultState_];
    QLabel* panel = pnlDescription_[6];
    panel->setText(QString::fromUtf8(row.text));
    QPalette palette = panel->palette();
    palette.setColor(QPalette::WindowText, row.color.isValid()
                                               ? row.color
                                               : QApplication::palette(panel).color(QPalette::WindowText));
    panel->setPalette(palette);
    txtConversionResult_->setVisible(row.showResult);
    if (row.showResult) txtConversionResult_->setPlainText(ResultLines::Shown(ResultText().Text()));
}

void fConvertWizardEx::cmdOutLog_Click() {
    cmdOutLog_->setEnabled(false);
    const QString path = AddBackslash(ProgramFolder()) +
                         vb::Now().toString(QStringLiteral("yyyyMMddhhmmss")) + QStringLiteral(".txt");
    if (Converter->OutProcessedfile(path))
        openForUser(path);
    else
        box(QStringLiteral("処理したファイルはありません。"), IMessageBox::vbInformation);
    cmdOutLog_->setEnabled(true);
}

// Without a program to open it (no xdg-open, no association) the user is told where the file is.
void fConvertWizardEx::openForUser(const QString& path) {
    if (win::IShell::current().execute(QStringLiteral("open"), path, QString()) > 32) return;
    box(QStringLiteral("ファイルを開けませんでした。") + QStringLiteral("\r\n") + fs::displayPath(path) +
            QStringLiteral("\r\n") +
            QStringLiteral(
                "ファイルを開くプログラム（xdg-open）がないか、関連付けられたプログラムがありません。"),
        IMessageBox::vbExclamation);
}

void fConvertWizardEx::CopyFileGroups(const cGroupItemsPtr& source, cGroupItemsPtr& target) {
    if (!source) return;
    if (target) target->Clear();
    target = std::make_shared<cGroupItems>();
    for (const auto& group : *source) {
        auto copy = target->Add(QString(), group->Name());
        for (const auto& entry : group->cSubItems())
            copy->cSubItems().Add(QString(), entry->Name())->setValue(entry->Value());
    }
}
