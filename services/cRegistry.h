#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace win {
class RegistryStore;
}

// Reads and writes registry values and keys of the registry store; the readers fall back on Default.
class cRegistry {
public:
    // The store defaults to the user's.
    explicit cRegistry(std::shared_ptr<win::RegistryStore> store = {});
    ~cRegistry();

    quint32 RegKey() const { return regKey_; }
    void setRegKey(quint32 value) { regKey_ = value; }
    const QString& SubKey() const { return subKey_; }
    void setSubKey(const QString& value) { subKey_ = value; }
    const QString& SetValue() const { return setValue_; }
    void setSetValue(const QString& value) { setValue_ = value; }
    const QString& ValueName() const { return valueName_; }
    void setValueName(const QString& value) { valueName_ = value; }
    const QVariant& Default() const { return default_; }
    void setDefault(const QVariant& value) { default_ = value; }

    // Names of the sub-keys of strSubKey below lnghInKey; empty when it cannot be opened.
    QStringList GetRegEnumKeys(quint32 lnghInKey, const QString& strSubKey) const;
    // ValueName of SubKey below RegKey; Default as text when missing or longer than 1023 bytes.
    QString GetString() const;
    // Writes SetValue as ValueName; the store's status (0 for success), 0 when the key is missing.
    long SetString();
    // Creates SubKey below RegKey when missing.
    void SetSubKey();
    // The number value; the leading number of Default when missing.
    qint32 GetDWORD() const;

private:
    win::RegistryStore& store() const;

    mutable std::shared_ptr<win::RegistryStore> store_;
    quint32 regKey_ = 0;
    QString subKey_;
    QString valueName_;
    QString setValue_;
    QVariant default_;
};
