#include "tests/support/TempOwner.h"

#include "tests/support/RemoveTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kMark = QStringLiteral(".owner");

// Never stale by age: only an owner that is gone gives its lock up.
std::unique_ptr<QLockFile> markOf(const QString& folder) {
    auto lock = std::make_unique<QLockFile>(folder + kMark);
    lock->setStaleLockTime(0);
    return lock;
}

}  // namespace

std::unique_ptr<QLockFile> TempOwner::take(const QString& folder) {
    static const bool swept = [&folder] {
        sweep(QFileInfo(folder).path());
        return true;
    }();
    (void)swept;
    std::unique_ptr<QLockFile> lock = markOf(folder);
    if (!lock->tryLock(0)) qFatal("cannot mark the temporary folder %s", qPrintable(folder));
    return lock;
}

QStringList TempOwner::sweep(const QString& temporary) {
    QStringList removed;
    const QDir folder(temporary);
    // A folder without its mark is still being made, or belongs to a program that does not mark.
    for (const QString& name : folder.entryList({QStringLiteral("vmrtest-*") + kMark}, QDir::Files)) {
        const QString owned = folder.filePath(name.chopped(kMark.size()));
        std::unique_ptr<QLockFile> lock = markOf(owned);
        if (!lock->tryLock(0)) continue;
        if (removeTree(QFile::encodeName(owned))) removed << owned;
        lock->unlock();
    }
    return removed;
}
