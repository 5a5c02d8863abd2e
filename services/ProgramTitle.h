#pragma once

#include <QString>

// The program's title, which a message box without a title of its own shows; start-up sets it to
// the wizard's title. Until then it is the executable's name.
QString ProgramTitle();
void SetProgramTitle(const QString& title);
