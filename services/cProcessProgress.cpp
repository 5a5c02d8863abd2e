/*
 * Keeps what the secondary panels should show apart from what they do show, and sends only the
 * differences. Row reports note the wanted state and reach the panels through showWhenDue; phase
 * calls and the timer tick go straight to showSecondary. The pump may run a tick in the middle of
 * a call, so the order of noting and pumping matters. Primary panels are written directly, and
 * unbound panels are skipped.
 */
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
        // The handler captures this object, and the shared timer may outlive it.
        intervalTimer_->setEnabled(false);
        intervalTimer_->setTickHandler({});
    }
}

void cProcessProgress::setPrimaryMaximum(qint32 maximum) {
    // Checked before the cast, which would turn 40000 into -25536. Zero and negative values pass;
    // StepPrimary then leaves the bar alone.
    if (maximum < std::numeric_limits<qint16>::min() || maximum > std::numeric_limits<qint16>::max())
        vb::raise(6, "cProcessProgress");
    primaryMaximum_ = qint16(maximum);
}

// A panel bound anew has shown nothing and is asked nothing yet.
void cProcessProgress::bindSecondaryProgress(std::shared_ptr<IFloodPanel> panel) {
    secondaryProgress_ = std::move(panel);
    wantedFill_.reset();
    shownSecondaryFill_.reset();
}

void cProcessProgress::bindSecondaryMessage(std::shared_ptr<ICaptionPanel> panel) {
    secondaryMessage_ = std::move(panel);
    wantedCaption_.reset();
    shownSecondaryCaption_.reset();
}

void cProcessProgress::bindSecondaryDescription(std::shared_ptr<ICaptionPanel> panel) {
    secondaryDescription_ = std::move(panel);
    wantedDescription_.reset();
    describe_ = nullptr;
    describedText_.reset();
}

void cProcessProgress::bindIntervalTimer(std::shared_ptr<IIntervalTimer> timer) {
    // The old timer must stop calling this object; binding null does no more than that.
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
    // Pumped before the reset, so a tick in it still belongs to the previous phase.
    pump();
    showSecondary();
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
    showSecondary();
    if (primaryMessage_) primaryMessage_->setCaption(caption.isEmpty() ? primaryCaption_ : caption);
}

void cProcessProgress::StepPrimary() {
    pump();
    showSecondary();
    // Without a panel or a positive maximum the step is not counted either.
    if (!primaryProgress_ || primaryMaximum_ <= 0) return;
    // The counter has 16 bits, so step 32768 raises error 6 instead of wrapping.
    if (stepCount_ == std::numeric_limits<qint16>::max()) vb::raise(6, "cProcessProgress");
    ++stepCount_;
    // 3 steps of 8 give 37.5; a ninth would give 112.5 and is shown as 100.
    const double percent = double(stepCount_) / double(primaryMaximum_) * 100.0;
    primaryProgress_->setFloodPercent(percent > 100 ? 100.0 : percent);
}

void cProcessProgress::EndPrimary(const QString& caption, quint32 color) {
    showSecondary();
    if (primaryMessage_) {
        primaryMessage_->setCaption(caption);
        primaryCaption_.clear();
        primaryMessage_->setForeColor(color);
    }
    if (primaryProgress_) primaryProgress_->setFloodPercent(100);
}

void cProcessProgress::showWhenDue() {
    if (display_.due()) showSecondary();
}

void cProcessProgress::showSecondary() {
    // An empty wanted value means nothing was reported since binding; an empty shown value lets
    // the first report through.
    if (secondaryProgress_ && wantedFill_ && wantedFill_ != shownSecondaryFill_) {
        secondaryProgress_->setFloodPercent(*wantedFill_);
        shownSecondaryFill_ = wantedFill_;
    }
    if (secondaryMessage_ && wantedCaption_ && wantedCaption_ != shownSecondaryCaption_) {
        secondaryMessage_->setCaption(*wantedCaption_);
        shownSecondaryCaption_ = wantedCaption_;
    }
    // Made only now, and dropped once made so that it runs once.
    if (describe_) {
        wantedDescription_ = describe_();
        describe_ = nullptr;
    }
    if (secondaryDescription_ && wantedDescription_ && wantedDescription_ != describedText_) {
        const QString& text = *wantedDescription_;
        // A UTF-16 unit is at most two CP932 bytes, so a short text (a row count) fits without measuring.
        const bool fits = text.size() * 2 <= kDescriptionBytes;
        secondaryDescription_->setCaption(fits ? text : win::PathCompactPathEx(text, kDescriptionBytes));
        // The full text is remembered, not the compacted one, so an unchanged long path is not
        // compacted again.
        describedText_ = wantedDescription_;
    }
    display_.passed();
}

void cProcessProgress::BeginSecondary(qint16 percent, const QString& caption) {
    pump();
    // Noted after the pump, unlike in UpdateSecondary: a tick in it still shows the last row of
    // the phase before.
    wantedFill_ = percent;
    if (secondaryMessage_) {
        wantedCaption_ = caption;
        secondaryCaption_ = caption;
    }
    showSecondary();
}

// Noted before the pump: a timer tick in it shows this row's fill with the text reported before it.
void cProcessProgress::UpdateSecondary(qint16 percent, const QString& caption) {
    wantedFill_ = percent;
    const QString& wanted = caption.isEmpty() ? secondaryCaption_ : caption;
    // A row reports the caption it reported before: noted once, not copied per row.
    if (!wantedCaption_ || !wantedCaption_->isSharedWith(wanted)) wantedCaption_ = wanted;
    pump();
    showWhenDue();
}

void cProcessProgress::SetSecondaryDescription(const QString& text) {
    if (!secondaryDescription_) return;
    wantedDescription_ = text;
    // The latest report wins: a maker left here would replace this text at the next showing.
    describe_ = nullptr;
    showTextAlone();
}

void cProcessProgress::SetSecondaryDescription(Describe describe) {
    if (!secondaryDescription_) return;
    // May run much later, from a tick or the next phase call, so whatever it captures must still
    // be alive then.
    describe_ = std::move(describe);
    showTextAlone();
}

// A text waits for the fill reported after it, unless every report is shown.
void cProcessProgress::showTextAlone() {
    if (display_.interval() == 0) showSecondary();
}

void cProcessProgress::EndSecondary() {
    pump();
    wantedFill_ = 100;
    // The panel keeps its caption, but an empty one given to UpdateSecondary no longer brings it
    // back.
    secondaryCaption_.clear();
    showSecondary();
}

void cProcessProgress::OnIntervalTimer() {
    // Off while the tick works, so that it is not entered again.
    if (intervalTimer_) intervalTimer_->setEnabled(false);
    // A loop that stopped reporting (a long commit after its last row) still shows its last row.
    showSecondary();
    if (stopWatch_.IsRunning()) {
        stopWatch_.Stoped();
        if (processTimer_)
            processTimer_->setCaption(QStringLiteral("経過時間：") +
                                      FromTimeInterval(stopWatch_.ElapsedMilliseconds()));
        // Start, not the StartNew of BeginPrimary, so that the time goes on from where it was.
        stopWatch_.Start();
    }
    if (intervalTimer_) intervalTimer_->setEnabled(true);
}

qint16 cProcessProgress::Percent(qint64 done, qint64 total) {
    if (total <= 0) return 0;
    // 1 of 8 is 12.5 and gives 12, 3 of 8 is 37.5 and gives 38. Not capped: 3 of 2 gives 150.
    return vb::CInt(double(done) / double(total) * 100.0);
}
