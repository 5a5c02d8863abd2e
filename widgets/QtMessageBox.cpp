/*
 * Shows a VB-style message box with Qt and answers with a VB result code. The style number packs
 * several choices, so each helper masks out its own bits: one picks the icon, another the buttons.
 * Show builds a modal box from both, waits for the click and translates it back.
 */
#include "widgets/QtMessageBox.h"

#include "platform/fs/DisplayPath.h"
#include "services/MessageBoxService.h"
#include "services/ProgramTitle.h"

#include <QMessageBox>

namespace {

QMessageBox::Icon iconOf(int buttons) {
    // The masked field is compared whole because icon values share bits: VB's vbExclamation, 48,
    // is 16 + 32.
    switch (buttons & 0x70) {
        case IMessageBox::vbCritical:
            return QMessageBox::Critical;
        case IMessageBox::vbQuestion:
            return QMessageBox::Question;
        case IMessageBox::vbExclamation:
            return QMessageBox::Warning;
        case IMessageBox::vbInformation:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

struct ButtonSet {
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton first;
    QMessageBox::StandardButton second;
};

ButtonSet buttonsOf(int style) {
    switch (style & 0x7) {
        case IMessageBox::vbOKCancel:
            return {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, QMessageBox::Cancel};
        case IMessageBox::vbYesNoCancel:
            return {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes,
                    QMessageBox::No};
        case IMessageBox::vbYesNo:
            return {QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, QMessageBox::No};
        default:
            // Any other style gets OK alone, named as first and second, so the default button is
            // always one the box has.
            return {QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok};
    }
}

int resultOf(int pressed) {
    switch (pressed) {
        case QMessageBox::Cancel:
            return IMessageBox::vbCancel;
        case QMessageBox::Yes:
            return IMessageBox::vbYes;
        case QMessageBox::No:
            return IMessageBox::vbNo;
        default:
            return IMessageBox::vbOK;
    }
}

}  // namespace

int QtMessageBox::Show(const QString& prompt, int buttons, const QString& title) {
    const ButtonSet set = buttonsOf(buttons);
    QMessageBox box(iconOf(buttons), title.isEmpty() ? ProgramTitle() : title, fs::displayText(prompt),
                    set.buttons);
    // The default must be among the buttons given above; vbYesNo with vbDefaultButton2 preselects
    // No.
    box.setDefaultButton((buttons & vbDefaultButton2) ? set.second : set.first);
    return resultOf(box.exec());
}

void QtMessageBox::install() {
    SetProgramMessageBox(std::make_shared<QtMessageBox>());
}
