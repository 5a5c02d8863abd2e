// Times the list layouts step of the system folder (the grid layout files of every branch) on a
// generated installation, forced over the same new folder each round, against the floor of reading
// and rewriting the same old layout files in the same round.
// Usage: grid_layout_bench <branches> <work folder> [rounds]
#include "BenchSupport.h"
#include "GeneratedPair.h"
#include "fileconv/cZelkFileConvertCore.h"
#include "platform/fs/FileSystem.h"
#include "platform/jet/DbEngine.h"
#include "services/ProgramFolder.h"
#include "services/cFileUtilities.h"
#include "services/cGroupItems.h"
#include "services/cLogger2.h"
#include "tools/mkinstall/Conventions.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

// Reads each old layout file and writes its bytes beside it under the floor folder.
double floorMs(const QString& oldFolder, const QString& floorFolder) {
    // Clears the folder before the clock starts, so that deleting the last round's copies is not
    // charged to the floor.
    QDir(floorFolder).removeRecursively();
    QDir().mkpath(floorFolder);
    QElapsedTimer clock;
    clock.start();
    // Numbers the copies 0.ini, 1.ini and so on. They all land in one flat folder, where files of
    // the same name from different subfolders would overwrite each other.
    int n = 0;
    // The walk of the tree is timed along with the reads and writes. QDir name filters ignore case
    // unless told otherwise, so names in upper case match as well.
    for (QDirIterator it(oldFolder, {QStringLiteral("*syscol*.ini")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        fs::writeFile(
            fs::toWindows(floorFolder + QStringLiteral("/") + QString::number(n++) + QStringLiteral(".ini")),
            fs::readFile(fs::toWindows(path)));
    }
    return clock.nsecsElapsed() / 1e6;
}

// Processor time of the whole process in milliseconds, summed over its threads. Only the
// difference of two readings means anything: 30 ms here against 100 ms on the clock is mostly
// waiting, while several busy threads can push it above the clock.
double processorMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: grid_layout_bench <branches> <work folder> [rounds]\n");
        return 2;
    }
    const int branches = QString::fromLocal8Bit(argv[1]).toInt();
    const QString work = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    const int rounds = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 5;
    // The branch count is part of the name, so 20 branches use gen20 and another count gets its
    // own folder. The run folder is shared by all counts.
    const QString generated = work + QStringLiteral("/gen") + QString::number(branches);
    GeneratorOptions options;
    options.branches = branches;
    const QString run = work + QStringLiteral("/run");
    bench::preparePair(generated, options, run);

    const QString oldFolder = fs::toWindows(generated + QStringLiteral("/old"));
    const QString newFolder = fs::toWindows(run);
    SetProgramFolder(newFolder);
    // The scan of the old tree and the opening of both databases happen once, outside the clock.
    // Every round gets the same scanned list and the same two connections.
    cGroupItemsPtr scanned;
    cFileUtilities().ListFolderTree(oldFolder, scanned, QString());
    jet::Database oldDb = jet::OpenDatabase(oldFolder + QStringLiteral("\\") + Conventions::oldMainDatabase(),
                                            QStringLiteral(";pwd=") + Conventions::oldPassword());
    jet::Database newDb = jet::OpenDatabase(newFolder + QStringLiteral("\\") + Conventions::newMainDatabase(),
                                            QStringLiteral(";pwd=") + Conventions::newPassword());
    Logger().setOutputPath(fs::toWindows(work) + QStringLiteral("\\run.log"));
    Logger().setOutputLevel(cLogger2::Info);
    Logger().setAllowOutput(true);

    std::vector<double> measured;
    std::vector<double> processor;
    std::vector<double> floors;
    std::printf("%d branches\n%-8s %10s %10s %10s %7s\n", branches, "round", "ms", "cpu ms", "floor ms",
                "ratio");
    for (int round = 1; round <= rounds; ++round) {
        // A new core each round, with empty groups for the processed files, so that nothing the
        // core noted in one round can shorten the next.
        cZelkFileConvertCore core;
        core.setOldDatabase(oldDb);
        core.setNewDatabase(newDb);
        core.setOldApplicationFiles(scanned);
        core.setProcessedSourceFiles(std::make_shared<cGroupItems>());
        core.setProcessedTargetFiles(std::make_shared<cGroupItems>());
        core.setOldApplicationPath(oldFolder);
        core.setConvertEdition(2);
        core.setVersionMark(QStringLiteral("C7Vmr"));
        core.setForceOverride(true);
        core.InitPropertySql();
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = processorMs();
        // Any result but True ends the run with code 1 before a median is printed, since the time
        // of a step that stopped early would compare with nothing.
        if (core.DoSysCol() != ProcedureResult::True) {
            std::fprintf(stderr, "the layouts step failed\n");
            return 1;
        }
        const double ms = clock.nsecsElapsed() / 1e6;
        const double cpu = processorMs() - cpuStart;
        // Measured right after the step, so that both times of a round come from much the same
        // state of disk and file cache.
        const double floor = floorMs(generated + QStringLiteral("/old"), work + QStringLiteral("/floor"));
        measured.push_back(ms);
        processor.push_back(cpu);
        floors.push_back(floor);
        std::printf("%-8d %10.1f %10.1f %10.1f %7.1f\n", round, ms, cpu, floor, ms / floor);
    }
    // The last figure is the ratio of the medians, not the median of the ratios. Times of 10, 20,
    // 30 over floors of 5, 2, 3 give 20 / 3 = 6.7, although the rounds' own ratios are 2, 10 and
    // 10.
    std::printf("%-8s %10.1f %10.1f %10.1f %7.1f\n", "median", bench::median(measured),
                bench::median(processor), bench::median(floors),
                bench::median(measured) / bench::median(floors));
    oldDb.Close();
    newDb.Close();
    return 0;
}
