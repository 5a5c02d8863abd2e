#pragma once

#include <QString>
#include <QStringList>

namespace jet {

// What the catalogue keeps about one index.
struct IndexInfo {
    QString name;
    QStringList fields;
    bool primary = false;
    bool unique = false;
};

}  // namespace jet
