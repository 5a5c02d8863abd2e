#include "services/cProcessProgress.h"

#include "platform/vb/Conversion.h"
#include "platform/vb/Events.h"
#include "platform/vb/VbError.h"
#include "platform/win/PathCompaction.h"
#include "services/mShlwVB.h"

#include <limits>

namespace {
const int kDescriptionBytes = 79;  // a buffer of 80 with its terminating NUL
}

cProcessProgress::cProcessProgress(Pump pump) : pump_(pump ? std::move(pump) : Pump(vb::DoEvents)) {}

cProcessProgress::~cProcessProgress() {
    if (intervalTimer_) {
        intervalTimer_->setEnabled(false);
        intervalTimer_->setTickHandler({});
    }
}

void cProcessProgress::setPrimaryMaximum(qint32 maximum) {
    if (maximum < std::numeric_limits<qint16>::min() || maximum > std::numeric_limits<qint16>::max())
        vb::raise(6, "cProcessProgress");
    primaryMaximum_ = qint16(maximum);
}

void cProcessProgress::bindSecondaryProgress(std::shared_ptr<IFloodPanel> panel) {
    secondaryProgress_ = std::move(panel);
    shownSecondaryFill_.reset();
}

void cProcessProgress::bindSecondaryMessage(std::shared_ptr<ICaptionPanel> panel) {
    secondaryMessage_ = std::move(panel);
    shownSecondaryCaption_.reset();
}

void cProcessProgress::bindSecondaryDescription(std::shared_ptr<ICaptionPanel> panel) {
    secondaryDescription_ = std::move(panel);
    describedText_.reset();
}

void cProcessProgress::bindIntervalTimer(std::shared_ptr<IIntervalTimer> timer) {
    if (intervalTimer_) intervalTimer_->setTickHandler({});
    intervalTimer_ = std::move(timer);
    if (!intervalTimer_) return;
    intervalTimer_->setTickHandler([this] { OnIntervalTimer(); });
    intervalTimer_->setInterval(1000);
    intervalTimer_->setEnabled(true);
}

void cProcessProgress::pump() {
    pump_();
}

void cProcessProgress::BeginPrimary(const QString& caption) {
    pump();
    stepCount_ = 0;
    if (primaryMessage_) {
        primaryMessage_->setCaption(caption);
        primaryCaption_ = caption;
        primaryMessage_->setForeColor(kWindowTextColor);
    }
    if (primaryProgress_) primaryProgress_->setFloodPercent(0);
    stopWatch_.StartNew();
}

void cProcessProgress::SetPrimaryMessage(const QString& caption) {
    pump();
    if (primaryMessage_) primaryMessage_->setCaption(caption.isEmpty() ? primaryCaption_ : caption);
}

void cProcessProgress::StepPrimary() {
    pump();
    if (!primaryProgress_ || primaryMaximum_ <= 0) return;
    if (stepCount_ == std::numeric_limits<qint16>::max()) vb::raise(6, "cProcessProgress");
    ++stepCount_;
    const double percent = double(stepCount_) / double(primaryMaximum_) * 100.0;
    primaryProgress_->setFloodPercent(percent > 100 ? 100.0 : percent);
}

void cProcessProgress::EndPrimary(const QString& caption, quint32 color) {
    if (primaryMessage_) {
        primaryMessage_->setCaption(caption);
        primaryCaption_.clear();
        primaryMessage_->setForeColor(color);
    }
    if (primaryProgress_) primaryProgress_->setFloodPercent(100);
}

void cProcessProgress::fillSecondary(double percent) {
    if (!secondaryProgress_ || shownSecondaryFill_ == percent) return;
    secondaryProgress_->setFloodPercent(percent);
    shownSecondaryFill_ = percent;
}

void cProcessProgress::showSecondaryCaption(const QString& caption) {
    if (!secondaryMessage_ || shownSecondaryCaption_ == caption) return;
    secondaryMessage_->setCaption(caption);
    shownSecondaryCaption_ = caption;
}

void cProcessProgress::BeginSecondary(qint16 percent, const QString& caption) {
    pump();
    fillSecondary(percent);
    if (secondaryMessage_) {
        showSecondaryCaption(caption);
        secondaryCaption_ = caption;
    }
}

void cProcessProgress::UpdateSecondary(qint16 percent, const QString& caption) {
    pump();
    fillSecondary(percent);
    showSecondaryCaption(caption.isEmpty() ? secondaryCaption_ : caption);
}

void cProcessProgress::SetSecondaryDescription(const QString& text) {
    if (!secondaryDescription_ || describedText_ == text) return;
    // A UTF-16 unit is at most two CP932 bytes, so a short text (a row count) fits without measuring.
    const bool fits = text.size() * 2 <= kDescriptionBytes;
    secondaryDescription_->setCaption(fits ? text : win::PathCompactPathEx(text, kDescriptionBytes));
    describedText_ = text;
}

void cProcessProgress::EndSecondary() {
    pump();
    fillSecondary(100);
    secondaryCaption_.clear();
}

void cProcessProgress::OnIntervalTimer() {
    if (intervalTimer_) intervalTimer_->setEnabled(false);
    if (stopWatch_.IsRunning()) {
        stopWatch_.Stoped();
        if (processTimer_)
            processTimer_->setCaption(QStringLiteral("経過時間：") +
                                      FromTimeInterval(stopWatch_.ElapsedMilliseconds()));
        stopWatch_.Start();
    }
    if (intervalTimer_) intervalTimer_->setEnabled(true);
}

qint16 cProcessProgress::Percent(qint64 done, qint64 total) {
    if (total <= 0) return 0;
    return vb::CInt(double(done) / double(total) * 100.0);
}
