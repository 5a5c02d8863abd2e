#pragma once

#include "services/IMessageBox.h"

#include <memory>

// The process-wide message box: the one set by SetMessageBoxService, else the program's own. The
// box on screen lives above this library (widgets/QtMessageBox); each program puts it in place at
// its start. Until one is in place a box cannot be shown: asking for one stops the program with
// the prompt, rather than answering for a user who never saw it.
IMessageBox& MessageBoxService();
// The box set now; null while the program's own is in use.
std::shared_ptr<IMessageBox> InstalledMessageBoxService();
// Puts a box in place of the program's own; nullptr puts the program's own back.
void SetMessageBoxService(std::shared_ptr<IMessageBox> box);
// The program's own box, put in place once at its start; nullptr leaves none.
void SetProgramMessageBox(std::shared_ptr<IMessageBox> box);
