#pragma once

#include <QDialog>
#include <QString>

class QDialogButtonBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QTreeView;

// The folder chooser on screen: the instruction above the tree, the folder tree below a root, the
// selected folder's full path in a status line, and OK enabled only while that folder can be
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

private:
    void selectionChanged();

    QLabel* instruction_;
    QTreeView* tree_;
    QLineEdit* status_;
    QDialogButtonBox* buttons_;
    QFileSystemModel* model_;
};
