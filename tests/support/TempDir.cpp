#include "tests/support/TempDir.h"

#include "tests/support/RemoveTree.h"

#include <QDir>
#include <QFile>

TempDir::TempDir() : dir_(QDir::tempPath() + "/vmrtest-XXXXXX") {}

TempDir::~TempDir() {
    if (dir_.isValid()) removeTree(QFile::encodeName(dir_.path()));
}

QString TempDir::windows() const {
    QString path = dir_.path();
    path.replace('/', '\\');
    return "Z:" + path + "\\";
}
