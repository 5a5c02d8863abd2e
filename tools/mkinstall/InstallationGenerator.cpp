/*
 * Runs the whole job in a fixed order: check the options, prepare both folders, write the old
 * installation, then the new one. The seed is turned into a separate random stream per part by
 * fork(), so a change in what one part draws leaves the others as they were. On the old side the
 * main database comes first, because the list of property files it yields goes into the data
 * folders; the parts that write files then add their counts to the report.
 */
#include "tools/mkinstall/InstallationGenerator.h"

#include "platform/fs/FileSystem.h"
#include "platform/jet/DbEngine.h"
#include "tools/mkinstall/Conventions.h"
#include "tools/mkinstall/DataFolders.h"
#include "tools/mkinstall/NewInstallation.h"
#include "tools/mkinstall/OldLayoutFiles.h"
#include "tools/mkinstall/OldMainData.h"
#include "tools/mkinstall/OldPublishedFiles.h"
#include "tools/mkinstall/OldSettings.h"
#include "tools/mkinstall/OldSystemSettings.h"
#include "tools/mkinstall/SchemaSource.h"
#include "tools/mkinstall/TableFiller.h"
#include "tools/mkinstall/TargetFolder.h"
#include "tools/mkinstall/ZoneEdgeRows.h"

#include <QElapsedTimer>

#include <stdexcept>

namespace {

void check(const GeneratorOptions& options) {
    if (options.branches < 1 || options.branches > InstallationGenerator::kMaxBranches)
        throw std::runtime_error("--branches must lie between 1 and 1000");
    if (options.scale < 1) throw std::runtime_error("--scale must be 1 or more");
    if (TargetFolder::overlaps(options.oldFolder, options.newFolder))
        throw std::runtime_error("the old and the new folder must be apart, neither inside the other");
}

}  // namespace

GeneratorReport InstallationGenerator::run(const GeneratorOptions& options) {
    // Has to come before prepare(), so that refused options leave both folders untouched.
    check(options);
    QElapsedTimer timer;
    timer.start();
    const QString oldRoot =
        TargetFolder::prepare(options.oldFolder, Conventions::oldMainDatabase(), options.overwrite);
    const QString newRoot =
        TargetFolder::prepare(options.newFolder, Conventions::newMainDatabase(), options.overwrite);
    GeneratorReport report;
    writeOld(oldRoot, options, report);
    NewInstallation(newRoot, Prng(options.seed).fork(2)).write();
    report.milliseconds = timer.elapsed();
    return report;
}

void InstallationGenerator::writeOld(const QString& root, const GeneratorOptions& options,
                                     GeneratorReport& report) {
    const Prng rng(options.seed);
    fs::createFolderPath(root + QStringLiteral("db"));
    SchemaBuilder schema(SchemaSource::text(QStringLiteral("C6VmrDB")));
    // Narrowed before build(), and the same schema goes on to OldMainData and ZoneEdgeRows, so all
    // three work from the same set of tables.
    if (options.early)
        schema = schema.without(Conventions::laterMainTables(), Conventions::laterMainColumns());
    jet::Database db = jet::CreateDatabase(root + Conventions::oldMainDatabase(), Conventions::oldPassword());
    schema.build(db, options.branches);
    OldMainData data(db, schema, options.branches, options.scale, rng.fork(1));
    data.fill();
    if (options.zoneEdges) ZoneEdgeRows::place(db, schema, options.branches);
    db.Close();
    writeOldMail(root, options);

    // Fork numbers must stay different from one another across the whole run: 2 belongs to the new
    // installation and 5 to the mail database. A number used twice would give two parts the same
    // random values.
    DataFolders folders(root, rng.fork(3));
    folders.writeOldData(data.propertyFiles(), filesFor(options.scale));
    OldSettings settings(root, rng.fork(4));
    settings.write();
    OldPublishedFiles published(root, options.branches, rng.fork(Prng::salt(QStringLiteral("published"))));
    published.write();
    OldSystemSettings systemSettings(root, rng.fork(7));
    systemSettings.write();
    OldLayoutFiles layouts(root, rng.fork(8));
    layouts.write();

    const OldMainData::Login admin = OldMainData::administrator();
    report.adminName = admin.name;
    report.adminPassword = admin.password;
    report.properties = data.properties();
    report.customers = data.customers();
    report.files = folders.filesWritten() + settings.filesWritten() + published.filesWritten();
    report.files += systemSettings.filesWritten();
    report.files += layouts.filesWritten();
}

void InstallationGenerator::writeOldMail(const QString& root, const GeneratorOptions& options) {
    SchemaBuilder schema(SchemaSource::text(QStringLiteral("C6VmrMailDB")));
    if (options.early) schema = schema.without(Conventions::laterMailTables(), {});
    jet::Database db = jet::CreateDatabase(root + Conventions::oldMailDatabase(), Conventions::oldPassword());
    schema.build(db, options.branches);
    Prng rng = Prng(options.seed).fork(5);
    // Rows per table, and per branch where a table exists once for each: with 3 branches and scale
    // 2 such a table gets 3 x 10 rows in all, a shared one 10.
    const int rows = 5 * options.scale;
    for (const jet::DdlTable& table : schema.script().tables) {
        const bool perBranch = schema.perBranchTables().contains(table.name);
        for (int branch = 0; branch < (perBranch ? options.branches : 1); ++branch)
            TableFiller::fill(db, table, SchemaBuilder::branchTable(table.name, branch), rows, rng,
                              [&](int row, RowWriter& w, Prng&) {
                                  // Deals the accounts out to the branches in turn: with 3
                                  // branches, rows 0 to 4 get 0, 1, 2, 0, 1. With more branches
                                  // than rows the last ones get none.
                                  if (table.name == u"メールアカウントマスタ")
                                      w.set(QStringLiteral("分割番号"), row % options.branches);
                              });
    }
    if (options.zoneEdges) ZoneEdgeRows::place(db, schema, options.branches);
    db.Close();
}
