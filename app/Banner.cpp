#include "app/Banner.h"

#include <QtGlobal>

// Outside any namespace, as the resource initialiser requires; a static library drops the resource
// unless someone refers to it.
static void initBannerResources() {
    Q_INIT_RESOURCE(app);
}

namespace Banner {

QPixmap load(const QString& resourceName) {
    initBannerResources();
    return QPixmap(QStringLiteral(":/banners/") + resourceName + QStringLiteral(".png"));
}

}  // namespace Banner
