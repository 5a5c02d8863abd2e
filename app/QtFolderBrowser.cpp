/*
 * Turns the start folder into a native path, runs a modal directory dialog and turns the choice
 * back, writing folderPath only once that has succeeded.
 */
#include "app/QtFolderBrowser.h"

#include "platform/fs/FileSystem.h"
#include "platform/vb/VbError.h"

#include <QFileDialog>

bool QtFolderBrowser::browse(QWidget* owner, const QString& title, const QString& caption,
                             QString& folderPath) {
    QString start;
    try {
        // A path without a native form leaves start empty, so the dialog still opens, at Qt's
        // default folder.
        start = fs::toNative(folderPath);
    } catch (const vb::VbError&) {
    }
    QFileDialog dialog(owner, title, start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::LookIn, caption);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    try {
        folderPath = fs::toWindows(dialog.selectedFiles().first());
    } catch (const vb::VbError&) {
        return false;  // a name without a Windows form cannot be converted from
    }
    return true;
}
