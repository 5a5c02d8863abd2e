/*
 * Drives a developer's window for trying out a converter profile. The constructor builds the
 * widgets, then the menus, then loads, because loading chooses an edition and that ticks a menu
 * entry. Choosing an edition makes a profile, whose comma-separated lists become the keys on
 * display; opening a source folder scans it into a file list that the tree and the file pane read.
 * The window is disabled during a scan, and closeEvent relies on that to refuse closing. The
 * destructor runs unload, which lets go of the profile and the lists.
 */
#include "app/console/fConvertTest.h"

#include "app/AppContext.h"
#include "app/Twips.h"
#include "app/WindowFont.h"
#include "app/fSearchProcess.h"
#include "app/mCommon.h"
#include "convert/IDbConvertCore.h"
#include "convert/IFileConvertCore.h"
#include "convert/cC7VmrConverterEx.h"
#include "convert/mSettings.h"
#include "platform/fs/DisplayPath.h"
#include "platform/vb/Clock.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Events.h"
#include "platform/vb/Strings.h"
#include "services/IMessageBox.h"
#include "services/MessageBoxService.h"
#include "services/ProgramFolder.h"
#include "services/cLogger2.h"
#include "services/mFolderDialog.h"
#include "services/mShlwVB.h"
#include "widgets/cFolderDialog.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTreeWidget>

namespace {

// What profileMissing tells the user when a command finds no profile.
const QString kNothing = QStringLiteral("Converter Is Nothing!");

// Returns the object with its own type, so that a widget can be created, named and stored in one
// expression.
template <class T>
T* named(T* object, const char* name) {
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

}  // namespace

fConvertTest::fConvertTest(ProfileMaker makeProfile) : makeProfile_(std::move(makeProfile)) {
    setObjectName(QStringLiteral("fConvertTest"));
    // An empty maker means the real profile. The maker is kept because every choice of edition
    // calls it again.
    if (!makeProfile_) makeProfile_ = [] { return std::make_shared<cC7VmrConverterEx>(); };
    buildWindow();
    buildMenus();
    load();
}

fConvertTest::~fConvertTest() {
    unload();
}

void fConvertTest::buildWindow() {
    setWindowTitle(QStringLiteral("ConverterTest"));
    // 13260 by 8970 twips come to 884 by 598 pixels.
    resize(Twips::px(13260), Twips::px(8970));
    // Made without a parent; the status bar takes ownership in addWidget.
    statusPanel_ = named(new QLabel, "StatusBar1_Panel1");
    QStatusBar* status = named(new QStatusBar(this), "StatusBar1");
    status->setFixedHeight(Twips::px(315));
    status->addWidget(statusPanel_, 1);
    setStatusBar(status);

    auto* splitter = named(new QSplitter(Qt::Vertical, this), "Splitter1");
    auto* top = named(new QSplitter(Qt::Horizontal, splitter), "Splitter1_Top");
    TreeView1_ = named(new QTreeWidget(top), "TreeView1");
    TreeView1_->setHeaderHidden(true);
    TreeView1_->setRootIsDecorated(false);
    TreeView1_->setColumnCount(1);
    ListView1_ = named(new QTreeWidget(top), "ListView1");
    ListView1_->setRootIsDecorated(false);
    ListView1_->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Path"), QStringLiteral("Size")});
    // Asks for 284 and 593 pixels; the splitter shares out the width it really has in that
    // proportion.
    top->setSizes({Twips::px(4260), Twips::px(8895)});
    ListView2_ = named(new QListWidget(splitter), "ListView2");
    Text1_ = named(new QPlainTextEdit(splitter), "Text1");
    Text1_->setFrameStyle(QFrame::NoFrame);
    Text1_->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    splitter->setSizes({Twips::px(3570), Twips::px(2700), Twips::px(2205)});
    setCentralWidget(splitter);

    connect(TreeView1_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { TreeView1_NodeClick(node); });
}

// Returns the new entry so that the caller can connect it or keep it for its tick.
QAction* fConvertTest::addEntry(QMenu* menu, const QString& caption, const char* name) {
    return named(menu->addAction(caption), name);
}

void fConvertTest::buildMenus() {
    QMenuBar* bar = named(new QMenuBar(this), "MenuBar1");
    setMenuBar(bar);

    QMenu* file = named(bar->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)")), "mnuFile");
    connect(addEntry(file, QStringLiteral("開く(&O)"), "mnuFileOpen"), &QAction::triggered, this,
            &fConvertTest::mnuFileOpen_Click);
    connect(addEntry(file, QStringLiteral("ｺﾝﾊﾞｰﾄ(&S)"), "mnuFileConvert"), &QAction::triggered, this,
            &fConvertTest::mnuFileConvert_Click);
    named(file->addSeparator(), "mnuFileBar_0");
    connect(addEntry(file, QStringLiteral("最適化(&C)"), "mnuFileCompact"), &QAction::triggered, this,
            &fConvertTest::mnuFileCompact_Click);
    connect(addEntry(file, QStringLiteral("ﾊﾞｯｸｱｯﾌﾟ(&B)"), "mnuFileBackup"), &QAction::triggered, this,
            &fConvertTest::mnuFileBackup_Click);
    named(file->addSeparator(), "mnuFileBar_1");
    addEntry(file, QStringLiteral("閉じる(&X)"), "mnuFileClose");

    QMenu* application = named(bar->addMenu(QStringLiteral("ｱﾌﾟﾘｹｰｼｮﾝ(&A)")), "mnuApplication");
    QMenu* edition = named(application->addMenu(QStringLiteral("ｴﾃﾞｨｼｮﾝ(&E)")), "mnuEdition");
    mnuEdition1_ = addEntry(edition, QStringLiteral("VELMOR売買(&C)"), "mnuEditionItem_1");
    mnuEdition1_->setCheckable(true);
    // The triggered signal carries only the tick, so the lambda supplies the edition's number.
    connect(mnuEdition1_, &QAction::triggered, this, [this] { mnuEdition_Click(1); });

    QMenu* lists = named(bar->addMenu(QStringLiteral("ｺﾝﾊﾞｰﾄﾘｽﾄ(&L)")), "mnuConvertList");
    mnuListDatabase_ = addEntry(lists, QStringLiteral("ﾃﾞｰﾀﾍﾞｰｽ(&D)"), "mnuListDatabase");
    mnuListSystemFile_ = addEntry(lists, QStringLiteral("ｼｽﾃﾑﾌｧｲﾙ(&F)"), "mnuListSystemFile");
    // Qt toggles a checkable entry before it sends triggered; the click handlers therefore set the
    // ticks again themselves.
    for (QAction* entry : {mnuListDatabase_, mnuListSystemFile_}) entry->setCheckable(true);
    connect(mnuListDatabase_, &QAction::triggered, this,
            [this] { mnuList_Click(mnuListDatabase_, kTableList); });
    connect(mnuListSystemFile_, &QAction::triggered, this,
            [this] { mnuList_Click(mnuListSystemFile_, kFolderList); });
}

void fConvertTest::load() {
    // Comes after buildWindow and buildMenus, so that the controls exist and get the font.
    WindowFont::apply(this);
    // The name carries the day on which the window was loaded. The path has to be set before the
    // first line is logged below.
    Logger().setOutputPath(AddBackslash(ProgramFolder()) + QStringLiteral("conv") +
                           vb::Now().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log"));
    Logger().setAllowOutput(true);
    Logger().setAllowConsole(true);
    Logger().setOutputLevel(cLogger2::Debug);
    Logger().DebugOut(QStringLiteral("-- Test Start --"));

    folderDialog_ = std::make_unique<cFolderDialog>(AppContext::current().folderBrowser);
    folderDialog_->setFolderPath(AddBackslash(FindPathName(RemoveBackslash(ProgramFolder()), false)));
    folderDialog_->setDialogOwnerHWnd(this);
    folderDialog_->setDialogTitle(QStringLiteral("コンバート元のフォルダ名を指定してください"));
    folderDialog_->setDialogCaption(QStringLiteral("コンバート元指定"));
    folderDialog_->setDialogStyle(GetWindowsVersion() >= 5 ? cFolderDialog::kStatusTextUsageHintNoNewFolder
                                                           : cFolderDialog::kStatusText);
    // Has to come before the settings check, since this is what makes the profile. If the maker
    // returns none, the check is skipped and the window still loads.
    mnuEdition_Click(1);
    // Without conv.ini and its passwords no key can open a database: told as the wizard tells it.
    if (Converter && mCommon::RefuseStartForSettings(*Converter, QStringLiteral("[fConvertTest.Load]"))) {
        // Leaves load early: there is no file list yet and the window is not centred.
        refusedAtStart_ = true;
        return;
    }
    scannedFiles_ = std::make_shared<cGroupItems>();

    // Without a primary screen the window stays where the system puts it.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void fConvertTest::unload() {
    // Turns a repeated call into nothing, so that the end line is logged once.
    if (unloaded_) return;
    unloaded_ = true;
    Converter.reset();
    // Emptied before it is released, so that another holder of the shared list would not keep the
    // files.
    if (scannedFiles_) scannedFiles_->Clear();
    scannedFiles_.reset();
    keyLists_.reset();
    folderDialog_.reset();
    Logger().InfoOut(QStringLiteral("-- Test End --"));
}

void fConvertTest::closeEvent(QCloseEvent* event) {
    // A scan or a run has the window disabled and still uses it.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    event->accept();
}

void fConvertTest::mnuEdition_Click(int index) {
    // A click on the ticked entry has just unticked it; this puts the tick back. setChecked does
    // not send triggered, so the handler does not run again.
    mnuEdition1_->setChecked(index == 1);
    // The old profile is let go first, so that the window does not hold two at once.
    Converter.reset();
    Converter = makeProfile_();
    // Replaced even when no profile was made, so that the keys of the previous one do not linger.
    keyLists_ = std::make_shared<cGroupItems>();
    if (!Converter) return;
    Converter->setConvertEdition(2);
    // The group names are the constants that mnuList_Click passes to showKeys, which finds the
    // keys by them.
    const struct {
        const char* group;
        QString list;
    } lists[] = {{kTableList, Converter->DatabaseList()}, {kFolderList, Converter->FolderList()}};
    for (const auto& list : lists) {
        // The reference outlives the pointer that Add returns because keyLists_ holds the group.
        cSubItems& keys =
            keyLists_->Add(QString::fromLatin1(list.group), QString::fromLatin1(list.group))->cSubItems();
        for (const QString& item : list.list.split(QLatin1Char(','))) {
            // "a, b" gives the keys "a" and "b"; untrimmed, the second would keep its blank and
            // match no procedure, as keys are compared exactly.
            const QString key = vb::Trim(item);
            const cSubItemPtr entry = keys.Add(key, key);
            entry->setVisible(true);
            // Flags holds the tick, so every key starts out ticked.
            entry->setFlags(true);
        }
    }
    // The list on display follows the rebuilt keys.
    if (const char* shown = chosenList()) showKeys(shown);
}

void fConvertTest::mnuFileOpen_Click() {
    // Cancelling leaves the earlier folder, its file list and the panes as they were.
    if (!folderDialog_->FolderBrowse()) return;
    sourceFolder_ = folderDialog_->FolderPath();
    statusPanel_->setText(fs::displayPath(sourceFolder_));
    if (scannedFiles_) scannedFiles_->Clear();
    // Dropped before the scan, so that a stopped one cannot leave the previous folder's files
    // behind under the new folder's name.
    scannedFiles_.reset();
    ListView1_->clear();  // its files came from the list just dropped
    // Keeps menu commands from starting while the scan runs and makes closeEvent refuse to close.
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool scanned = fSearchProcess::SearchSourceFiles(this, sourceFolder_, scannedFiles_);
    // Override cursors are stacked, so each one set needs one restore.
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    // Asks for the activation back, which a disabled window may have lost to another.
    activateWindow();
    if (scanned) fillTree();
}

// Call it only after a successful scan: scannedFiles_ is used here without a null check.
void fConvertTest::fillTree() {
    TreeView1_->clear();
    for (const cGroupItemPtr& group : *scannedFiles_) {
        auto* node = new QTreeWidgetItem(TreeView1_);
        // The raw group name is kept beside the text because the text cannot serve for the lookup:
        // it is in display form and ends in the file count, as in "name (12)".
        node->setData(0, Qt::UserRole, group->Name());
        node->setText(0, fs::displayPath(group->Name()) + QStringLiteral(" (") +
                             QString::number(group->cSubItems().Count()) + QStringLiteral(")"));
    }
}

void fConvertTest::TreeView1_NodeClick(QTreeWidgetItem* node) {
    ListView1_->clear();
    // After a stopped or failed scan there is no list: the tree still shows the earlier folders, and a
    // click on one of them shows no files.
    if (!node || !scannedFiles_) return;
    const cGroupItemPtr group = scannedFiles_->FindItem(1, node->data(0, Qt::UserRole).toString(), 0);
    // With no group of that name the file pane just stays empty.
    if (!group) return;
    for (const cSubItemPtr& entry : group->cSubItems()) {
        auto* row = new QTreeWidgetItem(ListView1_);
        row->setText(0, StripPath(entry->Name()));
        row->setText(1, fs::displayPath(entry->Name()));
        row->setText(2, vb::Text(entry->Value()));
    }
    // Each column as wide as what it holds, so that no path is cut short; the pane scrolls instead.
    for (int column = 0; column < ListView1_->columnCount(); ++column)
        ListView1_->resizeColumnToContents(column);
}

// Makes the two list entries behave as a pair of which one is ticked. Without a profile the ticks
// and the list stay as they were before the click.
void fConvertTest::mnuList_Click(QAction* chosen, const char* group) {
    if (profileMissing()) {
        chosen->setChecked(!chosen->isChecked());  // the click toggled it
        return;
    }
    // Both ticks are set from the comparison, so clicking the ticked entry again keeps it ticked.
    mnuListDatabase_->setChecked(chosen == mnuListDatabase_);
    mnuListSystemFile_->setChecked(chosen == mnuListSystemFile_);
    showKeys(group);
}

// Rebuilds the pane from the stored entries; the ticks come from them and not from the items
// cleared here. keyLists_ must exist, which holds once an edition has been chosen.
void fConvertTest::showKeys(const char* group) {
    ListView2_->clear();
    const cGroupItemPtr keys = keyLists_->FindItem(0, QString::fromLatin1(group), 0);
    if (!keys) return;
    for (const cSubItemPtr& entry : keys->cSubItems()) {
        // A hidden entry stays in keyLists_ and is only left off the pane.
        if (!entry->Visible()) continue;
        auto* item = new QListWidgetItem(entry->Name(), ListView2_);
        // The key travels with the item, so that it can be found again whatever text is shown.
        item->setData(Qt::UserRole, entry->Key());
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(entry->Flags() ? Qt::Checked : Qt::Unchecked);
    }
}

void fConvertTest::mnuFileBackup_Click() {
    if (profileMissing()) return;
    Converter->Backup();
}

// The profile compacts only the database set a wizard run gave it; from the console it finds none and
// does nothing.
void fConvertTest::mnuFileCompact_Click() {
    if (profileMissing()) return;
    Converter->Compact();
}

void fConvertTest::Abort() {
    // Pending events run before anything is flagged. They may change what is running, so the
    // pointers below are tested only afterwards.
    vb::DoEventsNow();
    // The request goes to the window's own flag, to the profile and to whichever core is running;
    // a null pointer means there is nothing to stop there.
    abort_ = true;
    if (Converter) Converter->setAbort(true);
    // The running core stops at its next row or file instead of finishing its whole table or folder.
    if (runningDbCore_) runningDbCore_->setAbort(true);
    if (runningFileCore_) runningFileCore_->setAbort(true);
}

// True means that the user has been told and the caller must return without using Converter.
bool fConvertTest::profileMissing() {
    if (Converter) return false;
    box(kNothing, IMessageBox::vbOKOnly);
    return true;
}

int fConvertTest::box(const QString& prompt, int style, const QString& title) {
    // Goes through the replaceable service, so that a test can answer in place of the user; the
    // answer is handed back as it comes.
    return MessageBoxService().Show(prompt, style, title);
}
