/*
 * Answers real Qt dialogs from inside their own event loops. Showing a dialog blocks the test, so
 * whenModal has to be called first: its timer polls until a modal window is up, then reads the
 * window and closes it, which lets the blocked call return its result.
 */
#include "services/QtFolderBrowser.h"
#include "services/QtMessageBox.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <functional>

namespace {

// Runs `act` on the modal window once it is up.
void whenModal(std::function<void(QWidget*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopped before the action runs, so that events handled during the action cannot
            // start it a second time.
            timer->stop();
            // The timer is still sending its signal here, so it may be deleted only once control
            // is back in the event loop.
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
    QApplication::setApplicationDisplayName("データコンバート");
    for (const Case& c : cases) {
        QString title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // Capturing locals by reference works because Show does not return until the box has been
        // answered.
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
}

TEST(QtFolderBrowser, ChoiceInWindowsFormAndCancel) {
    TempDir dir;
    // The start folder has to exist, since accepting the dialog unchanged is expected to choose
    // it.
    ASSERT_TRUE(QDir().mkpath(dir.nativeFile("old")));
    QtFolderBrowser browser;
    IFolderBrowser::Request request;
    request.startFolder = dir.windows() + "old";
    request.caption = "フォルダの選択";

    QString caption;
    whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_TRUE(dialog);
        caption = dialog->windowTitle();
        // accept is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const auto choice = browser.browse(request);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->folder, dir.windows() + "old");
    EXPECT_EQ(choice->displayName, "old");
    EXPECT_EQ(caption, "フォルダの選択");

    // Cancelling gives no choice at all, not one with an empty folder.
    whenModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    EXPECT_FALSE(browser.browse(request));
}
