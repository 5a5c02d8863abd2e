/*
 * Hands a test its own database file by copying a master that is built the first time a schema and
 * number of branches are asked for. The master's path is looked up by a name made of both, so
 * later calls go straight to the copy.
 */
#include "tests/schemas/SchemaCopy.h"

#include "platform/fs/FileSystem.h"
#include "platform/jet/DbEngine.h"
#include "tests/support/TempDir.h"
#include "tools/mkinstall/SchemaBuilder.h"
#include "tools/mkinstall/SchemaSource.h"

#include <QFile>
#include <QHash>

#include <memory>
#include <stdexcept>

namespace {

// The built file of a schema and number of branches, made on first use; the folder holding them goes
// when the process ends.
QString builtFile(const QString& schema, int branches) {
    static const auto folder = std::make_unique<TempDir>();
    static QHash<QString, QString> built;
    const QString name = schema + QLatin1Char('-') + QString::number(branches) + QStringLiteral(".mdb");
    const auto found = built.constFind(name);
    if (found != built.constEnd()) return *found;
    jet::Database db = jet::CreateDatabase(folder->windows() + name);
    SchemaBuilder(SchemaSource::text(schema)).build(db, branches);
    // Closed before its path is recorded, so a copy reads a finished file and a build that throws
    // leaves no entry.
    db.Close();
    return *built.insert(name, folder->nativeFile(name));
}

}  // namespace

jet::Database SchemaCopy::create(const QString& path, const QString& schema, int branches) {
    const QString source = builtFile(schema, branches);
    const QString target = fs::toNative(path);
    // QFile::copy does not overwrite, so an existing target and a failed copy end in the same
    // error.
    if (QFile::exists(target) || !QFile::copy(source, target))
        throw std::runtime_error("cannot copy the built schema to " + target.toStdString());
    return jet::OpenDatabase(path);
}
