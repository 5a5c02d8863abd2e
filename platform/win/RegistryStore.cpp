/*
 * Keeps a registry-like tree of keys and values in an INI file through QSettings. Each key is a
 * settings group below its root's name, marked by an entry of its own, and each value is a text
 * whose prefix tells its type. Lookups first resolve names to the stored spelling, ignoring case,
 * then read or change that entry; changes end in commit(), which writes the file. Groups opened on
 * the shared settings object must be closed again before a full path is used.
 */
#include "platform/win/RegistryStore.h"

#include <QDir>
#include <QHash>
#include <QStandardPaths>
#include <algorithm>

namespace win {

namespace {

// Every existing key holds this entry, so that a key without values is kept; no encoded name equals it.
const QString kKeyMarker = QStringLiteral("%%");
// The prefix keeps the type in the file: the number 255 is stored as "dword:000000ff", the text
// "255" as "sz:255".
const QString kStringPrefix = QStringLiteral("sz:");
const QString kDwordPrefix = QStringLiteral("dword:");

QString rootName(quint32 root) {
    static const QHash<quint32, QString> names = {
        {RegistryStore::ClassesRoot, QStringLiteral("HKEY_CLASSES_ROOT")},
        {RegistryStore::CurrentUser, QStringLiteral("HKEY_CURRENT_USER")},
        {RegistryStore::LocalMachine, QStringLiteral("HKEY_LOCAL_MACHINE")},
        {RegistryStore::Users, QStringLiteral("HKEY_USERS")},
        {RegistryStore::CurrentConfig, QStringLiteral("HKEY_CURRENT_CONFIG")},
    };
    return names.value(root);
}

// A name as one settings key: the separators "/" and "\" and the default value's "@" are escaped.
QString encodeName(const QString& name) {
    // The default value's name is empty; a real name "@" becomes "%40", so the two stay apart.
    if (name.isEmpty()) return QStringLiteral("@");
    QString encoded;
    for (QChar c : name) {
        // Escaping "%" too keeps decoding unambiguous: "a\b" becomes "a%5Cb", and a literal "%5C"
        // becomes "%255C".
        if (c == u'%' || c == u'/' || c == u'\\' || c == u'@')
            encoded += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QChar(u'0')).toUpper();
        else
            encoded += c;
    }
    return encoded;
}

QString decodeName(const QString& encoded) {
    if (encoded == QStringLiteral("@")) return QString();
    QString name;
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        // Only a "%" with two characters after it can be an escape; one that doesn't parse as hex
        // is kept literally.
        if (encoded.at(i) == u'%' && i + 2 < encoded.size()) {
            bool ok = false;
            ushort code = encoded.mid(i + 1, 2).toUShort(&ok, 16);
            if (ok) {
                name += QChar(code);
                i += 2;
                continue;
            }
        }
        name += encoded.at(i);
    }
    return name;
}

// Leading, trailing and doubled backslashes drop out, so "\Software\\App\" gives two names; the
// empty text gives none and so means the root.
QStringList keyNames(const QString& subKey) {
    return subKey.split(u'\\', Qt::SkipEmptyParts);
}

// The stored entry that matches the name: the exact spelling first, else one that differs in case.
std::optional<QString> findIgnoringCase(const QStringList& stored, const QString& encoded) {
    if (stored.contains(encoded)) return encoded;
    auto it = std::find_if(stored.begin(), stored.end(),
                           [&](const QString& s) { return s.compare(encoded, Qt::CaseInsensitive) == 0; });
    if (it == stored.end()) return std::nullopt;
    return *it;
}

QStringList sortedDecoded(QStringList encoded) {
    // The marker is internal and must not show up as a value name.
    encoded.removeAll(kKeyMarker);
    QStringList names;
    for (const QString& e : encoded) names.append(decodeName(e));
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

}  // namespace

RegistryStore::RegistryStore(const QString& file) : settings_(file, QSettings::IniFormat) {}

QString RegistryStore::defaultFile() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("registry.ini"));
}

// The stored group path of an existing key.
std::optional<QString> RegistryStore::resolveKey(quint32 root, const QString& subKey) const {
    QString group = rootName(root);
    if (group.isEmpty()) return std::nullopt;
    // Walks down one level at a time, collecting the stored spelling: "SOFTWARE\app" can resolve
    // to "HKEY_CURRENT_USER/Software/App".
    for (const QString& name : keyNames(subKey)) {
        settings_.beginGroup(group);
        std::optional<QString> found = findIgnoringCase(settings_.childGroups(), encodeName(name));
        settings_.endGroup();
        if (!found) return std::nullopt;
        group += u'/' + *found;
    }
    // Roots exist without a marker. Any other group must hold one, since QSettings also lists a
    // group that exists only through entries deeper down.
    if (group != rootName(root) && !settings_.contains(group + u'/' + kKeyMarker)) return std::nullopt;
    return group;
}

// Expects a group from resolveKey(); the marker is taken out so that it can't be matched as a
// value.
std::optional<QString> RegistryStore::resolveValue(const QString& group, const QString& name) const {
    settings_.beginGroup(group);
    QStringList keys = settings_.childKeys();
    settings_.endGroup();
    keys.removeAll(kKeyMarker);
    std::optional<QString> found = findIgnoringCase(keys, encodeName(name));
    if (!found) return std::nullopt;
    return group + u'/' + *found;
}

bool RegistryStore::keyExists(quint32 root, const QString& subKey) const {
    return resolveKey(root, subKey).has_value();
}

long RegistryStore::createKey(quint32 root, const QString& subKey) {
    QString group = rootName(root);
    if (group.isEmpty()) return InvalidHandle;
    for (const QString& name : keyNames(subKey)) {
        settings_.beginGroup(group);
        std::optional<QString> found = findIgnoringCase(settings_.childGroups(), encodeName(name));
        settings_.endGroup();
        // An existing level keeps its spelling, so a name that differs only in case doesn't create
        // a second key.
        group += u'/' + found.value_or(encodeName(name));
        // Each level gets its marker, so parents created on the way exist as keys too; an existing
        // key is left as it is.
        if (!settings_.contains(group + u'/' + kKeyMarker))
            settings_.setValue(group + u'/' + kKeyMarker, QString());
    }
    return commit();
}

long RegistryStore::deleteKey(quint32 root, const QString& subKey) {
    // Checked apart from resolveKey(), which returns nothing for both a bad root and a missing
    // key.
    if (rootName(root).isEmpty()) return InvalidHandle;
    if (keyNames(subKey).isEmpty()) return AccessDenied;  // a root key stays
    std::optional<QString> group = resolveKey(root, subKey);
    if (!group) return NotFound;
    // remove() takes the whole group with all beneath it, so a key with subkeys is refused first;
    // the key's values and marker go with it.
    if (!subKeys(root, subKey).isEmpty()) return AccessDenied;
    settings_.remove(*group);
    return commit();
}

QStringList RegistryStore::subKeys(quint32 root, const QString& subKey) const {
    std::optional<QString> group = resolveKey(root, subKey);
    if (!group) return {};
    settings_.beginGroup(*group);
    QStringList names = settings_.childGroups();
    settings_.endGroup();
    return sortedDecoded(names);
}

// The default value, if set, comes back as the empty text and sorts first.
QStringList RegistryStore::valueNames(quint32 root, const QString& subKey) const {
    std::optional<QString> group = resolveKey(root, subKey);
    if (!group) return {};
    settings_.beginGroup(*group);
    QStringList names = settings_.childKeys();
    settings_.endGroup();
    return sortedDecoded(names);
}

std::optional<QString> RegistryStore::readRaw(quint32 root, const QString& subKey,
                                              const QString& name) const {
    std::optional<QString> group = resolveKey(root, subKey);
    if (!group) return std::nullopt;
    std::optional<QString> key = resolveValue(*group, name);
    if (!key) return std::nullopt;
    return settings_.value(*key).toString();
}

std::optional<QString> RegistryStore::readString(quint32 root, const QString& subKey,
                                                 const QString& name) const {
    std::optional<QString> raw = readRaw(root, subKey, name);
    // A value of another type reads as missing, with no conversion.
    if (!raw || !raw->startsWith(kStringPrefix)) return std::nullopt;
    return raw->mid(kStringPrefix.size());
}

std::optional<quint32> RegistryStore::readDword(quint32 root, const QString& subKey,
                                                const QString& name) const {
    std::optional<QString> raw = readRaw(root, subKey, name);
    if (!raw || !raw->startsWith(kDwordPrefix)) return std::nullopt;
    bool ok = false;
    quint32 value = raw->mid(kDwordPrefix.size()).toUInt(&ok, 16);
    // Digits that aren't hex or exceed 32 bits count as missing rather than zero.
    if (!ok) return std::nullopt;
    return value;
}

long RegistryStore::writeRaw(quint32 root, const QString& subKey, const QString& name,
                             const QString& stored) {
    if (rootName(root).isEmpty()) return InvalidHandle;
    std::optional<QString> group = resolveKey(root, subKey);
    // The key must exist already; writing a value never creates it.
    if (!group) return NotFound;
    std::optional<QString> key = resolveValue(*group, name);
    // Overwrites an existing value under its stored spelling, even if it had the other type;
    // otherwise adds the name as given.
    settings_.setValue(key.value_or(*group + u'/' + encodeName(name)), stored);
    return commit();
}

long RegistryStore::writeString(quint32 root, const QString& subKey, const QString& name,
                                const QString& value) {
    return writeRaw(root, subKey, name, kStringPrefix + value);
}

long RegistryStore::writeDword(quint32 root, const QString& subKey, const QString& name, quint32 value) {
    return writeRaw(root, subKey, name, kDwordPrefix + QStringLiteral("%1").arg(value, 8, 16, QChar(u'0')));
}

long RegistryStore::deleteValue(quint32 root, const QString& subKey, const QString& name) {
    if (rootName(root).isEmpty()) return InvalidHandle;
    std::optional<QString> group = resolveKey(root, subKey);
    if (!group) return NotFound;
    std::optional<QString> key = resolveValue(*group, name);
    if (!key) return NotFound;
    settings_.remove(*key);
    return commit();
}

long RegistryStore::commit() {
    // sync() writes pending changes at once and updates status(); a failure, whatever its cause,
    // is reported as AccessDenied.
    settings_.sync();
    return settings_.status() == QSettings::NoError ? Success : AccessDenied;
}

}  // namespace win
