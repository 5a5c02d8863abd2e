/*
 * Keeps one test's replaced hooks and services from reaching the next. A Record reads the listed
 * seams when it is built; one is pushed at the start of each suite and each test, and popped at
 * the matching end, where whatever differs is put back and reported as a failure. Googletest
 * announces a suite before its SetUpTestSuite runs, so a seam replaced there is already part of
 * the tests' own records and is held against the suite alone.
 */
#include "tests/support/SeamGuard.h"

#include "app/AppContext.h"
#include "app/mCommon.h"
#include "convert/ConvertFactory.h"
#include "convert/ProcedureTimer.h"
#include "platform/fs/CopyQueue.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/Listing.h"
#include "platform/jet/Connection.h"
#include "platform/jet/EngineHook.h"
#include "platform/jet/RowLane.h"
#include "platform/vb/Clock.h"
#include "platform/vb/PendingWork.h"
#include "platform/win/IShell.h"
#include "services/MessageBoxService.h"
#include "services/ProgramFolder.h"
#include "services/ProgramTitle.h"
#include "tests/support/LocalZone.h"

#include <tuple>

namespace {

// A seam whose value compares: put back when it differs.
template <typename Get, typename Set>
std::function<bool()> byValue(Get get, Set set) {
    // `was` is read here, while the Record is being built; get runs again only at the end. With TZ
    // unset at the start and set by a test, the two differ and set(nullopt) unsets it again.
    return [was = get(), get, set] {
        if (get() == was) return false;
        set(was);
        return true;
    };
}

// A seam holding a function, which does not compare: put back when it was set and is not, or the
// other way round. A test that swaps one hook for another is not seen.
template <typename Get, typename Set>
std::function<bool()> bySetting(Get get, Set set) {
    return [was = get(), get, set] {
        if (bool(get()) == bool(was)) return false;
        set(was);
        return true;
    };
}

// The row lane registers its settler with its first row, which may fall inside any test: the first
// settler registered in the process is the lane's and stays; any other left behind is put back.
std::function<bool()> pendingWorkSettler() {
    // `lanes` is shared by every record in the process. Say a suite and its test both start with
    // no settler and the lane registers in the test: the test's record notes it in `lanes` and
    // lets it stay, and the suite's record, which also began with none, finds now == lanes and
    // accepts it too. A different settler, or the removal of one that was there at the start, is
    // undone.
    return [was = vb::pendingWorkSettler()] {
        static vb::PendingWorkSettler lanes = nullptr;
        const vb::PendingWorkSettler now = vb::pendingWorkSettler();
        if (now == was) return false;
        if (!was && (!lanes || now == lanes)) {
            lanes = now;
            return false;
        }
        vb::setPendingWorkSettler(was);
        return true;
    };
}

// The order must match the parameters of mCommon::SetSwitches, because std::apply hands the
// tuple's values over by position.
std::tuple<bool, bool, bool> switches() {
    return {mCommon::DebugSwitch(), mCommon::OptionSwitch(), mCommon::TestSwitch()};
}

}  // namespace

// Building the table takes the snapshot, as each row reads its seam at once. The clock, shell and
// window context are compared by address, so a replacement counts even if it behaves the same. A
// new seam needs a row here to be watched.
SeamGuard::Record::Record()
    : saved_{
          {"message boxes (SetMessageBoxService)", byValue(InstalledMessageBoxService, SetMessageBoxService)},
          {"conversion cores (SetConvertFactory)", bySetting(InstalledConvertFactory, SetConvertFactory)},
          {"program folder (SetProgramFolder)", byValue(ProgramFolder, SetProgramFolder)},
          {"program title (SetProgramTitle)", byValue(ProgramTitle, SetProgramTitle)},
          {"switches (mCommon::SetSwitches)",
           byValue(switches, [](std::tuple<bool, bool, bool> s) { std::apply(mCommon::SetSwitches, s); })},
          {"clock (vb::setClock)", byValue([] { return &vb::clock(); }, vb::setClock)},
          {"local time zone (TZ, LocalZone)", byValue(LocalZone::current, LocalZone::set)},
          {"folder reads (fs::setReadFolderHook)",
           bySetting(fs::currentReadFolderHook, fs::setReadFolderHook)},
          {"syncs (fs::setSyncHook)", bySetting(fs::currentSyncHook, fs::setSyncHook)},
          {"replacements (fs::setReplaceHook)", bySetting(fs::currentReplaceHook, fs::setReplaceHook)},
          {"engine faults (jet::setEngineHook)", byValue(jet::engineHook, jet::setEngineHook)},
          {"row lane (jet::RowLane::setEnabled)", byValue(jet::RowLane::enabled, jet::RowLane::setEnabled)},
          {"copy workers (fs::CopyQueue::setWorkersEnabled)",
           byValue(fs::CopyQueue::workersEnabled, fs::CopyQueue::setWorkersEnabled)},
          {"timer commits (jet::Connection::setTimerCommitDelay)",
           byValue(jet::Connection::timerCommitDelay, jet::Connection::setTimerCommitDelay)},
          {"pending work (vb::setPendingWorkSettler)", pendingWorkSettler()},
          {"procedure timings (ProcedureTimer::setObserver)",
           bySetting(ProcedureTimer::currentObserver, ProcedureTimer::setObserver)},
          {"shell (win::IShell::setCurrent)",
           byValue([] { return &win::IShell::current(); }, win::IShell::setCurrent)},
          {"window context (AppContext::setCurrent)",
           byValue([] { return &AppContext::current(); }, AppContext::setCurrent)},
      } {}

// Goes through all seams rather than stopping at the first difference, so one failure names
// everything that was left. Though const, it changes process-wide state.
QStringList SeamGuard::Record::putBack() const {
    QStringList names;
    for (const Saved& seam : saved_)
        if (seam.putBack()) names << QString::fromLatin1(seam.name);
    return names;
}

QStringList SeamGuard::Record::names() const {
    QStringList names;
    for (const Saved& seam : saved_) names << QString::fromLatin1(seam.name);
    return names;
}

void SeamGuard::OnTestSuiteStart(const testing::TestSuite&) {
    suites_.emplace_back();
}

void SeamGuard::OnTestStart(const testing::TestInfo&) {
    tests_.emplace_back();
}

// Runs after the fixture is destroyed, so a fake that its destructor takes out is not reported.
// The seams are restored before the check, which leaves the next test unaffected by this failure.
void SeamGuard::OnTestEnd(const testing::TestInfo&) {
    if (tests_.empty()) return;
    const QStringList left = tests_.back().putBack();
    tests_.pop_back();
    EXPECT_TRUE(left.isEmpty()) << "the test left replaced, now put back: " << left.join(", ").toStdString();
}

void SeamGuard::OnTestSuiteEnd(const testing::TestSuite&) {
    if (suites_.empty()) return;
    const QStringList left = suites_.back().putBack();
    suites_.pop_back();
    EXPECT_TRUE(left.isEmpty()) << "the suite left replaced, now put back: " << left.join(", ").toStdString();
}

// Append passes ownership to googletest. End events reach listeners in reverse order, so a failure
// raised here comes before the default printer announces the test's result.
void SeamGuard::install() {
    testing::UnitTest::GetInstance()->listeners().Append(new SeamGuard);
}
