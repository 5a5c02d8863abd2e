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
// the run reported done.
// The points are chosen from the reference run's trace (rows, files and commits as the engine and
// the file layer report them), so a failure repeats: its message names the seed and the point.
//
// Environment:
//   VMR_INTERRUPT_SWEEP=N  N more cut points, spread evenly over every row and file of the run
//   VMR_INTERRUPT_SEED=K   the generator's seed (default 1)
//   VMR_INTERRUPT_SCALE=S  the generator's scale (default 1: about 500 properties and 700 files)
#include "tests/interrupt/InterruptFixture.h"

#include <QFileInfo>

#include <csignal>
#include <iostream>
#include <map>
#include <string>

namespace {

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
    for (const CutPoint& point : points) {
        const QString said = describe(point);
        SCOPED_TRACE(said.toStdString());
        std::cout << said.toStdString() << std::endl;
        resetNewInstallation();
        const ChildRun cut = runChild(point.cut);
        ASSERT_EQ(cut.signal, SIGKILL) << "the point was not reached\n" << cut.describe().toStdString();
        expectRestorableAndConverging(said, backupsDoneBefore(point.index));
        if (HasFatalFailure()) return;
    }
}

// The child's own account of what its power loss undid.
std::string powerLossLine(const ChildRun& run) {
    for (const QString& line : run.output.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("power loss:"))) return line.toStdString();
    return "power loss: (no account)";
}

// The same points, and commits in every stage, as a power loss: the child puts every file and name
// back as the disk holds it then (see PowerLoss.h), each point with a seed of its own for the part
// of the unsynced writes kept. Before the rerun, what the stamps say is converted must be so.
TEST_F(InterruptTest, APowerLossAtAnyPointLosesNothingAndARerunConverges) {
    std::vector<CutPoint> points = cutPoints();
    const std::vector<CutPoint> commits = commitPoints();
    ASSERT_FALSE(commits.empty());
    points.insert(points.end(), commits.begin(), commits.end());
    std::map<std::string, int> reached;  // by kind and stage
    for (std::size_t i = 0; i < points.size(); ++i) {
        const CutPoint& point = points[i];
        const QString seed = QString::number(i + 1);
        const QString said = describe(point) + QStringLiteral(" power loss, seed ") + seed;
        SCOPED_TRACE(said.toStdString());
        std::cout << said.toStdString() << std::endl;
        resetNewInstallation();
        const ChildRun cut = runChild(point.cut, 0, QString(), true, {QStringLiteral("--power-loss"), seed});
        ASSERT_EQ(cut.signal, SIGKILL) << "the point was not reached\n" << cut.describe().toStdString();
        std::cout << "  " << powerLossLine(cut) << std::endl;
        ++reached[point.cut.section(QLatin1Char(':'), 0, 0).toStdString() + " in " +
                  point.where.section(QStringLiteral(" / "), 0, 0).toStdString()];
        expectRestorableAndConverging(said, backupsDoneBefore(point.index));
        if (HasFatalFailure()) return;
    }
    std::cout << "power-loss points reached, by kind and stage:\n";
    for (const auto& [where, count] : reached) std::cout << "  " << where << ": " << count << "\n";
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

}  // namespace
