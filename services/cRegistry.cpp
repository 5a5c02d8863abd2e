/*
 * Passes reads and writes to a registry store, made on first need unless one was given. The
 * setters choose key and value first; a missing key needs SetSubKey before SetString can write to
 * it.
 */
#include "services/cRegistry.h"

#include "platform/text/Cp932.h"
#include "platform/vb/Conversion.h"
#include "platform/win/RegistryStore.h"

namespace {
const int kStringBufferBytes = 1024;
}

cRegistry::cRegistry(std::shared_ptr<win::RegistryStore> store) : store_(std::move(store)) {}

cRegistry::~cRegistry() = default;

win::RegistryStore& cRegistry::store() const {
    if (!store_) store_ = std::make_shared<win::RegistryStore>();
    return *store_;
}

QStringList cRegistry::GetRegEnumKeys(quint32 lnghInKey, const QString& strSubKey) const {
    // Uses its arguments alone, not RegKey and SubKey.
    return store().subKeys(lnghInKey, strSubKey);
}

QString cRegistry::GetString() const {
    const auto value = store().readString(regKey_, subKey_, valueName_);
    // Measured in CP932 bytes plus a terminator: 1023 bytes pass, 1024 give Default.
    if (!value || text::cp932Length(*value) + 1 > kStringBufferBytes) return vb::Text(default_);
    return *value;
}

long cRegistry::SetString() {
    if (!store().keyExists(regKey_, subKey_)) return 0;
    return store().writeString(regKey_, subKey_, valueName_, setValue_);
}

void cRegistry::SetSubKey() {
    store().createKey(regKey_, subKey_);
}

qint32 cRegistry::GetDWORD() const {
    const auto value = store().readDword(regKey_, subKey_, valueName_);
    if (!value) return vb::CLng(vb::Val(vb::Text(default_)));
    // The top bit becomes the sign: 4294967295 reads as -1.
    return qint32(*value);
}
