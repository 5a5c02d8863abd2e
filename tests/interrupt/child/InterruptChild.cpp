// One whole conversion through the wizard, offscreen, as a user runs it (folder, login, options,
// summary, run), in a process of its own so that a test can cut it off where it likes:
//
//   interrupt_child OLD NEW LOGIN PASSWORD RESULT [--override] [--trace FILE] [--cut KIND:N]
//                   [--file-size-limit BYTES] [--fault MODE:N] [--faults FILE]
//                   [--power-loss [SEED]] [--power-loss-when-done] [--timer-commit-after ROWS]
//                   [--stop-at NAME] [--one-thread]
//
// OLD and NEW are the installations' Windows-form folders (NEW is the program folder). RESULT gets
// the result page's state on its first line and the result text after it. --override ticks the
// forced overwrite whatever the wizard proposes. --trace writes one line per event the engine and
// the file layer report: "R n log-offset database" for the n-th row written, "F n log-offset target"
// for the n-th file replaced, "C n rows database" for a commit about to be made. --cut kills the
// process with SIGKILL at row:N (the N-th row, written but not committed), file:N (the N-th
// replacement, written beside its target but not yet renamed over it) or commit:N (the first commit
// after the N-th row). --file-size-limit caps every file the process writes (a full disk).
// --fault transient:N or persistent:N fails the N-th operation of those the fault seams report (a
// row or statement written, a commit, the timer's commit, a file replaced, a settings file written,
// a backup copy, a sync), once or from there on; --faults FILE writes each one reached as
// "KIND n log-offset target" (W, C, T, F, I, B, S in that order). --power-loss makes a cut a power
// loss: before the process dies, every file and name under the installations' folder is put back as
// the disk holds it then (see PowerLoss.h), SEED (default 1) choosing what of the unsynced writes
// stays. --power-loss-when-done cuts the power once the wizard is closed, after its last writes.
// --timer-commit-after R1,R2,... takes the clock out of the engine's timer: its commit goes off right after
// each of those rows is written (numbered as --cut counts them), in the same places on every run.
// --stop-at NAME stops the process (SIGSTOP) when it is about to replace or make a file of that
// name, so that a test can run another conversion meanwhile and then let it go on. The run goes as
// the program ships it, new rows written by their Update and copies made on the copy workers (the
// hooks are called on those threads too), unless --one-thread turns the workers off (and the row
// lane, off as shipped): everything on the one thread, in the order of the code.
#include "app/AppContext.h"
#include "app/IInstanceGuard.h"
#include "app/fConvertWizardEx.h"
#include "compose/ProgramCores.h"
#include "convert/mSettings.h"
#include "platform/fs/CopyQueue.h"
#include "platform/fs/FileSystem.h"
#include "platform/jet/Connection.h"
#include "platform/jet/EngineError.h"
#include "platform/jet/EngineHook.h"
#include "platform/jet/RowLane.h"
#include "platform/vb/Clock.h"
#include "platform/vb/VbError.h"
#include "services/MessageBoxService.h"
#include "services/ProgramFolder.h"
#include "services/cFastAddStringEx.h"
#include "tests/fakes/FakeFolderBrowser.h"
#include "tests/fakes/FakeMessageBox.h"
#include "tests/interrupt/child/FaultCounter.h"
#include "tests/interrupt/child/PowerLoss.h"
#include "widgets/QtMessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <mutex>

namespace {

struct Cut {
    char kind = 0;  // 'R', 'F', 'C' or none
    long long at = 0;
};

Cut cut;
long long rows = 0;
long long files = 0;
long long commits = 0;
QSet<long long> timerCommitRows;  // rows after which the timer's commit goes off, when given
FILE* trace = nullptr;
QByteArray logPath;
QString stopAt;  // the name of a file whose replacement stops the process, when given

long long logOffset() {
    struct stat st;
    return ::stat(logPath.constData(), &st) == 0 ? st.st_size : 0;
}

bool powerLoss = false;
bool powerLossWhenDone = false;
quint64 powerLossSeed = 1;

[[noreturn]] void die() {
    if (trace) std::fflush(trace);
    if (powerLoss) PowerLoss::restore();
    ::kill(::getpid(), SIGKILL);
    std::abort();
}

QByteArray nameOf(const QString& path) {
    return path.section(QLatin1Char('\\'), -1).toUtf8();
}

FaultCounter faults;
// The hooks run on the caller's thread, the row lane's and the copy workers': one at a time.
std::mutex hooks;

// A settings file, a backup copy of a database, or any other file.
char replacementKind(const QString& target) {
    if (target.endsWith(QStringLiteral(".ini"), Qt::CaseInsensitive)) return 'I';
    if (target.contains(QStringLiteral("/db/restore/"), Qt::CaseInsensitive)) return 'B';
    return 'F';
}

void faultEngine(jet::EngineEvent event, const QString& path) {
    char kind = 0;
    switch (event) {
        case jet::EngineEvent::WritingRow:
            kind = 'W';
            break;
        case jet::EngineEvent::Committing:
            kind = 'C';
            break;
        case jet::EngineEvent::TimerCommitting:
            kind = 'T';
            break;
        case jet::EngineEvent::RowWritten:
            return;
    }
    std::unique_lock lock(hooks);
    if (faults.reach(kind, nameOf(path), logOffset())) {
        lock.unlock();
        jet::error::raise(jet::error::DiskFull, "DAO.Database");
    }
}

void onEngine(jet::EngineEvent event, const QString& path) {
    faultEngine(event, path);
    if (event == jet::EngineEvent::WritingRow) return;
    std::unique_lock lock(hooks);
    if (event == jet::EngineEvent::RowWritten) {
        ++rows;
        if (trace) std::fprintf(trace, "R %lld %lld %s\n", rows, logOffset(), nameOf(path).constData());
        if (cut.kind == 'R' && rows == cut.at) die();
        lock.unlock();  // the commits below call this hook again
        // As if the event loop ran a second after the batch began, now that this row is in it.
        if (timerCommitRows.contains(rows)) jet::Connection::fireTimerCommits();
        return;
    }
    ++commits;
    if (trace) std::fprintf(trace, "C %lld %lld %s\n", commits, rows, nameOf(path).constData());
    if (cut.kind == 'C' && rows >= cut.at) die();
}

void onReplace(const QString&, const QString& target) {
    if (!stopAt.isEmpty() && target.endsWith(QLatin1Char('/') + stopAt)) {
        stopAt.clear();  // once: a retried replacement goes on
        std::raise(SIGSTOP);
    }
    std::unique_lock lock(hooks);
    if (faults.reach(replacementKind(target), target.toUtf8(), logOffset())) {
        lock.unlock();
        vb::raise(61);
    }
    ++files;
    if (trace) std::fprintf(trace, "F %lld %lld %s\n", files, logOffset(), target.toUtf8().constData());
    if (cut.kind == 'F' && files == cut.at) die();
}

void onSync(const QString& path, int) {
    std::unique_lock lock(hooks);
    if (faults.reach('S', path.toUtf8(), logOffset())) {
        lock.unlock();
        vb::raise(57);
    }
}

struct FirstInstance : IInstanceGuard {
    Refusal tryAcquire() override { return Refusal::None; }
};

template <class T>
T* control(QWidget& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (!found) {
        std::fprintf(stderr, "no control %s\n", name);
        std::exit(4);
    }
    return found;
}

void click(QWidget& window, const char* name) {
    control<QPushButton>(window, name)->click();
}

void parseCut(const QString& text) {
    const QString kind = text.section(QLatin1Char(':'), 0, 0);
    cut.at = text.section(QLatin1Char(':'), 1).toLongLong();
    cut.kind = kind == QLatin1String("row") ? 'R' : kind == QLatin1String("file") ? 'F' : 'C';
}

void limitFileSize(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead of killing
    const struct rlimit limit = {bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace

int main(int argc, char** argv) {
    vb::keepLocalZone();  // as the program does at its start
    qputenv("QT_QPA_PLATFORM", "offscreen");
    InstallProgramCores();
    QtMessageBox::install();
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 6) {
        std::fprintf(stderr, "usage: interrupt_child OLD NEW LOGIN PASSWORD RESULT [options]\n");
        return 2;
    }
    const QString oldFolder = args[1];
    const QString newFolder = args[2];
    bool override = false;
    for (int i = 6; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--override")) {
            override = true;
        } else if (args[i] == QLatin1String("--trace") && i + 1 < args.size()) {
            trace = std::fopen(QFile::encodeName(args[++i]).constData(), "w");
        } else if (args[i] == QLatin1String("--cut") && i + 1 < args.size()) {
            parseCut(args[++i]);
        } else if (args[i] == QLatin1String("--fault") && i + 1 < args.size()) {
            if (!faults.arm(args[++i].toUtf8())) {
                std::fprintf(stderr, "bad --fault\n");
                return 2;
            }
        } else if (args[i] == QLatin1String("--stop-at") && i + 1 < args.size()) {
            stopAt = args[++i];
        } else if (args[i] == QLatin1String("--one-thread")) {
            jet::RowLane::setEnabled(false);
            fs::CopyQueue::setWorkersEnabled(false);
        } else if (args[i] == QLatin1String("--power-loss")) {
            powerLoss = true;
            bool given = false;
            if (i + 1 < args.size()) powerLossSeed = args[i + 1].toULongLong(&given);
            if (given)
                ++i;
            else
                powerLossSeed = 1;
        } else if (args[i] == QLatin1String("--power-loss-when-done")) {
            powerLoss = true;
            powerLossWhenDone = true;
        } else if (args[i] == QLatin1String("--faults") && i + 1 < args.size()) {
            faults.setTrace(std::fopen(QFile::encodeName(args[++i]).constData(), "w"));
        } else if (args[i] == QLatin1String("--timer-commit-after") && i + 1 < args.size()) {
            for (const QString& row : args[++i].split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                bool ok = false;
                timerCommitRows.insert(row.toLongLong(&ok));
                if (!ok) {
                    std::fprintf(stderr, "bad --timer-commit-after\n");
                    return 2;
                }
            }
            jet::Connection::setTimerCommitDelay(std::nullopt);
        } else if (args[i] == QLatin1String("--file-size-limit") && i + 1 < args.size()) {
            limitFileSize(rlim_t(args[++i].toLongLong()));
        }
    }
    // Where the wizard logs: the offsets in the trace tell which procedure was running.
    logPath =
        QFile::encodeName(fs::toNative(newFolder) + QStringLiteral("/conv") +
                          QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log"));
    // The disk: the folder both installations and the preset outside them lie in.
    if (powerLoss) PowerLoss::install(QFileInfo(fs::toNative(newFolder)).absolutePath(), powerLossSeed);
    jet::setEngineHook(onEngine);
    fs::setReplaceHook(onReplace);
    fs::setSyncHook(onSync);

    SetProgramFolder(newFolder);
    AppContext context;
    context.programName = QStringLiteral("vmrconv");
    context.freeSpace = [](const QString&) { return qint64(1) << 40; };
    context.wait = [](float) {};
    auto browser = std::make_shared<FakeFolderBrowser>();
    browser->picks = {oldFolder};
    context.folderBrowser = browser;
    context.instanceGuard = [] { return std::make_unique<FirstInstance>(); };
    context.initializeSettings = mSettings::InitializeSettings;
    AppContext::setCurrent(&context);
    // Every box takes its first button, as the end-to-end tests answer them.
    auto boxes = std::make_shared<FakeMessageBox>();
    boxes->onShow = [](const FakeMessageBox::Box& box) {
        std::fprintf(stderr, "box: %s\n", box.prompt.toUtf8().constData());
    };
    SetMessageBoxService(boxes);

    int state = -1;
    {
        fConvertWizardEx wizard;
        wizard.show();
        click(wizard, "cmdNext");
        click(wizard, "cmdOldFolder");
        click(wizard, "cmdNext");
        control<QLineEdit>(wizard, "txtLogin")->setText(args[3]);
        control<QLineEdit>(wizard, "txtPassword")->setText(args[4]);
        click(wizard, "cmdNext");
        if (wizard.activePage() != 4) {
            std::fprintf(stderr, "options page not reached (page %d)\n", wizard.activePage());
            return 3;
        }
        if (override) control<QCheckBox>(wizard, "chkOverrides")->setChecked(true);
        click(wizard, "cmdNext");
        click(wizard, "cmdNext");
        if (wizard.activePage() == 6) state = wizard.resultState();
    }
    if (trace) std::fclose(trace);
    if (powerLossWhenDone) PowerLoss::restore();
    QFile result(args[5]);
    if (!result.open(QIODevice::WriteOnly)) return 5;
    result.write(QByteArray::number(state) + "\n" + ResultText().Text().toUtf8());
    result.close();
    AppContext::setCurrent(nullptr);
    SetMessageBoxService(nullptr);
    return state >= 0 ? 0 : 6;
}
