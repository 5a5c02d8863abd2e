#pragma once

#include "services/IMessageBox.h"

#include <memory>

// The process-wide message box: the one on screen unless a test has put a fake in its place.
IMessageBox& MessageBoxService();
// Replaces it; nullptr puts the one on screen back.
void SetMessageBoxService(std::shared_ptr<IMessageBox> box);
