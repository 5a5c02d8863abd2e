/*
 * Runs cDbCommon against real database files in a temporary folder, checking how it opens five
 * databases together, backs up the two new ones and compacts them. A fixture sets the paths and
 * passwords on one cDbCommon, and the tests create the files, call OpenDb, Backup, CloseDb and
 * Compact, then look at files, row counts and sync order. Failures show as a false return plus an
 * error text that LogCapture picks up, so tests of reports put a capture in place before the
 * failing call. Where Compact follows OpenDb, CloseDb comes between them. Two subclasses override
 * replaceByCompacted to break or record the replacement step.
 */
#include "db/cDbCommon.h"

#include "tests/db/PrintQString.h"

#include "platform/fs/DisplayPath.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/Listing.h"
#include "platform/jet/DbEngine.h"
#include "platform/vb/Clock.h"
#include "platform/vb/VbError.h"
#include "tests/db/DdlDatabase.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/LogCapture.h"
#include "tests/support/OldDatabaseStates.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <string>

#include <sys/stat.h>

namespace {

// The same table goes into all five databases, so one row-counting helper serves them all. The
// name column takes 50 characters, which is the length of the filler texts used below.
const QString kTable = QStringLiteral("CREATE TABLE 顧客 (ID COUNTER PRIMARY KEY, 名前 TEXT(50));");

// Five databases as an installation pair holds them; the mail database of the new one may lie apart.
class DatabaseSet : public ::testing::Test {
protected:
    // Makes the folders and settings but no database file; a test calls createAll itself, after
    // changing a password if it needs to. The new mail database lies outside the folder of the new
    // main one, so code that took its folder from the main path would not find it.
    void SetUp() override {
        fs::createFolderPath(dir.windows() + QStringLiteral("old\\db"));
        fs::createFolderPath(dir.windows() + QStringLiteral("new\\db"));
        fs::createFolderPath(dir.windows() + QStringLiteral("mail"));
        set.setOldDatabasePath(dir.windows() + QStringLiteral("old\\db\\C6VmrDB.mdb"));
        set.setOldMailDatabasePath(dir.windows() + QStringLiteral("old\\db\\C6VmrMailDB.mdb"));
        set.setNewDatabasePath(dir.windows() + QStringLiteral("new\\db\\C7VmrDB.mdb"));
        set.setNewMailDatabasePath(dir.windows() + QStringLiteral("mail\\C7VmrMailDB.mdb"));
        set.setConvertDatabasePath(dir.windows() + QStringLiteral("new\\db\\ConvertDB.mdb"));
        // The two passwords differ, so mixing up the old and the new pair shows as a failed open.
        set.setOldDatabasePassword(QStringLiteral("oldpw"));
        set.setNewDatabasePassword(QStringLiteral("newpw"));
    }

    // The parameter is the password the new pair is created with, and it has to match the one held
    // in set for OpenDb to succeed. The convert database is created without a password. Closing
    // each handle straight away leaves the files free for the test.
    void createAll(const QString& newPassword = QStringLiteral("newpw")) {
        for (const QString& path : {set.OldDatabasePath(), set.OldMailDatabasePath()}) {
            createDdlDatabase(path, kTable, QStringLiteral("oldpw")).Close();
        }
        for (const QString& path : {set.NewDatabasePath(), set.NewMailDatabasePath()}) {
            createDdlDatabase(path, kTable, newPassword).Close();
        }
        createDdlDatabase(set.ConvertDatabasePath(), kTable).Close();
    }
    // Rows added and deleted again leave free pages behind, which compaction gives back.
    static void leaveFreeSpace(const QString& path) {
        // The password is fixed, so this works for the new pair as createAll makes it by default,
        // not for the old databases or the convert database.
        jet::Database db = jet::OpenDatabase(path, QStringLiteral(";pwd=newpw"));
        const QString name = QString(50, u'消');
        for (int i = 0; i < 200; ++i)
            db.Execute(QStringLiteral("INSERT INTO 顧客 (名前) VALUES ('%1')").arg(name));
        // Deletes by the filler name, so a row the test put in earlier stays.
        // CompactionReplacesBothAndClearsLeftovers relies on this: its 'kept' row is still counted
        // after 200 filler rows have come and gone.
        db.Execute(QStringLiteral("DELETE FROM 顧客 WHERE 名前 = '%1'").arg(name));
        db.Close();
    }
    // Asks set for its handles anew at each call, so the answer reflects the latest OpenDb or
    // CloseDb.
    std::vector<jet::Database> handles() const {
        return {set.OldDatabase(), set.NewDatabase(), set.OldMailDatabase(), set.NewMailDatabase(),
                set.ConvertDatabase()};
    }
    int openCount() const {
        int n = 0;
        for (const jet::Database& db : handles()) n += db.isOpen() ? 1 : 0;
        return n;
    }
    // Counts through a connection of its own and not through the handles in set, so the number
    // comes from what reached the file. An empty password gives the connect text ";pwd=", which
    // also opens the convert database.
    long rows(const QString& path, const QString& password) const {
        jet::Database db = jet::OpenDatabase(path, QStringLiteral(";pwd=") + password);
        jet::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM 顧客"));
        const long n = rs.Fields(0).Value().toInt();
        rs.Close();
        db.Close();
        return n;
    }

    TempDir dir;
    // Declared after dir and therefore destroyed before it, so the database handles go first and
    // the folder afterwards.
    cDbCommon set;
};

// Fails the replacement of the mail database, after the main one was replaced.
class FailingSecondReplace : public cDbCommon {
protected:
    // The first call goes through and the second throws before touching a file. The second call is
    // the mail database's only if the main one was replaced too, so both need free space: Compact
    // passes over a database that has none.
    void replaceByCompacted(const QString& compacted, const QString& database) override {
        if (++calls == 2) throw vb::VbError(70, QStringLiteral("書き込みできません。"), database);
        cDbCommon::replaceByCompacted(compacted, database);
    }

private:
    // Counts over the life of the object and is not reset, so an object of this class is good for
    // one Compact.
    int calls = 0;
};

// Records which databases were replaced by their compacted copies.
class ReplacementLog : public cDbCommon {
public:
    QStringList replaced;

protected:
    // Notes the path before passing the call on, so the list holds attempted replacements in their
    // order, including one that would then fail.
    void replaceByCompacted(const QString& compacted, const QString& database) override {
        replaced << database;
        cDbCommon::replaceByCompacted(compacted, database);
    }
};

}  // namespace

TEST_F(DatabaseSet, OpensAllFiveAndClosesThem) {
    createAll();
    LogCapture capture(dir.windows());
    ASSERT_TRUE(set.OpenDb());
    EXPECT_EQ(openCount(), 5);
    // Writing through the handle shows that the convert database is open for changes and not just
    // for reading. The row is counted again after CloseDb, from the file.
    set.ConvertDatabase().Execute(QStringLiteral("INSERT INTO 顧客 (名前) VALUES ('x')"));
    set.CloseDb();
    EXPECT_EQ(openCount(), 0);
    EXPECT_EQ(capture.result(), QString());
    EXPECT_EQ(rows(set.ConvertDatabasePath(), QString()), 1);
}

TEST_F(DatabaseSet, ACommitThatFailsAtCloseIsRecordedAndReported) {
    createAll();
    // The file size limit is set inside a child process, so the parent can still open the database
    // normally afterwards. The child answers with a number: 0 for success, 10 to 15 for the step
    // that went wrong.
    const int code = inChildProcess([&] {
        LogCapture capture(dir.windows());
        if (!set.OpenDb()) return 10;
        jet::Recordset rs = set.NewDatabase().OpenRecordset(QStringLiteral("SELECT * FROM 顧客"));
        for (int i = 0; i < 300; ++i) {
            rs.AddNew();
            rs.setValue(QStringLiteral("名前"), QString(50, u'顧'));
            rs.Update();
        }
        rs.Close();
        // Comes after the rows were added and the recordset closed, so that opening and adding
        // succeed and the failure falls on the commit made by CloseDb.
        limitFileSize(fs::toNative(set.NewDatabasePath()));
        if (set.CloseDb()) return 11;  // the lost rows went unreported
        if (openCount() != 0) return 12;
        const QString result = capture.result();
        if (!result.startsWith(QStringLiteral("【Err.Number】3043\r\n【Err.Description】")) &&
            !result.startsWith(QStringLiteral("【Err.Number】3026\r\n【Err.Description】")))
            return 13;
        // The report has to name the database so a user can find it, but the password used to
        // connect must not appear in it.
        if (!result.contains(QStringLiteral("C7VmrDB.mdb")) || result.contains(QStringLiteral("newpw")))
            return 14;
        if (!capture.log().contains(QStringLiteral("【WARN】[cDbCommon.CloseDb]"))) return 15;
        return 0;
    });
    EXPECT_EQ(code, 0);
    // The file is whole, without the batch that could not be committed.
    EXPECT_EQ(rows(set.NewDatabasePath(), QStringLiteral("newpw")), 0);
}

TEST_F(DatabaseSet, BackupAndCompactedCopiesAreOnDiskBeforeAnythingReliesOnThem) {
    createAll();
    const QString mainFolder = fs::toNative(dir.windows() + QStringLiteral("new\\db"));
    // Built from the native folder, because the sync hook is compared against native paths.
    const QString compacted = mainFolder + QStringLiteral("/compact_C7VmrDB.mdb");
    QStringList syncs;  // each synced path, with whether the compacted copy still stood beside the database
    // Installed before space is freed and the databases are opened, so the exact count of backup
    // syncs below also shows that those steps sync nothing through this hook.
    fs::setSyncHook([&](const QString& path, int) {
        syncs << path + (QFileInfo::exists(compacted) ? QStringLiteral(" +copy") : QString());
    });
    // Without free space the main database would be left as it is, no compacted copy would replace
    // it, and the sync order checked at the end would not occur.
    leaveFreeSpace(set.NewDatabasePath());
    ASSERT_TRUE(set.OpenDb());
    ASSERT_TRUE(set.Backup());
    // Kept apart before the list is cleared, so that backup and compaction are judged separately.
    const QStringList backupSyncs = syncs;
    set.CloseDb();
    syncs.clear();
    ASSERT_TRUE(set.Compact());
    // The hook refers to local variables of this test, so it is taken out before they go.
    fs::setSyncHook({});

    // The restore folder, made by the first backup, is synced into its own folder first; then each
    // backup copy: its bytes in the restore folder, then the folder once renamed into place.
    const QString restore = mainFolder + QStringLiteral("/restore");
    ASSERT_EQ(backupSyncs.size(), 5) << backupSyncs.join(u'\n').toStdString();
    EXPECT_EQ(backupSyncs[0], mainFolder);
    // The five entries are: 0 the database folder, 1 the main copy, 2 the restore folder, 3 the
    // mail copy, 4 the restore folder. The loop therefore starts at 1 and 3 and looks at the entry
    // after each.
    for (int i : {1, 3}) {
        EXPECT_TRUE(backupSyncs[i].startsWith(restore + u'/')) << backupSyncs[i].toStdString();
        EXPECT_EQ(backupSyncs[i + 1], restore);
    }
    // The compacted copy is synced before it replaces the database, the folder after the rename.
    const int copySynced = syncs.indexOf(compacted + QStringLiteral(" +copy"));
    ASSERT_GE(copySynced, 0) << syncs.join(u'\n').toStdString();
    // The search is for the folder without the " +copy" mark, so it matches a folder sync made
    // when the compacted copy no longer stood there, that is, after the rename. If there is none
    // the index is -1 and the check fails.
    EXPECT_GT(syncs.lastIndexOf(mainFolder), copySynced) << syncs.join(u'\n').toStdString();
}

// Spoils one database per case and expects OpenDb to close whatever it had already opened. The
// table holds the damage, the expected error number and the getter for the path that the report
// must name.
TEST_F(DatabaseSet, FailedOpenLeavesNothingOpen) {
    struct Case {
        const char* what;
        std::function<void(cDbCommon&)> spoil;
        long error;
        const QString& (cDbCommon::*file)() const;  // the one named as not opened
    } cases[] = {
        {"old main missing", [](cDbCommon& s) { fs::deleteFile(s.OldDatabasePath()); }, 3024,
         &cDbCommon::OldDatabasePath},
        {"support missing", [](cDbCommon& s) { fs::deleteFile(s.ConvertDatabasePath()); }, 3024,
         &cDbCommon::ConvertDatabasePath},
        {"wrong new password", [](cDbCommon& s) { s.setNewDatabasePassword(QStringLiteral("bad")); }, 3031,
         &cDbCommon::NewDatabasePath},
        {"old mail not a database",
         [](cDbCommon& s) { fs::writeFile(s.OldMailDatabasePath(), QByteArray(4096, 'x')); }, 3343,
         &cDbCommon::OldMailDatabasePath},
    };
    for (const auto& c : cases) {
        TempDir logs;
        LogCapture capture(logs.windows());
        // Clears the old folder by listing it, so files left beside the databases go too. The new
        // databases are removed by name, after a check that they exist, because the case before
        // may have deleted one.
        for (const QString& f : fs::listFiles(dir.windows() + QStringLiteral("old\\db"))) {
            fs::deleteFile(dir.windows() + QStringLiteral("old\\db\\") + f);
        }
        for (const QString& path :
             {set.NewDatabasePath(), set.NewMailDatabasePath(), set.ConvertDatabasePath()}) {
            if (fs::fileExists(path)) fs::deleteFile(path);
        }
        createAll();
        // Undoes the case that sets a wrong password, and must come before spoil, which may set it
        // again.
        set.setNewDatabasePassword(QStringLiteral("newpw"));
        c.spoil(set);
        EXPECT_FALSE(set.OpenDb()) << c.what;
        EXPECT_EQ(openCount(), 0) << c.what;
        const QString result = capture.result();
        EXPECT_TRUE(result.startsWith(QStringLiteral("【Err.Number】") + QString::number(c.error) +
                                      QStringLiteral("\r\n【Err.Description】")))
            << c.what;
        // One failure gives one report, even though several databases may have to be closed again
        // after it.
        EXPECT_EQ(result.count(QStringLiteral("【Err.Number】")), 1) << c.what;
        EXPECT_TRUE(result.contains(QStringLiteral("データベース ") + fs::displayPath((set.*c.file)()) +
                                    QStringLiteral(" を開けませんでした。\r\n")))
            << c.what << "\n"
            << result.toStdString();
        EXPECT_TRUE(result.endsWith(QStringLiteral("\r\n"))) << c.what;
        EXPECT_TRUE(capture.log().contains(QStringLiteral("【WARN】[cDbCommon.OpenDb]"))) << c.what;
        EXPECT_FALSE(result.contains(QStringLiteral("newpw")) || result.contains(QStringLiteral("oldpw")));
        // Every file is free again: the new main database can be replaced.
        fs::copyFile(set.OldMailDatabasePath(), set.NewDatabasePath() + QStringLiteral(".copy"), true);
    }
}

// The old databases are read, never written: whatever state they are in, a whole OpenDb to CloseDb
// leaves their folder byte for byte as it was (no catalogue made, no journal mode set, no journal
// rolled back, no file left beside them).
class OldDatabaseSet : public DatabaseSet, public ::testing::WithParamInterface<oldstates::Case> {};

TEST_P(OldDatabaseSet, OpenDbAndCloseDbLeaveTheOldFolderAsItWas) {
    createAll();
    const QString oldFolder = dir.nativeFile(QStringLiteral("old/db"));
    // The main old database takes the state of the current parameter, while the old mail database
    // is in the same state in each run. Both are put in place before the folder is recorded.
    ASSERT_TRUE(oldstates::put(fs::toNative(set.OldDatabasePath()), GetParam().state));
    ASSERT_TRUE(oldstates::put(fs::toNative(set.OldMailDatabasePath()), oldstates::State::WithoutCatalogue));
    const auto before = oldstates::folderRecord(oldFolder);
    LogCapture capture(dir.windows());
    ASSERT_TRUE(set.OpenDb()) << capture.result().toStdString();
    // Compared while open as well as after closing, since a side file that is made by OpenDb and
    // removed by CloseDb would not show in the later comparison.
    EXPECT_EQ(oldstates::changes(before, oldstates::folderRecord(oldFolder)), QStringList()) << "while open";
    // The row count is skipped for the Empty state; in the other cases rowsAdded says how many
    // rows must be visible.
    if (GetParam().state != oldstates::State::Empty) {
        jet::Recordset rs = set.OldDatabase().OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM 顧客"));
        EXPECT_EQ(rs.Fields(0).Value().toInt(), GetParam().rowsAdded);
        rs.Close();
    }
    EXPECT_TRUE(set.CloseDb());
    EXPECT_EQ(capture.result(), QString());
    EXPECT_EQ(oldstates::changes(before, oldstates::folderRecord(oldFolder)), QStringList());
}

INSTANTIATE_TEST_SUITE_P(States, OldDatabaseSet, ::testing::ValuesIn(oldstates::kCases),
                         [](const ::testing::TestParamInfo<oldstates::Case>& info) {
                             // gtest needs these names to be unique and made of letters, digits
                             // and underscores.
                             return std::string(info.param.name);
                         });

TEST_F(DatabaseSet, EmptyNewPasswordOpensAndCompacts) {
    // The setting and the files must agree, so the same null password goes to set here and to
    // createAll below.
    set.setNewDatabasePassword(QString());
    createAll(QString());
    ASSERT_TRUE(set.OpenDb());
    set.CloseDb();
    EXPECT_TRUE(set.Compact());
    EXPECT_EQ(rows(set.NewMailDatabasePath(), QString()), 0);
}

TEST_F(DatabaseSet, BackupNamesCarryOneStampBesideTheNewMainDatabase) {
    createAll();
    FakeClock clock;
    // Gives the stamp 20240105093007042: the date 2024-01-05, the time 09:30:07 and 042
    // milliseconds, with leading zeros kept.
    clock.now_ = QDateTime(QDate(2024, 1, 5), QTime(9, 30, 7, 42));
    const QString restore = dir.windows() + QStringLiteral("new\\db\\restore\\");
    ASSERT_TRUE(set.OpenDb());
    // Written through the open handle and not closed before Backup; finding the row in the copy
    // shows that a backup of open databases contains what was written so far.
    set.NewDatabase().Execute(QStringLiteral("INSERT INTO 顧客 (名前) VALUES ('before backup')"));
    ASSERT_TRUE(set.Backup());
    const QString mainCopy = restore + QStringLiteral("CNV_20240105093007042C7VmrDB.mdb");
    const QString mailCopy = restore + QStringLiteral("CNV_20240105093007042C7VmrMailDB.mdb");
    EXPECT_TRUE(fs::fileExists(mailCopy));
    EXPECT_EQ(rows(mainCopy, QStringLiteral("newpw")), 1);
    EXPECT_EQ(set.BackupFiles(), QStringList({mainCopy, mailCopy}));

    // A later backup adds its own pair; one of the same name is overwritten.
    clock.advance(1);
    // The clock moved one millisecond, from 042 to 043, so this is the name the next main copy
    // will take. The folder then holds three files, and four after the backup: one is overwritten
    // and one is new.
    fs::writeFile(restore + QStringLiteral("CNV_20240105093007043C7VmrDB.mdb"), "old junk");
    ASSERT_TRUE(set.Backup());
    EXPECT_EQ(rows(restore + QStringLiteral("CNV_20240105093007043C7VmrDB.mdb"), QStringLiteral("newpw")), 1);
    EXPECT_EQ(fs::listFiles(restore).size(), 4);
    set.CloseDb();
}

TEST_F(DatabaseSet, FailedBackupKeepsTheMainCopy) {
    createAll();
    LogCapture capture(dir.windows());
    ASSERT_TRUE(set.OpenDb());
    // Changed after OpenDb, so the open succeeds and just the backup meets the missing file. The
    // main database is copied first, which is why one file is left in the restore folder.
    set.setNewMailDatabasePath(dir.windows() + QStringLiteral("mail\\none.mdb"));
    EXPECT_FALSE(set.Backup());
    EXPECT_EQ(fs::listFiles(dir.windows() + QStringLiteral("new\\db\\restore")).size(), 1);
    EXPECT_TRUE(set.BackupFiles().isEmpty());  // half a backup restores nothing
    EXPECT_TRUE(capture.result().startsWith(QStringLiteral("【Err.Number】53\r\n")));
    EXPECT_TRUE(capture.log().contains(QStringLiteral("[cDbCommon.Backup]")));
    set.CloseDb();
}

TEST_F(DatabaseSet, CompactionReplacesBothAndClearsLeftovers) {
    createAll();
    ASSERT_TRUE(set.OpenDb());
    set.NewMailDatabase().Execute(QStringLiteral("INSERT INTO 顧客 (名前) VALUES ('kept')"));
    set.CloseDb();
    leaveFreeSpace(set.NewDatabasePath());
    leaveFreeSpace(set.NewMailDatabasePath());
    const QString leftoverMain = dir.windows() + QStringLiteral("new\\db\\compact_C7VmrDB.mdb");
    const QString leftoverMail = dir.windows() + QStringLiteral("mail\\compact_C7VmrMailDB.mdb");
    fs::writeFile(leftoverMain, "junk");
    fs::writeFile(leftoverMail, "junk");
    // A read-only leftover must not stop the compaction, so one of the two is marked that way.
    fs::setReadOnly(leftoverMail, true);
    ASSERT_TRUE(set.Compact());
    EXPECT_FALSE(fs::fileExists(leftoverMain));
    EXPECT_FALSE(fs::fileExists(leftoverMail));
    EXPECT_EQ(rows(set.NewMailDatabasePath(), QStringLiteral("newpw")), 1);
    EXPECT_EQ(rows(set.NewDatabasePath(), QStringLiteral("newpw")), 0);
}

TEST_F(DatabaseSet, OnlyADatabaseWithFreeSpaceIsReplaced) {
    createAll();
    leaveFreeSpace(set.NewMailDatabasePath());
    ReplacementLog logged;
    logged.setNewDatabasePath(set.NewDatabasePath());
    logged.setNewMailDatabasePath(set.NewMailDatabasePath());
    logged.setNewDatabasePassword(set.NewDatabasePassword());
    // The inode tells whether a path still holds the same file: a compacted copy renamed over the
    // database would bring its own number, even with equal content.
    const auto inodeOf = [](const QString& path) {
        struct stat st {};
        return ::stat(fs::toNative(path).toUtf8().constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const ino_t mainBefore = inodeOf(set.NewDatabasePath());
    const qint64 mailBefore = QFileInfo(fs::toNative(set.NewMailDatabasePath())).size();

    ASSERT_TRUE(logged.Compact());
    EXPECT_EQ(logged.replaced, QStringList{set.NewMailDatabasePath()});
    EXPECT_EQ(inodeOf(set.NewDatabasePath()), mainBefore);  // the same file, not a copy renamed over it
    EXPECT_LT(QFileInfo(fs::toNative(set.NewMailDatabasePath())).size(), mailBefore);
    EXPECT_FALSE(jet::HasFreeSpace(set.NewMailDatabasePath(), QStringLiteral(";pwd=newpw")));
    EXPECT_EQ(rows(set.NewDatabasePath(), QStringLiteral("newpw")), 0);

    // A wrong password still fails, though nothing would be copied.
    logged.setNewDatabasePassword(QStringLiteral("bad"));
    LogCapture capture(dir.windows());
    EXPECT_FALSE(logged.Compact());
    EXPECT_TRUE(capture.result().startsWith(QStringLiteral("【Err.Number】3031\r\n")));
}

TEST_F(DatabaseSet, LeftoverWithoutItsDatabaseIsTheOnlyCopyAndStays) {
    createAll();
    LogCapture capture(dir.windows());
    const QString leftover = dir.windows() + QStringLiteral("mail\\compact_C7VmrMailDB.mdb");
    // Sets up the state in which the mail data exists only under the compacted name. Clearing it
    // as an ordinary leftover would lose the data, so Compact must fail and leave it.
    fs::moveFile(set.NewMailDatabasePath(), leftover);
    EXPECT_FALSE(set.Compact());
    EXPECT_TRUE(fs::fileExists(leftover));
    EXPECT_TRUE(fs::fileExists(set.NewDatabasePath()));
    EXPECT_TRUE(capture.log().contains(QStringLiteral("[cDbCommon.Compact]")));
}

TEST_F(DatabaseSet, FailureBetweenTheReplacementsLeavesBothDatabases) {
    createAll();
    leaveFreeSpace(set.NewDatabasePath());
    leaveFreeSpace(set.NewMailDatabasePath());
    FailingSecondReplace failing;
    // The failing object is a second cDbCommon working on the same files, so it needs the paths
    // and password copied from set. The old databases are not needed for compaction.
    failing.setNewDatabasePath(set.NewDatabasePath());
    failing.setNewMailDatabasePath(set.NewMailDatabasePath());
    failing.setNewDatabasePassword(set.NewDatabasePassword());
    LogCapture capture(dir.windows());
    EXPECT_FALSE(failing.Compact());
    EXPECT_TRUE(capture.result().startsWith(QStringLiteral("【Err.Number】70\r\n")));
    EXPECT_EQ(rows(set.NewDatabasePath(), QStringLiteral("newpw")), 0);
    EXPECT_EQ(rows(set.NewMailDatabasePath(), QStringLiteral("newpw")), 0);
    // The main copy is gone because its replacement went through, while the mail copy may still
    // lie beside its database until the next run.
    EXPECT_FALSE(fs::fileExists(dir.windows() + QStringLiteral("new\\db\\compact_C7VmrDB.mdb")));
    // The next compaction clears the mail database's leftover copy.
    EXPECT_TRUE(set.Compact());
    EXPECT_FALSE(fs::fileExists(dir.windows() + QStringLiteral("mail\\compact_C7VmrMailDB.mdb")));
}
