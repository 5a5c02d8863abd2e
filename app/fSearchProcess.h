#pragma once

#include "services/cGroupItems.h"

#include "platform/fs/Listing.h"
#include "platform/regexp/RegExp.h"
#include "platform/vb/Pace.h"

#include <QStringList>
#include <vector>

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
    // failure, with no list (a partial listing is never handed out). What the scan could not list in
    // the root and the data folders (names without a Windows form or differing only in letter case,
    // symbolic links to folders or to files outside the root, folders that cannot be read) is logged
    // and, after a complete scan, described line by line in `skipped`. A folder no conversion reads
    // never stops the scan.
    static bool SearchSourceFiles(QWidget* owner, const QString& root, cGroupItemsPtr& list,
                                  QStringList* skipped = nullptr);
    // How the scan reports an entry it left out, naming it natively.
    static QString SkippedText(const fs::SkippedEntry& entry);

    // The folder filter: a data folder's name right below the root (anchored there, so that folder
    // names above the root never match).
    static rx::RegExp FolderFilter(const QString& root);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool run(QWidget* owner, const QString& root, cGroupItemsPtr& list);
    bool isRoot(const QString& folder) const;
    bool wouldBeListed(const QString& nativeFolder, const rx::RegExp& filter) const;
    // Keeps the folders left out where they would have been listed, and every file left out.
    void noteSkipped(const fs::SkippedEntries& folders, const fs::SkippedEntries& files,
                     const rx::RegExp& filter);
    bool SearchFolders(const QString& root, cGroupItemsPtr& list, const rx::RegExp& filter);
    bool SearchFolder(const QString& folder, fs::FolderContents& contents, cGroupItems& list,
                      const rx::RegExp& filter);
    bool listFiles(const QString& folder, fs::FolderContents& contents, cGroupItems& list);
    // The bar and the last file listed, at the display's pace unless `now`.
    void showListed(bool now);
    // Every folder of the tree read once, in walking order; the bar's whole is the size of all their files.
    struct ReadFolder {
        QString folder;
        fs::FolderContents contents;
    };
    // Window events are served from the walk, so that the window paints and the stop button answers
    // during a long read; a stop ends the walk.
    std::vector<ReadFolder> readTree(const QString& root, fs::SkippedEntries& skippedFolders);
    // Waits a moment for the window manager to map the window, and paints it, before the long read.
    void paintNow();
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
    fs::SkippedEntries skippedFiles_;
    QStringList skipped_;
    QString lastListed_;
    vb::Pace display_;
};
