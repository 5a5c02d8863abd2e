/*
 * Provides the frame and progress display that the table procedures of the conversion core run in.
 * runTable checks the edition, logs the entry, shows a caption, runs the work and turns its
 * outcome into a ProcedureResult. Row loops report each row through reportRowProgress, which
 * throws RowsAborted once an abort is requested; runTable catches it and ends the procedure. The
 * abort flag, the reporter and the note of whether a caption was shown are shared state, and the
 * display works without a reporter.
 */
#include "dbconv/cZelkDbConvertCore.h"

#include "convert/common/cZelkConvertCommon.h"
#include "db/cDbUtilities.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/VbError.h"
#include "services/ErrorReport.h"
#include "services/cLogger2.h"
#include "services/cProcessProgress.h"

#include <algorithm>

namespace {

constexpr long kInvalidProcedureCall = 17;
const QString kSource = QStringLiteral("cZelkDbConvertCore");

}  // namespace

// The row hook keeps a pointer to this object, so the core has to stay at the address where it was
// built.
cZelkDbConvertCore::cZelkDbConvertCore()
    : common_(std::make_unique<cZelkConvertCommon>()), utilities_(std::make_unique<cDbUtilities>()) {
    // The toolkit's generic copies stop at their next row too.
    utilities_->setRowHook([this] { stopIfAborted(); });
}

// Defined here because the header only declares the classes held by unique_ptr; destroying them
// needs their full definitions.
cZelkDbConvertCore::~cZelkDbConvertCore() = default;

void cZelkDbConvertCore::setProcessProgress(std::shared_ptr<cProcessProgress> progress) {
    progress_ = std::move(progress);
    // The toolkit gets a bare pointer while progress_ holds the ownership, so the two must change
    // together. Otherwise the toolkit could keep a pointer to a reporter already destroyed.
    utilities_->setProcessProgress(progress_.get());
}

void cZelkDbConvertCore::setConvertEdition(qint32 edition) {
    common_->setConvertEdition(edition);
}

// The pictures serve the property loops of the master stage and the checks of the system stage;
// kept past them, they would sit beside the file lists of the folder copies.
void cZelkDbConvertCore::endOfStage() {
    oldPictures_.release();
    newPictures_.release();
}

qint32 cZelkDbConvertCore::ConvertEdition() const {
    return common_->ConvertEdition();
}

QString cZelkDbConvertCore::ProgressCountText(qint32 total, qint32 done) {
    return QLatin1Char('[') + QString::number(total) + QStringLiteral(" 件中 ") + QString::number(done) +
           QStringLiteral(" 件まで処理完了]");
}

QString cZelkDbConvertCore::label(const QString& procedure) {
    return QStringLiteral("[cZelkDbConvertCore.") + procedure + QLatin1Char(']');
}

QString cZelkDbConvertCore::tableCaption(const QString& word) {
    return QStringLiteral("コンバート中 → ") + word + QStringLiteral("データ");
}

void cZelkDbConvertCore::checkEdition() const {
    if (ConvertEdition() == 0) vb::raise(kInvalidProcedureCall, kSource);
}

ProcedureResult cZelkDbConvertCore::runTable(const QString& procedure, const QString& caption,
                                             const Work& work, ProcedureResult failure) {
    return runTable(Frame{procedure, caption}, work, failure);
}

ProcedureResult cZelkDbConvertCore::runTable(const Frame& frame, const Work& work, ProcedureResult failure) {
    // Stands before the try, so a missing edition reaches the caller as a VbError and is not
    // logged and turned into a failure result.
    if (frame.checksEdition) checkEdition();
    if (frame.entryRecord) Logger().InfoOut(label(frame.procedure));
    bool result = false;
    // Cleared for each run, before the caption below can set it; endsBar relies on it afterwards.
    secondaryShown_ = false;
    try {
        if (!frame.caption.isEmpty()) beginSecondary(frame.caption);
        work(result);
    } catch (const vb::VbError& error) {
        // result keeps whatever the work had set before the error, unlike after an abort.
        ReportError(label(frame.errorLabel.isEmpty() ? frame.procedure : frame.errorLabel), error);
    } catch (const RowsAborted&) {
        noteAborted(frame.abortLabel.isEmpty() ? frame.procedure : frame.abortLabel);
        result = false;
        // An abort answers False even when the caller asked for another failure value.
        failure = ProcedureResult::False;
    }
    // Placed after the handlers, so the bar is ended after an error or an abort too.
    if (endsBar(frame.barEnd, result)) endSecondary();
    return result ? ProcedureResult::True : failure;
}

bool cZelkDbConvertCore::endsBar(BarEnd end, bool result) const {
    switch (end) {
        case BarEnd::Always:
            return true;
        case BarEnd::WhenShown:
            return secondaryShown_;
        // Work that answered True without showing a caption leaves the bar alone; a failure ends
        // it in either case.
        case BarEnd::UnlessLeftEarly:
            return !result || secondaryShown_;
    }
    return true;
}

ProcedureResult cZelkDbConvertCore::runStub(const QString& procedure) {
    checkEdition();
    Logger().InfoOut(label(procedure));
    return ProcedureResult::Empty;
}

void cZelkDbConvertCore::beginSecondary(const QString& caption) {
    // Set even without a reporter, so the flag tells what the work did and not what was displayed.
    secondaryShown_ = true;
    if (progress_) progress_->BeginSecondary(0, caption);
}

void cZelkDbConvertCore::updateSecondary(qint16 percent) {
    if (progress_) progress_->UpdateSecondary(percent, QString());
}

namespace {
struct RowBarRule {
    double uncounted;  // the percentage when there is no total
    double ceiling;    // the highest percentage shown; 32767 is the bar's Integer limit
};
// In the order of RowBar.
constexpr RowBarRule kRowBars[] = {{100.0, 100.0}, {100.0, 32767.0}, {0.0, 100.0}, {0.0, 32767.0}};
}  // namespace

void cZelkDbConvertCore::reportRowProgress(qint32 total, qint32 done, RowBar bar) {
    // The display comes before the abort check, so the row just finished is still counted on the
    // bar.
    showRowProgress(total, done, bar);
    stopIfAborted();
}

void cZelkDbConvertCore::stopIfAborted() const {
    if (abort_) throw RowsAborted{};
}

void cZelkDbConvertCore::noteAborted(const QString& procedure) {
    Logger().InfoOut(label(procedure) + QStringLiteral(" 中断しました"));
}

void cZelkDbConvertCore::showRowProgress(qint32 total, qint32 done, RowBar bar) {
    // The enumerator serves as the index, so RowBar and the table must keep the same order.
    const RowBarRule& rule = kRowBars[static_cast<int>(bar)];
    // 50 rows of 200 give 25. 250 of 200 give 125, which a capped bar shows as 100 and an uncapped
    // one as 125. Testing total first also avoids dividing by zero.
    const double percent = total > 0 ? static_cast<double>(done) / total * 100.0 : rule.uncounted;
    // Formatted only when the display shows it, not for every row.
    if (progress_)
        progress_->SetSecondaryDescription([total, done] { return ProgressCountText(total, done); });
    // The ceiling is applied before the conversion, because a percentage above 32767 would not fit
    // the 16-bit value.
    updateSecondary(vb::CInt(std::min(percent, rule.ceiling)));
}

void cZelkDbConvertCore::endSecondary() {
    if (progress_) progress_->EndSecondary();
}
