/*
 * Runs the converter profile from start to end on real Jet databases in a temporary folder, while
 * the two conversion cores are fakes that note their calls and answer from a script. SetUp builds
 * both installations on disk and points the process-wide program folder, convert factory and
 * result text at the test. The tests take the profile through its steps in order (open, check,
 * backup, convert, close, compact) and judge it by the files on disk, the shared journal and the
 * result text. TearDown puts the process-wide state back, which later tests in the same program
 * would otherwise inherit.
 */
#include "FakeConvertCores.h"
#include "compose/ProgramCores.h"
#include "convert/cC7VmrConverterEx.h"
#include "platform/fs/DisplayPath.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/Listing.h"
#include "platform/jet/DbEngine.h"
#include "platform/text/Cp932.h"
#include "platform/vb/Format.h"
#include "services/ProgramFolder.h"
#include "services/ResultLines.h"
#include "services/cFastAddStringEx.h"
#include "services/cLogger2.h"
#include "services/cProcessProgress.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <QRegularExpression>

namespace {

// An old and a new installation with real engine databases, the passwords in the new one's conv.ini,
// and the program's own database set under the live profile; the cores are fakes.
class DatabaseRunTest : public testing::Test {
protected:
    void SetUp() override {
        oldFolder = temp.windows() + "old\\";
        program = temp.windows() + "new\\";
        fs::createFolderPath(oldFolder + "db");
        fs::createFolderPath(program + "db");
        // The profile is handed only the old path, so the new installation and its conv.ini are
        // found through this process-wide folder.
        SetProgramFolder(program);
        fs::writeFile(program + "conv.ini", "[DatabasePasswords]\r\nC6Vmr=old-pw\r\nC7Vmr=new-pw\r\n");
        makeDatabase(oldFolder + "db\\C6VmrDB.mdb", "old-pw", 3);
        makeDatabase(oldFolder + "db\\C6VmrMailDB.mdb", "old-pw", 1);
        // The new databases get different row counts, 200 and 50, so that the check after
        // compaction cannot mistake one file for the other.
        makeDatabase(program + "db\\C7VmrDB.mdb", "new-pw", 200);
        makeDatabase(program + "db\\C7VmrMailDB.mdb", "new-pw", 50);
        jet::CreateDatabase(program + "db\\ConvertDB.mdb").Close();

        journal = std::make_shared<CoreJournal>();
        // Starts from the default factory and replaces only the two cores. The database set stays
        // the real one, so the files are truly opened, copied and compacted.
        ConvertFactory factory = DefaultConvertFactory();
        factory.dbCore = [j = journal] { return std::make_unique<FakeDbCore>(j); };
        factory.fileCore = [j = journal] { return std::make_unique<FakeFileCore>(j); };
        SetConvertFactory(factory);
        ResultText().Clear();

        profile = std::make_unique<cC7VmrConverterEx>();
        profile->setApplicationType(1);
        profile->setOldApplicationPath(oldFolder);
        profile->setProcessProgress(std::make_shared<cProcessProgress>([] {}));
        profile->setAbort(false);
    }

    void TearDown() override {
        // The profile goes first, while the factory and the program folder it worked with are
        // still in place.
        profile.reset();
        SetConvertFactory(std::nullopt);
        SetProgramFolder(QString());
        ResultText().Clear();
    }

    // Fills one table with numbered rows. ID is a counter and fills itself, so only 内容 is set: 行0,
    // 行1 and on to rows - 1. Recordset and database are both closed at the end so that the profile
    // finds the file free.
    static void makeDatabase(const QString& path, const QString& password, int rows) {
        jet::Database database = jet::CreateDatabase(path, password);
        database.Execute("CREATE TABLE [ワーク] ([ID] COUNTER, [内容] TEXT(100))");
        jet::Recordset table = database.OpenRecordset("SELECT * FROM [ワーク]");
        for (int i = 0; i < rows; ++i) {
            table.AddNew();
            table.setValue("内容", QString("行%1").arg(i));
            table.Update();
        }
        table.Close();
        database.Close();
    }

    static long rowCount(const QString& path, const QString& password) {
        jet::Database database = jet::OpenDatabase(path, ";pwd=" + password);
        jet::Recordset rows = database.OpenRecordset("SELECT * FROM [ワーク]");
        // In DAO, RecordCount covers only the rows visited so far, so the move to the last row
        // comes first. The helper is therefore meant for tables with at least one row.
        rows.MoveLast();
        const long count = rows.RecordCount();
        rows.Close();
        database.Close();
        return count;
    }

    // The names come without their folder, which the patterns anchored at ^CNV_ rely on.
    QStringList restoreFiles() const {
        QStringList names;
        for (const QString& name : fs::listFiles(program + "db\\restore")) names.append(name);
        return names;
    }

    TempDir temp;
    QString oldFolder;
    QString program;
    std::shared_ptr<CoreJournal> journal;
    std::unique_ptr<cC7VmrConverterEx> profile;
};

TEST_F(DatabaseRunTest, AWizardRunBacksUpConvertsClosesAndCompacts) {
    ASSERT_TRUE(profile->OpenDb());
    ASSERT_TRUE(profile->Check());
    ASSERT_TRUE(profile->Backup());
    ASSERT_TRUE(profile->Convert("1111"));
    // The fake noted this when it was handed the database, so it proves that the real set passed
    // on an open handle to the core.
    EXPECT_TRUE(journal->oldDatabaseOpen);
    // Compacting needs the files to itself, so closing has to come before it.
    EXPECT_TRUE(profile->CloseDb());
    ASSERT_TRUE(profile->Compact());

    const QStringList backups = restoreFiles();
    // Only the new main and mail databases are copied; the old pair and ConvertDB.mdb leave
    // nothing in the restore folder.
    ASSERT_EQ(backups.size(), 2);
    EXPECT_TRUE(backups.filter(QRegularExpression("^CNV_\\d{17}C7VmrDB\\.mdb$")).size() == 1);
    EXPECT_TRUE(backups.filter(QRegularExpression("^CNV_\\d{17}C7VmrMailDB\\.mdb$")).size() == 1);
    EXPECT_FALSE(fs::fileExists(program + "db\\compact_C7VmrDB.mdb"));
    // Opening with the same password and finding the full count shows that compaction kept both
    // the password and the rows.
    EXPECT_EQ(rowCount(program + "db\\C7VmrDB.mdb", "new-pw"), 200);
    EXPECT_EQ(rowCount(program + "db\\C7VmrMailDB.mdb", "new-pw"), 50);

    // The lists are grouped: one group per folder, named by its path, with a sub-item per file
    // whose Value is its size in bytes. Positions count from 1, the main database before the mail
    // database.
    const cGroupItems& target = *profile->driver().ProcessedTargetFiles();
    ASSERT_EQ(target.Count(), 1);
    const cGroupItemPtr group = const_cast<cGroupItems&>(target).Item(1);
    EXPECT_EQ(group->Name(), program + "db");
    ASSERT_EQ(group->cSubItems().Count(), 2);
    const qint64 mainSize = group->cSubItems().Item(1)->Value().toLongLong();
    const qint64 mailSize = group->cSubItems().Item(2)->Value().toLongLong();
    EXPECT_GT(mainSize, 0);
    const cGroupItemPtr source = profile->driver().ProcessedSourceFiles()->Item(1);
    EXPECT_EQ(source->Name(), oldFolder + "db");
    ASSERT_EQ(source->cSubItems().Count(), 2);
    EXPECT_EQ(source->cSubItems().Item(1)->Name(), oldFolder + "db\\C6VmrDB.mdb");
    EXPECT_EQ(source->cSubItems().Item(2)->Name(), oldFolder + "db\\C6VmrMailDB.mdb");
    EXPECT_EQ(group->cSubItems().Item(2)->Name(), program + "db\\C7VmrMailDB.mdb");
    // The total adds up the two target files, not the source files, and is written with thousands
    // separators, so 1234567 would read 1,234,567.
    EXPECT_TRUE(ResultText().Text().contains("2 個のファイルを処理しました。\r\n処理したファイル容量は " +
                                             vb::Format(mainSize + mailSize, "###,##0") + " byte ( "));

    const QString list = temp.windows() + "list.txt";
    ASSERT_TRUE(profile->OutProcessedfile(list));
    EXPECT_TRUE(text::decodeCp932(fs::readFile(list))
                    .startsWith(fs::displayPath(program + "db\\C7VmrDB.mdb") + " ( "));
}

// A conversion that fails part way names the real backup copies to restore.
TEST_F(DatabaseRunTest, AFailedRunNamesTheBackupCopies) {
    // Procedures without a script entry answer True, so the run gets through to Do顧客 and stops
    // there.
    journal->script.insert("Do顧客", ProcedureResult::False);
    ASSERT_TRUE(profile->OpenDb());
    ASSERT_TRUE(profile->Backup());
    EXPECT_FALSE(profile->Convert("1111"));
    EXPECT_TRUE(profile->CloseDb());

    const QStringList backups = restoreFiles();
    ASSERT_EQ(backups.size(), 2);
    const QString text = ResultText().Text();
    EXPECT_TRUE(
        text.contains("データコンバートはエラーが発生したため中止しました。\r\n"
                      "  項目：顧客マスタ\r\n"
                      "  処理：[cZelkDbConvertCore.Do顧客]\r\n"))
        << text.toStdString();
    // Each backup and the file it restores below their headings, a long path in lines that fit.
    for (const QString& backup : backups) {
        // Skips the 4 characters of CNV_ and the 17 digits after it, 21 in all, which leaves the
        // name of the file to restore, such as C7VmrDB.mdb.
        const QString original = backup.mid(QStringLiteral("CNV_").size() + 17);
        const auto below = [](const QString& path) {
            // The temporary folder's path can have any length, so the expected lines are folded by
            // the helper instead of being written out.
            return ResultLines::Fold(fs::displayPath(path), "    ").join("\r\n");
        };
        EXPECT_TRUE(text.contains("  バックアップ：\r\n" + below(program + "db\\restore\\" + backup) +
                                  "\r\n  元のファイル：\r\n" + below(program + "db\\" + original) + "\r\n"))
            << text.toStdString();
    }
}

TEST_F(DatabaseRunTest, AWrongPasswordFailsToOpenAndClosesWhatWasOpened) {
    // Only the new database's password is wrong. The old database can still be opened, which gives
    // the failing run something to close again.
    fs::writeFile(program + "conv.ini", "[DatabasePasswords]\r\nC6Vmr=old-pw\r\nC7Vmr=wrong\r\n");
    const QString log = temp.windows() + "conv.log";
    Logger().setOutputPath(log);
    Logger().setOutputLevel(cLogger2::Debug);
    Logger().setAllowOutput(true);
    // A new profile meets the changed conv.ini from its start; the fixture's own was made while
    // the right password was still in the file.
    cC7VmrConverterEx fresh;
    fresh.setOldApplicationPath(oldFolder);
    EXPECT_FALSE(fresh.OpenDb());
    Logger().setAllowOutput(false);

    // 3031 is the engine's error number for a password that is not valid.
    EXPECT_TRUE(ResultText().Text().startsWith("【Err.Number】3031"));
    const QString records = text::decodeCp932(fs::readFile(log));
    EXPECT_TRUE(records.contains("【INFO】[cC6VmrConverterEx.OpenDB]\r\n"));
    EXPECT_TRUE(records.contains("【WARN】[cDbCommon.OpenDb]\r\n【Err.Number】3031\r\n"));
    // Neither the refused password nor the good one may reach the user's text or the log.
    for (const char* password : {"wrong", "old-pw"}) {
        EXPECT_FALSE(ResultText().Text().contains(password));
        EXPECT_FALSE(records.contains(password));
    }
    // The old database is not held open: it can be compacted into a copy.
    jet::CompactDatabase(oldFolder + "db\\C6VmrDB.mdb", temp.windows() + "copy.mdb", ";pwd=old-pw");
}

}  // namespace
