#pragma once

#include <QString>

// A message box as the runtime's MsgBox shows it: buttons and icon in one style number, the
// pressed button as the result. An empty title shows the program's title.
class IMessageBox {
public:
    enum Style {
        vbOKOnly = 0,
        vbOKCancel = 1,
        vbYesNoCancel = 3,
        vbYesNo = 4,
        vbCritical = 16,
        vbQuestion = 32,
        vbExclamation = 48,
        vbInformation = 64,
        vbDefaultButton2 = 256,
    };
    enum Result { vbOK = 1, vbCancel = 2, vbYes = 6, vbNo = 7 };

    virtual ~IMessageBox() = default;
    virtual int Show(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString()) = 0;
};
