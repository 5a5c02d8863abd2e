// A whole conversion against the machine's floor on the same data, in one run.
// Usage: convert_bench [--scale N] [--dir DIR] [--reps N] [--dump FILE] [--one-thread]
//   --scale N    size of a generated pair (default 10: about 5,000 properties, customers and files)
//   --dir DIR    the pristine pair is DIR/old and DIR/new: reused when there, else generated there
//   --reps N     repetitions (default 3); each converts a fresh copy of the pair in DIR/work
//   --dump FILE  writes the snapshot of the last converted new installation, for before/after checks
//                (the converted settings name DIR: compare snapshots made with the same DIR)
//   --one-thread new rows are written by the thread that builds them instead of the row lane (as
//                the program does): what the lane saves shows in wall time, what it costs in
//                processor time
// Each repetition runs the wizard offscreen in a child process (its peak memory and heap are the child's),
// then times three floors on the same data (see FloorMeasure): `cp -a` of the old installation's
// files and a raw SQLite load of its databases' rows; the physical limit; the durable floor.
#include "bench/convert/ConversionMeasure.h"
#include "bench/convert/FloorMeasure.h"
#include "bench/convert/HeadlessWizardRun.h"
#include "bench/convert/SyncCounter.h"
#include "bench/convert/WorkCost.h"
#include "compose/ProgramCores.h"
#include "platform/fs/FileSystem.h"
#include "platform/jet/RowLane.h"
#include "platform/vb/Clock.h"
#include "tools/mkinstall/InstallationGenerator.h"
#include "tools/mkinstall/OldLayoutFiles.h"
#include "tools/snapshot/InstallationSnapshot.h"
#include "widgets/QtMessageBox.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QProcess>
#include <QSet>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace {

struct Options {
    int scale = 10;
    int reps = 3;
    QString dir;
    QString dump;
    bool oneThread = false;
};

// The stages that convert databases and the one that copies folders; the rest of a conversion is its
// scan, its log and the opening and closing around them.
const QStringList kDatabaseStages{QStringLiteral("MasterToConvert"), QStringLiteral("MailToConvert")};
const QStringList kFolderStages{QStringLiteral("SystemToConvert")};

// A floor's work with its wall time's cost beside.
template <class Work>
auto costed(WorkCost& cost, Work&& work) {
    const WorkCost start = WorkCost::now();
    auto result = work();
    cost = WorkCost::now() - start;
    return result;
}

struct Repetition {
    ConversionMeasure conversion;
    FloorMeasure::Copy copy;  // cp -a
    FloorMeasure::Load load;
    FloorMeasure::Copy directCopy;  // in this process
    qint64 syncNanoseconds = 0;     // of the direct copy
    FloorMeasure::Load bareLoad;
    FloorMeasure::Load durableLoad;
    WorkCost directCopyCost, syncCost, durableLoadCost;
    qint64 floor() const { return copy.nanoseconds + load.nanoseconds; }
    qint64 physicalLimit() const { return directCopy.nanoseconds + bareLoad.nanoseconds; }
    qint64 durableFloor() const { return directCopy.nanoseconds + syncNanoseconds + durableLoad.nanoseconds; }
    double ratioTo(qint64 nanoseconds) const {
        return double(conversion.conversionNanoseconds()) / double(nanoseconds);
    }
    double ratio() const { return ratioTo(floor()); }
    // What the heap grew by from before the scan to its peak, per file of the old installation.
    double heapPerFile() const {
        const qint64 grown = conversion.heapPeakBytes - conversion.heapBeforeScanBytes;
        return copy.files ? double(grown) / double(copy.files) : 0;
    }
};

[[noreturn]] void fail(const QString& what) {
    throw std::runtime_error(what.toStdString());
}

double seconds(qint64 nanoseconds) {
    return double(nanoseconds) / 1e9;
}

Options parse(const QStringList& arguments) {
    Options options;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        const auto value = [&]() -> QString {
            if (++i >= arguments.size()) fail(a + QStringLiteral(" needs a value"));
            return arguments[i];
        };
        if (a == u"--scale")
            options.scale = value().toInt();
        else if (a == u"--reps")
            options.reps = value().toInt();
        else if (a == u"--dir")
            options.dir = QDir(value()).absolutePath();
        else if (a == u"--one-thread")
            options.oneThread = true;
        else if (a == u"--dump")
            options.dump = QDir(value()).absolutePath();
        else
            fail(QStringLiteral("unknown argument ") + a);
    }
    if (options.scale < 1 || options.reps < 1)
        fail(QStringLiteral("--scale and --reps take a positive number"));
    if (options.dir.isEmpty())
        options.dir = QDir::temp().filePath(QStringLiteral("vmr-convert-bench-scale%1").arg(options.scale));
    return options;
}

void run(const QString& program, const QStringList& arguments, const QString& log = QString()) {
    QProcess process;
    if (!log.isEmpty())
        process.setStandardOutputFile(log), process.setStandardErrorFile(log, QIODevice::Append);
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        fail(program + QStringLiteral(" failed") +
             (log.isEmpty() ? QString() : QStringLiteral(", see ") + log));
}

bool isDatabase(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3", 16);
}

// The preset outside the old installation that its settings name (beside it, in DIR/old_csv): an
// office's run converts it in place and keeps a backup of it there.
QString outsidePreset(const QString& oldFolder, bool backup = false) {
    const QString old = fs::toWindows(oldFolder);
    return fs::toNative(backup ? OldLayoutFiles::outsidePresetBackup(old)
                               : OldLayoutFiles::outsidePreset(old));
}

// The folders of a pair: the two installations and the outside preset's.
QStringList pairFolders(const QDir& dir) {
    return {QStringLiteral("old"), QStringLiteral("new"),
            QFileInfo(outsidePreset(dir.filePath("old"))).dir().dirName()};
}

void ensurePair(const Options& options) {
    const QDir dir(options.dir);
    if (QFile::exists(dir.filePath("old/db/C6VmrDB.mdb")) &&
        QFile::exists(dir.filePath("new/db/C7VmrDB.mdb")) &&
        QFile::exists(outsidePreset(dir.filePath("old")))) {
        std::printf("pair: %s (reused; its scale is what it was generated with)\n", qPrintable(options.dir));
        return;
    }
    // Generated where each repetition converts its copy, then kept aside: the settings name the folder
    // being converted, as an office's do. A copy naming the pristine pair would be a copy of another
    // installation, whose presets a run leaves alone.
    GeneratorOptions generator;
    generator.oldFolder = fs::toWindows(dir.filePath("work/old"));
    generator.newFolder = fs::toWindows(dir.filePath("work/new"));
    generator.scale = options.scale;
    QDir(dir.filePath("work")).removeRecursively();
    QElapsedTimer timer;
    timer.start();
    const GeneratorReport report = InstallationGenerator::run(generator);
    for (const QString& side : pairFolders(dir)) {
        QDir(dir.filePath(side)).removeRecursively();
        if (!QDir().rename(dir.filePath(QStringLiteral("work/") + side), dir.filePath(side)))
            fail(QStringLiteral("cannot keep the generated pair in %1").arg(options.dir));
    }
    std::printf("pair: %s generated at scale %d in %.1f s (%d properties, %d customers, %d files)\n",
                qPrintable(options.dir), options.scale, seconds(timer.nsecsElapsed()), report.properties,
                report.customers, report.files);
}

// What the floor copies: every entry of the old installation but its database files.
QStringList copiedEntries(const QString& oldFolder) {
    QStringList entries;
    for (const QString& name :
         QDir(oldFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (name != u"db") {
            entries.append(name);
            continue;
        }
        for (const QString& file : QDir(oldFolder + "/db").entryList(QDir::Files | QDir::Hidden))
            if (!isDatabase(oldFolder + "/db/" + file)) entries.append("db/" + file);
    }
    return entries;
}

// Where the durable floor loads each old database: into a copy of the new installation's own
// database (the old mail database into the new mail one), the others into the new main one.
QList<QPair<QString, QString>> durableTargets(const QStringList& oldDatabases, const QString& main,
                                              const QString& mail) {
    QList<QPair<QString, QString>> targets;
    for (const QString& database : oldDatabases)
        targets.append({database, QFileInfo(database).fileName().compare(QStringLiteral("C6VmrMailDB.mdb"),
                                                                         Qt::CaseInsensitive) == 0
                                      ? mail
                                      : main});
    return targets;
}

QStringList oldDatabases(const QString& oldFolder) {
    QStringList databases;
    for (const QString& file : QDir(oldFolder + "/db").entryList(QDir::Files | QDir::Hidden, QDir::Name))
        if (isDatabase(oldFolder + "/db/" + file)) databases.append(oldFolder + "/db/" + file);
    return databases;
}

// An installation being converted sits on the disk, not in the cache waiting to be written: without
// this, the conversion's first sync of the file system would write back the copy made just above.
void flushFileSystemOf(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::syncfs(fd) != 0) fail(QStringLiteral("cannot flush the file system of %1").arg(folder));
    ::close(fd);
}

// One line of the table of costs: a part of the conversion and, below it, the floor it is held to.
struct CostRow {
    const char* what;
    double wall = 0;  // seconds
    WorkCost cost;
    double ratio = 0;           // wall time to the floor's below; 0 on a floor's line
    double processorRatio = 0;  // processor time to the floor's below
};

QList<CostRow> costRows(const Repetition& rep) {
    const ConversionMeasure& c = rep.conversion;
    const qint64 databaseStage = c.stageNanoseconds(kDatabaseStages);
    const qint64 folderStage = c.stageNanoseconds(kFolderStages);
    const WorkCost databaseCost = c.stageCost(kDatabaseStages), folderCost = c.stageCost(kFolderStages);
    const qint64 copyAndSync = rep.directCopy.nanoseconds + rep.syncNanoseconds;
    const WorkCost copyAndSyncCost = rep.directCopyCost + rep.syncCost;
    const WorkCost floorCost = copyAndSyncCost + rep.durableLoadCost;
    const WorkCost rest = c.conversionCost - databaseCost - folderCost;
    const auto pair = [](const char* part, qint64 partNs, const WorkCost& partCost, const char* floor,
                         qint64 floorNs, const WorkCost& floorCost) {
        const double ratio = double(partNs) / double(floorNs);
        const double processor = double(partCost.processor.total()) / double(floorCost.processor.total());
        return QList<CostRow>{{part, seconds(partNs), partCost, ratio, processor},
                              {floor, seconds(floorNs), floorCost, 0, 0}};
    };
    QList<CostRow> rows = pair("conversion (scan + run)", c.conversionNanoseconds(), c.conversionCost,
                               "  durable floor", rep.durableFloor(), floorCost);
    rows += pair("database stage", databaseStage, databaseCost, "  durable load", rep.durableLoad.nanoseconds,
                 rep.durableLoadCost);
    rows +=
        pair("folder stage", folderStage, folderCost, "  copy and its sync", copyAndSync, copyAndSyncCost);
    rows.append({"the rest (scan, log, open, close)",
                 seconds(c.conversionNanoseconds() - databaseStage - folderStage), rest, 0, 0});
    return rows;
}

void printCosts(const QList<CostRow>& rows) {
    std::printf("  %-34s %7s %6s %7s %7s %6s %6s %6s %7s\n", "", "wall s", "ratio", "user s", "sys s",
                "ratio", "db syn", "fs syn", "commits");
    for (const CostRow& row : rows) {
        const auto ratio = [](double r) { return r > 0 ? QByteArray::number(r, 'f', 2) : QByteArray(); };
        std::printf("  %-34s %7.2f %6s %7.2f %7.2f %6s %6lld %6lld %7lld\n", row.what, row.wall,
                    ratio(row.ratio).constData(), seconds(row.cost.processor.userNanoseconds),
                    seconds(row.cost.processor.systemNanoseconds), ratio(row.processorRatio).constData(),
                    static_cast<long long>(row.cost.syncs.databaseSyncs),
                    static_cast<long long>(row.cost.syncs.fileSyncs),
                    static_cast<long long>(row.cost.syncs.commits));
    }
}

// The median of each cell of the repetitions' tables.
QList<CostRow> medianCosts(const QList<Repetition>& reps) {
    QList<QList<CostRow>> tables;
    for (const Repetition& rep : reps) tables.append(costRows(rep));
    QList<CostRow> out = tables.front();
    const auto median = [&tables](qsizetype row, auto field) {
        QList<double> values;
        for (const QList<CostRow>& table : tables) values.append(double(field(table[row])));
        std::sort(values.begin(), values.end());
        const qsizetype n = values.size();
        return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    };
    for (qsizetype i = 0; i < out.size(); ++i) {
        CostRow& m = out[i];
        m.wall = median(i, [](const CostRow& r) { return r.wall; });
        m.ratio = median(i, [](const CostRow& r) { return r.ratio; });
        m.processorRatio = median(i, [](const CostRow& r) { return r.processorRatio; });
        m.cost.processor.userNanoseconds =
            qint64(median(i, [](const CostRow& r) { return r.cost.processor.userNanoseconds; }));
        m.cost.processor.systemNanoseconds =
            qint64(median(i, [](const CostRow& r) { return r.cost.processor.systemNanoseconds; }));
        m.cost.syncs.databaseSyncs =
            qint64(median(i, [](const CostRow& r) { return r.cost.syncs.databaseSyncs; }));
        m.cost.syncs.fileSyncs = qint64(median(i, [](const CostRow& r) { return r.cost.syncs.fileSyncs; }));
        m.cost.syncs.commits = qint64(median(i, [](const CostRow& r) { return r.cost.syncs.commits; }));
    }
    return out;
}

Repetition repeat(const Options& options, int number) {
    const QDir dir(options.dir);
    const QString work = dir.filePath("work");
    QDir(work).removeRecursively();
    QDir().mkpath(work);
    QStringList copied{QStringLiteral("-a")};
    for (const QString& folder : pairFolders(dir)) copied.append(dir.filePath(folder));
    run(QStringLiteral("cp"), copied << work + "/");
    flushFileSystemOf(work);

    Repetition rep;
    const QString measured = work + "/measure.txt";
    QStringList child{QStringLiteral("--convert-child"), work + "/old", work + "/new", measured};
    if (options.oneThread) child.append(QStringLiteral("--one-thread"));
    run(QCoreApplication::applicationFilePath(), child, work + "/child.log");
    QFile file(measured);
    if (!file.open(QIODevice::ReadOnly)) fail(QStringLiteral("no measure from the conversion"));
    rep.conversion = ConversionMeasure::fromText(QString::fromUtf8(file.readAll()));
    // Only a whole conversion is measured: one that passed over work did less than an office's.
    if (rep.conversion.resultState != u"Done")
        fail(QStringLiteral("the conversion ended %1 (a pair generated by an earlier bench names its own "
                            "folder: remove %2/old and %2/new to generate it again):\n%3")
                 .arg(rep.conversion.resultState, options.dir, rep.conversion.resultText));
    if (!QFile::exists(outsidePreset(work + "/old", true)))
        fail(QStringLiteral("the conversion left the outside preset %1 alone")
                 .arg(outsidePreset(work + "/old")));

    const QStringList entries = copiedEntries(work + "/old");
    const QStringList databases = oldDatabases(work + "/old");
    rep.copy = FloorMeasure::copy(work + "/old", entries, work + "/floor-copy");
    rep.load = FloorMeasure::load(databases, work + "/floor.sqlite");
    QDir(work + "/floor-copy").removeRecursively();
    QFile::remove(work + "/floor.sqlite");
    flushFileSystemOf(work);

    rep.directCopy = costed(rep.directCopyCost, [&] {
        return FloorMeasure::copyDirect(work + "/old", entries, work + "/floor-copy");
    });
    rep.syncNanoseconds = costed(rep.syncCost, [&] {
        SyncCounter::countFileSync();
        return FloorMeasure::syncFileSystem(work + "/floor-copy");
    });
    QDir(work + "/floor-copy").removeRecursively();
    rep.bareLoad = FloorMeasure::load(databases, work + "/floor.sqlite", true);
    QFile::remove(work + "/floor.sqlite");
    // The durable load fills copies of the pristine new databases, on the disk before it starts.
    const QString main = work + "/durable-main.mdb", mail = work + "/durable-mail.mdb";
    if (!QFile::copy(dir.filePath("new/db/C7VmrDB.mdb"), main) ||
        !QFile::copy(dir.filePath("new/db/C7VmrMailDB.mdb"), mail))
        fail(QStringLiteral("cannot copy the new databases for the durable floor"));
    flushFileSystemOf(work);
    rep.durableLoad = costed(rep.durableLoadCost, [&] {
        return FloorMeasure::loadDurable(durableTargets(databases, main, mail));
    });
    QFile::remove(main);
    QFile::remove(mail);

    std::printf("rep %d:\n", number);
    printCosts(costRows(rep));
    std::printf(
        "  peak RSS %lld MB, heap per file %.0f B; floor %.2f s (cp -a %.2f, load %.2f), ratio %.2f; "
        "physical limit %.2f s, ratio %.2f\n",
        rep.conversion.peakRssKilobytes / 1024, rep.heapPerFile(), seconds(rep.floor()),
        seconds(rep.copy.nanoseconds), seconds(rep.load.nanoseconds), rep.ratio(),
        seconds(rep.physicalLimit()), rep.ratioTo(rep.physicalLimit()));
    std::fflush(stdout);
    return rep;
}

struct Spread {
    double median, low, high;
};

Spread spreadOf(QList<double> values) {
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

template <class Value>
Spread spreadOf(const QList<Repetition>& reps, Value value) {
    QList<double> values;
    for (const Repetition& rep : reps) values.append(value(rep));
    return spreadOf(values);
}

void printSpread(const char* what, const Spread& s, const char* unit = " s") {
    std::printf("  %-34s %9.2f%s  [%.2f .. %.2f]\n", what, s.median, unit, s.low, s.high);
}

// Median over the repetitions of each named timing (its wall time, or another of its times), slowest
// first.
QList<std::pair<QString, double>> medians(
    const QList<Repetition>& reps, QList<ConversionMeasure::Timing> ConversionMeasure::*list,
    qint64 ConversionMeasure::Timing::*time = &ConversionMeasure::Timing::nanoseconds) {
    QMap<QString, QList<double>> byName;
    for (const Repetition& rep : reps) {
        QMap<QString, double> sums;  // a procedure run twice in a run counts once, with both times
        for (const ConversionMeasure::Timing& t : rep.conversion.*list)
            sums[t.stage.isEmpty() ? t.name : t.stage + " " + t.name] += seconds(t.*time);
        for (auto it = sums.cbegin(); it != sums.cend(); ++it) byName[it.key()].append(it.value());
    }
    QList<std::pair<QString, double>> out;
    for (auto it = byName.cbegin(); it != byName.cend(); ++it)
        out.append({it.key(), spreadOf(it.value()).median});
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return out;
}

void printInOrder(const char* title, const QList<Repetition>& reps,
                  QList<ConversionMeasure::Timing> ConversionMeasure::*list) {
    std::printf("%s (median s):\n", title);
    const QList<std::pair<QString, double>> sorted = medians(reps, list);
    // Call order of the first repetition, which the medians keep.
    for (const ConversionMeasure::Timing& t : reps.front().conversion.*list) {
        const QString name = t.stage.isEmpty() ? t.name : t.stage + " " + t.name;
        for (const auto& [key, value] : sorted)
            if (key == name) std::printf("  %-34s %9.2f\n", qPrintable(name), value);
    }
}

// The old table a database procedure's timing names ("Stage [Class.Procedure] table"): empty for a
// procedure of another stage or one that names none.
QString tableOfProcedure(const ConversionMeasure::Timing& t) {
    if (!kDatabaseStages.contains(t.stage)) return QString();
    const qsizetype end = t.name.lastIndexOf(QStringLiteral("] "));
    return end < 0 ? QString() : t.name.mid(end + 2).trimmed();
}

// Whether the durable load's source table is the procedure's table or one of its per-branch copies
// (the name followed by a number).
bool isLoadedAs(const QString& source, const QString& table) {
    if (!source.startsWith(table, Qt::CaseInsensitive)) return false;
    const QStringView rest = QStringView(source).mid(table.size());
    return rest.size() <= 3 && std::all_of(rest.begin(), rest.end(), [](QChar c) { return c.isDigit(); });
}

// What the durable load took for the rows of a procedure's tables; 0 where it names none loaded. A
// table already in counted (when given) adds nothing, and each one added goes into it.
qint64 tableLoadOf(const Repetition& rep, const QString& table, QSet<QString>* counted = nullptr) {
    qint64 sum = 0;
    if (table.isEmpty()) return sum;
    const QMap<QString, qint64>& loaded = rep.durableLoad.tableNanoseconds;
    for (auto it = loaded.cbegin(); it != loaded.cend(); ++it) {
        if (!isLoadedAs(it.key(), table)) continue;
        if (counted && counted->contains(it.key())) continue;
        if (counted) counted->insert(it.key());
        sum += it.value();
    }
    return sum;
}

// The database procedures split in two: those whose tables the durable load copies too (their time
// and that copy's), and the others (passes over rows already converted, look-ups, settings).
struct DatabaseSplit {
    double withTables = 0, theirLoad = 0, without = 0;
};

DatabaseSplit databaseSplit(const Repetition& rep) {
    DatabaseSplit split;
    QSet<QString> counted;
    for (const ConversionMeasure::Timing& t : rep.conversion.procedures) {
        if (!kDatabaseStages.contains(t.stage)) continue;
        const QString table = tableOfProcedure(t);
        if (tableLoadOf(rep, table) == 0) {
            split.without += seconds(t.nanoseconds);
            continue;
        }
        split.withTables += seconds(t.nanoseconds);
        split.theirLoad += seconds(tableLoadOf(rep, table, &counted));
    }
    return split;
}

// The slowest procedures: beside the wall time, the converting thread's processor time in it, so that
// work shows apart from waiting; beside a database procedure, the durable load of the rows of its
// tables and the ratio, so that what a procedure does above copying its rows shows apart from the rest.
void printSlowestProcedures(const QList<Repetition>& reps) {
    std::printf(
        "slowest procedures (median s: wall, the converting thread's processor time; a database "
        "procedure's tables in the durable load, ratio):\n");
    QMap<QString, QString> tables;  // label -> its table
    for (const Repetition& rep : reps)
        for (const ConversionMeasure::Timing& t : rep.conversion.procedures)
            tables.insert(t.stage.isEmpty() ? t.name : t.stage + " " + t.name, tableOfProcedure(t));
    const QList<std::pair<QString, double>> procedures = medians(reps, &ConversionMeasure::procedures);
    QMap<QString, double> worked;  // label -> the converting thread's processor time
    for (const auto& [label, time] :
         medians(reps, &ConversionMeasure::procedures, &ConversionMeasure::Timing::threadNanoseconds))
        worked.insert(label, time);
    for (int i = 0; i < std::min<qsizetype>(10, procedures.size()); ++i) {
        const auto& [label, time] = procedures[i];
        const QString table = tables.value(label);
        const double load =
            spreadOf(reps, [&table](const Repetition& r) { return seconds(tableLoadOf(r, table)); }).median;
        std::printf("  %2d. %-60s %9.3f %9.3f", i + 1, qPrintable(label), time, worked.value(label));
        if (load > 0) std::printf(" %9.3f %6.2f", load, time / load);
        std::printf("\n");
    }
    const auto procedureTime = [](qint64 ConversionMeasure::Timing::*time) {
        return [time](const Repetition& r) {
            double sum = 0;
            for (const ConversionMeasure::Timing& t : r.conversion.procedures) sum += seconds(t.*time);
            return sum;
        };
    };
    const Spread wall = spreadOf(reps, procedureTime(&ConversionMeasure::Timing::nanoseconds));
    const Spread thread = spreadOf(reps, procedureTime(&ConversionMeasure::Timing::threadNanoseconds));
    std::printf(
        "all procedures (median s): %.2f, of which the converting thread worked %.2f; the rest it waited "
        "for the row lane, the copy workers and the disk\n",
        wall.median, thread.median);
    const Spread with = spreadOf(reps, [](const Repetition& r) { return databaseSplit(r).withTables; });
    const Spread load = spreadOf(reps, [](const Repetition& r) { return databaseSplit(r).theirLoad; });
    const Spread ratio = spreadOf(reps, [](const Repetition& r) {
        const DatabaseSplit split = databaseSplit(r);
        return split.theirLoad > 0 ? split.withTables / split.theirLoad : 0;
    });
    const Spread without = spreadOf(reps, [](const Repetition& r) { return databaseSplit(r).without; });
    const Spread commits =
        spreadOf(reps, [](const Repetition& r) { return seconds(r.durableLoad.commitNanoseconds); });
    std::printf(
        "database procedures (median s): those whose tables the durable load copies %.2f against "
        "%.2f for that copy (ratio %.2f [%.2f .. %.2f]); the others %.2f. The durable load's "
        "commits, %.2f, are in no table's time\n",
        with.median, load.median, ratio.median, ratio.low, ratio.high, without.median, commits.median);
}

void summarize(const QList<Repetition>& reps) {
    std::printf("\nover %lld repetitions, the median of each cell:\n", static_cast<long long>(reps.size()));
    printCosts(medianCosts(reps));
    std::printf("\nover %lld repetitions: median [min .. max]\n", static_cast<long long>(reps.size()));
    printSpread("conversion (scan + run)", spreadOf(reps, [](const Repetition& r) {
                    return seconds(r.conversion.conversionNanoseconds());
                }));
    printSpread("floor (copy + load)",
                spreadOf(reps, [](const Repetition& r) { return seconds(r.floor()); }));
    printSpread("  copy", spreadOf(reps, [](const Repetition& r) { return seconds(r.copy.nanoseconds); }));
    printSpread("  load", spreadOf(reps, [](const Repetition& r) { return seconds(r.load.nanoseconds); }));
    printSpread("ratio", spreadOf(reps, [](const Repetition& r) { return r.ratio(); }), "  ");
    printSpread("physical limit (direct copy + bare load)",
                spreadOf(reps, [](const Repetition& r) { return seconds(r.physicalLimit()); }));
    printSpread("  direct copy",
                spreadOf(reps, [](const Repetition& r) { return seconds(r.directCopy.nanoseconds); }));
    printSpread("  bare load",
                spreadOf(reps, [](const Repetition& r) { return seconds(r.bareLoad.nanoseconds); }));
    printSpread("ratio to the physical limit",
                spreadOf(reps, [](const Repetition& r) { return r.ratioTo(r.physicalLimit()); }), "  ");
    printSpread("durable floor (copy + sync + load)",
                spreadOf(reps, [](const Repetition& r) { return seconds(r.durableFloor()); }));
    printSpread("  sync of the copy",
                spreadOf(reps, [](const Repetition& r) { return seconds(r.syncNanoseconds); }));
    printSpread("  durable load",
                spreadOf(reps, [](const Repetition& r) { return seconds(r.durableLoad.nanoseconds); }));
    printSpread("ratio to the durable floor",
                spreadOf(reps, [](const Repetition& r) { return r.ratioTo(r.durableFloor()); }), "  ");
    printSpread("processor time of the conversion",
                spreadOf(reps, [](const Repetition& r) { return seconds(r.conversion.processor.total()); }));
    printSpread("peak RSS of the conversion (MB)",
                spreadOf(reps, [](const Repetition& r) { return r.conversion.peakRssKilobytes / 1024.0; }),
                "   ");
    const struct {
        const char* what;
        qint64 ConversionMeasure::*bytes;
    } heaps[] = {{"heap before the scan (MB)", &ConversionMeasure::heapBeforeScanBytes},
                 {"heap after the scan (MB)", &ConversionMeasure::heapAfterScanBytes},
                 {"peak heap of the run (MB)", &ConversionMeasure::heapPeakBytes}};
    for (const auto& heap : heaps) {
        const auto megabytes = [&heap](const Repetition& r) { return r.conversion.*heap.bytes / 1048576.0; };
        printSpread(heap.what, spreadOf(reps, megabytes), "   ");
    }
    printSpread("heap per file (B, peak less before)",
                spreadOf(reps, [](const Repetition& r) { return r.heapPerFile(); }), "   ");
    printSpread("SQLite page caches at most (MB)",
                spreadOf(reps, [](const Repetition& r) { return r.conversion.cachePeakBytes / 1048576.0; }),
                "   ");
    printSpread("pages spilled in the middle of a batch",
                spreadOf(reps, [](const Repetition& r) { return double(r.conversion.cacheSpilledPages); }),
                "   ");
    const Repetition& first = reps.front();
    std::printf("floor data: %lld files, %.1f MB copied; %lld rows of %lld tables loaded\n",
                static_cast<long long>(first.copy.files), first.copy.bytes / 1048576.0,
                static_cast<long long>(first.load.rows), static_cast<long long>(first.load.tables));
    std::printf("durable load: %lld rows into the new tables, %lld of them refused by a key\n",
                static_cast<long long>(first.durableLoad.rows),
                static_cast<long long>(first.durableLoad.rejected));
    printInOrder("wizard steps", reps, &ConversionMeasure::steps);
    printInOrder("operations", reps, &ConversionMeasure::operations);
    printInOrder("stages", reps, &ConversionMeasure::stages);
    printSlowestProcedures(reps);
    std::printf(
        "result: %s; wizard pauses not waited: %d; passed over: %s\n",
        qPrintable(first.conversion.resultState), first.conversion.waitsSkipped,
        first.conversion.passedOver.isEmpty() ? "none" : qPrintable(first.conversion.passedOver.join(u',')));
}

void dump(const Options& options) {
    const QString folder = QDir(options.dir).filePath("work/new");
    QElapsedTimer timer;
    timer.start();
    const QByteArray text = InstallationSnapshot::take(folder).toText().toUtf8();
    QFile file(options.dump);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        fail(QStringLiteral("cannot write ") + options.dump);
    std::printf("snapshot of %s written to %s (%.1f s)\n", qPrintable(folder), qPrintable(options.dump),
                seconds(timer.nsecsElapsed()));
}

int convertChild(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 6) jet::RowLane::setEnabled(false);  // --one-thread
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const ConversionMeasure measure = HeadlessWizardRun::run(arguments[2], arguments[3]);
    QFile file(arguments[4]);
    const QByteArray text = measure.toText().toUtf8();
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    vb::keepLocalZone();
    InstallProgramCores();
    QtMessageBox::install();
    if ((argc == 5 || argc == 6) && qstrcmp(argv[1], "--convert-child") == 0) return convertChild(argc, argv);
    QCoreApplication app(argc, argv);
    try {
        SyncCounter::install(false);
        const Options options = parse(app.arguments().mid(1));
        QDir().mkpath(options.dir);
        // Repetitions convert in DIR/work, whose path the converted settings name: one run at a time.
        QLockFile lock(QDir(options.dir).filePath("bench.lock"));
        if (!lock.tryLock(0)) fail(QStringLiteral("another convert_bench is using ") + options.dir);
        ensurePair(options);
        std::printf("new rows: %s\n", options.oneThread
                                          ? "written by the thread that builds them (--one-thread)"
                                          : "handed to the row lane");
        QList<Repetition> reps;
        for (int n = 1; n <= options.reps; ++n) reps.append(repeat(options, n));
        summarize(reps);
        if (!options.dump.isEmpty()) dump(options);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "convert_bench: %s\n", e.what());
        return 1;
    }
}
