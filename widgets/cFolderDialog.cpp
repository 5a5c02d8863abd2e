/*
 * Keeps the current folder and tree root between calls and passes both to a folder browser. Paths
 * and folder ids replace them only when they resolve to a folder, so a failed set or a cancelled
 * browse leaves the old values.
 */
#include "widgets/cFolderDialog.h"

#include "platform/fs/FileSystem.h"
#include "platform/vb/VbError.h"
#include "services/mFolderDialog.h"
#include "services/mShlwVB.h"
#include "widgets/QtFolderBrowser.h"

namespace {
const qint32 kDesktop = 0;
}

cFolderDialog::cFolderDialog(std::shared_ptr<IFolderBrowser> browser)
    : browser_(browser ? std::move(browser) : std::make_shared<QtFolderBrowser>()),
      folder_(SpecialFolderPath(kDesktop)),
      root_(folder_) {}

// The folder's path as the shell gives it (no trailing backslash but on a drive root), or nothing
// when the folder does not exist.
QString cFolderDialog::resolved(const QString& path) {
    try {
        if (path.isEmpty() || !fs::folderExists(path)) return QString();
    } catch (const vb::VbError&) {
        return QString();
    }
    const QString trimmed = RemoveBackslash(path);
    // A drive root trimmed to "C:" gets its backslash back, as "C:" alone means the current folder
    // on that drive.
    return trimmed.endsWith(u':') ? AddBackslash(trimmed) : trimmed;
}

void cFolderDialog::setFolderPath(const QString& path) {
    const QString folder = resolved(path);
    if (!folder.isEmpty()) folder_ = folder;
}

bool cFolderDialog::FolderIDSet(qint32 id) {
    const QString folder = SpecialFolderPath(id);
    if (folder.isEmpty()) return false;
    folder_ = folder;
    return true;
}

void cFolderDialog::setRootFolderPath(const QString& path) {
    const QString folder = resolved(path);
    if (folder.isEmpty()) return;
    root_ = folder;
    // Marks a root set by path, so that setRootFolderID(0) afterwards isn't skipped as unchanged
    // and restores the desktop.
    rootFolderId_ = -1;
}

void cFolderDialog::setRootFolderID(qint32 id) {
    if (id == rootFolderId_) return;
    const QString folder = SpecialFolderPath(id);
    if (folder.isEmpty()) return;
    root_ = folder;
    rootFolderId_ = id;
}

bool cFolderDialog::FolderBrowse() {
    // Values are matched to the request's fields by position, so keep their order.
    const auto choice = browser_->browse({owner_, root_, folder_, title_, caption_, style_});
    if (!choice) return false;
    if (!choice->displayName.isEmpty()) displayName_ = choice->displayName;
    folder_ = choice->folder;
    return true;
}
