#pragma once

#include "services/IMessageBox.h"

// The message box on screen.
class QtMessageBox : public IMessageBox {
public:
    int Show(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString()) override;

    // Makes the box on screen the program's own (MessageBoxService); each program with windows
    // calls it once at its start.
    static void install();
};
