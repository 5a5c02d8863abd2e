/*
 * Builds an old and a new installation in a temporary folder, converts the new one once in an
 * uninterrupted child process, and keeps that run's traces and snapshots as the reference. From
 * the reference trace it picks the events at which a test can cut a later run, and from the disk
 * it tells what a cut or finished run has left behind. The state is static and shared by the
 * suite, so SetUpTestSuite must come first. Every runChild call works on the same new folder, so
 * runs must not overlap, and resetNewInstallation has to come between independent ones.
 */
#include "tests/interrupt/InterruptFixture.h"

#include "platform/fs/FileSystem.h"
#include "platform/jet/SqlFunctions.h"
#include "tests/support/OldDatabaseStates.h"
#include "tools/mkinstall/InstallationGenerator.h"
#include "tools/mkinstall/OldLayoutFiles.h"
#include "tools/snapshot/SnapshotDiff.h"

#include <sqlite3.h>

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>

#include <algorithm>

QStringList InterruptFixture::childOptions_;
std::unique_ptr<TempDir> InterruptFixture::root_;
QString InterruptFixture::adminName_;
QString InterruptFixture::adminPassword_;
FolderRecord InterruptFixture::oldRecord_;
RunTrace InterruptFixture::reference_;
RunTrace InterruptFixture::faultPoints_;
RunTrace InterruptFixture::oneThreadFaultPoints_;
const QStringList InterruptFixture::kOneThread = {QStringLiteral("--one-thread")};
ChildRun InterruptFixture::referenceRun_;
QString InterruptFixture::setUpFailure_;
InstallationSnapshot InterruptFixture::referenceSnapshot_;
InstallationSnapshot InterruptFixture::pristineSnapshot_;
QByteArray InterruptFixture::savedTmpDir_;
QByteArray InterruptFixture::generatedOutside_;
QDateTime InterruptFixture::generatedOutsideTime_;
QByteArray InterruptFixture::referenceOutside_;
QByteArray InterruptFixture::referenceOutsideBackup_;

namespace {

// The order counts: restorabilityFaults takes the first name as the database backed up first, the
// second as the one backed up next.
const QStringList kNewDatabases = {QStringLiteral("C7VmrDB.mdb"), QStringLiteral("C7VmrMailDB.mdb")};

// -a keeps modification times and links. The target must not exist yet: cp would put the copy
// inside an existing folder instead of in its place.
bool copyTree(const QString& from, const QString& to) {
    return QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), from, to}) == 0;
}

// With -f a folder that is not there counts as removed, so a first copy to a fresh path passes
// too.
bool removeTree(const QString& folder) {
    return QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), folder}) == 0;
}

// A missing or unreadable file gives the same empty bytes as an empty one, so two absent files
// compare equal.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives "ok" for a sound database and otherwise the problems found, run together, or the error
// text. A check that fails before its first row gives an empty answer, which callers count as a
// fault because it is not "ok".
QString integrityOf(const QString& path) {
    sqlite3* db = nullptr;
    QString answer;
    // Read-write, as the next run opens it: a journal left by a killed writer is rolled back.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
            SQLITE_OK &&
        jet::SqlFunctions::registerAll(db)) {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK) {
            while (sqlite3_step(check) == SQLITE_ROW)
                answer += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)));
        } else {
            answer = QString::fromUtf8(sqlite3_errmsg(db));
        }
        sqlite3_finalize(check);
    } else {
        answer = QString::fromUtf8(sqlite3_errmsg(db));
    }
    // SQLite hands out a handle even when opening fails, so the error text can be read from it
    // above and it has to be closed here in either case.
    sqlite3_close(db);
    return answer;
}

// The event of the given kind and number in the trace.
qsizetype indexOf(const RunTrace& trace, char kind, qint64 number) {
    // The number is matched together with the kind, since it is not the event's position in the
    // trace; the position is what is returned.
    const auto& events = trace.events();
    for (qsizetype i = 0; i < events.size(); ++i)
        if (events[i].kind == kind && events[i].number == number) return i;
    return -1;
}

// Writes the cut as the child's --cut option takes it: file event 7 becomes "file:7". Any kind but
// 'R' is written as a file, so commits must not come through here; cutPoints and commitPoints
// build theirs by hand. The index must be a valid one.
InterruptFixture::CutPoint pointAt(const RunTrace& trace, const QString& name, qsizetype index) {
    const RunTrace::Event& event = trace.events().at(index);
    const QString kind = event.kind == 'R' ? QStringLiteral("row") : QStringLiteral("file");
    return {name, kind + QLatin1Char(':') + QString::number(event.number), index,
            event.stage + QStringLiteral(" / ") + event.procedure + QStringLiteral(" / ") + event.target};
}

// The middle one of the events that pass the filter; -1 when none does.
template <class Filter>
qsizetype middleOf(const RunTrace& trace, Filter&& filter, double fraction = 0.5) {
    std::vector<qsizetype> found;
    for (qsizetype i = 0; i < trace.events().size(); ++i)
        if (filter(trace.events()[i])) found.push_back(i);
    if (found.empty()) return -1;
    // The fraction is cut down to a whole index and held to the last event. Of 10 events found,
    // 0.5 takes index 5, 0.03 index 0, and 1.0 would give 10 but is held to 9, the last one.
    return found[std::min(found.size() - 1, std::size_t(double(found.size()) * fraction))];
}

// The snapshot's own masks; the backup copies, which each run adds and which are checked on their own;
// and the engine's next autonumber, which a table copied with its ids and its counter left alone
// takes past the reference's when it is converted twice, without any row differing.
SnapshotMasks masks() {
    SnapshotMasks masks = SnapshotMasks::defaults();
    masks.ignoredFiles << QStringLiteral("db/restore/*");
    masks.columns.append({QStringLiteral("MSysJetColumns"), QStringLiteral("next_value")});
    return masks;
}

// Whether the INI file's entries hold a conversion stamp ([Edition] Version_...=OK).
bool stamped(const QList<InstallationSnapshot::IniEntry>& entries) {
    // Section and key ignore case, but the value must be exactly "OK".
    return std::any_of(entries.cbegin(), entries.cend(), [](const InstallationSnapshot::IniEntry& e) {
        return e.section.compare(QStringLiteral("Edition"), Qt::CaseInsensitive) == 0 &&
               e.key.startsWith(QStringLiteral("Version_"), Qt::CaseInsensitive) &&
               e.value == QLatin1String("OK");
    });
}

bool isIni(const RunTrace::Event& event) {
    return event.target.endsWith(QStringLiteral(".ini"), Qt::CaseInsensitive);
}

}  // namespace

// A variable that is unset, empty or not wholly a number, such as "12x", gives the fallback.
qint64 InterruptFixture::environmentNumber(const char* name, qint64 fallback) {
    bool ok = false;
    const qint64 value = qEnvironmentVariable(name).toLongLong(&ok);
    return ok ? value : fallback;
}

// The generator gets this value and describe prints it, so a failing point can be run again on the
// same installation.
quint64 InterruptFixture::seed() {
    return quint64(environmentNumber("VMR_INTERRUPT_SEED", 1));
}

int InterruptFixture::scale() {
    return int(environmentNumber("VMR_INTERRUPT_SCALE", 1));
}

// This and the other path helpers need root_, so they work only between SetUpTestSuite and
// TearDownTestSuite.
QString InterruptFixture::oldNative() {
    return root_->native() + QStringLiteral("/old");
}

QString InterruptFixture::newNative() {
    return root_->native() + QStringLiteral("/new");
}

// The layout helper is given the Windows form of the old folder with its closing backslash, and
// its answer is turned into a native path. The preset is not part of the new folder's copy, which
// is why its bytes are kept, restored and compared separately.
QString InterruptFixture::outsidePreset() {
    return fs::toNative(OldLayoutFiles::outsidePreset(root_->windows() + QStringLiteral("old\\")));
}

QString InterruptFixture::outsideBackup() {
    return fs::toNative(OldLayoutFiles::outsidePresetBackup(root_->windows() + QStringLiteral("old\\")));
}

// Each step relies on the ones before it. The first failure leaves its reason in setUpFailure_ and
// returns, with the later reference data still empty, so a test must look at setUpFailure_ before
// it uses any of that data.
void InterruptFixture::SetUpTestSuite() {
    root_ = std::make_unique<TempDir>();
    // What a killed child leaves in the temporary space (a private copy of an old database) goes with
    // the pair.
    savedTmpDir_ = qgetenv("TMPDIR");
    QDir().mkpath(root_->native() + QStringLiteral("/tmp"));
    qputenv("TMPDIR", QFile::encodeName(root_->native() + QStringLiteral("/tmp")));
    GeneratorOptions options;
    options.oldFolder = root_->windows() + QStringLiteral("old");
    options.newFolder = root_->windows() + QStringLiteral("new");
    options.branches = 3;
    options.scale = scale();
    options.seed = seed();
    const GeneratorReport report = InstallationGenerator::run(options);
    adminName_ = report.adminName;
    adminPassword_ = report.adminPassword;
    // Taken before any child has run: this copy is what resets start from and what backups are
    // compared with.
    if (!copyTree(newNative(), root_->native() + QStringLiteral("/pristine"))) {
        setUpFailure_ = QStringLiteral("cannot copy the new installation");
        return;
    }
    // An old database in WAL mode: a read-write open would take it out of that mode, changing its bytes.
    if (!oldstates::put(oldNative() + QStringLiteral("/db/C6VmrMailDB.mdb"), oldstates::State::WalMode)) {
        setUpFailure_ = QStringLiteral("cannot put the old mail database in WAL mode");
        return;
    }
    // Recorded only after the switch to WAL mode, which itself changes the old database's bytes
    // and would otherwise show up as a change made by a run.
    oldRecord_ = FolderRecord::take(oldNative());
    pristineSnapshot_ = InstallationSnapshot::take(newNative(), masks());
    // The reference run converts this file in place, so its bytes and time must be read before
    // that run starts.
    generatedOutside_ = bytesOf(outsidePreset());
    generatedOutsideTime_ = QFileInfo(outsidePreset()).lastModified();
    const QString traceFile = root_->native() + QStringLiteral("/reference.trace");
    const QString faultsFile = root_->native() + QStringLiteral("/reference.faults");
    // No cut and no size limit: this run has to reach its end with exit code 0. It writes the
    // ordinary trace and the fault points to separate files.
    referenceRun_ = runChild(QString(), 0, traceFile, true, {QStringLiteral("--faults"), faultsFile});
    if (!referenceRun_.exited || referenceRun_.exitCode != 0) {
        setUpFailure_ = QStringLiteral("the reference run failed: ") + referenceRun_.describe();
        return;
    }
    reference_ = RunTrace::read(traceFile, logFile());
    faultPoints_ = RunTrace::read(faultsFile, logFile(), "");
    // The converted state has to be read now, because faultPointsOf below resets the new folder
    // and converts it again.
    referenceSnapshot_ = InstallationSnapshot::take(newNative(), masks());
    referenceOutside_ = bytesOf(outsidePreset());
    referenceOutsideBackup_ = bytesOf(outsideBackup());
    // Comes last because it measures the one-thread run against the reference snapshot, the
    // outside preset's bytes and the result state gathered above.
    oneThreadFaultPoints_ = faultPointsOf(kOneThread, QStringLiteral("one-thread"), setUpFailure_);
}

// Converts once more with the extra options and returns that run's own fault points. They are
// returned only if the run ends with the reference's result state and leaves the same
// installation; otherwise the trace is empty and failure says why. On success failure is left as
// it was.
RunTrace InterruptFixture::faultPointsOf(const QStringList& order, const QString& name, QString& failure) {
    resetNewInstallation();
    const QString faultsFile = root_->native() + QLatin1Char('/') + name + QStringLiteral(".faults");
    const ChildRun run =
        runChild(QString(), 0, QString(), true, QStringList{QStringLiteral("--faults"), faultsFile} + order);
    if (!run.exited || run.exitCode != 0 || run.resultState != referenceRun_.resultState) {
        failure = QStringLiteral("the %1 reference run failed: ").arg(name) + run.describe();
        return {};
    }
    if (const QStringList differences = differencesFromReference(); !differences.isEmpty()) {
        failure = QStringLiteral("the %1 run converted otherwise:\n").arg(name) +
                  differences.join(QLatin1Char('\n'));
        return {};
    }
    return RunTrace::read(faultsFile, logFile(), "");
}

void InterruptFixture::TearDownTestSuite() {
    // A null value means TMPDIR was not set before the suite, which differs from set but empty, so
    // it is unset again rather than set to nothing.
    if (savedTmpDir_.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", savedTmpDir_);
    root_.reset();
}

// Prints what is needed to repeat the point: seed, scale and the --cut value. The three strings go
// in with a single arg call, so a percent sign in a name or target is not taken for a placeholder.
QString InterruptFixture::describe(const CutPoint& point) {
    return QStringLiteral("seed %1 scale %2 point %3 (--cut %4; %5)")
        .arg(seed())
        .arg(scale())
        .arg(point.name, point.cut, point.where);
}

// Puts back the new folder and the outside preset as they were before the reference run. It
// returns void because gtest's ASSERT macros can only be used in such functions; a failed one
// leaves this function, not its caller.
void InterruptFixture::resetNewInstallation() {
    ASSERT_TRUE(removeTree(newNative()));
    ASSERT_TRUE(copyTree(root_->native() + QStringLiteral("/pristine"), newNative()));
    // The reference run converted the outside preset in place: each run must meet it unconverted.
    QFile::remove(outsideBackup());
    QFile preset(outsidePreset());
    ASSERT_TRUE(preset.open(QIODevice::WriteOnly | QIODevice::Truncate));
    preset.write(generatedOutside_);
    preset.close();
    // The time is set only after the written bytes have been flushed by close, since a later write
    // would move it again. ReadWrite opens the file without truncating it.
    ASSERT_TRUE(preset.open(QIODevice::ReadWrite));
    ASSERT_TRUE(preset.setFileTime(generatedOutsideTime_, QFileDevice::FileModificationTime));
}

// The name is built from today's date at each call: "conv", eight digits, ".log".
QString InterruptFixture::logFile() {
    return newNative() + QStringLiteral("/conv") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
           QStringLiteral(".log");
}

// The five positional arguments come first and in this order; options follow. The admin name and
// password come from the generator's report, so the set-up must have run. The new folder is a
// parameter so that a run can be aimed at another copy.
QStringList InterruptFixture::childArguments(const QString& newFolder, const QString& resultFile,
                                             bool forceOverride) {
    QStringList arguments = {root_->windows() + QStringLiteral("old"), newFolder, adminName_, adminPassword_,
                             resultFile};
    if (forceOverride) arguments << QStringLiteral("--override");
    return arguments;
}

// The old content goes first, as cp would otherwise nest the copy inside it; if the removal fails,
// nothing is copied.
bool InterruptFixture::copyPristineTo(const QString& nativeFolder) {
    return removeTree(nativeFolder) && copyTree(root_->native() + QStringLiteral("/pristine"), nativeFolder);
}

// An empty cut, a limit of 0 and an empty trace path each leave their option out. childOptions_
// goes to every run started here, and the caller's own options come last. The result and output
// paths are the same for each run.
ChildRun InterruptFixture::runChild(const QString& cut, qint64 fileSizeLimit, const QString& traceFile,
                                    bool forceOverride, const QStringList& more) {
    QStringList arguments = childArguments(root_->windows() + QStringLiteral("new"),
                                           root_->native() + QStringLiteral("/result.txt"), forceOverride);
    if (!cut.isEmpty()) arguments << QStringLiteral("--cut") << cut;
    if (fileSizeLimit > 0) arguments << QStringLiteral("--file-size-limit") << QString::number(fileSizeLimit);
    if (!traceFile.isEmpty()) arguments << QStringLiteral("--trace") << traceFile;
    arguments << childOptions_ << more;
    return ChildRun::start(arguments, root_->native() + QStringLiteral("/result.txt"),
                           root_->native() + QStringLiteral("/child.out"));
}

// Chooses the points from the reference trace by what is being written there, so they follow the
// generated data and not fixed numbers. An event that the trace lacks gives -1 and its point is
// dropped without a word, so the list can be shorter than the names below.
std::vector<InterruptFixture::CutPoint> InterruptFixture::cutPoints() {
    std::vector<CutPoint> points;
    const RunTrace& trace = reference_;
    auto add = [&](const QString& name, qsizetype index) {
        if (index >= 0) points.push_back(pointAt(trace, name, index));
    };
    add(QStringLiteral("master stage"),
        middleOf(
            trace, [](const auto& e) { return e.kind == 'R' && e.stage == "MasterToConvert"; }, 0.03));
    // The procedure that writes the most rows.
    QMap<QString, int> rowsBy;
    for (const auto& e : trace.events())
        if (e.kind == 'R') ++rowsBy[e.procedure];
    // A QMap iterator dereferences to its value, so this compares row counts; on a tie the first
    // procedure by name wins, which keeps the choice repeatable.
    const auto longest = std::max_element(rowsBy.cbegin(), rowsBy.cend());
    if (longest != rowsBy.cend())
        add(QStringLiteral("long table"),
            middleOf(trace, [&](const auto& e) { return e.kind == 'R' && e.procedure == longest.key(); }));
    // File events 1 and 2 are taken as the two database backups, as in backupsDoneBefore, so this
    // cut falls between them.
    add(QStringLiteral("backup copy"), indexOf(trace, 'F', 2));
    add(QStringLiteral("file copy"), middleOf(trace, [](const auto& e) {
            return e.kind == 'F' && e.stage == "SystemToConvert" && !isIni(e);
        }));
    add(QStringLiteral("settings rewrite"), middleOf(trace, [](const auto& e) {
            return e.kind == 'F' && e.stage == "SystemToConvert" && isIni(e);
        }));
    // The preset converted in place: just before its last write lands (its stamp, where that is a
    // write of its own), and at the write after it.
    const QString preset = QStringLiteral("/") + outsidePreset().section(QLatin1Char('/'), -1);
    // A fraction of 1.0 picks the last matching event.
    const qsizetype lastPresetWrite = middleOf(
        trace, [&](const auto& e) { return e.kind == 'F' && e.target.endsWith(preset); }, 1.0);
    add(QStringLiteral("outside preset"), lastPresetWrite);
    if (lastPresetWrite >= 0)
        for (qsizetype i = lastPresetWrite + 1; i < trace.events().size(); ++i)
            if (trace.events()[i].kind == 'F') {
                add(QStringLiteral("after the outside preset"), i);
                break;
            }
    // The final commit is named by the total of rows: a trace with 5000 row events gives
    // "commit:5000".
    const qint64 rows = trace.count('R');
    const qsizetype lastCommit = [&] {
        for (qsizetype i = trace.events().size() - 1; i >= 0; --i)
            if (trace.events()[i].kind == 'C') return i;
        return qsizetype(-1);
    }();
    if (lastCommit >= 0) {
        const RunTrace::Event& e = trace.events()[lastCommit];
        points.push_back({QStringLiteral("final commit"), QStringLiteral("commit:") + QString::number(rows),
                          lastCommit,
                          e.stage + QStringLiteral(" / ") + e.procedure + QStringLiteral(" / ") + e.target});
    }
    // Unset means 0, and then no sweep points are added.
    const qint64 sweep = environmentNumber("VMR_INTERRUPT_SWEEP", 0);
    // Commits are left out because pointAt can only name rows and files.
    std::vector<qsizetype> rowsAndFiles;
    for (qsizetype i = 0; i < trace.events().size(); ++i)
        if (trace.events()[i].kind != 'C') rowsAndFiles.push_back(i);
    // Spreads the points evenly and keeps clear of both ends: with 100 events and a sweep of 3 the
    // indexes are 25, 50 and 75. Dividing by sweep + 1 keeps the index below the size. A sweep
    // larger than the number of events names some events more than once.
    for (qint64 n = 1; n <= sweep && !rowsAndFiles.empty(); ++n)
        add(QStringLiteral("sweep %1/%2").arg(n).arg(sweep),
            rowsAndFiles[std::size_t(n * qint64(rowsAndFiles.size()) / (sweep + 1))]);
    return points;
}

// Picks the first and last commit of the run and the middle one of each stage, in run order. A
// trace without commits gives no points.
std::vector<InterruptFixture::CutPoint> InterruptFixture::commitPoints() {
    std::vector<CutPoint> points;
    const auto& events = reference_.events();
    QMap<QString, QList<qsizetype>> byStage;
    QList<qsizetype> chosen;
    for (qsizetype i = 0; i < events.size(); ++i) {
        if (events[i].kind != 'C') continue;
        byStage[events[i].stage] << i;
        // Commits at 4, 9 and 15 make the list 4, then 4 and 9, then 4 and 15. A lone commit stays
        // a single entry.
        if (chosen.size() < 2) chosen << i;
        chosen.back() = i;  // the first stays, the last is the run's last
    }
    // A stage is in the map only once it has a commit, so the index is valid; of four commits it
    // takes the third.
    for (const QList<qsizetype>& commits : std::as_const(byStage)) chosen << commits.at(commits.size() / 2);
    // A stage's middle commit can also be the first or last of the run. unique drops only
    // neighbouring duplicates, so the sort must come before it.
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    for (const qsizetype i : chosen) {
        const RunTrace::Event& e = events[i];
        points.push_back({QStringLiteral("commit in ") + e.stage,
                          QStringLiteral("commit:") + QString::number(e.number), i,
                          e.stage + QStringLiteral(" / ") + e.procedure + QStringLiteral(" / ") + e.target});
    }
    return points;
}

// An empty list means the old installation is as it was after set-up; at most 10 changes are
// named.
QStringList InterruptFixture::oldInstallationChanges() {
    return oldRecord_.differences(FolderRecord::take(oldNative()));
}

// Takes a position in the reference trace, such as a CutPoint's index. A backup counts only if its
// event lies strictly before that position: a cut at file event 2 gives 1, since the second copy
// was not finished.
int InterruptFixture::backupsDoneBefore(qsizetype eventIndex) {
    int done = 0;
    for (qint64 copy = 1; copy <= 2; ++copy) {
        const qsizetype at = indexOf(reference_, 'F', copy);
        if (at >= 0 && at < eventIndex) ++done;
    }
    return done;
}

// Gives one line per fault, none when the databases are sound and the backups whole. The integrity
// check opens the files read-write, so it can itself roll back a journal that the cut run left.
QStringList InterruptFixture::restorabilityFaults(int backupsDone) {
    QStringList faults;
    // The databases the run writes, and the backup copies of them (the other .mdb files are Jet's).
    QDirIterator it(
        newNative() + QStringLiteral("/db"),
        {QStringLiteral("C7Vmr*.mdb"), QStringLiteral("ConvertDB.mdb"), QStringLiteral("CNV_*.mdb")},
        QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString answer = integrityOf(path);
        if (answer != QLatin1String("ok"))
            faults << QStringLiteral("integrity of ") + path.mid(newNative().size() + 1) +
                          QStringLiteral(": ") + answer.left(200);
    }
    QStringList backups =
        QDir(newNative() + QStringLiteral("/db/restore")).entryList(QDir::Files | QDir::Hidden);
    for (int i = 0; i < kNewDatabases.size(); ++i) {
        const QString& name = kNewDatabases[i];
        // The backup must match the database as it was before the run, so it is compared with the
        // pristine copy and not with the new folder's, which may be half converted.
        const QByteArray before = bytesOf(root_->native() + QStringLiteral("/pristine/db/") + name);
        int found = 0;
        for (const QString& backup : backups) {
            // Names starting with a dot do not count as backups, whatever they hold.
            if (!backup.endsWith(name) || backup.startsWith(QLatin1Char('.'))) continue;
            ++found;
            if (bytesOf(newNative() + QStringLiteral("/db/restore/") + backup) != before)
                faults << QStringLiteral("backup ") + backup + QStringLiteral(" differs from ") + name +
                              QStringLiteral(" before the run");
        }
        // With backupsDone at 1 only the first database must have its copy, and exactly one. The
        // second may have none yet, but a copy found under its name has already been held to the
        // full bytes above.
        if (i < backupsDone && found != 1)
            faults << QStringLiteral("%1 backup copies of %2, one expected").arg(found).arg(name);
    }
    return faults;
}

// Uses the same masks as the reference snapshot, so what they leave out cannot show up on one side
// only. The outside preset and its backup are not in the snapshot and are compared byte by byte.
QStringList InterruptFixture::differencesFromReference() {
    QStringList differences =
        SnapshotDiff::differences(referenceSnapshot_, InstallationSnapshot::take(newNative(), masks()));
    if (bytesOf(outsidePreset()) != referenceOutside_)
        differences << QStringLiteral("the outside preset differs from the reference run's");
    if (bytesOf(outsideBackup()) != referenceOutsideBackup_)
        differences << QStringLiteral("the outside preset's backup differs from the reference run's");
    return differences;
}

// fileCutAt reads this path, so a cut run has to be given it as its trace file.
QString InterruptFixture::cutTraceFile() {
    return root_->native() + QStringLiteral("/cut.trace");
}

// The file the cut run died at, from its own trace: with two copy workers the n-th file replaced is
// not always the reference run's n-th.
QString InterruptFixture::fileCutAt() {
    QFile file(cutTraceFile());
    if (!file.open(QIODevice::ReadOnly)) return {};
    QString target;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // The target is the fourth field and may hold spaces, so it is taken from the line by
        // length, not from the split parts. In "F 12 x /a b.ini" the first three fields and their
        // spaces take 7 bytes, leaving "/a b.ini". The last such line wins.
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() < 4 || parts[0] != "F") continue;
        target = QString::fromUtf8(line.mid(parts[0].size() + parts[1].size() + parts[2].size() + 3));
    }
    return target;
}

// Checks that a file new to this run does not already stand under its final name when the run was
// cut before naming it. Only "file:" cuts are looked at, and targets outside the new folder are
// passed over.
QStringList InterruptFixture::namedBeforeWhole(const CutPoint& point) {
    if (!point.cut.startsWith(QStringLiteral("file:"))) return {};
    const QString target = fileCutAt();
    if (target.isEmpty()) return {QStringLiteral("the cut run's trace names no file replaced")};
    if (!target.startsWith(newNative() + QLatin1Char('/'))) return {};
    const QString relative = target.mid(newNative().size() + 1);
    // A file that was there before the run says nothing by being there now.
    if (pristineSnapshot_.files.contains(relative) || pristineSnapshot_.databases.contains(relative))
        return {};
    const auto& events = reference_.events();
    // With more than one write in the reference run, an earlier one may rightly have put the name
    // there, so only a target written exactly once is judged.
    const auto writes = std::count_if(events.cbegin(), events.cend(), [&target](const RunTrace::Event& e) {
        return e.kind == 'F' && e.target == target;
    });
    if (writes != 1 || !QFileInfo::exists(target)) return {};
    return {relative +
            QStringLiteral(" is there under its name, though the run was cut before it was named")};
}

QStringList InterruptFixture::unconvertedStamps() {
    const InstallationSnapshot now = InstallationSnapshot::take(newNative(), masks());
    QStringList faults;
    for (auto it = now.iniFiles.cbegin(); it != now.iniFiles.cend(); ++it) {
        // Only stamps added since the pristine state count. A file that was not there then gives
        // an empty entry list and so counts as unstamped.
        if (!stamped(it.value()) || stamped(pristineSnapshot_.iniFiles.value(it.key()))) continue;
        // The stamp in this file stands for the whole run, so the whole installation must match
        // the reference. A stamp in another INI file speaks for that file only, and just its own
        // entries are compared.
        if (it.key().compare(QStringLiteral("system/syscfg.ini"), Qt::CaseInsensitive) == 0) {
            for (const QString& difference : SnapshotDiff::differences(referenceSnapshot_, now))
                faults << it.key() + QStringLiteral(" says the run is done, yet: ") + difference;
        } else if (it.value() != referenceSnapshot_.iniFiles.value(it.key())) {
            faults << it.key() + QStringLiteral(" is stamped converted and differs from the converted one");
        }
    }
    return faults;
}
