/*
 * Answers the folder dialog's questions with a length test, a platform lookup and two fixed system
 * facts.
 */
#include "services/mFolderDialog.h"

#include "platform/win/KnownFolders.h"

bool CanConfirmFolder(const QString& path) {
    return path.size() > 2;
}

QString SpecialFolderPath(qint32 id) {
    return win::specialFolderPath(id);
}

float GetWindowsVersion() {
    return 6.0f + 1.0f / 100.0f;
}

bool IsWindowsNT() {
    return true;
}
