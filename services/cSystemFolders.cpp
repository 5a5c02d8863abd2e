/*
 * Hands the folder number to the platform lookup and returns its text.
 */
#include "services/cSystemFolders.h"

#include "platform/win/KnownFolders.h"

QString cSpecialFolder::GetSpecialFolder(qint32 enmFolder) const {
    return win::specialFolderPath(enmFolder);
}
