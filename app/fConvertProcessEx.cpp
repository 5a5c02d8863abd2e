/*
 * Shows the progress of a conversion run and turns the user's wish to stop into a call on the
 * run's owner. A run creates the window, calls ShowProgress with the owner, draws its reporter
 * from BindReporter and finishes with EndRun. The stop button, Escape and the close box all lead
 * to cmdAbort_Click, so a user can ask to stop but cannot close the window; only Unload closes it,
 * by raising a flag that closeEvent checks.
 */
#include "app/fConvertProcessEx.h"

#include "app/ButtonKeys.h"
#include "app/CaptionPanel.h"
#include "app/FloodPanel.h"
#include "app/IAbortable.h"
#include "app/IntervalTimer.h"
#include "app/Panels.h"
#include "app/Twips.h"
#include "app/WindowFont.h"
#include "app/WindowPlacement.h"
#include "platform/vb/Events.h"
#include "services/MessageBoxService.h"
#include "services/cProcessProgress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

fConvertProcessEx::fConvertProcessEx()
    : QWidget(nullptr,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("fConvertProcessEx"));
    setFixedSize(585, 188);
    pnlPrimaryMessage_ = Panels::textPanel(this, "pnlPrimaryMessage", 150, 240, 7185, 315);
    pnlPrimaryProgress_ = Panels::fillPanel(this, "pnlPrimaryProgress", 150, 660, 7185, 255);
    cmdAbort_ = new QPushButton(QStringLiteral("中止"), this);
    cmdAbort_->setObjectName(QStringLiteral("cmdAbort"));
    cmdAbort_->setGeometry(Twips::rect(7500, 180, 1035, 735));
    cmdAbort_->setAutoDefault(false);
    pnlSecondaryMessage_ = Panels::textPanel(this, "pnlSecondaryMessage", 150, 1080, 8415, 315);
    pnlSecondaryProgress_ = Panels::fillPanel(this, "pnlSecondaryProgress", 150, 1500, 8415, 255);
    pnlSecondaryDescription_ = Panels::textPanel(this, "pnlSecondaryDescription", 150, 1860, 8415, 315);
    pnlProcessTimer_ = Panels::textPanel(this, "pnlProcessTimer", 150, 2280, 8415, 315);
    // Only created here: it is neither started nor connected in this class, but handed to the
    // reporter in BindReporter.
    intervalTimer_ = new QTimer(this);
    intervalTimer_->setObjectName(QStringLiteral("IntervalTimer"));
    connect(cmdAbort_, &QPushButton::clicked, this, &fConvertProcessEx::cmdAbort_Click);
    ButtonKeys::enterClicksFocusedButton(this);
    WindowFont::apply(this);
}

void fConvertProcessEx::ShowProgress(QWidget* ownerWindow, IAbortable* owner) {
    owner_ = owner;
    aborting_ = false;
    vb::DoEventsNow();
    setWindowTitle(QStringLiteral("コンバートを実行中です"));
    WindowPlacement::showOver(this, ownerWindow);
}

void fConvertProcessEx::cmdAbort_Click() {
    // Once the user has said yes the question is not put again, until ShowProgress clears the flag
    // for a new run.
    if (aborting_) return;
    const int answer = MessageBoxService().Show(
        QStringLiteral("データコンバートを中止しますか？"),
        IMessageBox::vbYesNo | IMessageBox::vbQuestion | IMessageBox::vbDefaultButton2,
        QStringLiteral("データコンバート"));
    if (answer != IMessageBox::vbYes) return;
    // Abort only tells the owner. The window stays open until the run itself comes to EndRun.
    if (owner_) owner_->Abort();
    aborting_ = true;
}

void fConvertProcessEx::Unload() {
    // close() calls closeEvent before it returns, so the flag need only be up around this one
    // call.
    unloading_ = true;
    close();
    unloading_ = false;
}

void fConvertProcessEx::EndRun(QWidget& owner, QPointer<fConvertProcessEx>& window,
                               std::shared_ptr<cProcessProgress>& progress) {
    // The profile keeps the reporter until the next run; its panels end with the window.
    progress.reset();
    if (window) {
        window->hide();
        vb::DoEventsNow();
        window->Unload();
        // The window has no parent to delete it, so this is where it ends. The caller's QPointer
        // turns null by itself.
        delete window;
    }
    // Enabled before it is raised and activated, because a disabled window cannot take the
    // keyboard focus.
    owner.setEnabled(true);
    owner.raise();
    owner.activateWindow();
    QApplication::restoreOverrideCursor();
}

void fConvertProcessEx::closeEvent(QCloseEvent* event) {
    if (unloading_) {
        event->accept();
        return;
    }
    // Ignored first, so the window stays whatever the user answers.
    event->ignore();
    cmdAbort_Click();
}

void fConvertProcessEx::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        cmdAbort_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Makes a new reporter at each call. Its adapters wrap this window's own widgets, so they are of
// use only while the window exists.
std::shared_ptr<cProcessProgress> fConvertProcessEx::BindReporter() {
    auto progress = std::make_shared<cProcessProgress>();
    progress->bindPrimaryMessage(std::make_shared<CaptionPanel>(pnlPrimaryMessage()));
    progress->bindPrimaryProgress(std::make_shared<FloodPanel>(pnlPrimaryProgress()));
    progress->bindSecondaryMessage(std::make_shared<CaptionPanel>(pnlSecondaryMessage()));
    progress->bindSecondaryDescription(std::make_shared<CaptionPanel>(pnlSecondaryDescription()));
    // The secondary bar moves at every table and page; the primary bar, at the end of each step,
    // paints at once whatever changed in the window, so that a step's last state is on screen.
    progress->bindSecondaryProgress(
        std::make_shared<FloodPanel>(pnlSecondaryProgress(), FloodPanel::Paint::AtNextPass));
    progress->bindProcessTimer(std::make_shared<CaptionPanel>(pnlProcessTimer()));
    // The leading colons are needed: inside this class the plain name IntervalTimer means the
    // member function, not the adapter type.
    progress->bindIntervalTimer(std::make_shared<::IntervalTimer>(IntervalTimer()));
    return progress;
}
