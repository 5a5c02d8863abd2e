#include "platform/profile/RefusalNaming.h"

#include "platform/fs/DisplayPath.h"
#include "platform/profile/IniDocument.h"

namespace profile {
namespace {

// A refused name may hold the very line breaks it was refused for; the description stays one line.
QString shown(const QString& name) {
    return QString(name).replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
}

}  // namespace

void RefusalNaming::raiseAbout(const vb::VbError& error, const QString& file, const QString& section,
                               const QString& key) {
    if (error.source() != IniDocument::kErrorSource) throw error;
    QString what = fs::displayPath(file) + QStringLiteral(" の [") + shown(section) + u']';
    if (!key.isEmpty()) what += u' ' + shown(key);
    throw vb::VbError(error.number(),
                      error.description() + QStringLiteral("（") + what + QStringLiteral("）"),
                      error.source());
}

}  // namespace profile
