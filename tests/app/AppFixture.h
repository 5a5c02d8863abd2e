/*
 * Installs fakes behind the program's global access points before each test and removes them
 * afterwards. The code under test reaches them through AppContext, the message box service and
 * win::IShell, while a test steers and inspects them through the fixture's fields. A derived
 * fixture with its own SetUp or TearDown must still call these.
 */
#pragma once

#include "app/AppContext.h"
#include "app/IInstanceGuard.h"
#include "app/mCommon.h"
#include "platform/win/IShell.h"
#include "services/MessageBoxService.h"
#include "services/ProgramFolder.h"
#include "services/ProgramTitle.h"
#include "tests/app/FakeShell.h"
#include "tests/fakes/FakeMessageBox.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

// The machine as the windows see it, replaced by fakes: a temporary program folder, recorded boxes and
// shell calls, an instance guard that answers as told, and waits that only count.
class AppFixture : public ::testing::Test {
protected:
    struct Guard : IInstanceGuard {
        explicit Guard(Refusal refusal) : refusal_(refusal) {}
        Refusal tryAcquire() override { return refusal_; }
        Refusal refusal_;
    };

    void SetUp() override {
        // Drops the closing backslash that windows() ends with.
        SetProgramFolder(programDir_.windows().chopped(1));
        context_.programName = QStringLiteral("vmrconv");
        // The hooks capture this and read the fields when called, so a test can change freeBytes_,
        // onWait_ or refusal_ after SetUp.
        context_.freeSpace = [this](const QString& folder) {
            freeSpaceFolders_.append(folder);
            return freeBytes_;
        };
        context_.wait = [this](float seconds) {
            waits_.append(seconds);
            if (onWait_) onWait_();
        };
        context_.instanceGuard = [this] { return std::make_unique<Guard>(refusal_); };
        AppContext::setCurrent(&context_);
        SetMessageBoxService(box_);
        win::IShell::setCurrent(&shell_);
        mCommon::SetSwitches(false, false, false);
    }

    // The globals point at members of this fixture, so they must be cleared before it is
    // destroyed; the switches and program texts are reset so that nothing carries over to the next
    // test.
    void TearDown() override {
        mCommon::SetSwitches(false, false, false);
        win::IShell::setCurrent(nullptr);
        SetMessageBoxService(nullptr);
        AppContext::setCurrent(nullptr);
        SetProgramFolder(QString());
        SetProgramTitle(QString());
    }

    // Creates a file with `bytes` bytes under the program folder (native relative path).
    void makeProgramFile(const QString& relative, int bytes = 0) { makeFile(programDir_, relative, bytes); }

    static void makeFile(const TempDir& dir, const QString& relative, int bytes = 0) {
        const QString path = dir.nativeFile(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        // ASSERT_TRUE needs a function returning void and leaves only this helper; the calling
        // test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(bytes, 'x'));
    }

    TempDir programDir_;
    AppContext context_;
    std::shared_ptr<FakeMessageBox> box_ = std::make_shared<FakeMessageBox>();
    FakeShell shell_;
    // 2^40 bytes, ample space unless a test lowers it.
    qint64 freeBytes_ = qint64(1) << 40;
    QStringList freeSpaceFolders_;
    QList<float> waits_;
    std::function<void()> onWait_;
    IInstanceGuard::Refusal refusal_ = IInstanceGuard::Refusal::None;
};
