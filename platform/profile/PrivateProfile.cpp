/*
 * Reads and edits private-profile INI files, one call at a time, by file path. Each read takes the
 * file's document from the shared cache and queries it; each write passes a change to one common
 * routine, which applies it to a gathered document in place or else to a copy that is then written
 * back. Section and key go along with each query or change, so that a refusal can name them.
 */
#include "platform/profile/PrivateProfile.h"

#include "platform/profile/ProfileCache.h"
#include "platform/profile/RefusalNaming.h"

#include <functional>

namespace profile {
namespace {

IniDocument read(const QString& file) {
    return ProfileCache::shared().document(file);
}

// The file is written only when the edit changed something; a refused edit names the file.
void edit(const QString& file, const QString& section, const QString& key,
          const std::function<bool(IniDocument&)>& change) {
    const auto named = [&](IniDocument& doc) {
        return RefusalNaming::run(file, section, key, [&] { return change(doc); });
    };
    // Must come first: while the file is gathered, the edit belongs in the document the gathering
    // holds, and the copy below would bypass it.
    if (ProfileCache::shared().editGathered(file, named)) return;
    IniDocument doc = read(file);
    if (named(doc)) ProfileCache::shared().write(file, doc);
}

}  // namespace

QString getString(const QString& file, const QString& section, const QString& key,
                  const QString& defaultValue) {
    const IniDocument doc = read(file);
    // The default stands for a missing key only: "key=" gives an empty string.
    return RefusalNaming::run(file, section, key,
                              [&] { return doc.stringValue(section, key, defaultValue); });
}

int getInt(const QString& file, const QString& section, const QString& key, int defaultValue) {
    const IniDocument doc = read(file);
    // Here an empty value gives the default too, but "abc" gives 0, and 99999999999 is held to
    // 2147483647.
    return RefusalNaming::run(file, section, key, [&] { return doc.intValue(section, key, defaultValue); });
}

QStringList getSection(const QString& file, const QString& section) {
    const IniDocument doc = read(file);
    return RefusalNaming::run(file, section, QString(), [&] { return doc.sectionLines(section); });
}

SectionValues getSectionValues(const QString& file, const QString& section) {
    const IniDocument doc = read(file);
    SectionValues values =
        RefusalNaming::run(file, section, QString(), [&] { return doc.sectionValues(section); });
    // The document knows no path, so the names are added here, even when the section is missing
    // and the values are empty.
    values.file_ = file;
    values.section_ = section;
    return values;
}

bool lacksSections(const QString& file) {
    return read(file).lacksSections();
}

QStringList getSectionNames(const QString& file) {
    return read(file).sectionNames();
}

void writeString(const QString& file, const QString& section, const QString& key, const QString& value) {
    // The value is stored as given, but reads trim and unquote it: "'a'" comes back as "a".
    edit(file, section, key, [&](IniDocument& doc) { return doc.setValue(section, key, value); });
}

void writeSection(const QString& file, const QString& section, const QStringList& lines) {
    edit(file, section, QString(), [&](IniDocument& doc) { return doc.setSectionLines(section, lines); });
}

void deleteKey(const QString& file, const QString& section, const QString& key) {
    // Duplicates go too, else the next one would become the value that reads find.
    edit(file, section, key, [&](IniDocument& doc) { return doc.removeKey(section, key); });
}

void deleteSection(const QString& file, const QString& section) {
    edit(file, section, QString(), [&](IniDocument& doc) { return doc.removeSection(section); });
}

}  // namespace profile
