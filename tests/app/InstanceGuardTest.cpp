// One conversion per new installation: a second instance of this user, and a converter of another
// user or login on the same installation, are refused at start-up; converters of two installations
// run side by side, and a holder that is killed blocks nobody.
#include "app/LockInstanceGuard.h"
#include "tests/app/AppFixture.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include <cstdio>
#include <memory>

namespace {

using Refusal = IInstanceGuard::Refusal;
using mCommon::StartResult;

const char* const kChildProgram = "VMR_GUARD_PROGRAM";
const char* const kChildRole = "VMR_GUARD_ROLE";

// A folder for a user's runtime files, as the system makes them (only its owner may enter).
QString runtimeFolder(const TempDir& root, const QString& name) {
    const QString folder = root.nativeFile(name);
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

struct GuardCase {
    const char* name;
    bool sameInstallation;
    bool sameUser;  // the same runtime folder: this user's login
    Refusal second;
};

const GuardCase kGuardCases[] = {
    {"SecondInstanceOfThisUser", true, true, Refusal::SecondInstance},
    {"OtherLoginOnTheSameInstallation", true, false, Refusal::InstallationInUse},
    {"ThisUserOnAnotherInstallation", false, true, Refusal::None},
    {"OtherLoginOnAnotherInstallation", false, false, Refusal::None},
};

class LockInstanceGuardTest : public ::testing::TestWithParam<GuardCase> {};

TEST_P(LockInstanceGuardTest, TheSecondGuardIsRefusedOnlyForTheSameInstallation) {
    const GuardCase& c = GetParam();
    TempDir root;
    const QString installation = root.windows() + "new";
    const QString other = root.windows() + "other";
    QDir().mkpath(root.nativeFile("new"));
    QDir().mkpath(root.nativeFile("other"));
    const QString firstUser = runtimeFolder(root, "run1");
    const QString secondUser = c.sameUser ? firstUser : runtimeFolder(root, "run2");
    {
        LockInstanceGuard first(installation, firstUser);
        ASSERT_EQ(first.tryAcquire(), Refusal::None);
        EXPECT_EQ(first.tryAcquire(), Refusal::None);  // asking again keeps it
        LockInstanceGuard second(c.sameInstallation ? installation : other, secondUser);
        EXPECT_EQ(second.tryAcquire(), c.second);
    }
    // Gone with its holder.
    LockInstanceGuard later(installation, secondUser);
    EXPECT_EQ(later.tryAcquire(), Refusal::None);
}

INSTANTIATE_TEST_SUITE_P(Logins, LockInstanceGuardTest, ::testing::ValuesIn(kGuardCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The guard keeps its lock in the new installation: the old one, and other folders, get nothing.
TEST(LockInstanceGuard, WritesOnlyIntoTheProgramFolder) {
    TempDir root;
    QDir().mkpath(root.nativeFile("new"));
    const QString user = runtimeFolder(root, "run");
    LockInstanceGuard guard(root.windows() + "new", user);
    ASSERT_EQ(guard.tryAcquire(), Refusal::None);
    EXPECT_EQ(QDir(root.nativeFile("new")).entryList(QDir::Files | QDir::Hidden), QStringList{"conv.lock"});
    EXPECT_EQ(QDir(root.native()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

class StartRefusalTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        context_.instanceGuard = [this] {
            return std::make_unique<LockInstanceGuard>(ProgramFolder(), runtimeFolder(root_, "second"));
        };
    }
    TempDir root_;
};

TEST_F(StartRefusalTest, AnotherLoginOnTheInstallationIsRefusedWithItsPath) {
    LockInstanceGuard firstLogin(ProgramFolder(), runtimeFolder(root_, "first"));
    ASSERT_EQ(firstLogin.tryAcquire(), Refusal::None);

    EXPECT_EQ(mCommon::Main({"succeed-update."}), StartResult::SecondInstance);
    ASSERT_EQ(box_->boxes.size(), 1);
    EXPECT_EQ(box_->boxes[0].prompt,
              "２重起動は出来ません。\r\nコンバート先 " + programDir_.native() +
                  " は、別のユーザーまたはログインで起動したコンバートプログラムが使用中です。");
    EXPECT_EQ(box_->boxes[0].style, IMessageBox::vbExclamation);
}

TEST_F(StartRefusalTest, ASecondInstanceOfThisUserKeepsTheShortRefusal) {
    LockInstanceGuard firstInstance(ProgramFolder(), runtimeFolder(root_, "second"));
    ASSERT_EQ(firstInstance.tryAcquire(), Refusal::None);

    EXPECT_EQ(mCommon::Main({"succeed-update."}), StartResult::SecondInstance);
    ASSERT_EQ(box_->boxes.size(), 1);
    EXPECT_EQ(box_->boxes[0].prompt, "２重起動は出来ません。");
}

// ---- other processes: a converter started by another login, and a holder that is killed ----

// This test program again, as a process of another login (its own runtime folder) that takes the
// guard of the program folder in the role given.
QProcess* startChild(const TempDir& root, const QString& programFolder, const char* role) {
    auto* child = new QProcess;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kChildProgram, programFolder);
    environment.insert(kChildRole, role);
    environment.insert("XDG_RUNTIME_DIR", runtimeFolder(root, QStringLiteral("login-") + role));
    child->setProcessEnvironment(environment);
    child->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=InstanceGuardChild.*")});
    return child;
}

bool childPassed(QProcess& child) {
    if (!child.waitForFinished(30000)) return false;
    const QByteArray output = child.readAllStandardOutput();
    return child.exitCode() == 0 && output.contains("[  PASSED  ] 1 test") && !output.contains("SKIPPED");
}

TEST(InstanceGuardProcesses, AnotherLoginIsRefusedWhileTheInstallationIsHeld) {
    TempDir root;
    QDir().mkpath(root.nativeFile("new"));
    const QString installation = root.windows() + "new";
    {
        LockInstanceGuard first(installation, runtimeFolder(root, "first"));
        ASSERT_EQ(first.tryAcquire(), Refusal::None);
        std::unique_ptr<QProcess> refused(startChild(root, installation, "refused"));
        EXPECT_TRUE(childPassed(*refused)) << refused->readAllStandardError().toStdString();
    }
    std::unique_ptr<QProcess> free(startChild(root, installation, "free"));
    EXPECT_TRUE(childPassed(*free)) << free->readAllStandardError().toStdString();
}

TEST(InstanceGuardProcesses, AKilledHolderBlocksNobody) {
    TempDir root;
    QDir().mkpath(root.nativeFile("new"));
    const QString installation = root.windows() + "new";
    std::unique_ptr<QProcess> holder(startChild(root, installation, "hold"));
    QByteArray said;
    while (!said.contains("holding") && holder->waitForReadyRead(30000))
        said += holder->readAllStandardOutput();
    ASSERT_TRUE(said.contains("holding")) << said.toStdString();
    {
        LockInstanceGuard meanwhile(installation, runtimeFolder(root, "first"));
        EXPECT_EQ(meanwhile.tryAcquire(), Refusal::InstallationInUse);
    }
    holder->kill();  // SIGKILL: nothing of the holder runs any more
    ASSERT_TRUE(holder->waitForFinished(30000));
    LockInstanceGuard next(installation, runtimeFolder(root, "first"));
    EXPECT_EQ(next.tryAcquire(), Refusal::None);
}

// The other process of the tests above; skipped when run on its own.
TEST(InstanceGuardChild, TakesTheGuardOfTheProgramFolder) {
    const QString installation = qEnvironmentVariable(kChildProgram);
    if (installation.isEmpty()) GTEST_SKIP() << "runs only as the child of another test";
    const QString role = qEnvironmentVariable(kChildRole);
    LockInstanceGuard guard(installation);
    const Refusal refusal = guard.tryAcquire();
    if (role == QLatin1String("hold")) {
        ASSERT_EQ(refusal, Refusal::None);
        std::fputs("holding\n", stdout);
        std::fflush(stdout);
        QThread::sleep(120);  // until killed
    }
    EXPECT_EQ(refusal, role == QLatin1String("refused") ? Refusal::InstallationInUse : Refusal::None);
}

}  // namespace
