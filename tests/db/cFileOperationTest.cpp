/*
 * Runs a file helper on a temporary folder: a wildcard search that returns the bare name of the
 * first match, and a call that sets a file's last write time to the current time. Both work on the
 * path stored beforehand with setFilePath, so the path must be set before each call. A failed
 * search gives an empty string.
 */
#include "db/cFileOperation.h"

#include "tests/db/PrintQString.h"

#include "platform/fs/FileSystem.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QDir>
#include <QFile>

TEST(cFileOperation, FindsTheFirstMatchWithoutRegardToCase) {
    TempDir dir;
    QDir(dir.native()).mkpath(QStringLiteral("Movies"));
    // 12pa.* must find 12PA.avi although 12pa.mp4 was created earlier. The two longer names must
    // not match that pattern.
    for (const char* name : {"12pa.mp4", "12PA.avi", "123pa.mp4", "12pax.htm"}) {
        QFile f(dir.nativeFile(QStringLiteral("Movies/") + QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    struct Case {
        const char* pattern;
        const char* found;
    } cases[] = {
        {"movies\\12pa.*", "12PA.avi"}, {"MOVIES\\12pax.htm*", "12pax.htm"}, {"Movies\\9pa.*", ""},
        {"NoFolder\\12pa.*", ""},       {"Movies\\123PA.MP4", "123pa.mp4"},
    };
    cFileOperation op;
    for (const auto& c : cases) {
        op.setFilePath(dir.windows() + QString::fromUtf8(c.pattern));
        EXPECT_EQ(op.Find(), QString::fromUtf8(c.found)) << c.pattern;
    }
    op.setFilePath(QStringLiteral("no folder part"));
    EXPECT_EQ(op.Find(), QString());
}

TEST(cFileOperation, TouchSetsTheLastWriteTimeToNow) {
    TempDir dir;
    const QString path = dir.windows() + QStringLiteral("a.txt");
    fs::writeFile(path, "x");
    fs::setLastWriteTime(path, QDateTime(QDate(2001, 1, 1), QTime(0, 0)));
    FakeClock clock;
    cFileOperation op;
    op.setFilePath(path);
    op.TimeStumpChange();
    EXPECT_EQ(fs::lastWriteTime(path), clock.now_);

    // A missing file is passed over without an error, and it is not created.
    op.setFilePath(dir.windows() + QStringLiteral("missing.txt"));
    op.TimeStumpChange();
    EXPECT_FALSE(fs::fileExists(op.filePath()));
}
