#pragma once

#include "app/IAbortable.h"
#include "convert/ProcedureResult.h"
#include "services/cGroupItems.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

class cFolderDialog;
class cProcessProgress;
class fConvertProcessEx;
class IConverter;
class IDatabaseSet;
class IDbConvertCore;
class IFileConvertCore;
class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

// The hidden developer console ("-test9471"): scans a source folder into a tree and a file list, shows
// the table and folder keys of the profile with a tick each, and runs the ticked keys straight through
// the two conversion cores, without the wizard and the driver's stages. It sets up the process-wide
// Converter when it loads and releases it when it goes.
class fConvertTest : public QMainWindow, public IAbortable {
    Q_OBJECT
public:
    using ProfileMaker = std::function<std::shared_ptr<IConverter>()>;

    static constexpr const char* kTableList = "DB";
    static constexpr const char* kFolderList = "FL";

    // The maker gives the profile of the edition entry; none: the live profile.
    explicit fConvertTest(ProfileMaker makeProfile = {});
    ~fConvertTest() override;

    // The settings every run needs could not serve (told in a box as it loaded): the program ends.
    bool refusedAtStart() const { return refusedAtStart_; }

    // Called by the progress window once the user confirmed the stop; reaches the running core too.
    void Abort() override;

    const cGroupItemsPtr& scannedFiles() const { return scannedFiles_; }
    const cGroupItemsPtr& keyLists() const { return keyLists_; }
    const QString& sourceFolder() const { return sourceFolder_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void buildMenus();
    QAction* addEntry(QMenu* menu, const QString& caption, const char* name);
    void load();
    void unload();

    void mnuEdition_Click(int index);
    void mnuFileOpen_Click();
    void mnuFileBackup_Click();
    void mnuFileCompact_Click();
    void mnuList_Click(QAction* chosen, const char* group);
    void TreeView1_NodeClick(QTreeWidgetItem* node);

    void fillTree();
    void showKeys(const char* group);
    bool profileMissing();
    int box(const QString& prompt, int style, const QString& title = QString());

    // The conversion run.
    void mnuFileConvert_Click();
    const char* chosenList() const;
    bool refuseRun(const char* group);
    void beginRun();
    void bindProgress();
    void copyTicks(const char* group);
    std::unique_ptr<IDatabaseSet> openDatabases();
    void runTableKeys(IDatabaseSet& databases);
    void runFolderKeys(IDatabaseSet& databases);
    void walkKeys(const char* group, const std::function<ProcedureResult(const QString& key)>& run);
    void showResult();
    void endRun();

    ProfileMaker makeProfile_;
    QTreeWidget* TreeView1_;
    QTreeWidget* ListView1_;
    QListWidget* ListView2_;
    QPlainTextEdit* Text1_;
    QLabel* statusPanel_;
    QAction* mnuEdition1_;
    QAction* mnuListDatabase_;
    QAction* mnuListSystemFile_;

    std::unique_ptr<cFolderDialog> folderDialog_;
    QString sourceFolder_;
    cGroupItemsPtr scannedFiles_;
    cGroupItemsPtr keyLists_;
    bool abort_ = false;
    bool unloaded_ = false;
    bool refusedAtStart_ = false;

    // Alive during a run only.
    std::shared_ptr<cProcessProgress> progress_;
    QPointer<fConvertProcessEx> progressWindow_;
    IDbConvertCore* runningDbCore_ = nullptr;
    IFileConvertCore* runningFileCore_ = nullptr;
};
