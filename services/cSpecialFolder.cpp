/*
 * Passes the folder number to the platform lookup and returns its text.
 */
#include "services/cSpecialFolder.h"

#include "platform/win/SpecialFolder.h"

QString cSpecialFolder::GetSpecialFolder(qint32 enmFolder) const {
    return win::specialFolderPath(enmFolder);
}
