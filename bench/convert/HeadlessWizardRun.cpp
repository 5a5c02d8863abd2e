/*
 * Drives the conversion wizard through its own buttons and gathers what it did into one
 * ConversionMeasure. Wizard steps are timed around clicks, stages and procedures come in through
 * the ProcedureTimer observer, and operations come from a TimedConverter wrapped around the global
 * Converter. The fakes and hooks go in before the wizard is built, and the wizard is destroyed
 * before they are taken away, because several of them refer to locals of run(). Memory is read
 * around the scan and sampled while the conversion works.
 */
#include "bench/convert/HeadlessWizardRun.h"

#include "app/AppContext.h"
#include "app/fConvertWizardEx.h"
#include "app/mCommon.h"
#include "bench/convert/HeapMeter.h"
#include "bench/convert/SyncCounter.h"
#include "bench/convert/TimedConverter.h"
#include "bench/convert/WorkCost.h"
#include "convert/ProcedureTimer.h"
#include "convert/mSettings.h"
#include "platform/fs/FileSystem.h"
#include "platform/jet/Connection.h"
#include "services/MessageBoxService.h"
#include "services/ProgramFolder.h"
#include "services/RunShortfalls.h"
#include "services/cFastAddStringEx.h"
#include "tests/fakes/FakeFolderBrowser.h"
#include "tests/fakes/FakeMessageBox.h"
#include "tools/mkinstall/OldMainData.h"

#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <stdexcept>

namespace {

// Indexed by the wizard's resultState(), so the order must follow that value. The bench accepts a
// repetition whose text is "Done" and fails on another.
const char* const kStates[] = {"Done", "Interrupted", "Error", "Incomplete"};

template <class T>
T* control(const QWidget& window, const char* name) {
    // Searches by object name through all nested children. A missing control ends the run with its
    // name instead of a null pointer at the caller.
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (!found) throw std::runtime_error(std::string("no control ") + name);
    return found;
}

// The page is on screen before the user clicks: its first paint (and the fonts it loads) is the
// program's start, not the step the click times.
qint64 timedClick(const QWidget& window, const char* button) {
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    // click() returns after the directly connected slots have run, so the time covers the whole
    // handler but not what it queues for later.
    control<QPushButton>(window, button)->click();
    return timer.nsecsElapsed();
}

}  // namespace

ConversionMeasure HeadlessWizardRun::run(const QString& oldFolder, const QString& newFolder) {
    ConversionMeasure measure;
    // Comes before anything can open a database: a connection keeps the file layer it was opened
    // with.
    SyncCounter::install(true);
    const QString oldWindows = fs::toWindows(oldFolder);
    SetProgramFolder(fs::toWindows(newFolder));
    mCommon::SetSwitches(false, false, false);
    auto box = std::make_shared<FakeMessageBox>();
    SetMessageBoxService(box);
    // Stays null until the wizard calls initializeSettings below, hence the test before its
    // timings are read.
    std::shared_ptr<TimedConverter> timed;
    AppContext context;
    auto browser = std::make_shared<FakeFolderBrowser>();
    browser->picks = {oldWindows};
    context.folderBrowser = browser;
    context.wait = [&measure](float) { ++measure.waitsSkipped; };
    context.initializeSettings = [&timed](qint32& applicationType) {
        mSettings::InitializeSettings(applicationType);
        // Wraps the converter in place once InitializeSettings has returned, so that later calls
        // through the global are timed.
        timed = std::make_shared<TimedConverter>(Converter);
        Converter = timed;
    };
    AppContext::setCurrent(&context);
    HeapMeter heap;
    // Keeps the highest of the readings taken at the ends of procedures and stages and after the
    // run; a higher use between two readings goes unseen.
    const auto sampleCaches = [&measure] {
        measure.cachePeakBytes = std::max(measure.cachePeakBytes, jet::Connection::cacheUse().bytes);
    };
    WorkCost stageStart;  // the run's start, then the previous stage's end
    // An empty procedure name marks the end of a stage. Stage costs are differences of running
    // totals: with 2 s of processor time at stageStart and 5 s now, the stage gets 3 s and the
    // next one counts from 5. Work between two stages therefore falls to the later one.
    ProcedureTimer::setObserver(
        [&measure, &heap, &sampleCaches, &stageStart](const QString& stage, const QString& procedure,
                                                      const ProcedureTimer::Spent& spent) {
            heap.sample();
            sampleCaches();
            if (!procedure.isEmpty()) {
                measure.procedures.append({stage, procedure, spent.nanoseconds, {}, spent.threadNanoseconds});
                return;
            }
            const WorkCost now = WorkCost::now();
            measure.stages.append({stage, procedure, spent.nanoseconds, now - stageStart});
            stageStart = now;
        });

    auto wizard = std::make_unique<fConvertWizardEx>();
    wizard->show();
    QApplication::setActiveWindow(wizard.get());
    const OldMainData::Login admin = OldMainData::administrator();
    control<QPushButton>(*wizard, "cmdNext")->click();
    // Taken past the first page, so that the wizard's own memory is in the baseline from which the
    // heap per file is counted.
    measure.heapBeforeScanBytes = HeapMeter::inUse();
    // Adds up two intervals, the scan and the run, and leaves out the login between them: 2 s,
    // then 1 s of login, then 30 s give 32 s.
    WorkCost cost, start = WorkCost::now();
    measure.steps.append({QString(), QStringLiteral("scan"), timedClick(*wizard, "cmdOldFolder"), {}});
    cost = cost + (WorkCost::now() - start);
    measure.heapAfterScanBytes = HeapMeter::inUse();
    control<QPushButton>(*wizard, "cmdNext")->click();
    control<QLineEdit>(*wizard, "txtLogin")->setText(admin.name);
    control<QLineEdit>(*wizard, "txtPassword")->setText(admin.password);
    measure.steps.append({QString(), QStringLiteral("login"), timedClick(*wizard, "cmdNext"), {}});
    control<QPushButton>(*wizard, "cmdNext")->click();  // options kept as offered: every category
    heap.startSampling(std::chrono::milliseconds(20));
    // Resets stageStart too; otherwise the first stage would also be charged with building the
    // wizard, the scan and the login.
    start = stageStart = WorkCost::now();
    measure.steps.append({QString(), QStringLiteral("run"), timedClick(*wizard, "cmdNext"), {}});
    cost = cost + (WorkCost::now() - start);
    heap.stopSampling();
    measure.conversionCost = cost;
    // One more reading after the sampler has ended, for what is still held when the run returns.
    heap.sample();
    sampleCaches();
    measure.heapPeakBytes = heap.peak();
    measure.cacheSpilledPages = jet::Connection::cacheUse().spilledPages;

    // Stopping on an earlier page is reported as text with the prompts shown so far, which the
    // bench prints when it rejects the repetition.
    if (wizard->activePage() != fConvertWizardEx::kPageCount)  // the result page
        measure.resultState = QStringLiteral("stopped on page %1: %2")
                                  .arg(wizard->activePage())
                                  .arg(box->prompts().join(QStringLiteral(" / ")));
    else
        measure.resultState = QString::fromLatin1(kStates[wizard->resultState()]);
    if (timed) {
        measure.passedOver = timed->PassedOverKeys() + Shortfalls().Lines();
        // A failed operation gets a name of its own, such as "Backup (failed)", so its time is not
        // mixed with that of successful ones.
        for (const TimedConverter::Timing& t : timed->timings())
            measure.operations.append({QString(),
                                       t.operation + (t.succeeded ? QString() : QStringLiteral(" (failed)")),
                                       t.nanoseconds,
                                       {}});
    }
    measure.resultText = ResultText().Text();
    // Destroyed while the context and the message box service are still in place.
    wizard.reset();

    // The observer holds references to measure, heap and stageStart, which end with this function.
    ProcedureTimer::setObserver({});
    AppContext::setCurrent(nullptr);
    SetMessageBoxService(nullptr);
    Converter.reset();
    UserLogin.reset();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives this in kilobytes, as the highest value of the process's whole life, so a second
    // run in the same process could not show a lower peak.
    measure.peakRssKilobytes = usage.ru_maxrss;
    measure.processor = ProcessorTime::self();
    return measure;
}
