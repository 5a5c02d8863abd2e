/*
 * Asks for a folder with Qt's own dialog, turning paths to native form on the way in and to
 * Windows form on the way out. Cancelling, a folder that CanConfirmFolder refuses and a path that
 * cannot be converted all end as no choice.
 */
#include "services/QtFolderBrowser.h"

#include "platform/fs/FileSystem.h"
#include "platform/vb/VbError.h"
#include "services/mFolderDialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

// A start folder that cannot be converted counts as none given, so the dialog still opens.
QString nativeOrEmpty(const QString& path) {
    try {
        return path.isEmpty() ? QString() : fs::toNative(path);
    } catch (const vb::VbError&) {
        return QString();
    }
}

}  // namespace

std::optional<IFolderBrowser::Choice> QtFolderBrowser::browse(const Request& request) {
    QFileDialog dialog(request.owner.data());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (!request.caption.isEmpty()) dialog.setWindowTitle(request.caption);
    if (!request.title.isEmpty()) dialog.setLabelText(QFileDialog::LookIn, request.title);
    const QString start = nativeOrEmpty(request.startFolder);
    if (!start.isEmpty()) dialog.setDirectory(start);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    try {
        const QString folder = fs::toWindows(dialog.selectedFiles().first());
        if (!CanConfirmFolder(folder)) return std::nullopt;
        const QString name = QFileInfo(dialog.selectedFiles().first()).fileName();
        // A root has no last component, so the whole path stands in as its name.
        return Choice{folder, name.isEmpty() ? folder : name};
    } catch (const vb::VbError&) {
        return std::nullopt;  // a native name with no Windows form cannot be chosen
    }
}
