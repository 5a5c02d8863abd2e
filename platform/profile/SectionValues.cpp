#include "platform/profile/SectionValues.h"

#include "platform/profile/IniDocument.h"
#include "platform/profile/RefusalNaming.h"

namespace profile {

const SectionValues::Value* SectionValues::find(const QString& key) const {
    return RefusalNaming::run(file_, section_, key, [&]() -> const Value* {
        const auto it = values_.constFind(IniDocument::foldedKey(key));
        return it == values_.constEnd() ? nullptr : &*it;
    });
}

QString SectionValues::stringValue(const QString& key, const QString& defaultValue) const {
    const Value* value = find(key);
    return value ? value->view().toString() : defaultValue;
}

int SectionValues::intValue(const QString& key, int defaultValue) const {
    const Value* value = find(key);
    return !value || value->length == 0 ? defaultValue : IniDocument::parseInt(value->view());
}

}  // namespace profile
