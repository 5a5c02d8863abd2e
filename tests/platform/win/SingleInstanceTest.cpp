/*
 * Checks a named guard that one holder at a time can own within a folder, first inside one process
 * and then across two. For the second case the test program starts itself again, filtered to the
 * child test, and hands over the folder and the expected outcome in environment variables.
 */
#include "platform/win/SingleInstance.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QProcess>

namespace {

const char* const kChildFolder = "VMR_SINGLE_INSTANCE_DIR";
const char* const kChildExpects = "VMR_SINGLE_INSTANCE_EXPECT";

TEST(SingleInstance, SecondGuardFailsUntilTheFirstIsGone) {
    TempDir dir;
    {
        win::SingleInstance first(QStringLiteral("vmrconv"), dir.native());
        EXPECT_TRUE(first.tryAcquire());
        EXPECT_TRUE(first.tryAcquire());  // asking again keeps it
        win::SingleInstance second(QStringLiteral("vmrconv"), dir.native());
        EXPECT_FALSE(second.tryAcquire());
        EXPECT_FALSE(second.isAcquired());
        // Another name in the same folder is a separate guard and is free.
        win::SingleInstance other(QStringLiteral("othertool"), dir.native());
        EXPECT_TRUE(other.tryAcquire());
    }
    // The end of the block destroyed first, which must release the guard.
    win::SingleInstance later(QStringLiteral("vmrconv"), dir.native());
    EXPECT_TRUE(later.tryAcquire());
}

// Runs this test program again as a second process that tries the same guard.
bool childSees(const QString& folder, const char* expectation) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kChildFolder, folder);
    environment.insert(kChildExpects, expectation);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SingleInstanceChild.*")});
    if (!child.waitForFinished(30000)) return false;
    const QByteArray output = child.readAllStandardOutput();
    // Exit code 0 alone proves little, since a run with no matching test or a skipped one ends
    // with 0 too; the output must show one test that passed.
    return child.exitCode() == 0 && output.contains("[  PASSED  ] 1 test") && !output.contains("SKIPPED");
}

TEST(SingleInstance, AnotherProcessIsRefusedWhileTheGuardIsHeld) {
    TempDir dir;
    {
        win::SingleInstance guard(QStringLiteral("vmrconv"), dir.native());
        ASSERT_TRUE(guard.tryAcquire());
        // childSees waits for the child to end, so the whole attempt falls within the lifetime of
        // guard.
        EXPECT_TRUE(childSees(dir.native(), "held"));
    }
    EXPECT_TRUE(childSees(dir.native(), "free"));
}

// The second process of the test above; skipped when run on its own.
TEST(SingleInstanceChild, TriesTheGuardOfItsParent) {
    const QString folder = qEnvironmentVariable(kChildFolder);
    if (folder.isEmpty()) GTEST_SKIP() << "runs only as the child of another test";
    win::SingleInstance guard(QStringLiteral("vmrconv"), folder);
    // With any expectation but free, such as held, the attempt must fail.
    EXPECT_EQ(guard.tryAcquire(), qEnvironmentVariable(kChildExpects) == QStringLiteral("free"));
}

}  // namespace
