/*
 * Looks values up in a hash by folded key: the read methods turn a name into a Key, find its Value
 * and read that value's view of the line.
 */
#include "platform/profile/SectionValues.h"

#include "platform/profile/IniDocument.h"
#include "platform/profile/RefusalNaming.h"

namespace profile {

QString SectionValues::stringValue(const QString& key, const QString& defaultValue) const {
    const Value* value = find(this->key(key));
    return value ? value->view().toString() : defaultValue;
}

int SectionValues::intValue(const QString& key, int defaultValue) const {
    return intValue(this->key(key), defaultValue);
}

SectionValues::Key SectionValues::key(const QString& key) const {
    Key made;
    // Folding may refuse the key; run() then adds the file and section to the error.
    made.folded_ = RefusalNaming::run(file_, section_, key, [&] { return IniDocument::foldedKey(key); });
    return made;
}

int SectionValues::intValue(const Key& key, int defaultValue) const {
    const Value* value = find(key);
    // An empty value gives the default here, whereas stringValue returns it as empty text.
    return !value || value->length == 0 ? defaultValue : IniDocument::parseInt(value->view());
}

const SectionValues::Value* SectionValues::find(const Key& key) const {
    const auto it = values_.constFind(key.folded_);
    return it == values_.constEnd() ? nullptr : &*it;
}

}  // namespace profile
