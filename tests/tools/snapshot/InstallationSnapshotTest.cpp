/*
 * Tests how two installation folders are compared: InstallationSnapshot::take reads a folder into
 * databases, INI files and other files, and SnapshotDiff lists what differs as lines of text. The
 * fixture builds a folder in before_ and copies it to after_; its tests alter only after_ and
 * check the lines, with masks hiding what the clock or the run changes. The last test uses folders
 * made by InstallationGenerator instead.
 */
#include "platform/text/Cp932.h"
#include "tests/support/TempDir.h"
#include "tools/mkinstall/InstallationGenerator.h"
#include "tools/snapshot/InstallationSnapshot.h"
#include "tools/snapshot/SnapshotDiff.h"

#include <sqlite3.h>

#include <gtest/gtest.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace {

// Creates missing parent folders and replaces earlier content, since WriteOnly truncates. The
// QFile closes as it leaves scope, so the bytes can be read once the call returns. A failed ASSERT
// ends only this helper, not the test that called it.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void execute(const QString& database, const QString& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.toUtf8().constData(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    // The message is copied before sqlite3_free releases it, and the handle is closed before the
    // check, because a failing ASSERT_EQ returns at once and would leave it open.
    const QString message = QString::fromUtf8(error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message.toStdString();
}

// Copies files, hidden ones included, under their relative paths; an empty folder is not carried
// over. QFile::copy does not overwrite, so the target must not hold the same files yet.
void copyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(path);
        QDir().mkpath(QFileInfo(target).path());
        ASSERT_TRUE(QFile::copy(path, target)) << target.toStdString();
    }
}

// A small installation: a database with a table the conversion stamps from the clock, a data file,
// a settings file in CP932, a run log and a database backup named by the clock.
class InstallationSnapshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString db = before_.nativeFile("db/Main.mdb");
        QDir().mkpath(QFileInfo(db).path());
        // Row 1 has a tab, a backslash and NULLs, row 2 a fraction and a blob with a zero byte, to
        // exercise the text form of each. 沿線マスタ stays empty so that one insert shows as 0 rows ->
        // 1.
        execute(db,
                QStringLiteral("CREATE TABLE 棟マスタ(棟番号 INTEGER PRIMARY KEY, 名称 TEXT, 面積 REAL, 図 "
                               "BLOB, 更新日時 TEXT);"
                               "INSERT INTO 棟マスタ VALUES(2, 'b', 1.5, x'00ff', '2026/12/15 00:00:00');"
                               "INSERT INTO 棟マスタ VALUES(1, 'a\tb\\c', NULL, NULL, '2026/12/15 00:00:01');"
                               "CREATE TABLE 沿線マスタ(沿線名 TEXT);"));
        writeBytes(before_.nativeFile("data/a.bin"), QByteArray("\x01\x02\x03\x04", 4));
        writeBytes(before_.nativeFile("system/syscfg.ini"),
                   text::encodeCp932(
                       QStringLiteral("[Edition]\r\nVersion_C7Vmr=OK\r\n; 表示\r\n[表示]\r\n幅=10\r\n")));
        writeBytes(before_.nativeFile("conv20261215.log"), "first run");
        writeBytes(before_.nativeFile("db/restore/CNV_20261215000000000C7VmrDB.mdb"), "backup");
        copyTree(before_.native(), after_.native());
    }

    QString after(const QString& relative) const { return after_.nativeFile(relative); }
    // Both sides are read anew with the same masks, before_ first, so a line reads as old value ->
    // new value.
    QStringList differences(const SnapshotMasks& masks = SnapshotMasks::defaults()) const {
        return SnapshotDiff::differences(InstallationSnapshot::take(before_.native(), masks),
                                         InstallationSnapshot::take(after_.native(), masks));
    }

    TempDir before_;
    TempDir after_;
};

TEST_F(InstallationSnapshotTest, WhatTheClockOrTheRunMadeDoesNotCount) {
    // The changes pile up, as after_ is not restored between them. That lets the unmasked
    // comparison at the end see the clock column, the log and the backup together.
    const std::vector<std::pair<const char*, std::function<void()>>> unchanged = {
        {"a copy", [] {}},
        {"rows in another order",
         [&] {
             // The rows go out to t and come back, and VACUUM rebuilds the file, so its bytes may
             // differ while the table's content does not.
             execute(after("db/Main.mdb"),
                     "CREATE TABLE t AS SELECT * FROM 棟マスタ; DELETE FROM 棟マスタ;"
                     "INSERT INTO 棟マスタ SELECT * FROM t ORDER BY 棟番号 DESC; DROP TABLE t; VACUUM;");
         }},
        {"a clock column",
         [&] { execute(after("db/Main.mdb"), "UPDATE 棟マスタ SET 更新日時 = '2027/01/01 09:00:00'"); }},
        {"the run's log", [&] { writeBytes(after("conv20261215.log"), "second run, longer"); }},
        {"a backup's time stamp",
         [&] {
             ASSERT_TRUE(QFile::rename(after("db/restore/CNV_20261215000000000C7VmrDB.mdb"),
                                       after("db/restore/CNV_20261215093012345C7VmrDB.mdb")));
         }},
    };
    for (const auto& [name, change] : unchanged) {
        SCOPED_TRACE(name);
        change();
        EXPECT_EQ(differences(), QStringList());
    }
    // Without masks the same changes are seen.
    const QString found = differences(SnapshotMasks::none()).join(u'\n');
    EXPECT_TRUE(
        found.contains("table db/Main.mdb/棟マスタ row 棟番号=1: 更新日時 \"2026/12/15 00:00:01\" -> "
                       "\"2027/01/01 09:00:00\""))
        << found.toStdString();
    EXPECT_TRUE(found.contains("file conv20261215.log: 9 bytes")) << found.toStdString();
    // The renamed backup no longer pairs with its old name. Either kind of line is accepted, as
    // the file ends in .mdb but holds only the word "backup".
    EXPECT_TRUE(found.contains("database db/restore/CNV_20261215000000000C7VmrDB.mdb: only before") ||
                found.contains("file db/restore/CNV_20261215000000000C7VmrDB.mdb: only before"))
        << found.toStdString();
}

TEST_F(InstallationSnapshotTest, NamesAChangedRowFileOrIniValue) {
    struct Case {
        const char* name;
        std::function<void()> change;
        QString first;  // the start of the first difference
    };
    // The expected lines show values escaped: a tab appears as \t and a backslash is doubled. The
    // column 面積 is REAL, so the integer 2 is stored as a fraction and shown as 2.0.
    const std::vector<Case> cases = {
        {"a row's value",
         [&] { execute(after("db/Main.mdb"), "UPDATE 棟マスタ SET 面積 = 2 WHERE 棟番号 = 2"); },
         QStringLiteral("table db/Main.mdb/棟マスタ row 棟番号=2: 面積 1.5 -> 2.0")},
        {"a text's tab",
         [&] { execute(after("db/Main.mdb"), "UPDATE 棟マスタ SET 名称 = 'a b\\c' WHERE 棟番号 = 1"); },
         QStringLiteral("table db/Main.mdb/棟マスタ row 棟番号=1: 名称 \"a\\tb\\\\c\" -> \"a b\\\\c\"")},
        {"an added row", [&] { execute(after("db/Main.mdb"), "INSERT INTO 沿線マスタ VALUES('山手線')"); },
         QStringLiteral("table db/Main.mdb/沿線マスタ: 0 rows -> 1")},
        {"a dropped table", [&] { execute(after("db/Main.mdb"), "DROP TABLE 沿線マスタ"); },
         QStringLiteral("table db/Main.mdb/沿線マスタ: only before")},
        {"a file's byte", [&] { writeBytes(after("data/a.bin"), QByteArray("\x01\x02\x03\x05", 4)); },
         QStringLiteral("file data/a.bin: 4 bytes")},
        {"a missing file", [&] { ASSERT_TRUE(QFile::remove(after("data/a.bin"))); },
         QStringLiteral("file data/a.bin: only before")},
        {"an INI value",
         [&] {
             writeBytes(after("system/syscfg.ini"),
                        text::encodeCp932(QStringLiteral(
                            "[Edition]\r\nVersion_C7Vmr=OK\r\n; 表示\r\n[表示]\r\n幅=12\r\n")));
         },
         QStringLiteral("ini system/syscfg.ini [表示] 幅: \"10\" -> \"12\"")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        const QStringList found = differences();
        ASSERT_FALSE(found.isEmpty());
        // Only the start of the first line is compared, so the rest of it and further differences
        // are left open.
        EXPECT_TRUE(found.front().startsWith(c.first)) << found.join(u'\n').toStdString();
        // A fresh copy for the next case.
        ASSERT_TRUE(QDir(after_.native()).removeRecursively());
        // The folder had to be removed first, as copyTree cannot overwrite; the comparison below
        // then proves that nothing of this case reaches the next.
        copyTree(before_.native(), after_.native());
        ASSERT_EQ(differences(), QStringList());
    }
}

TEST_F(InstallationSnapshotTest, AMaskedIniKeyCountsNeitherItsValueNorTheFileBytes) {
    writeBytes(
        after("system/syscfg.ini"),
        text::encodeCp932(QStringLiteral("[Edition]\r\nVersion_C7Vmr=OK\r\n; 表示\r\n[表示]\r\n幅=12\r\n")));
    SnapshotMasks masks = SnapshotMasks::defaults();
    // The mask names the file without its folder system/, then the section and the key.
    masks.iniKeys.append({QStringLiteral("syscfg.ini"), QStringLiteral("表示"), QStringLiteral("幅")});
    EXPECT_EQ(differences(masks), QStringList());
    writeBytes(
        after("system/syscfg.ini"),
        text::encodeCp932(QStringLiteral("[Edition]\r\nVersion_C7Vmr=NG\r\n; 表示\r\n[表示]\r\n幅=12\r\n")));
    // The whole list is compared: 幅 still differs, 10 against 12, but only the unmasked
    // Version_C7Vmr may be named.
    EXPECT_EQ(differences(masks),
              QStringList{QStringLiteral("ini system/syscfg.ini [Edition] Version_C7Vmr: \"OK\" -> \"NG\"")});
}

TEST_F(InstallationSnapshotTest, TheTextFormReadsBackAsTheSameSnapshot) {
    const InstallationSnapshot snapshot = InstallationSnapshot::take(before_.native());
    ASSERT_EQ(snapshot.databases.value("db/Main.mdb").value("棟マスタ").rows.size(), 2);
    // Cells are joined by tabs, so a tab inside a text has to be escaped or the row would split in
    // the wrong place. NULL stands without quotes, and the masked clock column becomes *. Row 1
    // comes first although it was inserted second.
    EXPECT_EQ(snapshot.databases.value("db/Main.mdb").value("棟マスタ").rows.front(),
              "1\t\"a\\tb\\\\c\"\tNULL\tNULL\t*");
    EXPECT_EQ(snapshot.databases.value("db/Main.mdb").value("棟マスタ").rows.back(),
              "2\t\"b\"\t1.5\tx'00ff'\t*");
    const QString text = snapshot.toText();
    EXPECT_EQ(InstallationSnapshot::fromText(text), snapshot);
    EXPECT_EQ(InstallationSnapshot::fromText(text).toText(), text);
    EXPECT_THROW(InstallationSnapshot::fromText("something else\n"), std::runtime_error);
}

TEST(GeneratedInstallationSnapshotTest, ACopyOfAGeneratedPairIsTheSameAndItsDatabasesAreRead) {
    TempDir generated, copy;
    GeneratorOptions options;
    options.oldFolder = generated.windows() + "old";
    options.newFolder = generated.windows() + "new";
    InstallationGenerator::run(options);
    copyTree(generated.native(), copy.native());
    for (const char* folder : {"old", "new"}) {
        SCOPED_TRACE(folder);
        const InstallationSnapshot snapshot = InstallationSnapshot::take(generated.nativeFile(folder));
        EXPECT_EQ(SnapshotDiff::differences(snapshot, InstallationSnapshot::take(copy.nativeFile(folder))),
                  QStringList());
        // Guards against a hollow match, since two snapshots that read nothing would be equal too.
        EXPECT_FALSE(snapshot.iniFiles.isEmpty());
    }
    const InstallationSnapshot old = InstallationSnapshot::take(generated.nativeFile("old"));
    // value() gives an empty entry for an unknown name, so a database or table that was not read
    // fails here with 0 rows.
    EXPECT_GT(old.databases.value("db/C6VmrDB.mdb").value("T_取扱物件").rows.size(), 0);
}

}  // namespace
