#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <optional>

namespace win {

// The registry as the program uses it, kept in a settings file of the user's configuration folder.
// Keys are addressed by a root key handle and a path of names separated by "\"; names of keys and
// values compare without regard to letter case; the empty value name is the key's default value.
// Status codes are the platform's: 0 success, 2 missing key or value, 5 refused, 6 unknown root.
class RegistryStore {
public:
    enum Root : quint32 {
        ClassesRoot = 0x80000000u,
        CurrentUser = 0x80000001u,
        LocalMachine = 0x80000002u,
        Users = 0x80000003u,
        CurrentConfig = 0x80000005u,
    };
    enum Status : long { Success = 0, NotFound = 2, AccessDenied = 5, InvalidHandle = 6 };

    // file: the native path of the settings file; tests give one in a temporary folder.
    explicit RegistryStore(const QString& file = defaultFile());
    static QString defaultFile();

    bool keyExists(quint32 root, const QString& subKey) const;
    // Creates the key and every missing key above it; an existing key is left as it is.
    long createKey(quint32 root, const QString& subKey);
    // Deletes a key without sub-keys, with its values (5 while it has sub-keys).
    long deleteKey(quint32 root, const QString& subKey);
    // Names of the sub-keys or values, sorted without regard to case; empty for a missing key.
    QStringList subKeys(quint32 root, const QString& subKey) const;
    QStringList valueNames(quint32 root, const QString& subKey) const;

    // The value, when the key holds one of that name and type.
    std::optional<QString> readString(quint32 root, const QString& subKey, const QString& name) const;
    std::optional<quint32> readDword(quint32 root, const QString& subKey, const QString& name) const;
    // Writes into an existing key (2 when it is missing), replacing a value of either type.
    long writeString(quint32 root, const QString& subKey, const QString& name, const QString& value);
    long writeDword(quint32 root, const QString& subKey, const QString& name, quint32 value);
    long deleteValue(quint32 root, const QString& subKey, const QString& name);

private:
    std::optional<QString> resolveKey(quint32 root, const QString& subKey) const;
    std::optional<QString> resolveValue(const QString& group, const QString& name) const;
    std::optional<QString> readRaw(quint32 root, const QString& subKey, const QString& name) const;
    long writeRaw(quint32 root, const QString& subKey, const QString& name, const QString& stored);
    long commit();

    mutable QSettings settings_;
};

}  // namespace win
