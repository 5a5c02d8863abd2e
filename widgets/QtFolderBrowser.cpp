#include "widgets/QtFolderBrowser.h"

#include "platform/fs/FileSystem.h"
#include "platform/vb/VbError.h"
#include "services/mFolderDialog.h"
#include "services/mShlwVB.h"
#include "widgets/FolderChooserDialog.h"

namespace {

constexpr qint32 kDesktop = 0;

QString nativeOrEmpty(const QString& path) {
    try {
        return path.isEmpty() ? QString() : fs::toNative(path);
    } catch (const vb::VbError&) {
        return QString();
    }
}

// The desktop holds every drive, so a tree rooted there is the whole file system here.
QString nativeRoot(const QString& root) {
    if (root.isEmpty() || root.compare(SpecialFolderPath(kDesktop), Qt::CaseInsensitive) == 0)
        return QStringLiteral("/");
    const QString native = nativeOrEmpty(root);
    return native.isEmpty() ? QStringLiteral("/") : native;
}

}  // namespace

std::optional<IFolderBrowser::Choice> QtFolderBrowser::browse(const Request& request) {
    FolderChooserDialog dialog(request.owner.data(), nativeRoot(request.rootFolder),
                               nativeOrEmpty(request.startFolder), request.title, request.caption);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFolder().isEmpty()) return std::nullopt;
    try {
        const QString folder = fs::toWindows(dialog.selectedFolder());
        if (!CanConfirmFolder(folder)) return std::nullopt;
        const QString name = StripPath(folder);  // empty for a drive root
        return Choice{folder, name.isEmpty() ? folder : name};
    } catch (const vb::VbError&) {
        return std::nullopt;  // a native name with no Windows form cannot be chosen
    }
}
