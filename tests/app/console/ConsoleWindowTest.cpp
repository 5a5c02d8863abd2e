/*
 * Checks what the console window shows and how its menus, folder tree, file pane and key list
 * react to each other. A test opens the window on the live profile with open, or on the fake one
 * with openListed, and then works it by control name through choose, scan and clickNode. Results
 * are read back from the widgets, and calls from profile_, set_, journal_ and browser_. The state
 * that links the panes is the scanned file list: a stopped scan drops it while the tree stays, and
 * both the file pane and a run of the folder keys depend on it.
 */
#include "app/Twips.h"
#include "platform/fs/FileSystem.h"
#include "tests/app/console/ConsoleFixture.h"

#include <QLabel>
#include <QMenu>
#include <QStatusBar>

namespace {

// Adds a flat listing of the menus and two source folders; the second one serves the rescan test,
// where the scan moves to another folder.
class ConsoleWindowTest : public ConsoleFixture {
protected:
    // Every menu entry as "menu/entry" (captions as shown, "-" for a separator), in order.
    QStringList menuTree() const {
        QStringList lines;
        // The walk calls itself for submenus. A lambda cannot name itself through auto, so it is
        // held in a std::function and captured by reference.
        const std::function<void(const QString&, QMenu*)> walk = [&](const QString& path, QMenu* menu) {
            for (QAction* entry : menu->actions()) {
                const QString line = path + "/" + (entry->isSeparator() ? QString("-") : entry->text());
                lines << line;
                // The entry itself is already listed, so a submenu's caption comes before its
                // children, and each child carries the whole path in front of its own text.
                if (entry->menu()) walk(line, entry->menu());
            }
        };
        // walk uses the menu pointer without testing it, so each entry on the bar must own a menu.
        for (QAction* top : console_->menuBar()->actions()) {
            lines << top->text();
            walk(top->text(), top->menu());
        }
        return lines;
    }

    TempDir oldDir_;
    TempDir otherDir_;
};

TEST_F(ConsoleWindowTest, WindowControlsAndCaptions) {
    open();
    EXPECT_EQ(console_->windowTitle(), "ConverterTest");
    // The expected size is written in twips and goes through Twips::px, so it follows that
    // helper's scale instead of fixed pixels.
    EXPECT_EQ(console_->size(), QSize(Twips::px(13260), Twips::px(8970)));
    EXPECT_EQ(console_->font().family(), "メイリオ");

    struct Control {
        const char* name;
        const char* className;
    };
    // className() gives the name of the most derived class declared with Q_OBJECT, so replacing
    // one of these widgets by such a subclass needs a change here. ListView1 is a QTreeWidget with
    // the three columns checked below, while ListView2 is a QListWidget.
    const Control controls[] = {
        {"StatusBar1", "QStatusBar"},    {"Splitter1", "QSplitter"},   {"TreeView1", "QTreeWidget"},
        {"ListView1", "QTreeWidget"},    {"ListView2", "QListWidget"}, {"Text1", "QPlainTextEdit"},
        {"StatusBar1_Panel1", "QLabel"},
    };
    for (const Control& c : controls) {
        QWidget* widget = control(c.name);
        ASSERT_NE(widget, nullptr) << c.name;
        // The names are C strings, so their characters have to be compared and not their
        // addresses.
        EXPECT_STREQ(widget->metaObject()->className(), c.className) << c.name;
        EXPECT_EQ(widget->font().family(), "メイリオ") << c.name;
    }
    const QTreeWidgetItem* header = control<QTreeWidget>("ListView1")->headerItem();
    EXPECT_EQ(QStringList({header->text(0), header->text(1), header->text(2)}),
              QStringList({"Name", "Path", "Size"}));
    EXPECT_EQ(control<QPlainTextEdit>("Text1")->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(control<QPlainTextEdit>("Text1")->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(control<QPlainTextEdit>("Text1")->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    // The tree and the file list side by side, the key list and the text box below them.
    const auto at = [this](const char* name) { return control(name)->mapTo(console_.get(), QPoint(0, 0)); };
    // Positions are taken relative to the window, because pos() counts from the parent and could
    // not compare widgets nested in different panes. Only the relations are checked, so the
    // splitter proportions may change as long as the tree stays narrower than the file list.
    EXPECT_EQ(at("TreeView1").y(), at("ListView1").y());
    EXPECT_LT(at("TreeView1").x(), at("ListView1").x());
    EXPECT_LT(at("ListView1").y(), at("ListView2").y());
    EXPECT_LT(at("ListView2").y(), at("Text1").y());
    EXPECT_LT(control("TreeView1")->width(), control("ListView1")->width());
}

TEST_F(ConsoleWindowTest, MenuCaptionsInOrder) {
    open();
    // text() keeps the & that marks the access key, so it belongs to the expected captions. The
    // whole list is compared, which means that a moved, added or missing entry or separator fails
    // too.
    EXPECT_EQ(menuTree(), QStringList({
                              "ﾌｧｲﾙ(&F)",
                              "ﾌｧｲﾙ(&F)/開く(&O)",
                              "ﾌｧｲﾙ(&F)/ｺﾝﾊﾞｰﾄ(&S)",
                              "ﾌｧｲﾙ(&F)/-",
                              "ﾌｧｲﾙ(&F)/最適化(&C)",
                              "ﾌｧｲﾙ(&F)/ﾊﾞｯｸｱｯﾌﾟ(&B)",
                              "ﾌｧｲﾙ(&F)/-",
                              "ﾌｧｲﾙ(&F)/閉じる(&X)",
                              "ｱﾌﾟﾘｹｰｼｮﾝ(&A)",
                              "ｱﾌﾟﾘｹｰｼｮﾝ(&A)/ｴﾃﾞｨｼｮﾝ(&E)",
                              "ｱﾌﾟﾘｹｰｼｮﾝ(&A)/ｴﾃﾞｨｼｮﾝ(&E)/VELMOR売買(&C)",
                              "ｺﾝﾊﾞｰﾄﾘｽﾄ(&L)",
                              "ｺﾝﾊﾞｰﾄﾘｽﾄ(&L)/ﾃﾞｰﾀﾍﾞｰｽ(&D)",
                              "ｺﾝﾊﾞｰﾄﾘｽﾄ(&L)/ｼｽﾃﾑﾌｧｲﾙ(&F)",
                          }));
    struct Entry {
        const char* name;
        const char* caption;
    };
    // Ties the object names that choose and menu look up to the captions a user sees; renaming an
    // action breaks the other tests as well.
    const Entry entries[] = {
        {"mnuFileOpen", "開く(&O)"},         {"mnuFileConvert", "ｺﾝﾊﾞｰﾄ(&S)"},
        {"mnuFileCompact", "最適化(&C)"},    {"mnuFileBackup", "ﾊﾞｯｸｱｯﾌﾟ(&B)"},
        {"mnuFileClose", "閉じる(&X)"},      {"mnuEditionItem_1", "VELMOR売買(&C)"},
        {"mnuListDatabase", "ﾃﾞｰﾀﾍﾞｰｽ(&D)"}, {"mnuListSystemFile", "ｼｽﾃﾑﾌｧｲﾙ(&F)"},
    };
    for (const Entry& e : entries) EXPECT_EQ(menu(e.name)->text(), QString::fromUtf8(e.caption)) << e.name;
}

TEST_F(ConsoleWindowTest, AfterLoadTheEditionIsCheckedAndNoListShown) {
    open();
    EXPECT_TRUE(menu("mnuEditionItem_1")->isChecked());
    EXPECT_FALSE(menu("mnuListDatabase")->isChecked());
    EXPECT_FALSE(menu("mnuListSystemFile")->isChecked());
    // The key list stays empty until one of the two list entries is chosen, even though the
    // edition is already set.
    EXPECT_EQ(control<QListWidget>("ListView2")->count(), 0);
    ASSERT_NE(Converter, nullptr);
    EXPECT_EQ(Converter->ConvertEdition(), 2);
    // Loading must not open the folder dialog by itself.
    EXPECT_EQ(browser_->shown.size(), 0);
}

TEST_F(ConsoleWindowTest, KeyListsFollowTheLiveProfileInOrderAllTicked) {
    open();
    // The expected keys are split from the profile's own strings and trimmed, so order and
    // spelling are compared with what the profile really returns.
    QStringList tables;
    for (const QString& key : Converter->DatabaseList().split(',')) tables << key.trimmed();
    QStringList folders;
    for (const QString& key : Converter->FolderList().split(',')) folders << key.trimmed();

    choose("mnuListDatabase");
    EXPECT_EQ(shownKeys(), tables);
    // Comparing with the profile alone would still pass if the profile lost keys; the fixed
    // numbers here and for the folders notice that.
    EXPECT_EQ(shownKeys().size(), 79);
    EXPECT_TRUE(menu("mnuListDatabase")->isChecked());
    EXPECT_FALSE(menu("mnuListSystemFile")->isChecked());

    choose("mnuListSystemFile");
    EXPECT_EQ(shownKeys(), folders);
    EXPECT_EQ(shownKeys().size(), 22);
    // The two list entries exclude each other: choosing one must take the check mark from the
    // other.
    EXPECT_FALSE(menu("mnuListDatabase")->isChecked());
    EXPECT_TRUE(menu("mnuListSystemFile")->isChecked());
}

TEST_F(ConsoleWindowTest, KeysAreTrimmedAndTheEditionTicksThemAgain) {
    openListed();
    choose("mnuListDatabase");
    EXPECT_EQ(shownKeys(), QStringList({"共通定義マスタ", "種目マスタ", "スケジュール管理", "沿線マスタ"}));
    tickOnly({"種目マスタ"});
    // The ticks go back into the key list when a run starts.
    choose("mnuListSystemFile");
    choose("mnuListDatabase");
    EXPECT_EQ(shownKeys(), QStringList({"共通定義マスタ", "種目マスタ", "スケジュール管理", "沿線マスタ"}));
    tickOnly({"スケジュール管理"});
    choose("mnuEditionItem_1");
    EXPECT_TRUE(menu("mnuEditionItem_1")->isChecked());
    EXPECT_EQ(shownKeys(), QStringList({"共通定義マスタ", "種目マスタ", "スケジュール管理", "沿線マスタ"}));
    // The stored list is read here and not the widget. The entry must be found under its trimmed
    // name, and its flag must be set again after the edition was chosen.
    const cGroupItemPtr tables = console_->keyLists()->FindItem(0, "DB");
    ASSERT_NE(tables, nullptr);
    const cSubItemPtr entry = tables->cSubItems().FindItem(0, "スケジュール管理");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Key(), "スケジュール管理");
    EXPECT_TRUE(entry->Flags());
}

TEST_F(ConsoleWindowTest, WithoutAProfileEveryCommandSaysSo) {
    // The function passed in returns an empty pointer, so the window opens without a profile and
    // each command has to test for that before using it.
    open([] { return std::shared_ptr<IConverter>(); });
    for (const char* name :
         {"mnuListDatabase", "mnuListSystemFile", "mnuFileBackup", "mnuFileCompact", "mnuFileConvert"})
        choose(name);
    // Five commands and five boxes: each command reports once and does nothing further.
    ASSERT_EQ(box_->boxes.size(), 5);
    for (const auto& shown : box_->boxes) {
        EXPECT_EQ(shown.prompt, "Converter Is Nothing!");
        EXPECT_EQ(shown.style, IMessageBox::vbOKOnly);
    }
    // The check marks must not move when the list could not be shown, or the menu would claim a
    // list that is not there.
    EXPECT_FALSE(menu("mnuListDatabase")->isChecked());
    EXPECT_FALSE(menu("mnuListSystemFile")->isChecked());
    EXPECT_EQ(control<QListWidget>("ListView2")->count(), 0);
    EXPECT_EQ(journal_->dbCoresMade + journal_->fileCoresMade, 0);
    EXPECT_TRUE(set_->calls.isEmpty());
    EXPECT_TRUE(console_->isEnabled());
}

TEST_F(ConsoleWindowTest, BackupAndCompactGoThroughTheProfile) {
    openListed();
    choose("mnuFileBackup");
    choose("mnuFileCompact");
    // The window only passes the two commands on to the profile, in the order chosen, and asks
    // nothing before doing so.
    EXPECT_EQ(profile_->calls, QStringList({"Backup", "Compact"}));
    EXPECT_TRUE(box_->boxes.isEmpty());
}

TEST_F(ConsoleWindowTest, LiveProfileBackupAndCompactFindNoDatabaseSetAndDoNothing) {
    open();
    choose("mnuFileBackup");
    choose("mnuFileCompact");
    EXPECT_TRUE(box_->boxes.isEmpty());
    EXPECT_TRUE(console_->isEnabled());
    // The set recorded here is the one the console uses for a run; the backup and compact entries
    // must not open it on their own.
    EXPECT_TRUE(set_->calls.isEmpty());
}

TEST_F(ConsoleWindowTest, TheFolderDialogStartsAboveTheProgramFolder) {
    open();
    choose("mnuFileOpen");  // cancelled
    ASSERT_EQ(browser_->shown.size(), 1);
    const QString parent = programDir_.windows().chopped(1).section('\\', 0, -2);
    EXPECT_EQ(browser_->shown[0], "コンバート元のフォルダ名を指定してください|コンバート元指定|" + parent);
    // A cancelled dialog must leave no source folder and start no scan.
    EXPECT_TRUE(console_->sourceFolder().isEmpty());
    EXPECT_TRUE(treeTexts().isEmpty());
}

TEST_F(ConsoleWindowTest, LogRunsFromTestStartToTestEnd) {
    open();
    EXPECT_TRUE(logText().contains("-- Test Start --"));
    EXPECT_FALSE(logText().contains("-- Test End --"));
    // Destroying the window is what writes the closing log line, so the log is read once before
    // and once after. It also clears the global Converter pointer, so nothing may use that pointer
    // after the window is gone.
    console_.reset();
    EXPECT_TRUE(logText().contains("-- Test End --"));
    EXPECT_LT(logText().indexOf("-- Test Start --"), logText().indexOf("-- Test End --"));
    EXPECT_EQ(Converter, nullptr);
}

TEST_F(ConsoleWindowTest, ScanFillsTheTreeAndANodeShowsItsFiles) {
    makeFile(oldDir_, "db/C6VmrDB.mdb", 40);
    makeFile(oldDir_, "db/a.dat", 60);
    makeFile(oldDir_, "system/syscfg.ini", 7);
    open();
    const QString folder = oldDir_.windows().chopped(1);
    scan(folder);
    EXPECT_EQ(console_->sourceFolder(), folder);
    // The folder is kept as a Windows path but shown as a native one, so the status bar and the
    // tree are compared with the converted form.
    EXPECT_EQ(control<QLabel>("StatusBar1_Panel1")->text(), fs::toNative(folder));
    QStringList nodes = treeTexts();
    ASSERT_EQ(nodes.size(), 3) << nodes.join(" / ").toStdString();
    const QString native = fs::toNative(folder);
    // The number in brackets counts the files directly in a folder, not those below it: the root
    // shows 0 although its two subfolders hold three files.
    EXPECT_TRUE(nodes.contains(native + " (0)")) << nodes.join(" / ").toStdString();
    const int db = int(nodes.indexOf(native + "/db (2)"));
    // indexOf gives -1 for a text that is not found, so the test has to stop here before the value
    // is used as a node number.
    ASSERT_GE(db, 0) << nodes.join(" / ").toStdString();
    EXPECT_TRUE(nodes.contains(native + "/system (1)"));

    clickNode(db);
    QStringList rows = fileRows();
    // The order of the rows is not part of this test, so they are sorted; capitals sort before
    // small letters, which puts C6VmrDB.mdb first.
    rows.sort();
    EXPECT_EQ(rows, QStringList({"C6VmrDB.mdb|" + native + "/db/C6VmrDB.mdb|40",
                                 "a.dat|" + native + "/db/a.dat|60"}));
    // No path is cut short in the mostly empty pane.
    auto* files = control<QTreeWidget>("ListView1");
    for (int row = 0; row < files->topLevelItemCount(); ++row) {
        const QString path = files->topLevelItem(row)->text(1);
        // The path column must be at least as wide as its text in the widget's own font, or the
        // path would be shown shortened.
        EXPECT_GE(files->columnWidth(1), files->fontMetrics().horizontalAdvance(path)) << path.toStdString();
    }
    EXPECT_TRUE(console_->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The files shown came from the list a new scan drops: the pane is empty after it, whether the new
// scan completed (another folder) or was stopped.
TEST_F(ConsoleWindowTest, ARescanEmptiesTheFilesOfTheEarlierList) {
    makeFile(oldDir_, "db/a.dat", 60);
    makeFile(otherDir_, "db/b.dat", 70);
    struct Case {
        const char* what;
        const TempDir& folder;
        bool stop;
    };
    // Both cases run on the same window, one after the other. Each begins with a full scan of the
    // first folder, so there is a file row on show that the second scan has to remove.
    const Case cases[] = {{"another folder", otherDir_, false}, {"stopped", oldDir_, true}};
    open();
    for (const Case& c : cases) {
        scan(oldDir_.windows().chopped(1));
        clickNode(int(treeTexts().indexOf(oldDir_.native() + "/db (1)")));
        ASSERT_EQ(fileRows().size(), 1) << c.what;
        // The click must be arranged before the scan starts, because scan returns only after the
        // search has ended.
        if (c.stop)
            whenShown<fSearchProcess>(
                [](fSearchProcess* w) { w->findChild<QPushButton*>("cmdAbort")->click(); });
        scan(c.folder.windows().chopped(1));
        // The list must be missing exactly when the scan was stopped, so one comparison covers
        // both cases.
        EXPECT_EQ(console_->scannedFiles() == nullptr, c.stop) << c.what;
        EXPECT_EQ(fileRows(), QStringList()) << c.what;
    }
}

// A stopped scan leaves no file list while the tree keeps the earlier folders: a node shows no files
// and a run of the folder keys is refused, without a crash.
TEST_F(ConsoleWindowTest, AfterAStoppedScanNodesShowNothingAndFolderRunsAreRefused) {
    makeFile(oldDir_, "db/a.dat", 60);
    openListed();
    const QString folder = oldDir_.windows().chopped(1);
    scan(folder);
    const QStringList before = treeTexts();
    ASSERT_FALSE(before.isEmpty());
    // The last node is the db folder, the one that holds the file, so there are rows to lose.
    clickNode(int(before.size()) - 1);
    const QStringList shownBefore = fileRows();

    whenShown<fSearchProcess>([](fSearchProcess* w) { w->findChild<QPushButton*>("cmdAbort")->click(); });
    scan(folder);
    EXPECT_EQ(console_->scannedFiles(), nullptr);
    EXPECT_EQ(treeTexts(), before);
    // Without this check the empty rows below would prove nothing, as the pane might never have
    // held a file.
    EXPECT_FALSE(shownBefore.isEmpty());
    for (int node = 0; node < before.size(); ++node) {
        clickNode(node);
        EXPECT_TRUE(fileRows().isEmpty());
    }

    box_->boxes.clear();
    choose("mnuListSystemFile");
    choose("mnuFileConvert");
    ASSERT_EQ(box_->boxes.size(), 1);
    EXPECT_EQ(box_->boxes[0].prompt,
              "コンバート元のファイル一覧がありません。「開く」でフォルダを読み込み直してください。");
    // The refusal is shown before any progress window exists, unlike the box for a failed open,
    // which appears over it.
    EXPECT_FALSE(box_->boxes[0].progressVisible);
    EXPECT_EQ(journal_->fileCoresMade, 0);
    EXPECT_TRUE(set_->calls.isEmpty());
    EXPECT_TRUE(console_->isEnabled());
    EXPECT_EQ(progressWindow(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The table keys do not need the file list: they still run.
    choose("mnuListDatabase");
    tickOnly({"種目マスタ"});
    choose("mnuFileConvert");
    // Filtering by Do leaves out the Change_ passes, so what remains is the one ticked table key.
    EXPECT_EQ(journal_->calls.filter("Do").join(","), "Do種目");
    EXPECT_TRUE(console_->isEnabled());
}

}  // namespace
