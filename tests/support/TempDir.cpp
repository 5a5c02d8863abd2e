#include "tests/support/TempDir.h"

#include "tests/support/RemoveTree.h"
#include "tests/support/TempOwner.h"

#include <QDir>
#include <QFile>

TempDir::TempDir() : dir_(QDir::tempPath() + "/vmrtest-XXXXXX") {
    if (dir_.isValid()) owner_ = TempOwner::take(dir_.path());
}

TempDir::~TempDir() {
    if (dir_.isValid()) removeTree(QFile::encodeName(dir_.path()));
    owner_.reset();  // the mark goes last: a sweep never meets the folder unmarked
}

QString TempDir::windows() const {
    QString path = dir_.path();
    path.replace('/', '\\');
    return "Z:" + path + "\\";
}
