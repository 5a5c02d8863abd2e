/*
 * Answers the program's folder from a static override when one is set, else from the running
 * application's own path.
 */
#include "services/ProgramFolder.h"

#include "platform/fs/FileSystem.h"
#include "services/mShlwVB.h"

#include <QCoreApplication>

namespace {
QString& overridden() {
    static QString folder;
    return folder;
}
}  // namespace

QString ProgramFolder() {
    if (!overridden().isEmpty()) return overridden();
    if (!QCoreApplication::instance()) return QString();
    const QString folder = RemoveBackslash(fs::toWindows(QCoreApplication::applicationDirPath()));
    // A drive root keeps its backslash, since "C:" alone would mean the current folder on that
    // drive.
    return folder.endsWith(u':') ? AddBackslash(folder) : folder;
}

void SetProgramFolder(const QString& folder) {
    overridden() = folder;
}
