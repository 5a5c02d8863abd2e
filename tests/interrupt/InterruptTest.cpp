// A conversion cut off anywhere loses nothing. A generated pair of installations (three branches) is
// converted once, whole, as the reference; then, for each cut point, a run in a child process is
// killed with SIGKILL there (or stopped by a full disk), and the test checks that
//   1. the old installation is unchanged: every file's bytes, size and modification time, its
//      databases' included (one of them in WAL mode, which a read-write open would change), and no
//      file added beside them;
//   2. the new databases pass the integrity check, and the backup copies written before the
//      conversion hold the new databases as they were before the run;
//   3. whatever the new installation's stamps say is converted is converted;
//   4. a whole rerun with the same choices leaves the same new installation as the reference.
// A power loss at the same points, and at commits, is checked the same way, and one right after
// the run reported done. Runs go as the program ships (new rows written in place, the copy workers on);
// every second point is cut in the one-thread order too.
// The points are chosen from the reference run's trace (rows, files and commits as the engine and
// the file layer report them), so a failure repeats: its message names the seed and the point.
//
// Environment:
//   VMR_INTERRUPT_SWEEP=N  N more cut points, spread evenly over every row and file of the run
//   VMR_INTERRUPT_SEED=K   the generator's seed (default 1)
//   VMR_INTERRUPT_SCALE=S  the generator's scale (default 1: about 500 properties and 700 files)
#include "tests/interrupt/InterruptFixture.h"

#include "platform/fs/DisplayPath.h"
#include "platform/text/Cp932.h"
#include "tools/mkinstall/OldLayoutFiles.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <sys/wait.h>
#include <csignal>
#include <iostream>
#include <map>
#include <string>

namespace {

// The child's own account of what its power loss undid.
std::string powerLossLine(const ChildRun& run) {
    for (const QString& line : run.output.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("power loss:"))) return line.toStdString();
    return "power loss: (no account)";
}

class InterruptTest : public InterruptFixture {
protected:
    void SetUp() override { ASSERT_TRUE(setUpFailure_.isEmpty()) << setUpFailure_.toStdString(); }

    // Checks 1 to 4 after a run that stopped part way; the rerun goes to the end.
    static void expectRestorableAndConverging(const QString& point, int backupsDone) {
        EXPECT_EQ(lines(oldInstallationChanges()), "") << point.toStdString();
        EXPECT_EQ(lines(restorabilityFaults(backupsDone)), "") << point.toStdString();
        // Read after the integrity check, which rolls back what a cut left in a journal.
        EXPECT_EQ(lines(unconvertedStamps()), "") << point.toStdString();
        const ChildRun rerun = runChild();
        ASSERT_TRUE(rerun.exited && rerun.exitCode == 0) << point.toStdString() << "\n"
                                                         << rerun.describe().toStdString();
        EXPECT_EQ(rerun.resultState, referenceRun_.resultState) << point.toStdString() << "\n"
                                                                << rerun.describe().toStdString();
        EXPECT_EQ(lines(oldInstallationChanges()), "") << point.toStdString() << " (after the rerun)";
        EXPECT_EQ(lines(differencesFromReference()), "") << point.toStdString();
    }

    // Each point cut as the program ships, and every kOneThreadStride-th in the one-thread order too;
    // how many each order reached, by kind and stage, is printed. A power loss takes a seed of its own
    // at each point, for the part of the unsynced writes the disk keeps.
    static void cutEach(const std::vector<CutPoint>& points, const QString& how, const QStringList& options) {
        const bool powerLoss = options.contains(QStringLiteral("--power-loss"));
        std::map<std::string, int> reached[2];  // by kind and stage, as shipped and in one thread
        for (std::size_t i = 0; i < points.size(); ++i) {
            for (const bool oneThread : {false, true}) {
                if (oneThread && i % kOneThreadStride != 0) continue;
                const CutPoint& point = points[i];
                const QString seed = QString::number(i + 1);
                const QString said = describe(point) + how +
                                     (powerLoss ? QStringLiteral(", seed ") + seed : QString()) +
                                     (oneThread ? QStringLiteral(" one thread") : QString());
                SCOPED_TRACE(said.toStdString());
                std::cout << said.toStdString() << std::endl;
                resetNewInstallation();
                const ChildRun cut = runChild(point.cut, 0, cutTraceFile(), true,
                                              options + (powerLoss ? QStringList{seed} : QStringList()) +
                                                  (oneThread ? kOneThread : QStringList()));
                ASSERT_EQ(cut.signal, SIGKILL) << "the point was not reached\n"
                                               << cut.describe().toStdString();
                if (powerLoss) std::cout << "  " << powerLossLine(cut) << std::endl;
                EXPECT_EQ(lines(namedBeforeWhole(point)), "") << said.toStdString();
                ++reached[oneThread][point.cut.section(QLatin1Char(':'), 0, 0).toStdString() + " in " +
                                     point.where.section(QStringLiteral(" / "), 0, 0).toStdString()];
                expectRestorableAndConverging(said, backupsDoneBefore(point.index));
                if (HasFatalFailure()) return;
            }
        }
        std::cout << "points cut" << how.toStdString() << ", by kind and stage (as shipped / one thread):\n";
        std::map<std::string, std::pair<int, int>> both;
        for (const auto& [where, count] : reached[0]) both[where].first = count;
        for (const auto& [where, count] : reached[1]) both[where].second = count;
        for (const auto& [where, counts] : both)
            std::cout << "  " << where << ": " << counts.first << " / " << counts.second << "\n";
    }
};

TEST_F(InterruptTest, TheReferenceRunLeavesTheOldInstallationAloneAndRestorableBackups) {
    EXPECT_EQ(referenceRun_.resultState, 0) << referenceRun_.describe().toStdString();
    // The check of the old installation hashes its databases, the one in WAL mode included.
    EXPECT_TRUE(oldRecord_.holds(QStringLiteral("db/C6VmrDB.mdb")));
    EXPECT_TRUE(oldRecord_.holds(QStringLiteral("db/C6VmrMailDB.mdb")));
    EXPECT_EQ(lines(oldInstallationChanges()), "");
    EXPECT_EQ(lines(restorabilityFaults(2)), "");
    std::cout << "reference: " << reference_.count('R') << " rows, " << reference_.count('F') << " files, "
              << reference_.count('C') << " commits\n";
}

TEST_F(InterruptTest, ARunKilledAtAnyPointLosesNothingAndARerunConverges) {
    const std::vector<CutPoint> points = cutPoints();
    ASSERT_GE(points.size(), 6u);
    cutEach(points, QString(), {});
}

// The same points, and commits in every stage, as a power loss: the child puts every file and name
// back as the disk holds it then (see PowerLoss.h), each point with a seed of its own for the part
// of the unsynced writes kept. Before the rerun, what the stamps say is converted must be so.
TEST_F(InterruptTest, APowerLossAtAnyPointLosesNothingAndARerunConverges) {
    std::vector<CutPoint> points = cutPoints();
    const std::vector<CutPoint> commits = commitPoints();
    ASSERT_FALSE(commits.empty());
    points.insert(points.end(), commits.begin(), commits.end());
    cutEach(points, QStringLiteral(" power loss"), {QStringLiteral("--power-loss")});
}

// Done stays done: the power goes right after the run reported done and the wizard closed (its own
// last writes, conv.ini included, made). Without a rerun the installation is the converted one,
// whichever part of the unsynced writes the disk keeps.
TEST_F(InterruptTest, APowerLossRightAfterTheRunReportedDoneLeavesItConverted) {
    for (const char* seed : {"1", "2", "3"}) {
        const QString said = QStringLiteral("seed %1 scale %2 power loss when done, seed %3")
                                 .arg(InterruptFixture::seed())
                                 .arg(scale())
                                 .arg(QLatin1String(seed));
        SCOPED_TRACE(said.toStdString());
        resetNewInstallation();
        const ChildRun run = runChild(QString(), 0, QString(), true,
                                      {QStringLiteral("--power-loss-when-done"),
                                       QStringLiteral("--power-loss"), QString::fromLatin1(seed)});
        ASSERT_TRUE(run.exited && run.exitCode == 0) << run.describe().toStdString();
        ASSERT_EQ(run.resultState, referenceRun_.resultState) << run.describe().toStdString();
        std::cout << said.toStdString() << "\n  " << powerLossLine(run) << std::endl;
        EXPECT_EQ(lines(restorabilityFaults(2)), "");
        EXPECT_EQ(lines(unconvertedStamps()), "");
        EXPECT_EQ(lines(differencesFromReference()), "");
    }
}

// A full disk part way through a table: the run says it failed, reports nothing as done, and after
// the space comes back a rerun converges.
TEST_F(InterruptTest, AFullDiskMidTableEndsAsAnErrorAndARerunConverges) {
    resetNewInstallation();
    const qint64 limit = QFileInfo(newNative() + QStringLiteral("/db/C7VmrDB.mdb")).size() + 1000000;
    const QString said =
        QStringLiteral("seed %1 scale %2 file-size limit %3").arg(seed()).arg(scale()).arg(limit);
    const ChildRun full = runChild(QString(), limit);
    ASSERT_TRUE(full.exited && full.exitCode == 0) << said.toStdString() << "\n"
                                                   << full.describe().toStdString();
    EXPECT_EQ(full.resultState, 2) << full.describe().toStdString();  // the wizard's error page
    EXPECT_TRUE(full.resultText.contains(QStringLiteral("エラーが発生したため中止しました")))
        << full.describe().toStdString();
    EXPECT_FALSE(full.resultText.contains(QStringLiteral("個のファイルを処理しました")))
        << full.describe().toStdString();
    expectRestorableAndConverging(said, 2);
}

// The value of a key in an INI file of a snapshot; "<none>" when it has none.
std::string iniValue(const InstallationSnapshot& snapshot, const QString& file, const QString& section,
                     const QString& key) {
    for (auto it = snapshot.iniFiles.cbegin(); it != snapshot.iniFiles.cend(); ++it) {
        if (it.key().compare(file, Qt::CaseInsensitive) != 0) continue;
        for (const InstallationSnapshot::IniEntry& entry : it.value())
            if (entry.section.compare(section, Qt::CaseInsensitive) == 0 &&
                entry.key.compare(key, Qt::CaseInsensitive) == 0)
                return entry.value.toStdString();
    }
    return "<none>";
}

// A run cut off in the system stage after the system settings file was converted, then a rerun as
// the wizard proposes it (overwriting not forced by hand): the rerun is a first conversion again, so
// where several old settings files go into one new file the last still wins, as in a clean run.
TEST_F(InterruptTest, ARerunAsProposedAfterACutInTheSystemStageEqualsACleanRun) {
    const qsizetype index = [] {
        const auto& events = reference_.events();
        for (qsizetype i = 0; i < events.size(); ++i)
            if (events[i].kind == 'F' && events[i].stage == QLatin1String("SystemToConvert") &&
                events[i].target.endsWith(QStringLiteral("/sysenv.ini"), Qt::CaseInsensitive))
                return i;
        return qsizetype(-1);
    }();
    ASSERT_GE(index, 0) << "the reference run wrote no sysenv.ini";
    const RunTrace::Event& at = reference_.events()[index];
    const QString cut = QStringLiteral("file:") + QString::number(at.number);
    const QString said =
        QStringLiteral("seed %1 scale %2 --cut %3 (%4)").arg(seed()).arg(scale()).arg(cut, at.procedure);
    resetNewInstallation();
    const ChildRun cutRun = runChild(cut);
    ASSERT_EQ(cutRun.signal, SIGKILL) << said.toStdString() << "\n" << cutRun.describe().toStdString();

    const ChildRun rerun = runChild(QString(), 0, QString(), false);
    ASSERT_TRUE(rerun.exited && rerun.exitCode == 0) << said.toStdString() << "\n"
                                                     << rerun.describe().toStdString();
    EXPECT_EQ(rerun.resultState, referenceRun_.resultState) << rerun.describe().toStdString();
    EXPECT_EQ(lines(oldInstallationChanges()), "") << said.toStdString();
    const InstallationSnapshot after = InstallationSnapshot::take(newNative());
    const struct {
        const char* file;
        const char* section;
        const char* key;
    } merged[] = {
        {"system/sysenv.ini", "Mailer", "Smtp"},
        {"system/sysstep.ini", "Property", "SendHour"},
        {"system/systax.ini", "PakingTax", "Rate"},
    };
    for (const auto& m : merged)
        EXPECT_EQ(iniValue(after, m.file, m.section, m.key),
                  iniValue(referenceSnapshot_, m.file, m.section, m.key))
            << m.file << " [" << m.section << "] " << m.key;
    EXPECT_EQ(lines(differencesFromReference()), "") << said.toStdString();
}

// One old installation converted into two new ones at the same moment (two machines, or a retry
// while the first still runs): the first run stops between its stamp check of the preset outside
// both installations and its replacement, the second runs meanwhile. The preset ends translated
// once, and the run that found it converted names it as left alone.
TEST_F(InterruptTest, TwoRunsAtOnceTranslateTheOutsidePresetOnce) {
    resetNewInstallation();
    const QString secondNew = root_->native() + QStringLiteral("/new2");
    ASSERT_TRUE(copyPristineTo(secondNew));
    const QString firstResult = root_->native() + QStringLiteral("/result.txt");
    const QString firstOutput = root_->native() + QStringLiteral("/child.out");
    const QString secondResult = root_->native() + QStringLiteral("/result2.txt");
    const QString secondOutput = root_->native() + QStringLiteral("/child2.out");
    // The backup of the preset is made after its stamp check and before it is read.
    const pid_t first = ChildRun::spawn(childArguments(root_->windows() + QStringLiteral("new"), firstResult)
                                            << childOptions_ << QStringLiteral("--stop-at")
                                            << QFileInfo(outsideBackup()).fileName(),
                                        firstResult, firstOutput);
    ASSERT_GT(first, 0);
    int firstStatus = 0;
    ASSERT_EQ(::waitpid(first, &firstStatus, WUNTRACED), first);
    ASSERT_TRUE(WIFSTOPPED(firstStatus))
        << ChildRun::ended(firstStatus, firstResult, firstOutput).describe().toStdString();

    const pid_t second = ChildRun::spawn(
        childArguments(root_->windows() + QStringLiteral("new2"), secondResult) << childOptions_,
        secondResult, secondOutput);
    ASSERT_GT(second, 0);
    // The second run either goes to its end or says in its log that it waits for the first.
    const QString secondLog = secondNew + QStringLiteral("/conv") +
                              QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                              QStringLiteral(".log");
    const QByteArray waits = text::encodeCp932(
        QStringLiteral("のCSV出力設定ファイルを別のコンバートが処理中のため、終わるまで待ちます。"));
    int secondStatus = 0;
    bool secondEnded = false;
    for (int polls = 0; polls < 30000 && !secondEnded; ++polls) {
        secondEnded = ::waitpid(second, &secondStatus, WNOHANG) == second;
        QFile log(secondLog);
        if (!secondEnded && log.open(QIODevice::ReadOnly) && log.readAll().contains(waits)) break;
        QThread::msleep(20);
    }
    ::kill(first, SIGCONT);
    while (::waitpid(first, &firstStatus, 0) < 0 && errno == EINTR) {
    }
    if (!secondEnded)
        while (::waitpid(second, &secondStatus, 0) < 0 && errno == EINTR) {
        }
    const ChildRun firstRun = ChildRun::ended(firstStatus, firstResult, firstOutput);
    const ChildRun secondRun = ChildRun::ended(secondStatus, secondResult, secondOutput);
    ASSERT_TRUE(firstRun.exited && firstRun.exitCode == 0) << firstRun.describe().toStdString();
    ASSERT_TRUE(secondRun.exited && secondRun.exitCode == 0) << secondRun.describe().toStdString();
    EXPECT_EQ(firstRun.resultState, referenceRun_.resultState) << firstRun.describe().toStdString();
    EXPECT_EQ(secondRun.resultState, referenceRun_.resultState) << secondRun.describe().toStdString();

    QFile preset(outsidePreset());
    ASSERT_TRUE(preset.open(QIODevice::ReadOnly));
    EXPECT_EQ(text::decodeCp932(preset.readAll()), text::decodeCp932(referenceOutside_));
    QFile backup(outsideBackup());
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup.readAll(), referenceOutsideBackup_);
    const QString leftAlone =
        fs::displayPath(OldLayoutFiles::outsidePreset(root_->windows() + QStringLiteral("old\\"))) +
        QStringLiteral(" はコンバート済みのため、その場でのコンバートをしませんでした。");
    EXPECT_TRUE(secondRun.resultText.contains(leftAlone)) << secondRun.describe().toStdString();
    EXPECT_FALSE(firstRun.resultText.contains(leftAlone)) << firstRun.describe().toStdString();
    EXPECT_EQ(lines(oldInstallationChanges()), "");
    EXPECT_TRUE(QDir(secondNew).removeRecursively());
}

}  // namespace
