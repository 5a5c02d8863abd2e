#pragma once

#include "services/cGroupItems.h"

#include "platform/regexp/RegExp.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// The small window that walks the old installation's data folders into the scanned-file list, with a
// bar of the bytes listed so far and a stop button. One window per scan.
class fSearchProcess : public QWidget {
    Q_OBJECT
public:
    fSearchProcess();

    // Scans the tree below root into `list`: true and a complete new list; false after a stop or a
    // failure, with no list (a partial listing is never handed out).
    static bool SearchSourceFiles(QWidget* owner, const QString& root, cGroupItemsPtr& list);

    // The folder filter: a data folder's name right below the root (anchored there, so that folder
    // names above the root never match).
    static rx::RegExp FolderFilter(const QString& root);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool run(QWidget* owner, const QString& root, cGroupItemsPtr& list);
    bool SearchFolders(const QString& root, cGroupItemsPtr& list, const rx::RegExp& filter);
    bool SearchFolder(const QString& folder, cGroupItems& list, const rx::RegExp& filter);
    bool listFiles(const QString& folder, cGroupItems& list);
    static qint64 treeSize(const QString& root);
    bool askStop();
    void cmdAbort_Click();

    QLabel* pnlMessage_;
    QProgressBar* pnlProgress_;
    QPushButton* cmdAbort_;
    QLabel* pnlDescription_;
    bool aborted_ = false;
    QString root_;
    qint64 totalSize_ = 0;
    qint64 listedSize_ = 0;
};
