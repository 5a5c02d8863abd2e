#pragma once

#include "tests/interrupt/ChildRun.h"
#include "tests/interrupt/FolderRecord.h"
#include "tests/interrupt/RunTrace.h"
#include "tests/support/TempDir.h"
#include "tools/snapshot/InstallationSnapshot.h"

#include <gtest/gtest.h>
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

// A generated pair of installations (three branches), the old one recorded file by file, a pristine
// copy of the new one, and one whole run through the wizard in a child process as the reference:
// its trace (where every row, file and commit fell) and its result. Each test puts the pristine new
// installation back, runs the child as it likes and checks what is left.
class InterruptFixture : public ::testing::Test {
public:
    // A place to cut a run: the child's --cut argument and what was running there.
    struct CutPoint {
        QString name;
        QString cut;           // "row:N", "file:N" or "commit:N"
        qsizetype index = -1;  // of the event in the reference trace
        QString where;         // stage, procedure and target, for the failure message
    };

protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    // The number an environment variable holds, or the fallback.
    static qint64 environmentNumber(const char* name, qint64 fallback);
    // A list of faults or differences as one text, a line each, for a failure message.
    static std::string lines(const QStringList& list) { return list.join(QLatin1Char('\n')).toStdString(); }

    // The installation pair's parameters, from VMR_INTERRUPT_SEED and VMR_INTERRUPT_SCALE.
    static quint64 seed();
    static int scale();
    static QString describe(const CutPoint& point);

    // Puts the pristine new installation back in place (same folder, same file times), and the preset
    // outside both installations as it was generated, without a backup.
    static void resetNewInstallation();
    // A whole run with the reference's choices, cut where told (nothing: to the end), with a
    // file-size limit when one is given. Overwriting is forced unless told to take what the wizard
    // proposes.
    static ChildRun runChild(const QString& cut = QString(), qint64 fileSizeLimit = 0,
                             const QString& traceFile = QString(), bool forceOverride = true,
                             const QStringList& more = {});
    // The arguments of a whole run with the reference's choices into the new installation at newFolder
    // (Windows form), its result page written to resultFile.
    static QStringList childArguments(const QString& newFolder, const QString& resultFile,
                                      bool forceOverride = true);
    // A copy of the pristine new installation at this native folder: a second installation that the
    // same old one is converted into.
    static bool copyPristineTo(const QString& nativeFolder);
    // The run's log file in the new installation, where the traces find their procedures.
    static QString logFile();

    // The cut points spread over the reference run: inside the master stage, inside its longest
    // table, the second backup copy, a file copy and a settings rewrite of the system folder, the last
    // write of the preset converted in place outside both installations and the write after it, and
    // the final commit; VMR_INTERRUPT_SWEEP=N adds N more spread evenly over all rows and files.
    static std::vector<CutPoint> cutPoints();
    // A commit in the middle of each stage's commits, and the first and the last of the run.
    static std::vector<CutPoint> commitPoints();

    // Check 1: the old installation is as it was recorded, bytes, sizes and times.
    static QStringList oldInstallationChanges();
    // Check 2: every database file of the new installation passes the integrity check, and every
    // backup copy written holds the databases as they were before the run; `backupsDone` says how
    // many of the two copies the run had finished.
    static QStringList restorabilityFaults(int backupsDone);
    // How many of the backup copies were complete before the event at this index of the reference.
    static int backupsDoneBefore(qsizetype eventIndex);
    // Check 3: how the new installation, and the preset outside both installations with its backup,
    // differ from the reference run's.
    static QStringList differencesFromReference();
    // What the new installation's stamps vouch for and is not so: a settings file stamped converted
    // (that the pristine installation had unstamped) that differs from the reference run's, or,
    // where the system settings file is stamped (the run ended done), any difference at all.
    static QStringList unconvertedStamps();
    // Check 5: a file is there under its name only once whole. A cut at the replace hook of a file
    // that the reference run made once, new, leaves no file under that name; the file is the one the
    // cut run died at, read from the run's own trace (cutTraceFile).
    static QStringList namedBeforeWhole(const CutPoint& point);
    static QString cutTraceFile();
    static QString fileCutAt();

    // The child's options for the one-thread order: the row lane and the copy workers off. Without
    // them a run goes as the program ships.
    static const QStringList kOneThread;
    // Every second point (by its place among the loop's own) is run in the one-thread order too:
    // it reaches places of its own (a row failing in place, a copy failing on the caller's thread).
    static constexpr int kOneThreadStride = 2;
    // A whole run in the order given (with childOptions_) that must convert as the reference did;
    // its fault points, or the failure in `failure`.
    static RunTrace faultPointsOf(const QStringList& order, const QString& name, QString& failure);

    static QString oldNative();
    static QString newNative();
    // The preset outside both installations that the system data file names, and its backup.
    static QString outsidePreset();
    static QString outsideBackup();

    // Options every run of the child gets, the reference's included; a suite sets them before the
    // fixture's SetUpTestSuite.
    static QStringList childOptions_;
    static std::unique_ptr<TempDir> root_;
    static QString adminName_;
    static QString adminPassword_;
    static FolderRecord oldRecord_;
    static RunTrace reference_;
    // Every operation the fault seams reported in the reference run, numbered as the child's
    // --fault counts them.
    static RunTrace faultPoints_;
    // The same, in the one-thread order.
    static RunTrace oneThreadFaultPoints_;
    static ChildRun referenceRun_;
    static QString setUpFailure_;
    static InstallationSnapshot referenceSnapshot_;
    static InstallationSnapshot pristineSnapshot_;
    static QByteArray savedTmpDir_;
    static QByteArray generatedOutside_;
    static QDateTime generatedOutsideTime_;
    static QByteArray referenceOutside_;
    static QByteArray referenceOutsideBackup_;
};
