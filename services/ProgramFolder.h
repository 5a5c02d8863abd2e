#pragma once

#include <QString>

// The folder of the program (the new installation's folder), Windows-form and without a trailing
// backslash, as App.Path gives it: the executable's folder unless a test has set another.
QString ProgramFolder();
// Sets the folder; the empty text returns to the executable's folder.
void SetProgramFolder(const QString& folder);
