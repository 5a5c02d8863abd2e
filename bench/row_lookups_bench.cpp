// Times the table procedures whose rows look up a side table (properties with their picture summary,
// costs, sent lists, the picture-summary check) on a generated installation, against the floor of
// reading the same source rows through the engine in the same run. Optionally writes the converted
// rows of those tables to a file, so that two builds can be compared row for row.
// Usage: row_lookups_bench <scale> <work folder> [dump file]
#include "GeneratedPair.h"
#include "dbconv/cZelkDbConvertCore.h"
#include "platform/fs/FileSystem.h"
#include "platform/jet/DbEngine.h"
#include "platform/vb/Conversion.h"
#include "services/cFastAddStringEx.h"
#include "services/cGroupItems.h"
#include "services/cLogger2.h"
#include "services/cProcessProgress.h"
#include "tools/mkinstall/Conventions.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// One call to time and the old tables it is set against. The floor reads the sources from the old
// main database, so they must be tables of that one; with no sources the floor stays 0 and the
// ratio is printed as 0.0.
struct Step {
    const char* name;
    std::function<void(cZelkDbConvertCore&)> run;
    QStringList sources;     // old tables whose rows the floor reads
    bool dumpCodes = false;  // the picture summaries of the property tables are dumped after it
};

// Gives nanoseconds, not milliseconds; the caller divides by 1e6. The clock starts before the
// query is opened, so the cost of opening counts towards the floor as well as the walk over the
// rows. Each value is fetched and tested for Null, and the count in sink exists only so that the
// reads have a use.
qint64 readAll(jet::Database& db, const QString& table) {
    QElapsedTimer clock;
    clock.start();
    jet::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM [") + table + QLatin1Char(']'));
    // The field list is taken once, before the loop; each field then gives the value of whatever
    // row the record set stands on.
    const QList<jet::Field> fields = rs.Fields();
    qint64 sink = 0;
    for (; !rs.Eof(); rs.MoveNext())
        for (const jet::Field& field : fields) sink += field.Value().isNull() ? 0 : 1;
    (void)sink;
    return clock.nsecsElapsed();
}

// Does nothing when there is no dump stream, so the callers need not ask whether a dump was
// wanted. Each table starts with a heading line of its name and columns, then one line per row
// with the values joined by "|".
void dumpRows(QTextStream* out, jet::Database& db, const QString& table, const QString& columns) {
    if (!out) return;
    jet::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM [") +
                                         table + QLatin1Char(']'));
    const QList<jet::Field> fields = rs.Fields();
    *out << "== " << table << " " << columns << "\n";
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList values;
        for (const jet::Field& field : fields) {
            const QVariant value = field.Value();
            // Null gets a mark of its own, so that a row holding Null and one holding an empty
            // text differ in the dump.
            values << (value.isNull() ? QStringLiteral("<null>") : vb::Text(value));
        }
        *out << values.join(QLatin1Char('|')) << "\n";
    }
}

}  // namespace

// Returns 2 when the scale or the folder is missing and 0 after a full run; the ratios are only
// printed and do not affect the exit code.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: row_lookups_bench <scale> <work folder> [dump file]\n");
        return 2;
    }
    const int scale = QString::fromLocal8Bit(argv[1]).toInt();
    const QString work = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    // The folder name carries the scale, so scale 10 uses gen10 and scale 50 uses gen50, while the
    // run folder has the same name for every scale.
    const QString generated = work + QStringLiteral("/gen") + QString::number(scale);
    GeneratorOptions options;
    // The heading printed before the results says "3 branches" as fixed text, so a change here
    // needs the same change there.
    options.branches = 3;
    options.scale = scale;
    const QString run = work + QStringLiteral("/run");
    // Has to come before the databases are opened: the old ones are opened from the generated
    // folder and the new ones from the run folder.
    bench::preparePair(generated, options, run);

    // Both folders end in a backslash because the database names are appended to them directly.
    const QString oldFolder = fs::toWindows(generated + QStringLiteral("/old")) + QLatin1Char('\\');
    const QString newFolder = fs::toWindows(run) + QLatin1Char('\\');
    const QString oldPassword = QStringLiteral(";pwd=") + Conventions::oldPassword();
    const QString newPassword = QStringLiteral(";pwd=") + Conventions::newPassword();
    jet::Database oldDb = jet::OpenDatabase(oldFolder + Conventions::oldMainDatabase(), oldPassword);
    jet::Database newDb = jet::OpenDatabase(newFolder + Conventions::newMainDatabase(), newPassword);
    jet::Database oldMail = jet::OpenDatabase(oldFolder + Conventions::oldMailDatabase(), oldPassword);
    jet::Database newMail = jet::OpenDatabase(newFolder + Conventions::newMailDatabase(), newPassword);
    jet::Database support =
        jet::OpenDatabase(newFolder + Conventions::supportDatabase(), QStringLiteral(";pwd="));

    // The procedures' records go to run.log beside the copy, their result text to result.txt.
    Logger().setOutputPath(fs::toWindows(work) + QStringLiteral("\\run.log"));
    Logger().setOutputLevel(cLogger2::Info);
    Logger().setAllowOutput(true);

    // One core serves all the steps, so its databases, lists and paths are set once, before the
    // first step runs.
    cZelkDbConvertCore core;
    core.setOldDatabase(oldDb);
    core.setNewDatabase(newDb);
    core.setOldMailDatabase(oldMail);
    core.setNewMailDatabase(newMail);
    core.setConvertDatabase(support);
    // The progress object gets a callback that does nothing, as no window is shown here.
    core.setProcessProgress(std::make_shared<cProcessProgress>([] {}));
    core.setOldApplicationFiles(std::make_shared<cGroupItems>());
    core.setProcessedSourceFiles(std::make_shared<cGroupItems>());
    core.setProcessedTargetFiles(std::make_shared<cGroupItems>());
    core.setOldApplicationPath(oldFolder);
    core.setConvertEdition(2);

    const QStringList sentLists = {QStringLiteral("送信済みリスト"), QStringLiteral("送信済みリスト1"),
                                   QStringLiteral("送信済みリスト2")};
    // The order matters: the steps share one core and one new database, so what a step leaves
    // there is present for those after it. The dump flag stands on the second step of each
    // property pair because dumpCodes writes both tables, once after both are converted and again
    // after both are checked.
    const Step steps[] = {
        {"Do共通定義", [](cZelkDbConvertCore& c) { c.Do共通定義(); }, {}},
        {"Do物件(T_取扱物件)",
         [](cZelkDbConvertCore& c) { c.Do物件(QStringLiteral("T_取扱物件")); },
         {QStringLiteral("T_取扱物件")}},
        {"Do物件(T_不要物件)",
         [](cZelkDbConvertCore& c) { c.Do物件(QStringLiteral("T_不要物件")); },
         {QStringLiteral("T_不要物件")},
         true},
        {"Do諸費用", [](cZelkDbConvertCore& c) { c.Do諸費用(); }, {QStringLiteral("諸費用マスタ")}},
        {"Do送信済み", [](cZelkDbConvertCore& c) { c.Do送信済み(); }, sentLists},
        {"Do画像マスタ", [](cZelkDbConvertCore& c) { c.Do画像マスタ(); }, {QStringLiteral("画像マスタ")}},
        {"BukkenMastDataCheck(T_取扱物件)",
         [](cZelkDbConvertCore& c) { c.BukkenMastDataCheck(QStringLiteral("T_取扱物件")); },
         {QStringLiteral("T_取扱物件")}},
        {"BukkenMastDataCheck(T_不要物件)",
         [](cZelkDbConvertCore& c) { c.BukkenMastDataCheck(QStringLiteral("T_不要物件")); },
         {QStringLiteral("T_不要物件")},
         true},
    };
    QFile dumpFile(argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString());
    // Stays null without a third argument or when the file can't be opened, and the run then goes
    // on without a dump. Declared after dumpFile so that it is destroyed first and can flush its
    // text into a file that still exists.
    std::unique_ptr<QTextStream> dump;
    if (argc > 3 && dumpFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        dump = std::make_unique<QTextStream>(&dumpFile);
    const QString codes = QStringLiteral("物件番号,画像有無コード,画像公開方式");
    const auto dumpCodes = [&] {
        for (const char* table : {"T_取扱物件", "T_不要物件"})
            dumpRows(dump.get(), newDb, QString::fromUtf8(table), codes);
    };
    std::printf("scale %d, 3 branches\n%-34s %10s %10s %7s\n", scale, "procedure", "ms", "floor ms", "ratio");
    for (const Step& step : steps) {
        QElapsedTimer clock;
        clock.start();
        step.run(core);
        const double ms = clock.nsecsElapsed() / 1e6;
        // The floor is read right after the step and summed over its sources. A step of 300 ms
        // with a floor of 20 ms prints 15.0; the sent lists add up three reads.
        double floor = 0;
        for (const QString& table : step.sources) floor += readAll(oldDb, table) / 1e6;
        std::printf("%-34s %10.1f %10.1f %7.1f\n", step.name, ms, floor, floor > 0 ? ms / floor : 0.0);
        // Runs after the clock has been read, so dumping is not counted in the step's time.
        if (step.dumpCodes) dumpCodes();
    }

    QFile result(work + QStringLiteral("/result.txt"));
    if (result.open(QIODevice::WriteOnly | QIODevice::Truncate)) result.write(ResultText().Text().toUtf8());

    // These full rows show the tables as they stand after all the steps, unlike the code dumps
    // taken between them.
    for (const char* table : {"T_取扱物件", "T_不要物件", "T_取扱物件諸費用", "T_不要物件諸費用"})
        dumpRows(dump.get(), newDb, QString::fromUtf8(table), QStringLiteral("*"));
    for (const QString& table : sentLists) dumpRows(dump.get(), newDb, table, QStringLiteral("*"));
    return 0;
}
