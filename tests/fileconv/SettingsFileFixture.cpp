/*
 * Sets up what settings conversions that use databases need: an old and a new database are created
 * in the temporary folder and handed to the core before its property query is initialised. The INI
 * helpers write lists of lines as CP932 files below either installation. Reading goes through the
 * profile layer, so a test sees sections and keys and not raw text.
 */
#include "tests/fileconv/SettingsFileFixture.h"

#include "platform/fs/FileSystem.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/text/Cp932.h"
#include "tests/schemas/SchemaCopy.h"

namespace {

jet::Database makeDatabase(const QString& folder, const QString& schema) {
    return SchemaCopy::create(folder + schema + QStringLiteral(".mdb"), schema, 3);
}

}  // namespace

// temp_ belongs to the base class, which is constructed first, so its folder exists before the
// member initialisers create the databases in it.
SettingsFileFixture::SettingsFileFixture()
    : oldDb_(makeDatabase(temp_.windows(), QStringLiteral("C6VmrDB"))),
      newDb_(makeDatabase(temp_.windows(), QStringLiteral("C7VmrDB"))) {
    core_.setOldDatabase(oldDb_);
    core_.setNewDatabase(newDb_);
    core_.InitPropertySql();
}

void SettingsFileFixture::writeIni(const QString& path, const QStringList& lines) {
    // The join puts CR LF only between lines, so one more ends the last line; an empty list still
    // writes a single CR LF.
    fs::writeFile(path, text::encodeCp932(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

QString SettingsFileFixture::addOldIni(const QString& relative, const QStringList& lines) {
    const QString path = addOldFile(relative);
    writeIni(path, lines);
    return path;
}

QString SettingsFileFixture::addNewIni(const QString& relative, const QStringList& lines) {
    const QString path = addNewFile(relative);
    writeIni(path, lines);
    return path;
}

QString SettingsFileFixture::value(const QString& file, const QString& section, const QString& key) {
    return profile::getString(file, section, key, QStringLiteral("<none>"));
}

QStringList SettingsFileFixture::section(const QString& file, const QString& name) {
    return profile::getSection(file, name);
}

// A missing file gives an empty array, the same answer as an empty file.
QByteArray SettingsFileFixture::bytes(const QString& path) {
    return fs::fileExists(path) ? fs::readFile(path) : QByteArray();
}
