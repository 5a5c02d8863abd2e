#pragma once

#include <QString>

// The program's settings file "conv.ini" in the program folder.

// The program folder plus "conv.ini".
QString ConvIniPath();
// The password of the databases of one product version, from section "DatabasePasswords" of
// conv.ini, the key being the version mark ("C6Vmr", "C7Vmr", "C2k13", "C2k14"); the empty text when
// it is missing. Passwords never go to the log or the screen.
QString DatabasePassword(const QString& versionKey);
// Why conv.ini cannot serve at all (missing, or not readable): the message names its native path and
// how to restore it; the empty text when it is there and reads.
QString ConvIniProblem();
// Why that password cannot be read: the message names conv.ini's path, what is missing in it (the
// file, the section or the key) and how to restore it; the empty text when the entry is there.
QString DatabasePasswordProblem(const QString& versionKey);
