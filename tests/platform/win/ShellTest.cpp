/*
 * Checks how files are opened and programs started through a shell that takes Windows paths and
 * answers with result codes or runtime error numbers. The system shell under test gets a callback
 * that records each URL and returns a chosen result, so execute launches no desktop program, while
 * startDetached runs a real script from the temporary folder. The last test swaps the process-wide
 * shell for a fake and then restores the default.
 */
#include "platform/win/SystemShell.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

namespace {

class ShellTest : public ::testing::Test {
protected:
    // The callback reads opensSucceed_ at each call, so a test can change the outcome after
    // construction. shell_ is declared last and is therefore destroyed before the members its
    // callback uses.
    ShellTest()
        : shell_([this](const QUrl& url) {
              opened_.append(url);
              return opensSucceed_;
          }) {}

    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        QFile file(dir_.nativeFile(QStringLiteral("list.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // Writes by the native path but returns the Windows form, which the shell takes. Without
    // executable the execute bit is not added, which gives a file that exists but cannot be
    // started.
    QString script(const QString& name, const QByteArray& body, bool executable) {
        QFile file(dir_.nativeFile(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(body);
        file.close();
        if (executable) file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        return dir_.windows() + name;
    }

    TempDir dir_;
    QList<QUrl> opened_;
    bool opensSucceed_ = true;
    win::SystemShell shell_;
};

TEST_F(ShellTest, ExecuteOpensExistingFilesForOpeningVerbsOnly) {
    struct Case {
        const char* verb;
        const char* relative;
        bool opens;
        int code;
    };
    // An empty verb acts as open, and an empty relative path stands for the folder itself. A
    // missing file in an existing folder gives another code than a missing folder.
    const Case cases[] = {
        {"open", "list.txt", true, win::IShell::kSuccess},
        {"", "list.txt", true, win::IShell::kSuccess},
        {"Explore", "", true, win::IShell::kSuccess},
        {"print", "list.txt", false, win::IShell::kNoAssociation},
        {"properties", "list.txt", false, win::IShell::kNoAssociation},
        {"open", "missing.txt", false, win::IShell::kFileNotFound},
        {"open", "nofolder\\missing.txt", false, win::IShell::kPathNotFound},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so the count shows whether this row reached the callback; print,
        // properties and the missing files must fail without it.
        opened_.clear();
        const QString path = dir_.windows() + QString::fromUtf8(c.relative);
        EXPECT_EQ(shell_.execute(QString::fromUtf8(c.verb), path, QString()), c.code) << c.verb << c.relative;
        EXPECT_EQ(opened_.size(), c.opens ? 1 : 0) << c.verb << c.relative;
    }
    EXPECT_EQ(shell_.execute(QStringLiteral("open"), QStringLiteral("C:\\list.txt"), QString()),
              win::IShell::kPathNotFound);  // no other drive here
    opened_.clear();
    // The name is matched without regard to case, but the callback must get the real spelling,
    // which a case-sensitive file system needs.
    shell_.execute(QStringLiteral("open"), dir_.windows() + QStringLiteral("LIST.TXT"), QString());
    ASSERT_EQ(opened_.size(), 1);
    EXPECT_EQ(opened_.first().toLocalFile(), dir_.nativeFile(QStringLiteral("list.txt")));
}

TEST_F(ShellTest, ExecuteReportsAFileWithoutAssociatedProgram) {
    // The file exists, so the failure comes from the callback alone and is reported as a missing
    // association.
    opensSucceed_ = false;
    EXPECT_EQ(shell_.execute(QStringLiteral("open"), dir_.windows() + QStringLiteral("list.txt"), QString()),
              win::IShell::kNoAssociation);
}

TEST_F(ShellTest, StartDetachedHandsArgumentsOverUntouched) {
    const QString out = dir_.nativeFile(QStringLiteral("args.out"));
    // The blank in the script's name checks that the program path is not split. The script writes
    // to a temporary name and renames it at the end, so args.out is complete as soon as it exists;
    // the wait below relies on that.
    const QString program = script(
        QStringLiteral("echo args.sh"),
        "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"" + out.toUtf8() + "\"\n", true);
    // A command line read by a shell would expand or split these. They must arrive as they are,
    // with the quotes still part of the text.
    const QStringList arguments = {QStringLiteral("/cm:-c"), QStringLiteral("/ap:\"説明 (版)\""),
                                   QStringLiteral("$HOME;ls|cat"), QStringLiteral("/re:\"-Option -debug\"")};
    win::StartResult result = shell_.startDetached(program, arguments);
    ASSERT_TRUE(result.started) << result.description.toStdString();
    EXPECT_EQ(result.number, 0);

    // The call does not wait for the program, so the file is polled for up to 10 seconds; after a
    // timeout the open below fails the test.
    QDeadlineTimer deadline(10000);
    while (!QFile::exists(out) && !deadline.hasExpired()) QThread::msleep(20);
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), arguments.join(u'\n') + u'\n');
}

TEST_F(ShellTest, StartDetachedFailsWithTheRuntimeErrorNumber) {
    struct Case {
        QString program;
        long number;
    };
    // A missing file in an existing folder gives 53, a missing folder or another drive 76, and
    // something that exists but cannot be run, a plain file or a folder, 70. A bare name that is
    // found nowhere counts as a missing file.
    const Case cases[] = {
        {dir_.windows() + QStringLiteral("Autoup.exe"), 53},
        {dir_.windows() + QStringLiteral("none\\Autoup.exe"), 76},
        {script(QStringLiteral("plain.sh"), "#!/bin/sh\n", false), 70},
        {dir_.windows().chopped(1), 70},  // a folder
        {QStringLiteral("no-such-program-vmrconv"), 53},
        {QStringLiteral("C:\\App\\Autoup.exe"), 76},
    };
    for (const Case& c : cases) {
        win::StartResult result = shell_.startDetached(c.program, {});
        EXPECT_FALSE(result.started) << c.program.toStdString();
        EXPECT_EQ(result.number, c.number) << c.program.toStdString();
        EXPECT_FALSE(result.description.isEmpty());
    }
}

// Notes the paths given to execute and reports success without opening anything.
class RecordingShell : public win::IShell {
public:
    int execute(const QString&, const QString& path, const QString&) override {
        paths.append(path);
        return kSuccess;
    }
    win::StartResult startDetached(const QString&, const QStringList&) override { return {}; }
    QStringList paths;
};

TEST(IShell, ATestShellTakesThePlaceOfTheSystemOne) {
    RecordingShell fake;
    EXPECT_NE(dynamic_cast<win::SystemShell*>(&win::IShell::current()), nullptr);
    win::IShell::setCurrent(&fake);
    win::IShell::current().execute(QStringLiteral("open"), QStringLiteral("Z:\\x.txt"), QString());
    // The shell in use points to a local object, so it has to be reset before fake goes out of
    // scope. No ASSERT stands between the two calls, as its early return would leave a dangling
    // pointer.
    win::IShell::setCurrent(nullptr);
    EXPECT_EQ(fake.paths, QStringList{QStringLiteral("Z:\\x.txt")});
    EXPECT_NE(dynamic_cast<win::SystemShell*>(&win::IShell::current()), nullptr);
}

}  // namespace
