#pragma once

#include <QPixmap>
#include <QString>

// The banner bitmaps among the program's resources, by resource name ("HARBELVELMOR", "HARBEL2000").
namespace Banner {

// A null pixmap for a name without a bitmap.
QPixmap load(const QString& resourceName);

}  // namespace Banner
