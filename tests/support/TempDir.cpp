#include "tests/support/TempDir.h"

#include <QDir>

TempDir::TempDir() : dir_(QDir::tempPath() + "/vmrtest-XXXXXX") {}

QString TempDir::windows() const {
    QString path = dir_.path();
    path.replace('/', '\\');
    return "Z:" + path + "\\";
}
