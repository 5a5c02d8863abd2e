/*
 * Lets the user pick one folder from a tree over a file system model. The tree's current index is
 * the choice itself; selectionChanged copies it to statusFolder_, which feeds the status line and
 * decides whether OK is enabled. The model reads folders in the background and moves rows as it
 * goes, so a folder chosen by selectFolder is scrolled back into view after each load or sort,
 * through keepInSight and the reveal_ timer, until the user clicks, turns the wheel or presses a
 * key in the tree.
 */
#include "widgets/FolderChooserDialog.h"

#include "platform/fs/FileSystem.h"
#include "platform/vb/VbError.h"
#include "services/mFolderDialog.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// A folder that has a Windows form longer than a bare drive letter; a name holding "\" has none.
bool confirmable(const QString& nativeFolder) {
    if (nativeFolder.isEmpty()) return false;
    try {
        return CanConfirmFolder(fs::toWindows(nativeFolder));
    } catch (const vb::VbError&) {
        // Ends the exception here: it must not leave a slot called by Qt. The folder merely cannot
        // be confirmed.
        return false;
    }
}

// The space a line edit leaves on each side of its text, inside its contents.
constexpr int kLineEditSideMargin = 2;

}  // namespace

FolderChooserDialog::FolderChooserDialog(QWidget* owner, const QString& rootFolder,
                                         const QString& startFolder, const QString& instruction,
                                         const QString& caption)
    : QDialog(owner),
      instruction_(new QLabel(instruction, this)),
      tree_(new QTreeView(this)),
      status_(new QLineEdit(this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)),
      model_(new QFileSystemModel(this)),
      reveal_(new QTimer(this)) {
    setObjectName(QStringLiteral("FolderChooserDialog"));
    if (!caption.isEmpty()) setWindowTitle(caption);
    instruction_->setObjectName(QStringLiteral("labInstruction"));
    instruction_->setWordWrap(true);
    // Otherwise QLabel would guess, and might read a text with tags as markup.
    instruction_->setTextFormat(Qt::PlainText);
    instruction_->setVisible(!instruction.isEmpty());
    tree_->setObjectName(QStringLiteral("tvwFolders"));
    status_->setObjectName(QStringLiteral("txtStatus"));
    status_->setReadOnly(true);
    buttons_->setObjectName(QStringLiteral("buttons"));
    // Push buttons in a dialog are auto-default, so the default role would follow the focus from
    // button to button.
    for (QAbstractButton* button : buttons_->buttons())
        if (auto* push = qobject_cast<QPushButton*>(button)) push->setAutoDefault(false);

    // Folders and drives only, no files; hidden folders do not show, as QDir::Hidden is not set.
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setReadOnly(true);
    const QString root = rootFolder.isEmpty() ? QStringLiteral("/") : rootFolder;
    model_->setRootPath(root);
    tree_->setModel(model_);
    tree_->setRootIndex(model_->index(root));
    // Leaves the name column alone; size, type and date are hidden.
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

    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FolderChooserDialog::selectionChanged);
    // Each pass of the model (rows read, rows sorted) brings the selection back once, after the pass.
    reveal_->setSingleShot(true);
    reveal_->setInterval(0);
    connect(reveal_, &QTimer::timeout, this, &FolderChooserDialog::revealSelected);
    connect(model_, &QAbstractItemModel::rowsInserted, this, &FolderChooserDialog::keepInSight);
    connect(model_, &QAbstractItemModel::layoutChanged, this, &FolderChooserDialog::keepInSight);
    connect(model_, &QFileSystemModel::directoryLoaded, this, &FolderChooserDialog::keepInSight);
    // Keys arrive at the tree, clicks and the wheel at its viewport, and drags at the scroll bar,
    // so all three are watched.
    for (QObject* part :
         std::initializer_list<QObject*>{tree_, tree_->viewport(), tree_->verticalScrollBar()})
        part->installEventFilter(this);
    status_->installEventFilter(this);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Stays off until selectionChanged finds a folder that can be confirmed.
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(false);
    // Comes last, when the model, the connections and the OK button are ready. If the folder is
    // not found, nothing is selected and OK stays off.
    if (!startFolder.isEmpty()) selectFolder(startFolder);
}

QString FolderChooserDialog::selectedFolder() const {
    const QModelIndex current = tree_->currentIndex();
    return current.isValid() ? model_->filePath(current) : QString();
}

void FolderChooserDialog::selectFolder(const QString& nativeFolder) {
    const QModelIndex index = model_->index(nativeFolder);
    // An unknown path leaves the present selection alone.
    if (!index.isValid()) return;
    tree_->setCurrentIndex(index);
    tree_->expand(index);
    // Set before revealing: expanding folders starts further loads, and their signals must find
    // the flag on.
    keepInSight_ = true;
    revealSelected();
    // Called directly, because currentChanged is not sent when the index was current already.
    selectionChanged();
}

void FolderChooserDialog::revealSelected() {
    const QModelIndex current = tree_->currentIndex();
    if (!current.isValid()) return;
    // A row under a collapsed parent cannot be scrolled to, so the whole chain of parents is
    // opened first.
    for (QModelIndex parent = current.parent(); parent.isValid(); parent = parent.parent())
        tree_->expand(parent);
    tree_->scrollTo(current, QAbstractItemView::PositionAtCenter);
}

void FolderChooserDialog::keepInSight() {
    // Starting a running timer restarts it, so a burst of signals leads to one reveal.
    if (keepInSight_) reveal_->start();
}

bool FolderChooserDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == status_) {
        // The shortened text depends on the width, and before the first show there is no width to
        // go by.
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) showStatus();
        return QDialog::eventFilter(watched, event);
    }
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
        case QEvent::KeyPress:
            keepInSight_ = false;  // the user takes over the tree
            break;
        default:
            break;
    }
    // The events are only observed; they still reach the widget.
    return QDialog::eventFilter(watched, event);
}

void FolderChooserDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    revealSelected();  // the tree has its size only now
}

void FolderChooserDialog::selectionChanged() {
    // Keeps the full path, as the status line may show a shortened one.
    statusFolder_ = selectedFolder();
    showStatus();
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(confirmable(statusFolder_));
}

void FolderChooserDialog::showStatus() {
    QString shown = statusFolder_;
    // Until the dialog is laid out on screen the line has no width of its own.
    if (status_->isVisible()) {
        // QLineEdit's own initStyleOption is protected, so the option is filled by hand; the frame
        // width in it lets the style work out the area inside the frame.
        QStyleOptionFrame option;
        option.initFrom(status_);
        option.rect = status_->contentsRect();
        option.lineWidth = status_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, status_);
        const QRect area = status_->style()->subElementRect(QStyle::SE_LineEditContents, &option, status_);
        const QMargins margins = status_->textMargins();
        // With an area 300 wide and no text margins, 300 - 2 * 2 leaves 296 for the text.
        const int room = area.width() - margins.left() - margins.right() - 2 * kLineEditSideMargin;
        shown = status_->fontMetrics().elidedText(statusFolder_, Qt::ElideMiddle, room);
    }
    status_->setText(shown);
    // setText puts the cursor at the end, which would scroll a long path away from its start.
    status_->setCursorPosition(0);
    // The full path is offered only when the line shows less; an empty string removes an older
    // tip.
    status_->setToolTip(shown == statusFolder_ ? QString() : statusFolder_);
}
