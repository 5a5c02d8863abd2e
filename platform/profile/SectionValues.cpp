#include "platform/profile/SectionValues.h"

#include "platform/profile/IniDocument.h"
#include "platform/profile/RefusalNaming.h"

namespace profile {

QString SectionValues::stringValue(const QString& key, const QString& defaultValue) const {
    return RefusalNaming::run(file_, section_, key, [&] {
        const auto it = values_.constFind(IniDocument::foldedKey(key));
        return it == values_.constEnd() ? defaultValue : *it;
    });
}

int SectionValues::intValue(const QString& key, int defaultValue) const {
    const QString value = stringValue(key, QString());
    return value.isEmpty() ? defaultValue : IniDocument::parseInt(value);
}

}  // namespace profile
