#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// What a test may leave in its temporary folder; the folder goes all the same, so that the runs of a
// suite do not fill the machine's temporary space.
struct LeftCase {
    const char* name;
    std::function<bool(const QByteArray& folder)> leave;
};

bool makeRaw(const QByteArray& path) {
    const int file = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    return file >= 0 && ::close(file) == 0;
}

const LeftCase kLeftCases[] = {
    {"ANameThatIsNoText", [](const QByteArray& folder) { return makeRaw(folder + "/\xff\xfe.txt"); }},
    {"ANameThatIsNoTextInAFolder",
     [](const QByteArray& folder) {
         return ::mkdir(folder + "/sub", 0755) == 0 && ::mkdir(folder + "/sub/\x82\xa0", 0755) == 0 &&
                makeRaw(folder + "/sub/\x82\xa0/\xff.ini");
     }},
    {"AFolderWithoutRights",
     [](const QByteArray& folder) {
         return ::mkdir(folder + "/shut", 0755) == 0 && makeRaw(folder + "/shut/a.txt") &&
                ::chmod(folder + "/shut", 0) == 0;
     }},
};

class TempDirLeftTest : public ::testing::TestWithParam<LeftCase> {};

TEST_P(TempDirLeftTest, GoesWithWhatIsInIt) {
    QString native;
    {
        TempDir dir;
        ASSERT_TRUE(dir.isValid());
        native = dir.native();
        ASSERT_TRUE(GetParam().leave(QFile::encodeName(native)));
    }
    EXPECT_FALSE(QFileInfo::exists(native)) << native.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, TempDirLeftTest, ::testing::ValuesIn(kLeftCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- a test process that is killed, or crashes, cannot remove its folders ----

const char* const kChildRole = "VMR_TEMPDIR_ROLE";

// This test program again, in the temporary space given, in the role given: "hold" makes a folder
// and waits to be killed, "make" makes one and ends.
std::unique_ptr<QProcess> startChild(const QString& temporary, const char* role) {
    auto child = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TMPDIR", temporary);
    environment.insert(kChildRole, role);
    child->setProcessEnvironment(environment);
    child->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=TempDirChild.*")});
    return child;
}

// Waits until a holding child has made its folder.
bool holding(QProcess& child) {
    QByteArray said;
    while (!said.contains("holding") && child.waitForReadyRead(30000)) said += child.readAllStandardOutput();
    return said.contains("holding");
}

// Every test folder below `temporary`, at any depth.
QStringList testFolders(const QString& temporary) {
    QStringList found;
    QDirIterator it(temporary, {QStringLiteral("vmrtest-*")}, QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) found << it.next().mid(temporary.size());
    return found;
}

TEST(TempDirProcesses, TheFoldersOfAKilledProcessGoWithTheNextOne) {
    TempDir space;
    std::unique_ptr<QProcess> killed = startChild(space.native(), "hold");
    ASSERT_TRUE(holding(*killed)) << killed->readAllStandardError().toStdString();
    killed->kill();  // SIGKILL: nothing of it runs any more
    ASSERT_TRUE(killed->waitForFinished(30000));
    const QStringList killedFolders = testFolders(space.native());
    ASSERT_FALSE(killedFolders.isEmpty());

    std::unique_ptr<QProcess> live = startChild(space.native(), "hold");
    ASSERT_TRUE(holding(*live)) << live->readAllStandardError().toStdString();
    QStringList liveFolders = testFolders(space.native());
    for (const QString& folder : killedFolders) liveFolders.removeAll(folder);
    ASSERT_FALSE(liveFolders.isEmpty());
    std::unique_ptr<QProcess> next = startChild(space.native(), "make");
    ASSERT_TRUE(next->waitForFinished(30000));
    EXPECT_EQ(next->exitCode(), 0) << next->readAllStandardOutput().toStdString();
    // The killed one's are gone, the next one took its own along, and a live one's stay.
    EXPECT_EQ(testFolders(space.native()).join(u' ').toStdString(), liveFolders.join(u' ').toStdString());
    live->kill();
    ASSERT_TRUE(live->waitForFinished(30000));
}

// The other processes of the test above; skipped when run on its own.
TEST(TempDirChild, MakesAFolder) {
    const QString role = qEnvironmentVariable(kChildRole);
    if (role.isEmpty()) GTEST_SKIP() << "runs only as the child of another test";
    TempDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.nativeFile("a.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    if (role == QLatin1String("hold")) {
        std::fputs("holding\n", stdout);
        std::fflush(stdout);
        QThread::sleep(120);  // until killed
    }
}

}  // namespace
