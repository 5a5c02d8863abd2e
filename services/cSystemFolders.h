#pragma once

#include <QString>

// The path of one of the platform's special folders (38 the program files), or the empty text.
class cSpecialFolder {
public:
    QString GetSpecialFolder(qint32 enmFolder) const;
};
