#include "services/ProgramTitle.h"
#include "tests/support/TempDir.h"
#include "widgets/FolderChooserDialog.h"
#include "widgets/QtFolderBrowser.h"
#include "widgets/QtMessageBox.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>

namespace {

// Runs `act` on the modal window once it is up.
void whenModal(std::function<void(QWidget*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    timer->start();
}

}  // namespace

TEST(QtMessageBox, ButtonsIconAndTitle) {
    struct Case {
        int style;
        QMessageBox::StandardButton press;
        int result;
        QMessageBox::Icon icon;
    };
    const Case cases[] = {
        {IMessageBox::vbYesNo | IMessageBox::vbQuestion, QMessageBox::No, IMessageBox::vbNo,
         QMessageBox::Question},
        {IMessageBox::vbYesNo | IMessageBox::vbExclamation, QMessageBox::Yes, IMessageBox::vbYes,
         QMessageBox::Warning},
        {IMessageBox::vbOKOnly | IMessageBox::vbCritical, QMessageBox::Ok, IMessageBox::vbOK,
         QMessageBox::Critical},
        {IMessageBox::vbOKCancel, QMessageBox::Cancel, IMessageBox::vbCancel, QMessageBox::NoIcon},
    };
    SetProgramTitle("データコンバート");
    for (const Case& c : cases) {
        QString title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        whenModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_TRUE(box);
            title = box->windowTitle();
            icon = box->icon();
            box->button(c.press)->click();
        });
        EXPECT_EQ(QtMessageBox().Show("本文", c.style), c.result);
        EXPECT_EQ(icon, c.icon);
        EXPECT_TRUE(title.contains("データコンバート")) << title.toStdString();
    }
    SetProgramTitle(QString());
}

// A box without a title of its own shows the program's title, never the executable's name.
TEST(QtMessageBox, AnUntitledBoxShowsTheProgramTitle) {
    SetProgramTitle("＠harbel-Velmor（Branchnet賃貸版）Ver.7 データコンバータ");
    QString title;
    whenModal([&](QWidget* modal) {
        title = modal->windowTitle();
        qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click();
    });
    QtMessageBox().Show("２重起動は出来ません。", IMessageBox::vbExclamation);
    SetProgramTitle(QString());
    EXPECT_EQ(title, "＠harbel-Velmor（Branchnet賃貸版）Ver.7 データコンバータ");
}

TEST(QtMessageBox, PathsReadNatively) {
    QString text;
    whenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_TRUE(box);
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    QtMessageBox().Show("コンバート元: Z:\\srv\\old\\db\\C6VmrDB.mdb", IMessageBox::vbOKOnly);
    EXPECT_EQ(text, "コンバート元: /srv/old/db/C6VmrDB.mdb");
}

TEST(QtFolderBrowser, OkChoosesTheOpenFolderInWindowsForm) {
    TempDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.nativeFile("old/sub")));
    QtFolderBrowser browser;
    IFolderBrowser::Request request;
    request.startFolder = dir.windows() + "old";
    request.title =
        "＠harbel-Velmor（Branchnet賃貸版）Ver.6がインストールされているフォルダを指定してください。";
    request.caption = "フォルダの選択";

    QString caption, instruction, status;
    bool okEnabled = false;
    whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<FolderChooserDialog*>(modal);
        ASSERT_TRUE(dialog);
        caption = dialog->windowTitle();
        instruction = dialog->findChild<QLabel*>("labInstruction")->text();
        status = dialog->findChild<QLineEdit*>("txtStatus")->text();
        auto* buttons = dialog->findChild<QDialogButtonBox*>("buttons");
        okEnabled = buttons->button(QDialogButtonBox::Ok)->isEnabled();
        buttons->button(QDialogButtonBox::Ok)->click();  // one button: the folder that is open
    });
    const auto choice = browser.browse(request);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->folder, dir.windows() + "old");
    EXPECT_EQ(choice->displayName, "old");
    EXPECT_EQ(caption, "フォルダの選択");
    EXPECT_EQ(instruction, request.title);
    EXPECT_EQ(status, QDir(dir.nativeFile("old")).absolutePath());  // the full path, natively
    EXPECT_TRUE(okEnabled);

    whenModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    EXPECT_FALSE(browser.browse(request));
}

TEST(FolderChooserDialog, OkOnlyForAFolderWithAWindowsForm) {
    TempDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.nativeFile("a\\b")));  // a native name holding a backslash
    ASSERT_TRUE(QDir().mkpath(dir.nativeFile("plain")));
    FolderChooserDialog dialog(nullptr, "/", QString(), QString(), QString());
    auto* ok = dialog.findChild<QDialogButtonBox*>("buttons")->button(QDialogButtonBox::Ok);
    EXPECT_FALSE(ok->isEnabled());  // nothing selected yet
    EXPECT_FALSE(dialog.findChild<QLabel*>("labInstruction")->isVisibleTo(&dialog));
    dialog.selectFolder(QDir(dir.nativeFile("a\\b")).absolutePath());
    EXPECT_FALSE(ok->isEnabled());
    dialog.selectFolder(QDir(dir.nativeFile("plain")).absolutePath());
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(dialog.findChild<QLineEdit*>("txtStatus")->text(),
              QDir(dir.nativeFile("plain")).absolutePath());
    dialog.selectFolder("/");  // the root of the file system is a drive root: it can be chosen
    EXPECT_TRUE(ok->isEnabled());
}

// A path wider than the status line gives way in the middle: the chosen folder's own name stays in
// sight, and the whole path is in the line's tip; a path that fits is shown whole.
TEST(FolderChooserDialog, ALongStatusPathKeepsTheFoldersOwnName) {
    TempDir dir;
    const QString deep = QString("とても長いフォルダの名前です/").repeated(8) + "目的のフォルダ";
    ASSERT_TRUE(QDir().mkpath(dir.nativeFile(deep)));
    const QString folder = QDir(dir.nativeFile(deep)).absolutePath();
    FolderChooserDialog dialog(nullptr, "/", folder, QString(), QString());
    dialog.show();
    auto* status = dialog.findChild<QLineEdit*>("txtStatus");
    const QString shown = status->text();
    EXPECT_TRUE(shown.endsWith("/目的のフォルダ")) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(dir.native().left(4))) << shown.toStdString();
    EXPECT_LT(status->fontMetrics().horizontalAdvance(shown), status->width()) << shown.toStdString();
    EXPECT_EQ(status->toolTip(), folder);

    dialog.resize(3200, dialog.height());  // wide enough for the whole path
    EXPECT_EQ(status->text(), folder);
    EXPECT_EQ(status->toolTip(), QString());
}

// The chooser opens with its folder selected and in sight, also deep below "/" among many
// neighbours: the tree reads the folders on the path in the background, and the selection stays in
// view as their rows arrive.
TEST(FolderChooserDialog, TheStartFolderIsInSightOnceShown) {
    TempDir dir;
    const QString parent = "a/b/c/d/e/f";
    for (int i = 0; i < 60; ++i)
        ASSERT_TRUE(
            QDir().mkpath(dir.nativeFile(parent + QStringLiteral("/n%1").arg(i, 2, 10, QLatin1Char('0')))));
    const QString start = QDir(dir.nativeFile(parent + "/n59")).absolutePath();
    FolderChooserDialog dialog(nullptr, "/", start, QString(), QString());
    dialog.show();
    ASSERT_EQ(dialog.selectedFolder(), start);
    auto* tree = dialog.findChild<QTreeView*>("tvwFolders");
    const auto inSight = [tree] {
        const QRect row = tree->visualRect(tree->currentIndex());
        return !row.isEmpty() && row.top() >= 0 && row.bottom() < tree->viewport()->height();
    };
    QDeadlineTimer loaded(10000);
    while (!inSight() && !loaded.hasExpired()) QTest::qWait(20);
    QTest::qWait(200);  // rows still arriving do not push it out again
    EXPECT_TRUE(inSight()) << tree->visualRect(tree->currentIndex()).top() << " of "
                           << tree->viewport()->height();
    EXPECT_EQ(dialog.selectedFolder(), start);
    EXPECT_TRUE(tree->isExpanded(tree->currentIndex().parent()));
}
