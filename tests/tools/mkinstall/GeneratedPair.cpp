/*
 * Generates a pair of installations into the object's own temporary folder and gives tests ways to
 * read and compare it. The constructor does all the generating; the other methods only read what
 * it left. Two pairs live in different folders, so both the row counts and the file contents are
 * keyed and cleaned in a way that leaves the folder out, and maps from two pairs can be compared
 * directly.
 */
#include "tests/tools/mkinstall/GeneratedPair.h"

#include "platform/fs/FileSystem.h"
#include "platform/fs/Listing.h"
#include "platform/jet/DataType.h"
#include "platform/jet/DbEngine.h"
#include "platform/text/Cp932.h"
#include "tools/mkinstall/Conventions.h"
#include "tools/mkinstall/InstallationGenerator.h"
#include "tools/mkinstall/OldLayoutFiles.h"

GeneratedPair::GeneratedPair(quint64 seed, int branches, bool zoneEdges) {
    GeneratorOptions options;
    options.oldFolder = oldRoot();
    options.newFolder = newRoot();
    options.seed = seed;
    options.branches = branches;
    options.zoneEdges = zoneEdges;
    report_ = InstallationGenerator::run(options);
}

// The password follows from the arguments. A name containing ConvertDB gets an empty one whatever
// the root; otherwise the root must equal oldRoot() exactly, trailing backslash included, or the
// new password is used.
jet::Database GeneratedPair::open(const QString& root, const QString& database) const {
    const bool old = root == oldRoot();
    const QString password = database.contains("ConvertDB") ? QString()
                             : old                          ? Conventions::oldPassword()
                                                            : Conventions::newPassword();
    return jet::OpenDatabase(root + database, ";pwd=" + password);
}

// The query gives one row even for an empty table, so the value is read without asking Eof()
// first.
long GeneratedPair::count(jet::Database& db, const QString& table) {
    jet::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT COUNT(*) AS n FROM [%1]").arg(table));
    return rs.value("n").toLongLong();
}

QMap<QString, long> GeneratedPair::rowCounts() const {
    QMap<QString, long> counts;
    const QList<std::pair<QString, QString>> databases = {{oldRoot(), Conventions::oldMainDatabase()},
                                                          {oldRoot(), Conventions::oldMailDatabase()},
                                                          {newRoot(), Conventions::newMainDatabase()},
                                                          {newRoot(), Conventions::newMailDatabase()},
                                                          {newRoot(), Conventions::supportDatabase()}};
    // The key holds the database name but not its root, as in "db\C6VmrDB.mdb/T_取扱物件", so the
    // names listed above must differ or one count would overwrite another.
    for (const auto& [root, name] : databases) {
        jet::Database db = open(root, name);
        for (const jet::TableDef& table : db.TableDefs())
            if (!(table.Attributes() & jet::dbSystemObject))
                counts[name + "/" + table.Name()] = count(db, table.Name());
    }
    return counts;
}

QMap<QString, QByteArray> GeneratedPair::plainFiles() const {
    QMap<QString, QByteArray> files;
    const QString base = temp_.windows();
    fs::walkTree(base, [&](const QString& folder) {
        for (const QString& name : fs::listFiles(folder)) {
            // Databases are left to rowCounts(), except those with Calender or Stepmail in their
            // name, which are compared byte for byte like the other files.
            if (name.endsWith(".mdb") && !name.contains("Calender") && !name.contains("Stepmail")) continue;
            const QString path = folder + "\\" + name;
            // Settings name the installation folders, which differ between two pairs.
            QByteArray bytes = fs::readFile(path);
            // The search runs on raw bytes, so the paths are encoded as the settings files are.
            // The outside path is derived from the old root and goes first, while that root still
            // stands in the bytes.
            bytes.replace(text::encodeCp932(OldLayoutFiles::outsidePreset(oldRoot())), "<outside>")
                .replace(text::encodeCp932(oldRoot()), "<old>")
                .replace(text::encodeCp932(newRoot()), "<new>");
            // The write time is appended to the content, so a file with the same bytes but another
            // time counts as different.
            files[path.mid(base.size())] = bytes + fs::lastWriteTime(path).toString().toUtf8();
        }
        return true;
    });
    return files;
}
