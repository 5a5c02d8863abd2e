#include "platform/profile/PrivateProfile.h"

#include "platform/profile/ProfileCache.h"

#include <functional>

namespace profile {
namespace {

IniDocument read(const QString& file) {
    return ProfileCache::shared().document(file);
}

// The file is written only when the edit changed something.
void edit(const QString& file, const std::function<bool(IniDocument&)>& change) {
    if (ProfileCache::shared().editGathered(file, change)) return;
    IniDocument doc = read(file);
    if (change(doc)) ProfileCache::shared().write(file, doc);
}

}  // namespace

QString getString(const QString& file, const QString& section, const QString& key,
                  const QString& defaultValue) {
    return read(file).stringValue(section, key, defaultValue);
}

int getInt(const QString& file, const QString& section, const QString& key, int defaultValue) {
    return read(file).intValue(section, key, defaultValue);
}

QStringList getSection(const QString& file, const QString& section) {
    return read(file).sectionLines(section);
}

QStringList getSectionNames(const QString& file) {
    return read(file).sectionNames();
}

void writeString(const QString& file, const QString& section, const QString& key, const QString& value) {
    edit(file, [&](IniDocument& doc) { return doc.setValue(section, key, value); });
}

void writeSection(const QString& file, const QString& section, const QStringList& lines) {
    edit(file, [&](IniDocument& doc) { return doc.setSectionLines(section, lines); });
}

void deleteKey(const QString& file, const QString& section, const QString& key) {
    edit(file, [&](IniDocument& doc) { return doc.removeKey(section, key); });
}

void deleteSection(const QString& file, const QString& section) {
    edit(file, [&](IniDocument& doc) { return doc.removeSection(section); });
}

}  // namespace profile
