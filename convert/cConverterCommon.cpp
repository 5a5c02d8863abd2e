#include "convert/cConverterCommon.h"

#include "convert/ConvertFactory.h"
#include "convert/ProcedureTimer.h"
#include "convert/cSeriesChecker.h"
#include "platform/fs/DisplayPath.h"
#include "platform/fs/FileSystem.h"
#include "platform/jet/PrivateCopy.h"
#include "platform/profile/TrustedReads.h"
#include "platform/text/Cp932.h"
#include "platform/vb/Events.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "services/ErrorReport.h"
#include "services/IMessageBox.h"
#include "services/MessageBoxService.h"
#include "services/ProgramFolder.h"
#include "services/ResultLines.h"
#include "services/RunShortfalls.h"
#include "services/cFastAddStringEx.h"
#include "services/cFileUtilities.h"
#include "services/cLogger2.h"
#include "services/cProcessProgress.h"
#include "services/cStopWatch.h"
#include "services/mShlwVB.h"

#include <array>
#include <functional>

namespace {

struct Totals {
    qint32 count = 0;
    qint64 bytes = 0;  // 64-bit: a run easily moves more than 4 GB
};

bool selected(const QString& selection, int position) {
    return position < selection.size() && selection.at(position) == QLatin1Char('1');
}

QString countLine(const Totals& totals) {
    return QString::number(totals.count) + QStringLiteral(" 個のファイルを処理しました。");
}

QString sizeLine(const Totals& totals) {
    return QStringLiteral("処理したファイル容量は ") + vb::Format(totals.bytes, QStringLiteral("###,##0")) +
           QStringLiteral(" byte ( ") + FormatKBSize(totals.bytes) + QStringLiteral(" ) です。");
}

// Counts and sums the entries the run acted on (Action above 0), handing each to the visitor in list
// order; the entries looked at and left alone count for nothing.
Totals sumActed(const cGroupItems& list, const std::function<void(const cSubItem&)>& visit = {}) {
    Totals totals;
    for (const cGroupItemPtr& group : list) {
        for (const cSubItemPtr& entry : group->cSubItems()) {
            if (entry->Action() <= 0) continue;
            if (visit) visit(*entry);
            ++totals.count;
            totals.bytes += entry->Value().toLongLong();
        }
    }
    return totals;
}

void fillKeys(cSubItems& keys, const QString& listText) {
    for (const QString& piece : listText.split(QLatin1Char(','))) {
        const QString key = vb::Trim(piece);
        keys.Add(key, key);
    }
}

}  // namespace

cConverterCommon::cConverterCommon() {
    fillKeys(tableKeys_, DatabaseList());
    fillKeys(folderKeys_, FolderList());
}

cConverterCommon::~cConverterCommon() {
    if (processedSource_) processedSource_->Clear();
    if (processedTarget_) processedTarget_->Clear();
    dbCore_.reset();
    fileCore_.reset();
    databaseSet_.reset();
}

void cConverterCommon::setAbort(bool abort) {
    abort_ = abort;
    if (dbCore_) dbCore_->setAbort(abort);
    if (fileCore_) fileCore_->setAbort(abort);
}

QString cConverterCommon::label(const QString& step) const {
    return QStringLiteral("[") + converterName_ + QStringLiteral(".") + step + QStringLiteral("]");
}

void cConverterCommon::logLabel(const QString& step) const {
    Logger().InfoOut(label(step));
}

void cConverterCommon::showPrimaryCaption(const QString& caption) const {
    if (progress_) progress_->SetPrimaryMessage(caption);
}

bool cConverterCommon::OpenDB() {
    logLabel(QStringLiteral("OpenDB"));
    runFailed_ = false;
    backedUp_ = false;
    convertStarted_ = false;
    passedOver_.clear();
    databaseSet_.reset();
    if (const auto& make = CurrentConvertFactory().databaseSet) databaseSet_ = make();
    if (databaseSet_) {
        databaseSet_->setOldDatabasePassword(oldDatabasePassword_);
        databaseSet_->setNewDatabasePassword(newDatabasePassword_);
        databaseSet_->setOldDatabasePath(oldDatabasePath_);
        databaseSet_->setNewDatabasePath(newDatabasePath_);
        databaseSet_->setOldMailDatabasePath(oldMailDatabasePath_);
        databaseSet_->setNewMailDatabasePath(newMailDatabasePath_);
        databaseSet_->setConvertDatabasePath(convertDatabasePath_);
    }
    if (progress_) progress_->BeginPrimary(QStringLiteral("データベースを開いてます..."));
    return databaseSet_ && databaseSet_->OpenDb();
}

bool cConverterCommon::Incomplete() const {
    return !passedOver_.isEmpty() || !Shortfalls().IsEmpty();
}

bool cConverterCommon::CloseDB() {
    logLabel(QStringLiteral("CloseDB"));
    showPrimaryCaption(QStringLiteral("データベースを閉じてます..."));
    const bool closed = !databaseSet_ || databaseSet_->CloseDb();
    if (!closed) {
        runFailed_ = true;
        // What the run wrote last may be gone: the databases are no better than half converted.
        if (convertStarted_) reportUnfinished({label(QStringLiteral("CloseDB")), QString(), QString()});
    }
    if (progress_) {
        if (runFailed_)
            progress_->EndPrimary(QStringLiteral("コンバート処理でエラーが発生しました"),
                                  cProcessProgress::kRed);
        else if (abort_)
            progress_->EndPrimary(QStringLiteral("コンバート処理を中断しました"), cProcessProgress::kRed);
        else if (Incomplete())
            progress_->EndPrimary(QStringLiteral("コンバート処理を終了しました（未処理の項目があります）"),
                                  cProcessProgress::kRed);
        else
            progress_->EndPrimary(QStringLiteral("コンバート処理を完了しました"),
                                  cProcessProgress::kWindowTextColor);
    }
    return closed;
}

bool cConverterCommon::Check(bool expectedNewSeries) {
    if (abort_) return true;
    if (!databaseSet_) return false;
    logLabel(QStringLiteral("Check"));
    showPrimaryCaption(QStringLiteral("データベースをチェックしています..."));
    cSeriesChecker checker;
    checker.setDatabasePath(databaseSet_->NewDatabasePath());
    checker.setDatabasePassword(databaseSet_->NewDatabasePassword());
    Logger().DebugOut(checker.Version());
    if (checker.IsNewSeries() == expectedNewSeries) return true;
    runFailed_ = true;
    appendResult(StripPath(databaseSet_->NewDatabasePath()) +
                 QStringLiteral(" のデータベースバージョンが違います。") +
                 QStringLiteral("コンバート作業を中止し、弊社窓口へご連絡ください。"));
    return false;
}

bool cConverterCommon::Backup() {
    const bool done =
        onDatabaseSet(QStringLiteral("Backup"), QStringLiteral("データベースをバックアップしてます..."),
                      &IDatabaseSet::Backup);
    if (abort_ || !databaseSet_) return done;
    backedUp_ = done;
    if (!done)
        reportNotStarted(
            QStringLiteral("新しいデータベースのバックアップに失敗したため、コンバートを開始しません。"));
    return done;
}

bool cConverterCommon::Compact() {
    return onDatabaseSet(QStringLiteral("Compact"), QStringLiteral("データベースを最適化してます..."),
                         &IDatabaseSet::Compact);
}

// While the flag is set there is nothing to do and the step counts as done; without a set there is
// nothing to work on.
bool cConverterCommon::onDatabaseSet(const QString& step, const QString& caption,
                                     bool (IDatabaseSet::*operation)()) {
    if (abort_) return true;
    if (!databaseSet_) return false;
    logLabel(step);
    showPrimaryCaption(caption);
    return (databaseSet_.get()->*operation)();
}

bool cConverterCommon::Convert(const QString& selection) {
    if (abort_) return true;
    logLabel(QStringLiteral("Convert"));
    // Without a backup a failure part way would leave no way back.
    if (databaseSet_ && !backedUp_) {
        reportNotStarted(
            QStringLiteral("新しいデータベースのバックアップがないため、コンバートを開始しません。"));
        return false;
    }
    convertStarted_ = true;
    passedOver_.clear();
    Shortfalls().Clear();
    succeededKeys_.clear();
    failed_ = Stop();
    processedSource_ = std::make_shared<cGroupItems>();
    processedTarget_ = std::make_shared<cGroupItems>();
    ensureDbCore();
    ensureFileCore();

    qint32 length = 0;
    for (int position = 0; position < int(kCategories.size()); ++position)
        if (selected(selection, position)) length += kCategories[position].share;
    if (progress_) progress_->setPrimaryMaximum(length);

    cStopWatch runWatch;
    runWatch.StartNew();
    // Files are synced once per step instead of one by one (see walkKeys).
    fs::DeferredSync deferredSync;
    // The run alone changes the two installations: a settings file read once is answered from memory.
    profile::TrustedReads trustedReads;
    removeLeftTemporaries();
    if (!runSelectedStages(selection)) {
        if (!abort_) runFailed_ = true;
        reportUnfinished(abort_ ? Stop() : failed_);
        return abort_;
    }
    runWatch.Stoped();
    writeTotals(runWatch.ElapsedMilliseconds());
    if (abort_) reportUnfinished(Stop());
    dbCore_.reset();
    fileCore_.reset();
    return true;
}

// A run cut off while it replaced a file left the temporary copy beside it; the new installation
// does not keep it. A run killed while it read an old database through a private copy left that copy
// (every customer's name and address) in the system's temporary space.
void cConverterCommon::removeLeftTemporaries() const {
    for (const QString& folder : jet::PrivateCopy::sweepLeftovers())
        Logger().InfoOut(
            QStringLiteral("前回の実行で残ったデータベースの一時コピー '%1' を削除しました。").arg(folder));
    if (ProgramFolder().isEmpty()) return;
    try {
        if (const int removed = fs::removeLeftTemporaries(ProgramFolder()))
            Logger().InfoOut(QString::number(removed) + QStringLiteral(" 個の一時ファイルを削除しました。"));
    } catch (const vb::VbError& error) {
        Logger().WarnOut(label(QStringLiteral("removeLeftTemporaries")), error);
    }
}

const std::array<cConverterCommon::Category, 4> cConverterCommon::kCategories = {{
    {"MasterToConvert", &cConverterCommon::MasterToConvert, 72, &cConverterCommon::oldDatabasePath_,
     &cConverterCommon::newDatabasePath_},
    {"SystemToConvert", &cConverterCommon::SystemToConvert, 20, nullptr, nullptr},
    {"MailToConvert", &cConverterCommon::MailToConvert, 7, &cConverterCommon::oldMailDatabasePath_,
     &cConverterCommon::newMailDatabasePath_},
    {"LogToConvert", &cConverterCommon::LogToConvert, 1, nullptr, nullptr},
}};

// An error that a core raises before its own handling starts, or a database file whose size cannot
// be read, fails the run like a failing procedure, recorded the same way, instead of leaving the
// wizard with an error it does not expect.
bool cConverterCommon::runSelectedStages(const QString& selection) {
    try {
        for (int position = 0; position < int(kCategories.size()); ++position) {
            if (!selected(selection, position)) continue;
            const Category& category = kCategories[position];
            if (!ProcedureTimer::measure(QString::fromLatin1(category.stage), QString(),
                                         [&] { return (this->*category.run)(); }))
                return false;
            if (category.oldDatabase)
                AddProcessedFile(this->*category.oldDatabase, this->*category.newDatabase);
        }
        // The rows and files written are on disk before the run reports them done; a commit or sync
        // that fails fails the run.
        if (!settled(label(QStringLiteral("Convert")))) return false;
        fs::syncDeferred();
        return true;
    } catch (const vb::VbError& error) {
        ReportError(label(QStringLiteral("Convert")), error);
        // Raised before the procedure's own handling: the procedure itself is the step that failed.
        failed_ = runningProcedure_.isEmpty() ? Stop{label(QStringLiteral("Convert")), QString(), QString()}
                                              : Stop{runningProcedure_, runningItem_, QString()};
        runningProcedure_.clear();
        return false;
    }
}

void cConverterCommon::reportNotStarted(const QString& reason) {
    runFailed_ = true;
    Logger().WarnOut(reason);
    appendResult(reason);
}

// A line's own leading blanks are its indent, kept on every part it folds into.
void cConverterCommon::appendResult(const QString& line, const QString& indent) {
    qsizetype lead = 0;
    while (lead < line.size() && line[lead] == u' ') ++lead;
    for (const QString& part : ResultLines::Fold(line.mid(lead), indent + line.left(lead)))
        ResultText().AppendLine(part);
}

namespace {

// What stopped the run, each name on a line of its own: the key as the key list shows it, the
// procedure's label and, when the error came from a step inside it, that step's label.
QStringList stopLines(const QString& procedure, const QString& item, const QString& step) {
    if (procedure.isEmpty()) return {QStringLiteral("データコンバートは途中で中止されました。")};
    QStringList lines{QStringLiteral("データコンバートはエラーが発生したため中止しました。")};
    if (!item.isEmpty()) lines << QStringLiteral("  項目：") + item;
    lines << QStringLiteral("  処理：") + procedure;
    if (!step.isEmpty() && step != procedure) lines << QStringLiteral("  エラーの箇所：") + step;
    return lines;
}

}  // namespace

void cConverterCommon::reportUnfinished(const Stop& stop) const {
    QStringList lines = stopLines(stop.procedure, stop.item, stop.step);
    lines << QStringLiteral("新しいデータベースはコンバートの途中の状態です。");
    const QStringList backups = databaseSet_ ? databaseSet_->BackupFiles() : QStringList();
    if (backups.isEmpty())
        lines << QStringLiteral("新しいデータベースのバックアップはありません。");
    else
        lines << QStringLiteral("コンバート前の状態に戻すには、")
              << QStringLiteral("次のバックアップファイルを元のファイルに戻してください。");
    for (const QString& line : lines) {
        Logger().WarnOut(line);
        appendResult(line);
    }
    // Each path on lines of its own below its heading, natively; the log keeps a pair to a line.
    const QStringList originals = {newDatabasePath_, newMailDatabasePath_};
    for (int i = 0; i < backups.size(); ++i) {
        const QString backup = fs::displayPath(backups[i]);
        const QString original = fs::displayPath(originals.value(i));
        Logger().WarnOut(QStringLiteral("  ") + backup + QStringLiteral(" → ") + original);
        ResultText().AppendLine(QStringLiteral("  バックアップ："));
        appendResult(backup, QStringLiteral("    "));
        ResultText().AppendLine(QStringLiteral("  元のファイル："));
        appendResult(original, QStringLiteral("    "));
    }
}

void cConverterCommon::writeTotals(qint32 elapsedMilliseconds) const {
    const QString duration = FromTimeInterval(elapsedMilliseconds);
    Logger().InfoOut(QStringLiteral("Convert の処理時間：") + duration);
    const Totals totals = sumActed(*processedTarget_);
    Logger().InfoOut(countLine(totals));
    Logger().InfoOut(sizeLine(totals));
    appendResult(QStringLiteral("処理時間は ") + duration + QStringLiteral(" でした。"));
    appendResult(countLine(totals));
    appendResult(sizeLine(totals));
    if (passedOver_.isEmpty()) return;
    const QString passed =
        QString::number(passedOver_.size()) +
        QStringLiteral(" 個の項目はコンバートされていません（上の一覧を確認してください）。");
    Logger().WarnOut(passed);
    appendResult(passed);
}

void cConverterCommon::AddProcessedFile(const QString& sourcePath, const QString& targetPath) {
    if (processedSource_) registerFile(*processedSource_, sourcePath);
    if (processedTarget_) registerFile(*processedTarget_, targetPath);
}

void cConverterCommon::registerFile(cGroupItems& list, const QString& path) {
    const QString folder = FindPathName(path, false);
    if (folder.isEmpty()) return;
    cGroupItemPtr group = list.FindItem(1, folder);
    if (!group)
        group = list.Add(QString(), folder);
    else if (group->cSubItems().FindItem(1, path))
        return;
    const cSubItemPtr entry = group->cSubItems().Add(QString(), path);
    entry->setValue(fs::fileSize(path));
    entry->setAction(1);
}

bool cConverterCommon::OutProcessedfile(const QString& path) {
    if (!processedTarget_) return false;
    QString lines;
    const Totals totals = sumActed(*processedTarget_, [&lines](const cSubItem& entry) {
        vb::DoEvents();
        lines += fs::displayPath(entry.Name()) + QStringLiteral(" ( ") +
                 vb::Format(entry.Value(), QStringLiteral("###,##0")) + QStringLiteral(" ﾊﾞｲﾄ ) \r\n");
    });
    lines += countLine(totals) + QStringLiteral("\r\n") + sizeLine(totals) + QStringLiteral("\r\n");
    try {
        fs::appendFile(path, text::encodeCp932(lines));
        return true;
    } catch (const vb::VbError& error) {
        MessageBoxService().Show(
            QString::number(error.number()) + QStringLiteral("\r\n") + error.description(),
            IMessageBox::vbOKOnly);
        return false;
    }
}

// The file core converts the new system settings file without its stamp; it is written here, after a
// run that ended done or incomplete (and only when this run converted that file), so that a run that
// failed or was cut off is followed by a first conversion.
bool cConverterCommon::MarkConverted(const QString& systemConfigPath) {
    const cSubItemPtr entry = processedTarget_ ? processedTarget_->FindFile(systemConfigPath) : nullptr;
    if (!entry || entry->Action() <= 0) return false;
    try {
        cFileUtilities utilities;
        utilities.setVersionMark(versionMark_);
        utilities.WriteVersionMark(systemConfigPath);
        return true;
    } catch (const vb::VbError& error) {
        Logger().WarnOut(label(QStringLiteral("MarkConverted")), error);
        ResultText().AppendLine(
            fs::displayPath(systemConfigPath) +
            QStringLiteral(" にコンバート済みの印を書き込めなかったため、") +
            QStringLiteral("次回のデータコンバートは初回として強制上書きで実行されます。"));
        return false;
    }
}

void cConverterCommon::ensureDbCore() {
    if (dbCore_) return;
    if (const auto& make = CurrentConvertFactory().dbCore) dbCore_ = make();
}

void cConverterCommon::ensureFileCore() {
    if (fileCore_) return;
    if (const auto& make = CurrentConvertFactory().fileCore) fileCore_ = make();
}

jet::Database cConverterCommon::database(jet::Database (IDatabaseSet::*handle)()) const {
    return databaseSet_ ? (databaseSet_.get()->*handle)() : jet::Database();
}
