/*
 * Runs the progress display and the stopwatch against recording panels and a clock that moves only
 * when a test advances it. ProgressTest sets the display interval to 0, so reports show at once;
 * ProgressPaceTest derives from it and sets a real interval, so reports are held back until time
 * passes or a step ends. Panels must be bound before a report can reach them, and the pump
 * callback counts how often the display gives way to other events. The last tests cover the
 * percent rounding and the stopwatch by themselves.
 */
#include "services/cProcessProgress.h"
#include "services/cStopWatch.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ProgressFakes.h"

#include "platform/text/Cp932.h"
#include "platform/vb/VbError.h"

#include <gtest/gtest.h>
#include <functional>

class ProgressTest : public ::testing::Test {
protected:
    // Every report reaches the panels here; the display's pace has tests of its own below.
    ProgressTest()
        : progress_([this] {
              ++pumps_;
              if (pumped_) pumped_();
          }) {
        // An interval of 0 turns the pacing off, so no test on this fixture has to advance the
        // clock to see a report.
        progress_.setDisplayInterval(0);
    }

    // Kept out of the constructor so that a test can also run with no panel, or with just one.
    void bindAll() {
        progress_.bindPrimaryProgress(primaryFill_);
        progress_.bindPrimaryMessage(primaryCaption_);
        progress_.bindSecondaryProgress(secondaryFill_);
        progress_.bindSecondaryMessage(secondaryCaption_);
        progress_.bindSecondaryDescription(description_);
        progress_.bindProcessTimer(elapsed_);
        progress_.bindIntervalTimer(timer_);
    }

    // Declared before progress_, so the fake clock is there before the display is built and until
    // after it is destroyed.
    FakeClock clock_;
    int pumps_ = 0;
    std::function<void()> pumped_;  // what else happens in a pump
    std::shared_ptr<FakeFloodPanel> primaryFill_ = std::make_shared<FakeFloodPanel>();
    std::shared_ptr<FakeCaptionPanel> primaryCaption_ = std::make_shared<FakeCaptionPanel>();
    std::shared_ptr<FakeFloodPanel> secondaryFill_ = std::make_shared<FakeFloodPanel>();
    std::shared_ptr<FakeCaptionPanel> secondaryCaption_ = std::make_shared<FakeCaptionPanel>();
    std::shared_ptr<FakeCaptionPanel> description_ = std::make_shared<FakeCaptionPanel>();
    std::shared_ptr<FakeCaptionPanel> elapsed_ = std::make_shared<FakeCaptionPanel>();
    std::shared_ptr<FakeIntervalTimer> timer_ = std::make_shared<FakeIntervalTimer>();
    // Declared last because its callback captures this and uses pumps_ and pumped_: members are
    // destroyed in reverse order, so the callback's targets outlive the display.
    cProcessProgress progress_;
};

// Each call is made with no panel bound and must neither throw nor crash.
TEST_F(ProgressTest, NothingBoundIsHarmless) {
    progress_.setPrimaryMaximum(3);
    progress_.BeginPrimary("a");
    progress_.SetPrimaryMessage("");
    progress_.StepPrimary();
    progress_.EndPrimary("b", cProcessProgress::kRed);
    progress_.BeginSecondary(0, "c");
    progress_.UpdateSecondary(50, "");
    progress_.SetSecondaryDescription("C:\\x");
    progress_.EndSecondary();
    progress_.OnIntervalTimer();
    progress_.bindPrimaryProgress(primaryFill_);
    progress_.StepPrimary();
    // With a maximum of 3, one counted step gives 33.33. Had the step made before the panel was
    // bound counted too, the fill would be 66.67.
    EXPECT_NEAR(primaryFill_->shown(), 100.0 / 3, 1e-9) << "the earlier step did not count";
}

TEST_F(ProgressTest, PrimaryStepsFillAndClampAt100) {
    bindAll();
    progress_.setPrimaryMaximum(72);
    progress_.BeginPrimary("マスタ");
    EXPECT_EQ(primaryFill_->shown(), 0);
    progress_.StepPrimary();
    // Fills are sent unrounded: one step of 72 is 1.3889, not 1.
    EXPECT_DOUBLE_EQ(primaryFill_->shown(), 1.0 / 72 * 100);
    for (int i = 2; i <= 72; ++i) progress_.StepPrimary();
    EXPECT_DOUBLE_EQ(primaryFill_->shown(), 100);
    // One step past the maximum: 73 / 72 * 100 is 101.39, which is cut to 100 before it reaches
    // the panel.
    progress_.StepPrimary();
    EXPECT_EQ(primaryFill_->shown(), 100) << "the 73rd step fills 100, not 101.39";
}

TEST_F(ProgressTest, PrimaryMaximumZeroDoesNothing) {
    bindAll();
    // No maximum is set, so a step has nothing to divide by. It must send no fill at all, which is
    // why the number of sends is compared and not the value.
    progress_.BeginPrimary("x");
    const size_t fills = primaryFill_->fills.size();
    progress_.StepPrimary();
    EXPECT_EQ(primaryFill_->fills.size(), fills);
}

TEST_F(ProgressTest, PrimaryMaximumOutside16BitsOverflows) {
    // The first value on either side of the signed 16-bit range. VB error 6 is Overflow.
    for (qint32 value : {32768, -32769}) {
        try {
            progress_.setPrimaryMaximum(value);
            FAIL() << value;
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.number(), 6);
        }
    }
    // The lowest 16-bit value is accepted and read back unchanged, so a negative maximum is not
    // refused in itself.
    progress_.setPrimaryMaximum(-32768);
    EXPECT_EQ(progress_.PrimaryMaximum(), -32768);
}

TEST_F(ProgressTest, EmptyPrimaryCaptionShowsTheSavedOne) {
    bindAll();
    progress_.BeginPrimary("開始");
    EXPECT_EQ(primaryCaption_->color, cProcessProgress::kWindowTextColor);
    progress_.SetPrimaryMessage("途中");
    // An empty text stands for the caption given to BeginPrimary. The text set in between was
    // shown but did not replace the saved one.
    progress_.SetPrimaryMessage("");
    EXPECT_EQ(primaryCaption_->shown(), "開始");
    progress_.EndPrimary("コンバート処理を中断しました", cProcessProgress::kRed);
    EXPECT_EQ(primaryCaption_->color, cProcessProgress::kRed);
    EXPECT_EQ(primaryFill_->shown(), 100);
    // EndPrimary drops the saved caption, so from here an empty text shows as empty.
    progress_.SetPrimaryMessage("");
    EXPECT_EQ(primaryCaption_->shown(), "");
}

TEST_F(ProgressTest, SecondaryPhase) {
    bindAll();
    progress_.BeginSecondary(0, "物件");
    // The empty text again falls back to the caption saved at the start of the phase, here the one
    // from BeginSecondary.
    progress_.UpdateSecondary(40, "");
    EXPECT_EQ(secondaryFill_->shown(), 40);
    EXPECT_EQ(secondaryCaption_->shown(), "物件");
    // Ending fills the bar to 100 and leaves the caption on display, but forgets the saved one, so
    // the next empty text clears the panel.
    progress_.EndSecondary();
    EXPECT_EQ(secondaryFill_->shown(), 100);
    EXPECT_EQ(secondaryCaption_->shown(), "物件");
    progress_.UpdateSecondary(10, "");
    EXPECT_EQ(secondaryCaption_->shown(), "");
}

// A value equal to the one on display is dropped even with the pacing off, which spares the panels
// repeated redraws.
TEST_F(ProgressTest, RepeatedSecondaryValuesAreNotSentAgain) {
    bindAll();
    progress_.BeginSecondary(0, "物件");
    for (int i = 0; i < 100; ++i) {
        progress_.UpdateSecondary(5, "");
        progress_.SetSecondaryDescription("10 / 200");
    }
    // The two fills are the 0 from BeginSecondary and the first 5; the other 99 reports change
    // nothing.
    EXPECT_EQ(secondaryFill_->fills.size(), 2u);
    EXPECT_EQ(secondaryCaption_->captions.size(), 1);
    EXPECT_EQ(description_->captions.size(), 1);
}

TEST_F(ProgressTest, PumpsEverywhereButTheFinalCaptionAndTheDetail) {
    bindAll();
    struct Case {
        const char* what;
        std::function<void()> call;
        int pumps;
    };
    // The cases run in this order on one display. No primary maximum is set, so StepPrimary pumps
    // even though it has no fill to send, and UpdateSecondary pumps once although both its fill
    // and its caption change.
    const Case cases[] = {
        {"BeginPrimary", [&] { progress_.BeginPrimary("a"); }, 1},
        {"SetPrimaryMessage", [&] { progress_.SetPrimaryMessage("b"); }, 1},
        {"StepPrimary", [&] { progress_.StepPrimary(); }, 1},
        {"EndPrimary", [&] { progress_.EndPrimary("c", 0); }, 0},
        {"BeginSecondary", [&] { progress_.BeginSecondary(0, "d"); }, 1},
        {"UpdateSecondary", [&] { progress_.UpdateSecondary(3, "e"); }, 1},
        {"SetSecondaryDescription", [&] { progress_.SetSecondaryDescription("f"); }, 0},
        {"EndSecondary", [&] { progress_.EndSecondary(); }, 1},
    };
    for (const Case& c : cases) {
        // Reset before each call so that a case counts its own pumps alone.
        pumps_ = 0;
        c.call();
        EXPECT_EQ(pumps_, c.pumps) << c.what;
    }
}

// The limit is counted in CP932 bytes, where a full-width character takes two, so the number of
// characters alone does not tell whether a text fits.
TEST_F(ProgressTest, DetailIsCompactedTo79Bytes) {
    bindAll();
    // Six characters plus five for each added folder: 59 folders make 301 characters, far over the
    // limit before the file name is added.
    QString path = "Z:\\srv";
    while (path.size() < 300) path += "\\フォルダ";
    path += "\\画像.jpg";
    progress_.SetSecondaryDescription(path);
    EXPECT_LE(text::cp932Length(description_->shown()), 79);
    // The file name at the end survives and the dots stand for what was cut, so the reader still
    // sees which file is meant.
    EXPECT_TRUE(description_->shown().endsWith("\\画像.jpg"));
    EXPECT_TRUE(description_->shown().contains("..."));
    progress_.SetSecondaryDescription("120 / 4500");
    EXPECT_EQ(description_->shown(), "120 / 4500");
    // 39 characters of two bytes are the most that fit; one more makes 80 bytes and has to be
    // shortened.
    const QString fits(39, u'表');  // 78 bytes
    progress_.SetSecondaryDescription(fits);
    EXPECT_EQ(description_->shown(), fits);
    progress_.SetSecondaryDescription(QString(40, u'表'));  // 80 bytes
    EXPECT_LE(text::cp932Length(description_->shown()), 79);
    EXPECT_NE(description_->shown(), QString(40, u'表'));
}

TEST_F(ProgressTest, ElapsedTimeFollowsTheTimer) {
    bindAll();
    // Binding the timer is what sets its interval and enables it; no separate start call is
    // needed.
    EXPECT_EQ(timer_->interval, 1000);
    EXPECT_TRUE(timer_->enabled);
    timer_->tick();
    EXPECT_TRUE(elapsed_->captions.isEmpty()) << "nothing before BeginPrimary";
    progress_.BeginPrimary("a");
    clock_.advance(61500);
    timer_->tick();
    // 61.5 seconds round to the even 62, shown as 1 minute 2 seconds.
    EXPECT_EQ(elapsed_->shown(), "経過時間：1分2秒");
    EXPECT_TRUE(timer_->enabled);
    progress_.EndPrimary("done", 0);
    clock_.advance(3000);
    progress_.BeginPrimary("again");  // keeps the running measurement
    timer_->tick();
    // The time between EndPrimary and the second BeginPrimary counts as well: 61500 + 3000 is
    // 64500 ms, and 64.5 rounds to the even 64, so 1 minute 4 seconds. A fresh measurement would
    // show 0 seconds.
    EXPECT_EQ(elapsed_->shown(), "経過時間：1分4秒");
}

// The timer is shared and outlives the display here. A handler left in it would call into a
// destroyed object at the next tick, so the destructor has to clear it as well as disable the
// timer.
TEST_F(ProgressTest, EndingUnhooksAndDisablesTheTimer) {
    auto timer = std::make_shared<FakeIntervalTimer>();
    {
        cProcessProgress progress([] {});
        progress.bindIntervalTimer(timer);
        EXPECT_TRUE(timer->handler != nullptr);
    }
    EXPECT_FALSE(timer->enabled);
    EXPECT_TRUE(timer->handler == nullptr);
}

// The display at its own pace, with the program clock standing still unless the test moves it.
class ProgressPaceTest : public ProgressTest {
protected:
    ProgressPaceTest() {
        // Replaces the 0 set by the base constructor, which has already run. It comes before the
        // first report so that BeginSecondary is shown under the real pace and opens the first
        // interval.
        progress_.setDisplayInterval(vb::Pace::kHumanInterval);
        bindAll();
        // A nonzero maximum, so that StepPrimary also has a fill to send in the tests below.
        progress_.setPrimaryMaximum(4);
        progress_.BeginPrimary("マスタ");
        progress_.BeginSecondary(0, "物件");
    }

    // A row as the conversions report it, its text and then its fill; the detail text counts how
    // often it is made.
    void reportRow(qint32 total, qint32 done) {
        // The text is passed as a function, so a row that is not shown costs no formatting;
        // described_ counts the calls to prove it.
        progress_.SetSecondaryDescription([this, total, done] {
            ++described_;
            return QString("[%1 件中 %2 件まで処理完了]").arg(total).arg(done);
        });
        progress_.UpdateSecondary(cProcessProgress::Percent(done, total), "");
    }

    int described_ = 0;
};

TEST_F(ProgressPaceTest, ManyReportsWithinOneIntervalGiveOneUpdate) {
    // BeginSecondary in the constructor has already sent a fill, so the checks below compare with
    // this count and not with zero.
    const size_t fills = secondaryFill_->fills.size();
    for (int done = 1; done <= 1000; ++done) reportRow(1000, done);
    EXPECT_EQ(secondaryFill_->fills.size(), fills) << "shown at BeginSecondary a moment ago";
    EXPECT_TRUE(description_->captions.isEmpty());
    EXPECT_EQ(described_, 0) << "no text is made that is not shown";

    // One millisecond short of the interval, row 1001 is still held back. The next millisecond
    // completes the interval and row 1002 goes out.
    clock_.advance(vb::Pace::kHumanInterval - 1);
    reportRow(2000, 1001);
    EXPECT_EQ(secondaryFill_->fills.size(), fills);
    clock_.advance(1);
    reportRow(2000, 1002);
    EXPECT_EQ(secondaryFill_->fills.size(), fills + 1);
    // 1002 / 2000 is 50.1, which rounds to 50.
    EXPECT_EQ(secondaryFill_->shown(), 50);
    // A pass shows the row it was made at, its text with its fill.
    EXPECT_EQ(description_->captions, QStringList({"[2000 件中 1002 件まで処理完了]"}));
    EXPECT_EQ(described_, 1);
    // The clock stands still again, so the rows up to 1500 wait and add no text.
    for (int done = 1003; done <= 1500; ++done) reportRow(2000, done);
    EXPECT_EQ(description_->captions.size(), 1);
    EXPECT_EQ(secondaryCaption_->captions, QStringList({"物件"}));
}

// A report held back by the pace must appear as soon as the step it belongs to ends or the timer
// ticks. Otherwise the panels would stay on an older row.
TEST_F(ProgressPaceTest, EveryEndOfAStepShowsTheLastReport) {
    struct Case {
        const char* what;
        std::function<void(cProcessProgress&)> call;
        double fill;
    };
    // EndSecondary alone expects 100, because it fills the bar itself after the waiting report is
    // out; the others leave the reported 37.
    const Case cases[] = {
        {"EndSecondary", [](cProcessProgress& p) { p.EndSecondary(); }, 100},
        {"StepPrimary", [](cProcessProgress& p) { p.StepPrimary(); }, 37},
        {"SetPrimaryMessage", [](cProcessProgress& p) { p.SetPrimaryMessage("次"); }, 37},
        {"EndPrimary", [](cProcessProgress& p) { p.EndPrimary("完了", 0); }, 37},
        {"BeginPrimary", [](cProcessProgress& p) { p.BeginPrimary("次"); }, 37},
        {"timer tick", [](cProcessProgress& p) { p.OnIntervalTimer(); }, 37},
    };
    qint32 total = 300;
    for (const Case& c : cases) {
        // Without a new total the text would equal the one left by the case before, and the check
        // that it is not yet shown would fail.
        ++total;  // a text not shown before
        const QString last = QString("[%1 件中 111 件まで処理完了]").arg(total);
        progress_.BeginSecondary(0, "物件");
        clock_.advance(vb::Pace::kHumanInterval);
        reportRow(total, 1);  // shown: the pace allows one
        for (int done = 2; done <= 111; ++done) reportRow(total, done);
        // Fixes the fill at one value for all cases: row 111 gives 37 percent of 301 rows but 36
        // percent of 306. The new caption has to wait along with it.
        progress_.UpdateSecondary(37, "物件 (2)");
        // Proves that the last report is still waiting; otherwise the call under test would have
        // nothing to bring out.
        ASSERT_NE(description_->shown(), last) << c.what;
        c.call(progress_);
        EXPECT_EQ(description_->shown(), last) << c.what;
        EXPECT_EQ(secondaryFill_->shown(), c.fill) << c.what;
        EXPECT_EQ(secondaryCaption_->shown(), "物件 (2)") << c.what;
    }
}

// The panels end as they would had every report been shown at once, whatever the pace saw.
TEST_F(ProgressPaceTest, TheLastValueIsNeverLost) {
    auto eagerFill = std::make_shared<FakeFloodPanel>();
    auto eagerCaption = std::make_shared<FakeCaptionPanel>();
    auto eagerDescription = std::make_shared<FakeCaptionPanel>();
    cProcessProgress eager([] {});
    // The reference display: the same reports with the pacing off, so its panels hold what should
    // be left at the end.
    eager.setDisplayInterval(0);
    eager.bindSecondaryProgress(eagerFill);
    eager.bindSecondaryMessage(eagerCaption);
    eager.bindSecondaryDescription(eagerDescription);
    eager.BeginSecondary(0, "物件");
    // Uneven steps, picked by the last digit of the row, so rows fall before, on and after the end
    // of an interval. Ten rows take 501 ms.
    const quint32 advances[] = {0, 3, 0, 41, 99, 100, 250, 1, 0, 7};
    for (int done = 1; done <= 777; ++done) {
        clock_.advance(advances[done % 10]);
        // Both displays get each report at the same clock reading, so the pace is the only
        // difference. The fill comes before the text here, the reverse of reportRow, and neither
        // may be lost in that order.
        for (cProcessProgress* p : {&progress_, &eager}) {
            p->UpdateSecondary(cProcessProgress::Percent(done, 777), done % 100 == 0 ? "区切り" : "");
            p->SetSecondaryDescription(QString("[777 件中 %1 件まで処理完了]").arg(done));
        }
    }
    // Shows that the pace did hold reports back; if both had sent the same, the comparison below
    // would prove nothing.
    EXPECT_LT(secondaryFill_->fills.size(), eagerFill->fills.size());
    EXPECT_LT(description_->captions.size(), 777 / 3);
    progress_.EndSecondary();
    eager.EndSecondary();
    EXPECT_EQ(secondaryFill_->shown(), eagerFill->shown());
    EXPECT_EQ(secondaryCaption_->shown(), eagerCaption->shown());
    EXPECT_EQ(description_->shown(), "[777 件中 777 件まで処理完了]");
    EXPECT_EQ(description_->shown(), eagerDescription->shown());
}

// Whenever the panels change, the bar and the text speak of the same row, at any pace of rows: also
// when every row is due, and when a timer tick comes in the pump of a row's fill.
TEST_F(ProgressPaceTest, TheBarAndTheTextShowTheSameRow) {
    const qint32 total = 7;
    const auto agree = [&](const char* when, qint32 done) {
        const QString text = description_->shown();
        // Takes the row number out of the shown text: "[7 件中 3 件まで処理完了]" gives 3, and the bar must
        // then stand at 43. Before any text is shown, "<never>" gives 0, which matches the 0 from
        // BeginSecondary.
        const qint32 shownDone = text.section(" 件中 ", 1).section(" 件", 0, 0).toInt();
        EXPECT_EQ(secondaryFill_->shown(), cProcessProgress::Percent(shownDone, total))
            << when << " after row " << done << ": " << text.toStdString();
    };
    // Indexed by done % 5: rows 3 and 5 come a whole interval after the row before, rows 1, 4 and
    // 6 with no time passed, and rows 2 and 7 one millisecond later.
    const quint32 advances[] = {vb::Pace::kHumanInterval, 0, 1, vb::Pace::kHumanInterval, 0};
    for (qint32 done = 1; done <= total; ++done) {
        clock_.advance(advances[done % 5]);
        if (done == 4) {
            // A tick inside a pump lands in the middle of reportRow, when a text could already
            // belong to the new row and the bar to the old one, so agreement is checked there too.
            pumped_ = [&] {
                progress_.OnIntervalTimer();
                agree("tick", done);
            };
        }
        reportRow(total, done);
        // The function refers to locals of this test, while pumped_ belongs to the fixture and
        // lives longer.
        pumped_ = nullptr;
        agree("row", done);
    }
}

TEST_F(ProgressPaceTest, ZeroShowsEveryReport) {
    // The interval can be changed after reports have begun: five rows at one clock reading now
    // give five texts.
    progress_.setDisplayInterval(0);
    for (int done = 1; done <= 5; ++done) reportRow(5, done);
    EXPECT_EQ(description_->captions.size(), 5);
    EXPECT_EQ(described_, 5);
    EXPECT_EQ(secondaryFill_->shown(), 100);
}

TEST(ProgressPercent, DoneOverTotalRoundsHalvesToEven) {
    struct Case {
        qint64 done, total;
        qint16 percent;
    };
    // Halves go to the even number: 12.5 gives 12, 37.5 gives 38, 0.5 gives 0 and 1.5 gives 2. 23
    // of 40 gives 57 and not 58, because 0.575 * 100 comes out just under 57.5 in doubles. A total
    // of 0 gives 0 instead of dividing.
    const Case cases[] = {{1, 8, 12},  {3, 8, 38},  {23, 40, 57}, {1, 200, 0},
                          {3, 200, 2}, {5, 5, 100}, {1, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(cProcessProgress::Percent(c.done, c.total), c.percent) << c.done << "/" << c.total;
    // The panel's own rounding follows the same rule for halves and also cuts values over 100.
    EXPECT_EQ(IFloodPanel::displayPercent(12.5), 12);
    EXPECT_EQ(IFloodPanel::displayPercent(101.4), 100);
}

class StopWatchTest : public ::testing::Test {
protected:
    FakeClock clock_;
    cStopWatch watch_;
};

TEST_F(StopWatchTest, ElapsedIsKnownAfterStopAndStartResumes) {
    watch_.StartNew();
    clock_.advance(1000);
    // The elapsed time is worked out when the watch stops, so a first run still reads 0 while it
    // is going.
    EXPECT_EQ(watch_.ElapsedMilliseconds(), 0);
    watch_.Stoped();
    EXPECT_EQ(watch_.ElapsedMilliseconds(), 1000);
    EXPECT_DOUBLE_EQ(watch_.ElapsedSeconds(), 1.0);
    clock_.advance(500);  // stopped time counts once resumed
    watch_.Start();
    EXPECT_TRUE(watch_.IsRunning());
    clock_.advance(1000);
    watch_.Stoped();
    // Start goes on from the first start time, so the pause is included: 1000 + 500 + 1000.
    EXPECT_EQ(watch_.ElapsedMilliseconds(), 2500);
    clock_.advance(700);
    watch_.Stoped();
    EXPECT_EQ(watch_.ElapsedMilliseconds(), 2500) << "a second stop keeps the value";
    // On a stopped watch StartNew measures afresh, so the next reading is 1000 and not a larger
    // sum.
    watch_.StartNew();
    clock_.advance(1000);
    watch_.Stoped();
    EXPECT_EQ(watch_.ElapsedMilliseconds(), 1000);
    watch_.Reset();
    EXPECT_FALSE(watch_.IsRunning());
    EXPECT_EQ(watch_.ElapsedMilliseconds(), 0);
}

TEST_F(StopWatchTest, StartNewWhileRunningKeepsTheStart) {
    watch_.StartNew();
    clock_.advance(400);
    // On a running watch this call changes nothing: the result is 400 + 100, where a restart would
    // leave 100.
    watch_.StartNew();
    clock_.advance(100);
    watch_.Stoped();
    EXPECT_EQ(watch_.ElapsedMilliseconds(), 500);
}

TEST_F(StopWatchTest, AcrossTheWrapOfTheTickCounter) {
    // Set before the start so that the counter wraps during the measurement: 0xFFFFFF00 + 0x200
    // becomes 0x100 in 32 bits, and the unsigned difference is still 0x200.
    clock_.tick_ = 0xFFFFFF00u;
    watch_.StartNew();
    clock_.advance(0x200);
    watch_.Stoped();
    EXPECT_EQ(watch_.ElapsedMilliseconds(), 0x200);
}
