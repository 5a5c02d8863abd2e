/*
 * Tests the progress window of a run, the reporter that writes to its panels and the fill panel
 * itself. A fixture shows the window above an Owner that counts abort requests; tests then press
 * its controls, or drive a cProcessProgress bound to its panels, and read the widgets back. The
 * display and the event pump follow a clock, so the pace tests use a FakeClock and can tell what
 * is shown during a step from what its end forces out. PaintCounter adds how often a widget was
 * really painted, not just which value it holds.
 */
#include "app/CaptionPanel.h"
#include "app/FloodPanel.h"
#include "app/IAbortable.h"
#include "app/IntervalTimer.h"
#include "app/Panels.h"
#include "app/fConvertProcessEx.h"
#include "platform/vb/Events.h"
#include "platform/vb/Pace.h"
#include "services/cProcessProgress.h"
#include "tests/app/AppFixture.h"
#include "tests/support/FakeClock.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

// Serves both as the window's owner and as the receiver of its abort; it just counts, so a second
// Abort would show up as 2.
class Owner : public QWidget, public IAbortable {
public:
    void Abort() override { ++aborts; }
    int aborts = 0;
};

class ProgressWindowTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        owner_.resize(400, 300);
        // Shown before the progress window, so that it has a native window for transientParent()
        // to point to.
        owner_.show();
        window_ = new fConvertProcessEx();
        window_->ShowProgress(&owner_, &owner_);
    }
    void TearDown() override {
        // The window has no parent to delete it, so the fixture must. A test that deletes it
        // earlier has to set window_ to null, which delete accepts.
        delete window_;
        AppFixture::TearDown();
    }
    void clickAbort() { window_->findChild<QPushButton*>("cmdAbort")->click(); }

    Owner owner_;
    fConvertProcessEx* window_ = nullptr;
};

const QString kQuestion = QStringLiteral("データコンバートを中止しますか？");

TEST_F(ProgressWindowTest, ShowsItselfParentlessAboveItsOwner) {
    EXPECT_EQ(window_->windowTitle(), "コンバートを実行中です");
    EXPECT_EQ(window_->parentWidget(), nullptr);
    EXPECT_EQ(window_->windowHandle()->transientParent(), owner_.windowHandle());
    // Disabling a QWidget disables its children as well, which is why the missing parent checked
    // above matters: the abort button has to stay usable.
    owner_.setEnabled(false);  // as the wizard does for a run
    EXPECT_TRUE(window_->findChild<QPushButton*>("cmdAbort")->isEnabled());
    // An autoDefault button can be pressed by Enter typed elsewhere in a dialog.
    EXPECT_FALSE(window_->findChild<QPushButton*>("cmdAbort")->autoDefault());
    for (const char* name : {"pnlPrimaryMessage", "pnlSecondaryMessage", "pnlSecondaryDescription",
                             "pnlProcessTimer", "pnlPrimaryProgress", "pnlSecondaryProgress"})
        EXPECT_NE(window_->findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(window_->findChild<QLabel*>("pnlPrimaryMessage")->font().family(), "メイリオ");
}

// The ways the user asks to stop: the button, the close box, Escape and Enter on the button.
struct AbortCase {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture and get the window as an
    // argument.
    void (*request)(fConvertProcessEx* window);
};

// WithParamInterface adds just the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one from ProgressWindowTest.
class AbortRequestTest : public ProgressWindowTest, public ::testing::WithParamInterface<AbortCase> {
protected:
    void request() { GetParam().request(window_); }
};

TEST_P(AbortRequestTest, NoLeavesTheRunGoing) {
    // Set before the request, since the question is answered while the request is still running.
    box_->answer = [](const QString&) { return IMessageBox::vbNo; };
    request();
    ASSERT_EQ(box_->boxes.size(), 1);
    EXPECT_EQ(box_->boxes[0].prompt, kQuestion);
    EXPECT_EQ(box_->boxes[0].title, "データコンバート");
    // vbDefaultButton2 preselects the second button, No, so a stray Enter does not end the run.
    EXPECT_EQ(box_->boxes[0].style,
              IMessageBox::vbYesNo | IMessageBox::vbQuestion | IMessageBox::vbDefaultButton2);
    EXPECT_EQ(owner_.aborts, 0);
    EXPECT_TRUE(window_->isVisible());
}

TEST_P(AbortRequestTest, YesAbortsOnceAndAsksNoMore) {
    // With no answer set here, the fixture's own reply has to count as Yes for the abort to
    // arrive.
    request();
    EXPECT_EQ(owner_.aborts, 1);
    EXPECT_TRUE(window_->isVisible());  // the run closes it, never the user
    // After a Yes, the same request and a click on the button must both be swallowed: one box and
    // one abort in all.
    request();
    clickAbort();
    EXPECT_EQ(box_->boxes.size(), 1);
    EXPECT_EQ(owner_.aborts, 1);
    EXPECT_TRUE(window_->isVisible());
}

// CloseBox closes the native window, so the request comes in as a close event and not through a
// method of the form. The names become suffixes of the test names and must stay unique, with
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Requests, AbortRequestTest,
    ::testing::Values(
        AbortCase{"Button", [](fConvertProcessEx* w) { w->findChild<QPushButton*>("cmdAbort")->click(); }},
        AbortCase{"CloseBox", [](fConvertProcessEx* w) { w->windowHandle()->close(); }},
        AbortCase{"Escape", [](fConvertProcessEx* w) { QTest::keyClick(w, Qt::Key_Escape); }},
        AbortCase{"EnterOnTheButton",
                  [](fConvertProcessEx* w) {
                      QTest::keyClick(w->findChild<QPushButton*>("cmdAbort"), Qt::Key_Return);
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressWindowTest, CloseFromTheProgramAsksNothing) {
    // Unlike the close box, Unload() is the program's own way out: no question, and the window
    // really goes.
    window_->Unload();
    EXPECT_TRUE(box_->boxes.isEmpty());
    EXPECT_FALSE(window_->isVisible());
}

TEST_F(ProgressWindowTest, ShowingAgainClearsTheAbortingFlag) {
    clickAbort();
    ASSERT_TRUE(window_->isAborting());
    // The same window can be shown for another run; a flag left raised would make it ignore that
    // run's abort requests, as it does after a Yes.
    window_->ShowProgress(&owner_, &owner_);
    EXPECT_FALSE(window_->isAborting());
}

// The reporter is kept by the profile after the window has gone: its writes must go nowhere.
TEST_F(ProgressWindowTest, ReporterOutlivesTheWindowSafely) {
    cProcessProgress progress([] {});
    progress.bindPrimaryMessage(std::make_shared<CaptionPanel>(window_->pnlPrimaryMessage()));
    progress.bindPrimaryProgress(std::make_shared<FloodPanel>(window_->pnlPrimaryProgress()));
    progress.bindSecondaryProgress(std::make_shared<FloodPanel>(window_->pnlSecondaryProgress()));
    progress.bindProcessTimer(std::make_shared<CaptionPanel>(window_->pnlProcessTimer()));
    progress.bindIntervalTimer(std::make_shared<IntervalTimer>(window_->IntervalTimer()));
    EXPECT_TRUE(window_->IntervalTimer()->isActive());
    EXPECT_EQ(window_->IntervalTimer()->interval(), 1000);
    progress.setPrimaryMaximum(2);
    progress.BeginPrimary("マスタ");
    // One step of the two set above, which gives the 50 checked below.
    progress.StepPrimary();
    EXPECT_EQ(window_->pnlPrimaryMessage()->text(), "マスタ");
    EXPECT_EQ(window_->pnlPrimaryProgress()->value(), 50);
    progress.EndPrimary("完了", cProcessProgress::kRed);
    EXPECT_EQ(window_->pnlPrimaryMessage()->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    delete window_;
    // Keeps TearDown from deleting the window a second time.
    window_ = nullptr;
    // No expectation follows: the test passes if these calls, made after the bound widgets are
    // destroyed, do not crash.
    progress.BeginPrimary("次");
    progress.StepPrimary();
    progress.OnIntervalTimer();
}

// A picture of the window in the middle of a run, for a reviewer to look at.
TEST_F(ProgressWindowTest, Screenshot) {
    cProcessProgress progress([] {});
    progress.bindPrimaryMessage(std::make_shared<CaptionPanel>(window_->pnlPrimaryMessage()));
    progress.bindPrimaryProgress(std::make_shared<FloodPanel>(window_->pnlPrimaryProgress()));
    progress.bindSecondaryMessage(std::make_shared<CaptionPanel>(window_->pnlSecondaryMessage()));
    progress.bindSecondaryDescription(std::make_shared<CaptionPanel>(window_->pnlSecondaryDescription()));
    progress.bindSecondaryProgress(std::make_shared<FloodPanel>(window_->pnlSecondaryProgress()));
    progress.bindProcessTimer(std::make_shared<CaptionPanel>(window_->pnlProcessTimer()));
    progress.setPrimaryMaximum(4);
    progress.BeginPrimary("マスタデータをコンバートしています...");
    progress.StepPrimary();
    progress.BeginSecondary(40, "T_取扱物件");
    progress.SetSecondaryDescription("Z:\\old\\db\\C6VmrDB.mdb");
    // Called by hand, as no interval timer is bound here.
    progress.OnIntervalTimer();
    // VMR_SCREENSHOT_DIR has to be defined by the build as a string literal.
    const QString folder = QStringLiteral(VMR_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    EXPECT_TRUE(window_->grab().save(folder + "/progress-window.png"));
}

// A row loop through the window as a run binds it, on a program clock that moves only when the test
// moves it: the panels and the pump follow at their own pace.
class ProgressWindowPaceTest : public ProgressWindowTest {
protected:
    void SetUp() override {
        ProgressWindowTest::SetUp();
        vb::DoEventsNow();  // the pump's interval starts on this test's clock
        // One call does the binding that the tests above write out panel by panel.
        progress_ = window_->BindReporter();
        progress_->setPrimaryMaximum(2);
        progress_->BeginPrimary("マスタデータをコンバートしています...");
    }
    void reportRow(qint32 total, qint32 done) {
        progress_->UpdateSecondary(cProcessProgress::Percent(done, total), QString());
        // Passed as a function, so that the text need be built only when it is shown; total and
        // done are captured by value because it may run after reportRow has returned.
        progress_->SetSecondaryDescription(
            [total, done] { return QString("[%1 件中 %2 件まで処理完了]").arg(total).arg(done); });
    }
    QString description() const { return window_->pnlSecondaryDescription()->text(); }

    // A member, so it is in place before SetUp runs the pump and is destroyed only after the
    // reporter declared below it is released.
    FakeClock clock_;
    std::shared_ptr<cProcessProgress> progress_;
};

TEST_F(ProgressWindowPaceTest, TheEndOfEachStepShowsItsLastRow) {
    progress_->BeginSecondary(0, "T_取扱物件");
    for (int done = 1; done <= 5000; ++done) reportRow(5000, done);
    // All 5000 rows came at the same instant, so nothing is shown yet; EndSecondary() must then
    // bring out the last row without waiting.
    EXPECT_EQ(window_->pnlSecondaryProgress()->value(), 0) << "no time has passed for the display";
    EXPECT_EQ(description(), "");
    progress_->EndSecondary();
    EXPECT_EQ(window_->pnlSecondaryProgress()->value(), 100);
    EXPECT_EQ(window_->pnlSecondaryMessage()->text(), "T_取扱物件");
    EXPECT_EQ(description(), "[5000 件中 5000 件まで処理完了]");

    progress_->BeginSecondary(0, "T_顧客");
    for (int done = 1; done <= 300; ++done) {
        clock_.advance(1);
        reportRow(400, done);
    }
    // Row 300 of 400 is 75 percent. UpdateSecondary() makes the pass at 300 ms before reportRow
    // hands over that row's text, so the description still shows row 299.
    EXPECT_EQ(window_->pnlSecondaryProgress()->value(), 75) << "shown at the last pass, 300 ms in";
    EXPECT_EQ(description(), "[400 件中 299 件まで処理完了]");
    // The step's end brings out the pending text of row 300, and one step of two fills the primary
    // bar to 50.
    progress_->StepPrimary();
    EXPECT_EQ(description(), "[400 件中 300 件まで処理完了]");
    EXPECT_EQ(window_->pnlPrimaryProgress()->value(), 50);
    progress_->EndPrimary("コンバート処理を完了しました", cProcessProgress::kWindowTextColor);
    EXPECT_EQ(window_->pnlPrimaryMessage()->text(), "コンバート処理を完了しました");
    // The secondary bar stays where its table stopped; ending the primary part does not fill it
    // up.
    EXPECT_EQ(window_->pnlSecondaryProgress()->value(), 75);
}

// The abort button is served by the pump within one interval, and the loop stops at its next check.
TEST_F(ProgressWindowPaceTest, AbortDuringALongRowLoopStopsAtTheNextRowCheck) {
    const int kRows = 1000000;
    const int kClickAt = 12345;
    int abortedAt = 0;
    int stoppedAt = 0;
    progress_->BeginSecondary(0, "T_取扱物件");
    for (int row = 1; row <= kRows; ++row) {
        // Checked before the row's work, so the row after the one that saw the abort is the first
        // not done: stoppedAt is abortedAt + 1.
        if (owner_.aborts) {
            stoppedAt = row;
            break;
        }
        // Queued, so the click waits until the pump lets events through, as a user's click would;
        // a direct click() would abort here at once.
        if (row == kClickAt)
            QMetaObject::invokeMethod(window_->findChild<QPushButton*>("cmdAbort"), &QPushButton::click,
                                      Qt::QueuedConnection);
        clock_.advance(1);  // a row takes a millisecond
        reportRow(kRows, row);
        if (owner_.aborts && !abortedAt) abortedAt = row;
    }
    // Brings the last reported row to the display, whatever the pump's pace, before the
    // description is compared.
    progress_->EndSecondary();
    ASSERT_EQ(box_->boxes.size(), 1);
    EXPECT_EQ(owner_.aborts, 1);
    EXPECT_GE(abortedAt, kClickAt);
    // At one millisecond per row, waiting for the pump costs kHumanInterval rows at most.
    EXPECT_LE(abortedAt, kClickAt + int(vb::Pace::kHumanInterval));
    EXPECT_EQ(stoppedAt, abortedAt + 1);
    EXPECT_EQ(description(), QString("[%1 件中 %2 件まで処理完了]").arg(kRows).arg(abortedAt));
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        // Returning false lets the event go on to the widget, which still paints itself.
        return false;
    }
    int paints = 0;
};

// When a bar shows a new fill: at once, at the next event pass, or never while its window is hidden.
TEST(FloodPanel, PaintsAsItsModeSays) {
    struct Case {
        const char* what;
        FloodPanel::Paint paint;
        bool shown;
        // Counted right after setFloodPercent(). The next field is the running total after one
        // event pass, not the increase, hence 1 and 1 for a bar painted at once.
        int paintsAtOnce;
        int paintsAfterPass;
    };
    const Case cases[] = {
        {"at once", FloodPanel::Paint::AtOnce, true, 1, 1},
        {"at the next pass", FloodPanel::Paint::AtNextPass, true, 0, 1},
        {"at the next pass, hidden", FloodPanel::Paint::AtNextPass, false, 0, 0},
        {"at once, hidden", FloodPanel::Paint::AtOnce, false, 0, 0},
    };
    for (const Case& c : cases) {
        QWidget window;
        window.resize(300, 60);
        auto* bar = new QProgressBar(&window);
        bar->setGeometry(10, 10, 280, 20);
        bar->setRange(0, 100);
        bar->setTextVisible(false);
        if (c.shown) {
            window.show();
            // A window not yet exposed is not painted, which would make the counts depend on
            // timing.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window)) << c.what;
        }
        // Uses up the paints caused by showing the window before the counter starts.
        QCoreApplication::processEvents();
        PaintCounter counter(bar);
        FloodPanel panel(bar, c.paint);
        panel.setFloodPercent(40);
        EXPECT_EQ(bar->value(), 40) << c.what;
        EXPECT_EQ(counter.paints, c.paintsAtOnce) << c.what;
        panel.setFloodPercent(40.4);  // the same on screen: nothing more to paint
        EXPECT_EQ(counter.paints, c.paintsAtOnce) << c.what;
        QCoreApplication::processEvents();
        EXPECT_EQ(counter.paints, c.paintsAfterPass) << c.what;
    }
}

// The run's window: the secondary bar moves with tables and pages and is painted at the pump's pace,
// while the end of a step paints at once everything that changed during it.
TEST_F(ProgressWindowPaceTest, TablesPaintAtTheEndOfTheirStep) {
    QCoreApplication::processEvents();
    PaintCounter secondary(window_->pnlSecondaryProgress());
    PaintCounter caption(window_->pnlSecondaryMessage());
    for (const char* table : {"T_取扱物件", "T_顧客", "T_業者"}) {
        progress_->BeginSecondary(0, table);
        reportRow(10, 5);
        progress_->EndSecondary();
    }
    EXPECT_EQ(window_->pnlSecondaryProgress()->value(), 100);
    EXPECT_EQ(secondary.paints, 0) << "no time has passed for the pump";
    EXPECT_EQ(caption.paints, 0);
    // The changes of three tables fold into a single paint of each widget, with the last table's
    // name.
    progress_->StepPrimary();
    EXPECT_EQ(secondary.paints, 1);
    EXPECT_EQ(caption.paints, 1);
    EXPECT_EQ(window_->pnlSecondaryMessage()->text(), "T_業者");

    progress_->BeginSecondary(0, "T_画像");
    // Makes the pump due again: the next report lets events through once, and each count goes from
    // 1 to 2.
    clock_.advance(vb::Pace::kHumanInterval);
    reportRow(10, 1);  // the pump's pass paints the new table
    EXPECT_EQ(secondary.paints, 2);
    EXPECT_EQ(caption.paints, 2);
}

// A fill panel is a flat flood: its filled part is the highlight colour throughout and the rest the
// base colour, so that a repaint is a few rectangles rather than a shaded, rounded bar.
TEST(FloodPanel, FloodsFlatInTheHighlightColour) {
    QWidget parent;
    QProgressBar* bar = Panels::fillPanel(&parent, "pnlTest", 0, 0, 6000, 255);
    parent.resize(bar->geometry().bottomRight().x() + 10, bar->geometry().bottomRight().y() + 10);
    bar->setValue(50);
    const QImage image = bar->grab().toImage();
    const int middle = image.height() / 2;
    const QColor highlight = bar->palette().color(QPalette::Highlight);
    const QColor base = bar->palette().color(QPalette::Base);
    // The samples stay clear of the edge at one half: on a bar 400 wide, 50, 100 and 150 must be
    // filled and, below, 250, 300 and 350 empty. Several points on each side would show up
    // shading.
    for (const int x : {image.width() / 8, image.width() / 4, image.width() * 3 / 8})
        EXPECT_EQ(image.pixelColor(x, middle).rgb(), highlight.rgb()) << x;
    for (const int x : {image.width() * 5 / 8, image.width() * 3 / 4, image.width() * 7 / 8})
        EXPECT_EQ(image.pixelColor(x, middle).rgb(), base.rgb()) << x;
}

TEST(FloodPanel, KeepsTheBarWithinItsRange) {
    QProgressBar bar;
    bar.setRange(0, 100);
    FloodPanel panel(&bar);
    // Values outside 0 to 100 end at the nearer limit, and 12.5 is not rounded up: the bar holds
    // 12.
    panel.setFloodPercent(101.4);
    EXPECT_EQ(bar.value(), 100);
    panel.setFloodPercent(-3);
    EXPECT_EQ(bar.value(), 0);
    panel.setFloodPercent(12.5);
    EXPECT_EQ(bar.value(), 12);
}

}  // namespace
