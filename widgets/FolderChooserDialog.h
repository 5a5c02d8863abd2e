#pragma once

#include <QDialog>
#include <QString>

class QDialogButtonBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QTimer;
class QTreeView;

// The folder chooser on screen: the instruction above the tree, the folder tree below a root, the
// selected folder's path in a status line, and OK enabled only while that folder can be
// confirmed. The folder that is open is chosen with OK alone. Folders are native paths here; the
// browser turns them into Windows form.
class FolderChooserDialog : public QDialog {
    Q_OBJECT
public:
    // rootFolder: top of the tree; startFolder: selected when the dialog opens.
    FolderChooserDialog(QWidget* owner, const QString& rootFolder, const QString& startFolder,
                        const QString& instruction, const QString& caption);

    // The selected folder, native; empty when none is selected.
    QString selectedFolder() const;
    // Selects a folder as a click in the tree would.
    void selectFolder(const QString& nativeFolder);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void selectionChanged();
    // The selected folder's path on the status line; a path wider than the line gives way in the
    // middle, so that its start and the folder's own name stay in sight (the whole path in its tip).
    void showStatus();
    // Expands the path to the selected folder and scrolls it into the middle of the tree.
    void revealSelected();
    // The folders on the selection's path are read in the background, and their rows arrive and
    // are sorted in passes after the dialog is up: until the user takes over the tree, the selection
    // is brought back into sight after each pass.
    void keepInSight();

    QLabel* instruction_;
    QTreeView* tree_;
    QLineEdit* status_;
    QDialogButtonBox* buttons_;
    QFileSystemModel* model_;
    QTimer* reveal_;
    QString statusFolder_;
    bool keepInSight_ = false;
};
