/*
 * Builds a modal-style folder picker from a file system model, a tree and a status line. Each
 * change of the tree's current index, by click, keyboard or selectFolder, ends in
 * selectionChanged, which copies the path to the status line and decides whether OK is enabled.
 * The tree's current index is the only record of the choice; selectedFolder reads it afresh at
 * each call.
 */
#include "services/FolderChooserDialog.h"

#include "platform/fs/FileSystem.h"
#include "platform/vb/VbError.h"
#include "services/mFolderDialog.h"

#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// A folder that has a Windows form longer than a bare drive letter; a name holding "\" has none.
bool confirmable(const QString& nativeFolder) {
    if (nativeFolder.isEmpty()) return false;
    try {
        // toWindows raises a VbError for a path without a Windows form; caught here, it just
        // leaves OK disabled.
        return CanConfirmFolder(fs::toWindows(nativeFolder));
    } catch (const vb::VbError&) {
        return false;
    }
}

}  // namespace

FolderChooserDialog::FolderChooserDialog(QWidget* owner, const QString& rootFolder, const QString& startFolder,
                                         const QString& instruction, const QString& caption)
    : QDialog(owner),
      instruction_(new QLabel(instruction, this)),
      tree_(new QTreeView(this)),
      status_(new QLineEdit(this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)),
      model_(new QFileSystemModel(this)) {
    setObjectName(QStringLiteral("FolderChooserDialog"));
    if (!caption.isEmpty()) setWindowTitle(caption);
    instruction_->setObjectName(QStringLiteral("labInstruction"));
    instruction_->setWordWrap(true);
    instruction_->setTextFormat(Qt::PlainText);
    instruction_->setVisible(!instruction.isEmpty());
    tree_->setObjectName(QStringLiteral("tvwFolders"));
    status_->setObjectName(QStringLiteral("txtStatus"));
    status_->setReadOnly(true);
    buttons_->setObjectName(QStringLiteral("buttons"));
    // An auto-default button becomes the dialog's default when it gains focus; with that off,
    // tabbing to Cancel does not hand it the Enter key.
    for (QAbstractButton* button : buttons_->buttons())
        if (auto* push = qobject_cast<QPushButton*>(button)) push->setAutoDefault(false);

    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setReadOnly(true);
    const QString root = rootFolder.isEmpty() ? QStringLiteral("/") : rootFolder;
    model_->setRootPath(root);
    tree_->setModel(model_);
    // setRootPath only tells the model what to load and watch; the view starts at the chosen root
    // only once its root index is set as well.
    tree_->setRootIndex(model_->index(root));
    // Column 0 is the name; the model's further columns, such as size and date, are hidden.
    for (int column = 1; column < model_->columnCount(); ++column) tree_->hideColumn(column);
    tree_->setHeaderHidden(true);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setSortingEnabled(true);
    tree_->sortByColumn(0, Qt::AscendingOrder);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(instruction_);
    layout->addWidget(tree_, 1);
    layout->addWidget(status_);
    layout->addWidget(buttons_);
    resize(520, 480);

    // The selection model exists only after setModel, so this connection has to follow it.
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FolderChooserDialog::selectionChanged);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Must come before selectFolder, which may enable OK for the start folder; without a start
    // folder OK stays off until something is selected.
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(false);
    if (!startFolder.isEmpty()) selectFolder(startFolder);
}

QString FolderChooserDialog::selectedFolder() const {
    const QModelIndex current = tree_->currentIndex();
    return current.isValid() ? model_->filePath(current) : QString();
}

void FolderChooserDialog::selectFolder(const QString& nativeFolder) {
    const QModelIndex index = model_->index(nativeFolder);
    // A path the model cannot find leaves the current selection and OK as they were.
    if (!index.isValid()) return;
    tree_->setCurrentIndex(index);
    tree_->scrollTo(index, QAbstractItemView::PositionAtCenter);
    tree_->expand(index);
    // currentChanged is not emitted when the index was already current, so the status line and OK
    // are refreshed directly.
    selectionChanged();
}

void FolderChooserDialog::selectionChanged() {
    const QString folder = selectedFolder();
    status_->setText(folder);
    // Shows a path too long for the line from its beginning rather than its end.
    status_->setCursorPosition(0);
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(confirmable(folder));
}
