/*
 * Checks that replaced global hooks, services and settings are noticed and undone. A Record notes
 * their state when it is built, and putBack() restores whatever differs from that and returns one
 * entry for each, naming its setter. SeamGuard does this around a test, from OnTestStart to
 * OnTestEnd, and turns what was left behind into a test failure. The record must therefore exist
 * before anything is replaced.
 */
#include "tests/support/SeamGuard.h"

#include "app/AppContext.h"
#include "app/mCommon.h"
#include "convert/ConvertFactory.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/Listing.h"
#include "platform/jet/Connection.h"
#include "platform/jet/EngineHook.h"
#include "platform/vb/Clock.h"
#include "services/MessageBoxService.h"
#include "services/ProgramFolder.h"
#include "services/ProgramTitle.h"
#include "tests/app/FakeShell.h"
#include "tests/fakes/FakeMessageBox.h"
#include "tests/support/FakeClock.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// Does nothing when called; it matters only that some hook is installed.
void noEngineFault(jet::EngineEvent, const QString&) {}

// Each seam replaced as a forgetful test would, and how to tell it is back.
struct Seam {
    // Must match the name that putBack() reports, since the test looks for it in the returned
    // entry.
    const char* setter;
    std::function<void()> replace;
    std::function<bool()> isBack;
};

std::vector<Seam> seams() {
    // Static because the setters are given their addresses, which must stay valid after this
    // function returns; it also lets the lambdas use them without a capture.
    static vb::Clock otherClock;
    static FakeShell otherShell;
    static AppContext otherContext;
    // Read before anything is replaced and copied into the lambdas, so the checks compare with the
    // values from the start.
    const QString folder = ProgramFolder();
    const QString title = ProgramTitle();
    return {
        {"SetMessageBoxService", [] { FakeMessageBox::install(); },
         [] { return InstalledMessageBoxService() == nullptr; }},
        {"SetConvertFactory", [] { SetConvertFactory(ConvertFactory{}); },
         [] { return !InstalledConvertFactory().has_value(); }},
        {"SetProgramFolder", [] { SetProgramFolder("Z:\\elsewhere"); },
         [folder] { return ProgramFolder() == folder; }},
        {"SetProgramTitle", [] { SetProgramTitle("別の題"); }, [title] { return ProgramTitle() == title; }},
        {"SetSwitches", [] { mCommon::SetSwitches(true, false, true); },
         [] { return !mCommon::DebugSwitch() && !mCommon::OptionSwitch() && !mCommon::TestSwitch(); }},
        {"setClock", [] { vb::setClock(&otherClock); }, [] { return &vb::clock() != &otherClock; }},
        {"setReadFolderHook", [] { fs::setReadFolderHook([](const QString&) { return 0; }); },
         [] { return !fs::currentReadFolderHook(); }},
        {"setSyncHook", [] { fs::setSyncHook([](const QString&, int) {}); },
         [] { return !fs::currentSyncHook(); }},
        {"setReplaceHook", [] { fs::setReplaceHook([](const QString&, const QString&) {}); },
         [] { return !fs::currentReplaceHook(); }},
        {"setEngineHook", [] { jet::setEngineHook(noEngineFault); },
         [] { return jet::engineHook() == nullptr; }},
        {"setTimerCommitDelay", [] { jet::Connection::setTimerCommitDelay(std::nullopt); },
         [] { return jet::Connection::timerCommitDelay() == jet::Connection::kMillisecondsPerCommit; }},
        {"IShell::setCurrent", [] { win::IShell::setCurrent(&otherShell); },
         [] { return &win::IShell::current() != &otherShell; }},
        {"AppContext::setCurrent", [] { AppContext::setCurrent(&otherContext); },
         [] { return &AppContext::current() != &otherContext; }},
    };
}

TEST(SeamGuard, PutsBackEachSeamALeftReplacedAndNamesIt) {
    for (const Seam& seam : seams()) {
        SCOPED_TRACE(seam.setter);
        // Built anew for each seam and before the replacement, so that it holds the untouched
        // state.
        const SeamGuard::Record record;
        seam.replace();
        const QStringList left = record.putBack();
        // Exactly one entry: the seams that were not touched must not be reported along with it.
        ASSERT_EQ(left.size(), 1) << left.join(", ").toStdString();
        EXPECT_TRUE(left[0].contains(QLatin1String(seam.setter))) << left[0].toStdString();
        EXPECT_TRUE(seam.isBack());
        // A second call finds nothing to do, which shows that the first one restored the state and
        // did not merely report it.
        EXPECT_TRUE(record.putBack().isEmpty());
    }
}

TEST(SeamGuard, LeavesSeamsTheTestPutBackAlone) {
    // The record compares states and does not count setter calls: whatever is back at its starting
    // value by the end is not reported.
    const SeamGuard::Record record;
    FakeMessageBox::install();
    SetMessageBoxService(nullptr);
    { FakeClock clock; }
    mCommon::SetSwitches(true, true, true);
    mCommon::SetSwitches(false, false, false);
    EXPECT_TRUE(record.putBack().isEmpty());
}

// The next test never sees what this one forgot: the guard's own end of a test fails it and puts
// the seam back.
TEST(SeamGuard, ATestThatForgetsASeamFailsAndTheNextGetsItBack) {
    // A guard of its own, whose start and end are called by hand, so that the end of a test can be
    // watched from inside one.
    SeamGuard guard;
    const testing::TestInfo& self = *testing::UnitTest::GetInstance()->current_test_info();
    guard.OnTestStart(self);
    // The result is held in a variable so that it lives until the guard has done its work.
    const auto forgotten = FakeMessageBox::install();
    mCommon::SetSwitches(true, true, true);
    // The macro catches the failure, so this test still passes, and it demands exactly one. Two
    // seams are left replaced here, so both have to go into a single failure.
    EXPECT_NONFATAL_FAILURE(guard.OnTestEnd(self), "SetMessageBoxService");
    EXPECT_EQ(InstalledMessageBoxService(), nullptr);
    EXPECT_FALSE(mCommon::DebugSwitch());
}

}  // namespace
