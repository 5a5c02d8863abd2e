/*
 * Drives the real wizard window by its control names, while the converter, login and folder dialog
 * behind it are fakes that a test prepares and inspects. SetUp registers a callback that places
 * the fakes in the globals Converter and UserLogin. A test calls open() first, since every helper
 * that reads or clicks a control goes through wizard_; toOptions() and run() then walk the pages
 * in order.
 */
#pragma once

#include "app/fConvertProcessEx.h"
#include "app/fConvertWizardEx.h"
#include "app/fSearchProcess.h"
#include "convert/mSettings.h"
#include "tests/app/AppFixture.h"
#include "tests/app/FakeConverter.h"
#include "tests/app/FakeUserLogin.h"
#include "tests/fakes/FakeFolderBrowser.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// A wizard over a fake profile, login and folder dialog, with an old installation in a temporary
// folder: db\C6VmrDB.mdb of 40 bytes and db\a.dat of 60 bytes, 100 bytes to convert.
class WizardFixture : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        makeFile(oldDir_, "db/C6VmrDB.mdb", 40);
        makeFile(oldDir_, "db/a.dat", 60);
        // Lies outside db, so its 500 bytes must not count: the total stays 40 + 60 = 100.
        makeFile(oldDir_, "work/skipped.txt", 500);
        context_.folderBrowser = browser_;
        // The globals are filled when this callback runs, not during SetUp; the converter gets the
        // same type that the caller receives.
        context_.initializeSettings = [this](qint32& type) {
            Converter = converter_;
            UserLogin = login_;
            type = 1;
            converter_->setApplicationType(type);
        };
    }

    void TearDown() override {
        // The wizard goes first, so that it is destroyed while the globals still hold the fakes.
        wizard_.reset();
        Converter.reset();
        UserLogin.reset();
        AppFixture::TearDown();
    }

    fConvertWizardEx& open() {
        wizard_ = std::make_unique<fConvertWizardEx>();
        wizard_->show();
        QApplication::setActiveWindow(wizard_.get());
        return *wizard_;
    }

    template <class T = QWidget>
    T* control(const char* name) const {
        T* found = wizard_->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void click(const char* name) { control<QPushButton>(name)->click(); }
    void next() { click("cmdNext"); }
    void previous() { click("cmdPrevious"); }
    QString text(const char* name) const { return control<QLabel>(name)->text(); }
    QColor color(const char* name) const {
        return control<QLabel>(name)->palette().color(QPalette::WindowText);
    }
    // Judged relative to the wizard, so a control on a hidden page counts as not shown.
    bool shown(const char* name) const { return control(name)->isVisibleTo(wizard_.get()); }

    QString oldFolder() const { return oldDir_.windows().chopped(1); }
    void choose(const QStringList& folders) {
        // Set before the click, because the click is what opens the fake dialog.
        browser_->picks = folders;
        click("cmdOldFolder");
    }
    // Stamps the new system settings file as converted before.
    void markConverted() { makeFileText("system/syscfg.ini", "[Edition]\r\nVersion_C7Vmr=OK\r\n"); }
    void makeFileText(const QString& relative, const QByteArray& bytes) {
        makeProgramFile(relative);
        QFile file(programDir_.nativeFile(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Folder chosen, login given: the options page.
    void toOptions() {
        next();
        choose({oldFolder()});
        next();
        control<QLineEdit>("txtLogin")->setText("admin");
        control<QLineEdit>("txtPassword")->setText("pw");
        next();
    }
    // Runs the conversion with every category ticked.
    void run() {
        // Expects open() to have been called; the first next() then leaves the options for the
        // summary, the second starts the conversion.
        toOptions();
        next();
        next();
    }
    void answer(const QString& prompt, int button) {
        // Replaces any earlier answer, so one prompt at a time gets its own button; it must match
        // exactly, and all others get OK.
        box_->answer = [prompt, button](const QString& asked) {
            if (asked == prompt) return button;
            return int(IMessageBox::vbOK);
        };
    }
    static fConvertProcessEx* progressWindow() {
        // The progress window is searched among the top-level widgets; null means none is visible
        // at the moment.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<fConvertProcessEx*>(w); p && p->isVisible()) return p;
        return nullptr;
    }

    TempDir oldDir_;
    std::shared_ptr<FakeConverter> converter_ = std::make_shared<FakeConverter>();
    std::shared_ptr<FakeUserLogin> login_ = std::make_shared<FakeUserLogin>();
    std::shared_ptr<FakeFolderBrowser> browser_ = std::make_shared<FakeFolderBrowser>();
    std::unique_ptr<fConvertWizardEx> wizard_;
};
