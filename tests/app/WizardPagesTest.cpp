#include "platform/fs/DisplayPath.h"
#include "platform/fs/Listing.h"
#include "platform/profile/PrivateProfile.h"
#include "tests/app/WizardFixture.h"

#include <QWindow>

namespace {

const QString kOldName = QStringLiteral("＠harbel-Velmor（Branchnet賃貸版）Ver.6");
const QString kFolderText = kOldName + QStringLiteral("がインストールされているフォルダを指定してください。");
const QString kLoginText =
    kOldName +
    QStringLiteral(
        "上に登録されているユーザーのログイン名、パスワードを入力してください。（「閲覧のみ」権限以外）");

class WizardPagesTest : public WizardFixture {
protected:
    void expectSummaryShown() {
        ASSERT_EQ(wizard_->activePage(), 5);
        EXPECT_EQ(control<QPlainTextEdit>("txtConversionReady")->toPlainText(),
                  QString(wizard_->summaryText()).remove(u'\r'));
    }
};

struct PageButtons {
    int page;
    const char* previous;  // nullptr: hidden
    const char* next;
    const char* cancel;
};

TEST_F(WizardPagesTest, WalksThePagesWithTheirButtonsAndTexts) {
    open();
    EXPECT_EQ(wizard_->windowTitle(), "＠harbel-Velmor（Branchnet賃貸版）Ver.7 データコンバータ");
    EXPECT_EQ(text("pnlDescription_0"), converter_->ApplicationDescription());
    EXPECT_FALSE(control<QLabel>("Picture2")->pixmap().isNull());
    const PageButtons expected[] = {
        {1, nullptr, "次へ", "キャンセル"},          {2, "戻る", "次へ", "キャンセル"},
        {3, "戻る", "次へ", "キャンセル"},           {4, "戻る", "次へ", "キャンセル"},
        {5, "戻る", "コンバート開始", "キャンセル"}, {6, nullptr, nullptr, "終了"},
    };
    const auto check = [this](const PageButtons& row) {
        SCOPED_TRACE(row.page);
        EXPECT_EQ(wizard_->activePage(), row.page);
        EXPECT_EQ(shown("cmdPrevious"), row.previous != nullptr);
        if (row.previous) {
            EXPECT_EQ(control<QPushButton>("cmdPrevious")->text(), row.previous);
        }
        EXPECT_EQ(shown("cmdNext"), row.next != nullptr);
        if (row.next) {
            EXPECT_EQ(control<QPushButton>("cmdNext")->text(), row.next);
        }
        EXPECT_EQ(control<QPushButton>("cmdCancel")->text(), row.cancel);
    };
    check(expected[0]);
    next();
    check(expected[1]);
    EXPECT_EQ(text("pnlDescription_2"), kFolderText);
    EXPECT_EQ(text("labOldFolder"), kOldName + "の場所");
    choose({oldFolder()});
    EXPECT_EQ(browser_->shown.value(0).section('|', 0, 1), kFolderText + "|" + kOldName + "の場所");
    next();
    check(expected[2]);
    EXPECT_EQ(text("pnlDescription_3"), kLoginText);
    control<QLineEdit>("txtLogin")->setText("admin");
    control<QLineEdit>("txtPassword")->setText("pw");
    next();
    check(expected[3]);
    EXPECT_EQ(text("pnlDescription_4"),
              "コンバートするデータを選択してください。通常は「全てコンバート」を選択します。");
    next();
    check(expected[4]);
    EXPECT_EQ(text("pnlDescription_5"),
              "コンバートを開始する準備が整いました。「コンバート開始」ボタンをクリックしてください。");
    next();
    check(expected[5]);
}

// Every control carries the window font; no button is a default button that Enter would click.
TEST_F(WizardPagesTest, ControlsCarryTheFontAndNoDefaultButton) {
    open();
    for (QWidget* w : wizard_->findChildren<QWidget*>()) {
        EXPECT_EQ(w->font().families().value(0), "メイリオ") << w->objectName().toStdString();
        EXPECT_EQ(w->font().pointSize(), 9) << w->objectName().toStdString();
        EXPECT_TRUE(w->font().families().contains("Noto Sans CJK JP"));
    }
    for (QPushButton* b : wizard_->findChildren<QPushButton*>())
        EXPECT_FALSE(b->autoDefault()) << b->objectName().toStdString();
    for (const char* name : {"cmdPrevious", "cmdNext", "cmdCancel", "cmdOldFolder", "cmdOutLog",
                             "txtOldFolder", "txtLogin", "txtPassword", "chkAllConversion", "chkOverrides",
                             "chkConversion_3", "chkExclusion_0", "txtConversionReady", "txtConversionResult",
                             "labFreeSpace_1", "pnlDescription_6", "SSFrame1", "SSActiveTabs1"})
        control(name);
    EXPECT_EQ(control<QLineEdit>("txtPassword")->echoMode(), QLineEdit::Password);
}

TEST_F(WizardPagesTest, PreviousKeepsWhatWasEntered) {
    open();
    toOptions();
    ASSERT_EQ(wizard_->activePage(), 4);
    previous();
    EXPECT_EQ(wizard_->activePage(), 3);
    EXPECT_EQ(control<QLineEdit>("txtLogin")->text(), "admin");
    previous();
    EXPECT_EQ(wizard_->activePage(), 2);
    EXPECT_EQ(control<QLineEdit>("txtOldFolder")->text(), fs::displayPath(oldFolder()));
    EXPECT_EQ(text("labFilesCount_1"), "2 個");
}

// What the scan could not list is counted on the folder page and listed in the run's result text,
// and the run is not called complete.
TEST_F(WizardPagesTest, FilesTheScanLeftOutAreCountedAndReported) {
    makeFile(oldDir_, "db/a\\b.dat", 5);
    makeFile(oldDir_, "elsewhere/p.jpg", 7);
    ASSERT_TRUE(QFile::link(oldDir_.nativeFile("elsewhere"), oldDir_.nativeFile("jpeg")));
    open();
    next();
    choose({oldFolder()});
    EXPECT_EQ(text("labFilesCount_1"), "2 個");
    EXPECT_EQ(text("labSkipped_1"), "2 個");
    EXPECT_EQ(color("labSkipped_1"), QColor(255, 0, 0));
    ASSERT_EQ(wizard_->scanSkipped().size(), 2);
    // Named where they are counted, before any run: each its reason above its path.
    const QString tip = control<QLabel>("labSkipped_1")->toolTip();
    EXPECT_TRUE(
        tip.contains("シンボリックリンクのフォルダのため取得していません：\n  " + oldDir_.nativeFile("jpeg")))
        << tip.toStdString();
    EXPECT_TRUE(tip.contains("Windows のファイル名にできない名前のため取得していません：\n  " +
                             oldDir_.nativeFile("db/a\\b.dat")))
        << tip.toStdString();
    EXPECT_EQ(control<QLabel>("labSkipped_0")->toolTip(), tip);

    next();
    control<QLineEdit>("txtLogin")->setText("admin");
    control<QLineEdit>("txtPassword")->setText("pw");
    next();
    next();
    next();
    EXPECT_EQ(wizard_->resultState(), fConvertWizardEx::Incomplete);
    const QString result = control<QPlainTextEdit>("txtConversionResult")->toPlainText();
    // In lines that fit the result box, each entry's path indented below its reason.
    EXPECT_TRUE(
        result.startsWith("コンバート元の次のファイル・フォルダは\n"
                          "取得できなかったため、コンバートされません。\n"))
        << result.toStdString();
    EXPECT_TRUE(result.contains("\nシンボリックリンクのフォルダのため取得していません：\n  " +
                                oldDir_.nativeFile("jpeg") + "\n"))
        << result.toStdString();
    EXPECT_TRUE(result.contains("\nWindows のファイル名にできない名前のため取得していません：\n  " +
                                oldDir_.nativeFile("db/a\\b.dat") + "\n"))
        << result.toStdString();
}

// A long list is named as far as a tip can show it, and the rest counted.
TEST_F(WizardPagesTest, ManyEntriesLeftOutAreNamedUpToATipsLength) {
    for (int i = 0; i < 25; ++i)
        makeFile(oldDir_, QStringLiteral("db/%1\\x.dat").arg(i, 2, 10, QLatin1Char('0')), 1);
    open();
    next();
    choose({oldFolder()});
    EXPECT_EQ(text("labSkipped_1"), "25 個");
    const QStringList lines = control<QLabel>("labSkipped_1")->toolTip().split(u'\n');
    ASSERT_EQ(lines.size(), 41);
    EXPECT_EQ(lines[1], "  " + oldDir_.nativeFile("db/00\\x.dat"));
    EXPECT_EQ(lines.last(), "ほか 5 個");
}

TEST_F(WizardPagesTest, ACleanScanCountsNothingLeftOut) {
    open();
    next();
    choose({oldFolder()});
    EXPECT_EQ(text("labSkipped_1"), "0 個");
    EXPECT_TRUE(control<QLabel>("labSkipped_1")->toolTip().isEmpty());
    EXPECT_TRUE(wizard_->scanSkipped().isEmpty());
}

TEST_F(WizardPagesTest, ProgramFolderIsRefusedAndTheDialogOpensAgain) {
    open();
    next();
    QString other = programDir_.windows().chopped(1).toUpper();
    other[0] = u'z';
    choose({other, oldFolder()});
    ASSERT_GE(box_->boxes.size(), 1);
    EXPECT_EQ(box_->boxes[0].prompt,
              "コンバート元とコンバート先は同じに出来ません。\r\n正しい場所を指定してください。");
    EXPECT_EQ(box_->boxes[0].style, IMessageBox::vbExclamation);
    EXPECT_EQ(box_->boxes[0].title, "データコンバート");
    EXPECT_EQ(browser_->shown.size(), 2);
    EXPECT_EQ(control<QLineEdit>("txtOldFolder")->text(), fs::displayPath(oldFolder()));
}

// A link to the program folder is the program folder.
TEST_F(WizardPagesTest, LinkToTheProgramFolderIsRefused) {
    makeProgramFile("db/C6VmrDB.mdb");
    ASSERT_TRUE(QFile::link(programDir_.native(), oldDir_.nativeFile("alias")));
    open();
    next();
    choose({oldDir_.windows() + "alias"});
    ASSERT_EQ(box_->boxes.size(), 1);
    EXPECT_TRUE(box_->boxes[0].prompt.startsWith("コンバート元とコンバート先は同じに出来ません。"));
    EXPECT_EQ(wizard_->scannedFiles(), nullptr);
}

TEST_F(WizardPagesTest, MissingDatabaseIsNamedAndCancelKeepsTheFormerChoice) {
    TempDir empty;
    open();
    next();
    choose({oldFolder()});
    const cGroupItemsPtr former = wizard_->scannedFiles();
    ASSERT_NE(former, nullptr);
    choose({empty.windows()});
    ASSERT_EQ(box_->boxes.size(), 1);
    EXPECT_EQ(box_->boxes[0].prompt,
              "コンバート元のデータベース C6VmrDB.mdb が見つかりません。\r\n正しい場所を指定してください。");
    EXPECT_EQ(browser_->shown.size(), 3);  // opened again, then cancelled
    EXPECT_EQ(control<QLineEdit>("txtOldFolder")->text(), fs::displayPath(oldFolder()));
    EXPECT_EQ(wizard_->scannedFiles(), former);
}

// A folder that cannot be read hides the database in it: the box says the folder cannot be read, names
// it and asks for its access rights, instead of calling the database missing.
class UnreadableOldFolderTest : public WizardPagesTest, public ::testing::WithParamInterface<const char*> {
protected:
    void TearDown() override {
        fs::setReadFolderHook(nullptr);
        WizardPagesTest::TearDown();
    }
};

TEST_P(UnreadableOldFolderTest, IsNamedAsUnreadable) {
    const QString refused = oldDir_.nativeFile(GetParam());
    ASSERT_TRUE(QFile::remove(oldDir_.nativeFile("db/C6VmrDB.mdb")));  // what a refused listing shows
    fs::setReadFolderHook([refused](const QString& folder) { return folder == refused ? EACCES : 0; });
    open();
    next();
    choose({oldFolder()});
    ASSERT_EQ(box_->boxes.size(), 1);
    EXPECT_EQ(box_->boxes[0].prompt,
              "コンバート元のフォルダ " + QDir::cleanPath(refused) +
                  " を読み取れません。\r\n"
                  "このフォルダのアクセス権を確認し、読み取れるようにしてから指定してください。");
    EXPECT_EQ(box_->boxes[0].style, IMessageBox::vbExclamation);
    EXPECT_EQ(wizard_->scannedFiles(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Folders, UnreadableOldFolderTest, ::testing::Values("", "db"),
                         [](const auto& info) { return *info.param ? "DbFolder" : "TheFolder"; });

// Stops the source scan as soon as it shows itself.
void stopScanOnShow() {
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* scan = qobject_cast<fSearchProcess*>(w); scan && scan->isVisible())
                scan->findChild<QPushButton*>("cmdAbort")->click();
    });
}

TEST_F(WizardPagesTest, AbortedFirstScanLeavesNoListAndNextAsksForTheFolder) {
    open();
    next();
    stopScanOnShow();
    choose({oldFolder()});
    EXPECT_EQ(wizard_->scannedFiles(), nullptr);
    EXPECT_EQ(control<QLineEdit>("txtOldFolder")->text(), "");
    box_->boxes.clear();
    next();
    EXPECT_EQ(wizard_->activePage(), 2);
    ASSERT_EQ(box_->boxes.size(), 1);
    EXPECT_EQ(box_->boxes[0].prompt, kFolderText);
    EXPECT_EQ(box_->boxes[0].style, IMessageBox::vbExclamation);
}

TEST_F(WizardPagesTest, AbortedRescanKeepsTheFormerListAndFolder) {
    TempDir second;
    makeFile(second, "db/C6VmrDB.mdb", 1);
    open();
    next();
    choose({oldFolder()});
    stopScanOnShow();
    choose({second.windows()});
    EXPECT_EQ(control<QLineEdit>("txtOldFolder")->text(), fs::displayPath(oldFolder()));
    ASSERT_NE(wizard_->scannedFiles(), nullptr);
    QStringList names;
    for (const auto& group : *wizard_->scannedFiles())
        for (const auto& entry : group->cSubItems()) names << entry->Name() + "=" + entry->Value().toString();
    names.sort();
    EXPECT_EQ(names, (QStringList{oldFolder() + "\\db\\C6VmrDB.mdb=40", oldFolder() + "\\db\\a.dat=60"}));
    EXPECT_EQ(text("labFilesCount_1"), "2 個");
    EXPECT_EQ(text("labNeedSpace_1"), "100 ﾊﾞｲﾄ ( 100 ﾊﾞｲﾄ ) ");
}

struct SpaceCase {
    qint64 free;
    bool passes;
};

class FreeSpaceTest : public WizardFixture, public ::testing::WithParamInterface<SpaceCase> {};

TEST_P(FreeSpaceTest, NeedsOnePointTwoTimesTheListedSize) {
    freeBytes_ = GetParam().free;
    open();
    next();
    choose({oldFolder()});
    EXPECT_EQ(text("labFreeSpace_1"),
              QString::number(GetParam().free) + " ﾊﾞｲﾄ ( " + QString::number(GetParam().free) + " ﾊﾞｲﾄ ) ");
    EXPECT_EQ(freeSpaceFolders_.value(0), programDir_.windows().chopped(1));
    box_->boxes.clear();
    next();
    EXPECT_EQ(wizard_->activePage(), GetParam().passes ? 3 : 2);
    EXPECT_EQ(color("labNeedSpace_1"), GetParam().passes ? QColor(0, 0, 0) : QColor(255, 0, 0));
    EXPECT_EQ(box_->boxes.size(), GetParam().passes ? 0 : 1);
    if (!GetParam().passes) {
        EXPECT_EQ(box_->boxes[0].prompt,
                  "コンバート元のファイル容量に対し、コンバート先の空き容量が十分ではありません。\r\n"
                  "コンバート先の空き容量を増やしてからコンバートを行ってください。");
    }
}

INSTANTIATE_TEST_SUITE_P(Bytes, FreeSpaceTest, ::testing::Values(SpaceCase{120, true}, SpaceCase{119, false}),
                         [](const auto& info) { return "Free" + std::to_string(info.param.free); });

class LoginTest : public WizardFixture {
protected:
    void toLogin() {
        open();
        next();
        choose({oldFolder()});
        next();
        ASSERT_EQ(wizard_->activePage(), 3);
    }
    // Logs in as admin with a password and expects one box, the login page staying.
    void refusedWith(const QString& prompt, int style) {
        control<QLineEdit>("txtLogin")->setText("admin");
        control<QLineEdit>("txtPassword")->setText("pw");
        box_->boxes.clear();
        next();
        EXPECT_EQ(wizard_->activePage(), 3);
        ASSERT_EQ(box_->boxes.size(), 1);
        EXPECT_EQ(box_->boxes[0].prompt, prompt);
        EXPECT_EQ(box_->boxes[0].style, style);
    }
};

TEST_F(LoginTest, EnterMovesOnAndRunsNextOnce) {
    toLogin();
    auto* login = control<QLineEdit>("txtLogin");
    auto* password = control<QLineEdit>("txtPassword");
    login->setText(" admin ");
    QTest::keyClick(login, Qt::Key_Return);
    EXPECT_EQ(wizard_->focusWidget(), password);
    password->setText("pw");
    QTest::keyClick(password, Qt::Key_Return);
    EXPECT_EQ(wizard_->activePage(), 4);
    ASSERT_EQ(login_->asked.size(), 1);
    EXPECT_EQ(login_->asked[0], "C|" + oldFolder() + "\\db\\C6VmrDB.mdb|old-secret|admin|pw");
}

// The keyboard without a default button: Enter clicks the button that has the focus, once; Return in
// the password box runs Next once, though Next moves the focus off the box it hides; Escape asks the
// question of the cancel button.
TEST_F(LoginTest, EnterClicksTheFocusedButtonAndEscapeCancels) {
    open();
    auto* nextButton = control<QPushButton>("cmdNext");
    nextButton->setFocus();
    QTest::keyClick(nextButton, Qt::Key_Return);
    EXPECT_EQ(wizard_->activePage(), 2);
    browser_->picks = {oldFolder()};
    QTest::keyClick(control<QPushButton>("cmdOldFolder"), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(browser_->shown.size(), 1);
    QTest::keyClick(nextButton, Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_EQ(wizard_->activePage(), 3);

    auto* password = control<QLineEdit>("txtPassword");
    control<QLineEdit>("txtLogin")->setText("admin");
    password->setText("pw");
    password->setFocus();
    QTest::keyClick(password, Qt::Key_Return);
    EXPECT_EQ(wizard_->activePage(), 4);
    EXPECT_EQ(login_->asked.size(), 1);

    const QString closing = "データコンバートを終了します。\r\nよろしいですか？";
    answer(closing, IMessageBox::vbCancel);
    box_->boxes.clear();
    QTest::keyClick(wizard_.get(), Qt::Key_Escape);
    ASSERT_EQ(box_->boxes.size(), 1);
    EXPECT_EQ(box_->boxes[0].prompt, closing);
    EXPECT_TRUE(wizard_->isVisible());
    EXPECT_EQ(wizard_->activePage(), 4);
}

// Next disables itself while it runs, which sends the focus on to the cancel button; once it is done
// the focus is on Next again (refused or not) or in the first box of the page shown, so a second Enter
// never asks to quit. Enter on Next, then Enter wherever the focus is, through pages 1 to 5.
TEST_F(LoginTest, EnterAfterNextNeverAsksToQuit) {
    const QString closing = "データコンバートを終了します。\r\nよろしいですか？";
    answer(closing, IMessageBox::vbCancel);
    open();
    auto* nextButton = control<QPushButton>("cmdNext");
    const auto enterTwice = [&] {
        nextButton->setFocus();
        QTest::keyClick(nextButton, Qt::Key_Return);
        QTest::keyClick(wizard_->focusWidget(), Qt::Key_Return);
    };
    struct Step {
        std::function<void()> before;
        int page;
        const char* focus;  // where the focus is afterwards
    };
    const Step steps[] = {
        {[] {}, 2, "txtOldFolder"},
        {[] {}, 2, "cmdNext"},  // refused twice: no folder chosen
        {[&] { choose({oldFolder()}); }, 3, "txtPassword"},
        {[&] {
             control<QLineEdit>("txtLogin")->setText("admin");
             control<QLineEdit>("txtPassword")->setText("pw");
         },
         5, "cmdNext"},
    };
    for (const Step& step : steps) {
        step.before();
        enterTwice();
        EXPECT_EQ(wizard_->activePage(), step.page);
        ASSERT_TRUE(wizard_->focusWidget());
        EXPECT_EQ(wizard_->focusWidget()->objectName(), step.focus) << step.page;
    }
    EXPECT_FALSE(box_->prompts().contains(closing)) << box_->prompts().join(" / ").toStdString();

    // Enter in the password box leaves the focus on Next of the options page, too.
    previous();
    previous();
    ASSERT_EQ(wizard_->activePage(), 3);
    auto* password = control<QLineEdit>("txtPassword");
    password->setFocus();
    QTest::keyClick(password, Qt::Key_Return);
    ASSERT_EQ(wizard_->activePage(), 4);
    EXPECT_EQ(wizard_->focusWidget(), nextButton);
}

struct RightsCase {
    qint32 rights;
    const char* message;  // nullptr: accepted
};

class RightsTest : public LoginTest, public ::testing::WithParamInterface<RightsCase> {};

TEST_P(RightsTest, RefusesUnknownUsersAndViewOnlyRights) {
    toLogin();
    login_->rights = GetParam().rights;
    control<QLineEdit>("txtLogin")->setText("admin");
    control<QLineEdit>("txtPassword")->setText("pw");
    box_->boxes.clear();
    next();
    if (!GetParam().message) {
        EXPECT_EQ(wizard_->activePage(), 4);
        return;
    }
    EXPECT_EQ(wizard_->activePage(), 3);
    ASSERT_GE(box_->boxes.size(), 1);
    EXPECT_EQ(box_->boxes[0].prompt, GetParam().message);
    EXPECT_EQ(control<QLineEdit>("txtPassword")->text(), "");
    EXPECT_EQ(control<QLineEdit>("txtLogin")->text(), "admin");
}

INSTANTIATE_TEST_SUITE_P(
    Rights, RightsTest,
    ::testing::Values(
        RightsCase{0, "入力されたログイン名、パスワードのユーザーが見つかりません。"},
        RightsCase{4, "入力されたログイン名、パスワードのユーザーではこの機能を使用できる権限がありません。"},
        RightsCase{3, nullptr}, RightsCase{1, nullptr}),
    [](const auto& info) { return "Rights" + std::to_string(info.param.rights); });

// Without its password entry in conv.ini (gone since the start) the old database cannot be opened:
// the box says so, not that the user is unknown.
TEST_F(LoginTest, AMissingConvIniEntryIsNamedInsteadOfAnUnknownUser) {
    toLogin();
    converter_->settingsProblem =
        "設定ファイル conv.ini の [DatabasePasswords] セクションに C6Vmr の設定がありません。";
    refusedWith(converter_->settingsProblem, IMessageBox::vbCritical);
    EXPECT_TRUE(login_->asked.isEmpty());
}

// An old database that cannot be read is named as the login's problem, not as an unknown user.
TEST_F(LoginTest, AnUnreadableDatabaseIsNamedInsteadOfAnUnknownUser) {
    toLogin();
    login_->rights = 0;
    login_->problem = "コンバート元のデータベース /old/db/C6VmrDB.mdb を開けないか、読み取れません。";
    refusedWith(login_->problem, IMessageBox::vbCritical);
}

TEST_F(LoginTest, BlanksOnlyAreEmptyAndQuotesAndBarsVanish) {
    toLogin();
    auto* login = control<QLineEdit>("txtLogin");
    QTest::keyClicks(login, "a'd|m");
    EXPECT_EQ(login->text(), "adm");
    control<QLineEdit>("txtPassword")->setText("   ");
    next();
    EXPECT_EQ(wizard_->activePage(), 3);
    ASSERT_EQ(box_->boxes.size(), 1);
    EXPECT_EQ(box_->boxes[0].prompt, kLoginText);
    EXPECT_TRUE(login_->asked.isEmpty());
}

TEST_F(WizardPagesTest, NoCategoryStaysOnTheOptions) {
    open();
    toOptions();
    control<QCheckBox>("chkAllConversion")->click();
    next();
    EXPECT_EQ(wizard_->activePage(), 4);
    EXPECT_EQ(box_->prompts().last(), "コンバートするデータが選択されていません。");
}

TEST_F(WizardPagesTest, CategoriesAndAllStayInStep) {
    markConverted();
    open();
    toOptions();
    auto* all = control<QCheckBox>("chkAllConversion");
    auto* system = control<QCheckBox>("chkConversion_1");
    auto* html = control<QCheckBox>("chkExclusion_0");
    html->click();
    system->click();
    EXPECT_FALSE(all->isChecked());
    EXPECT_FALSE(html->isEnabled());
    EXPECT_TRUE(html->isChecked());
    next();
    EXPECT_EQ(wizard_->summaryText(),
              " データコンバート項目\r\n  1 : マスタデータ (＠harbelデータベース)\r\n"
              "  2 : メールデータ (ハーベルメーラーデータベース+メールファイル)\r\n  3 : ログファイル\r\n");
    expectSummaryShown();
    previous();
    system->click();
    EXPECT_TRUE(all->isChecked());
    EXPECT_TRUE(html->isEnabled());
}

struct OptionsCase {
    const char* name;
    bool converted;
    bool optionSwitch;
    bool notice;
    bool overrides;
    bool exclusionsShown;
};

class OptionsTest : public WizardFixture, public ::testing::WithParamInterface<OptionsCase> {};

TEST_P(OptionsTest, PreparedEachTimeTheLoginIsPassed) {
    const OptionsCase& c = GetParam();
    if (c.converted) markConverted();
    mCommon::SetSwitches(false, c.optionSwitch, false);
    open();
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        box_->boxes.clear();
        if (pass == 0) {
            toOptions();
        } else {
            control<QCheckBox>("chkExclusion_2")->setChecked(true);
            previous();
            next();
        }
        ASSERT_EQ(wizard_->activePage(), 4);
        EXPECT_EQ(box_->prompts().contains("初回コンバートです。強制上書きモードで実行します。"), c.notice);
        if (c.notice) {
            EXPECT_EQ(box_->boxes.last().style, IMessageBox::vbInformation);
        }
        EXPECT_EQ(control<QCheckBox>("chkOverrides")->isChecked(), c.overrides);
        for (const char* name : {"chkExclusion_0", "chkExclusion_1", "chkExclusion_2", "chkExclusion_3"}) {
            EXPECT_EQ(shown(name), c.exclusionsShown) << name;
            if (!c.exclusionsShown) {
                EXPECT_FALSE(control<QCheckBox>(name)->isChecked()) << name;
            }
        }
        EXPECT_EQ(control("SSFrame1")->height(), c.exclusionsShown ? 165 : 123);  // 2475 or 1845 twips
    }
}

INSTANTIATE_TEST_SUITE_P(Conversions, OptionsTest,
                         ::testing::Values(OptionsCase{"First", false, false, true, true, false},
                                           OptionsCase{"FirstWithOption", false, true, false, true, true},
                                           OptionsCase{"Later", true, false, false, false, true},
                                           OptionsCase{"LaterWithOption", true, true, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WizardPagesTest, SummaryListsOverwritingAndExclusions) {
    mCommon::SetSwitches(false, true, false);
    open();
    toOptions();
    control<QCheckBox>("chkExclusion_0")->click();
    control<QCheckBox>("chkExclusion_3")->click();
    next();
    expectSummaryShown();
    EXPECT_EQ(wizard_->summaryText(),
              " データコンバート項目\r\n"
              "  1 : マスタデータ (＠harbelデータベース)\r\n"
              "  2 : システムファイル\r\n"
              "       ※強制上書きする\r\n"
              "       ※Html (画像フォルダ)をコピーしない\r\n"
              "       ※Drawフォルダをコピーしない\r\n"
              "  3 : メールデータ (ハーベルメーラーデータベース+メールファイル)\r\n"
              "       ※強制上書きする\r\n"
              "  4 : ログファイル\r\n"
              "       ※強制上書きする\r\n");
}

TEST_F(WizardPagesTest, CloseBoxAsksAndHistoryKeepsTheLastPick) {
    makeFileText("conv.ini", "[ConveterSettings]\r\nFolderHistory=\r\n");
    open();
    next();
    const QString refused = programDir_.windows();
    choose({refused});
    answer("データコンバートを終了します。\r\nよろしいですか？", IMessageBox::vbCancel);
    wizard_->windowHandle()->close();
    EXPECT_TRUE(wizard_->isVisible());
    EXPECT_EQ(box_->boxes.last().style, IMessageBox::vbOKCancel | IMessageBox::vbExclamation);
    box_->answer = nullptr;
    click("cmdCancel");
    EXPECT_FALSE(wizard_->isVisible());
    wizard_.reset();
    EXPECT_EQ(Converter, nullptr);
    EXPECT_EQ(UserLogin, nullptr);
    EXPECT_EQ(profile::getString(programDir_.windows() + "conv.ini", "ConveterSettings", "FolderHistory"),
              refused);
}

TEST_F(WizardPagesTest, HistoryStartsTheDialog) {
    makeFileText("conv.ini", "[ConveterSettings]\r\nFolderHistory=" + oldFolder().toLocal8Bit() + "\r\n");
    open();
    next();
    choose({});
    EXPECT_EQ(browser_->shown.value(0).section('|', 2), oldFolder());
}

}  // namespace
