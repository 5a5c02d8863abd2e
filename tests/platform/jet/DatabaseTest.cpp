/*
 * Runs the engine against real files in a scratch folder: passwords and error numbers on opening,
 * batches and their commits, compaction, and Jet SQL. Tests fill a table through addNumbers and
 * read it back through countRows, at times from a second handle or from a plain copy of the file,
 * which holds only what the engine has written out so far. Expected failures go through errorOf
 * and are compared by number. The engine event hook and the sync hook are set by free functions
 * and outlive the call that sets them, so a test that installs one has to take it off again before
 * it ends.
 */
#include "platform/jet/Database.h"

#include "platform/fs/FileSystem.h"
#include "platform/jet/Connection.h"
#include "platform/jet/DbEngine.h"
#include "platform/jet/EngineHook.h"
#include "platform/vb/Variant.h"
#include "platform/vb/VbError.h"
#include "tests/platform/jet/JetScratch.h"
#include "tests/platform/jet/TimerCommitDelay.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <optional>
#include <ostream>
#include <string>

namespace {

constexpr auto errorOf = &JetScratch::errorOf;

// Adds one row for each number, both ends included, so (5, 5) adds a single row. The record set is
// opened and closed within the call, which lets a test make separate pieces of work out of
// separate calls.
void addNumbers(jet::Database& db, int from, int to) {
    jet::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM T"));
    for (int n = from; n <= to; ++n) {
        rs.AddNew();
        rs.setValue(QStringLiteral("N"), n);
        rs.Update();
    }
    rs.Close();  // raises a failure of the last row, as the program's copies close theirs
}

// The handle is taken by value, so a caller can pass the result of OpenDatabase straight in,
// without a variable of its own to keep. The alias C gives the count a name to be read by.
int countRows(jet::Database db, const QString& table = QStringLiteral("T")) {
    jet::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT COUNT(*) AS C FROM ") + table);
    return rs.value(QStringLiteral("C")).toInt();
}

// The password a file is created with, the connect text it is opened with, and the result expected
// from that pair.
struct PasswordCase {
    const char* stored;
    const char* connect;
    // Zero means that opening succeeds and nothing is raised.
    long error;
};

class OpenPassword : public ::testing::TestWithParam<PasswordCase> {};

// Both outcomes are checked against the same number. A case that expects 3031 but opens fails on
// the comparison with 0, and a case that expects 0 but raises fails in the handler.
TEST_P(OpenPassword, OpensOnlyWithTheRightPassword) {
    const PasswordCase c = GetParam();
    JetScratch scratch(QString::fromUtf8(c.stored));
    scratch.db.Close();
    try {
        jet::Database db = jet::OpenDatabase(scratch.path(), QString::fromUtf8(c.connect));
        EXPECT_EQ(c.error, 0);
        EXPECT_TRUE(db.isOpen());
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), c.error);
        // Neither the password nor the connect text shows in the error.
        EXPECT_FALSE(e.description().contains(QStringLiteral("secret")));
        EXPECT_FALSE(e.description().contains(QStringLiteral("wrong")));
        EXPECT_FALSE(e.description().contains(QStringLiteral("pwd")));
    }
}

// The key in the connect text matches in either case but the password does not: ";PWD=secret"
// opens the file, ";pwd=Secret" raises 3031. An empty password and a missing one are treated
// alike, refused where one is stored and accepted where none is.
INSTANTIATE_TEST_SUITE_P(
    Jet, OpenPassword,
    ::testing::Values(PasswordCase{"secret", ";pwd=secret", 0}, PasswordCase{"secret", ";PWD=secret", 0},
                      PasswordCase{"secret", ";pwd=wrong", 3031}, PasswordCase{"secret", ";pwd=Secret", 3031},
                      PasswordCase{"secret", ";pwd=", 3031}, PasswordCase{"secret", "", 3031},
                      PasswordCase{"", ";pwd=", 0}, PasswordCase{"", "", 0}));

// Searches the raw bytes of the whole file, so the password would be found in whatever table or
// page it was stored.
TEST(JetEngine, TheCatalogueKeepsNoPasswordInClear) {
    JetScratch scratch(QStringLiteral("secret-pass"));
    scratch.db.Close();
    QFile file(scratch.nativePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("secret-pass"));
}

// A missing file, a file that is no database and a file already in the way each have a number of
// their own, so a caller can tell them apart.
TEST(JetEngine, OpeningFailsWithJetsNumbers) {
    JetScratch scratch;
    EXPECT_EQ(errorOf([&] { jet::OpenDatabase(scratch.path(QStringLiteral("missing.mdb"))); }), 3024);
    QFile junk(scratch.nativePath(QStringLiteral("junk.mdb")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    EXPECT_EQ(errorOf([&] { jet::OpenDatabase(scratch.path(QStringLiteral("junk.mdb"))); }), 3343);
    // The scratch database already stands at this path: creating must refuse it, not replace it.
    EXPECT_EQ(errorOf([&] { jet::CreateDatabase(scratch.path()); }), 3204);
}

// The closed handle is noticed before the statement is looked at. T was never created here, yet
// the number is 3420 and not the 3078 that a missing table gives.
TEST(JetEngine, AClosedDatabaseRefusesWork) {
    JetScratch scratch;
    scratch.db.Close();
    EXPECT_EQ(errorOf([&] { scratch.db.Execute(QStringLiteral("DELETE FROM T")); }), 3420);
}

TEST(JetEngine, CompactionKeepsEveryRowAndNeverOverwrites) {
    JetScratch scratch(QStringLiteral("pw"));
    scratch.table(QStringLiteral("T"), {{"N", jet::dbLong}});
    addNumbers(scratch.db, 1, 500);
    scratch.db.Close();

    jet::CompactDatabase(scratch.path(), scratch.path(QStringLiteral("compact.mdb")),
                         QStringLiteral(";pwd=pw"));
    jet::Database compacted =
        jet::OpenDatabase(scratch.path(QStringLiteral("compact.mdb")), QStringLiteral(";pwd=pw"));
    EXPECT_EQ(countRows(compacted), 500);
    // The copy has to carry the column's Jet type as well as its rows.
    EXPECT_EQ(compacted.TableDefs(QStringLiteral("T")).Fields(QStringLiteral("N")).Type(), jet::dbLong);
    compacted.Close();

    // The first run left compact.mdb behind, so the same call that worked above now fails on its
    // destination.
    EXPECT_EQ(errorOf([&] {
                  jet::CompactDatabase(scratch.path(), scratch.path(QStringLiteral("compact.mdb")),
                                       QStringLiteral(";pwd=pw"));
              }),
              3204);
    // The destination name is free this time, which leaves the wrong password as the only reason
    // to fail.
    EXPECT_EQ(errorOf([&] {
                  jet::CompactDatabase(scratch.path(), scratch.path(QStringLiteral("other.mdb")),
                                       QStringLiteral(";pwd=bad"));
              }),
              3031);
}

// Deleting most rows leaves free pages behind; either way the copy is on disk before it is used.
class CompactionOnDisk : public testing::TestWithParam<bool> {};

// With the parameter true, 19,990 of 20,000 rows are deleted and their pages become free; with
// false the table stays empty and there is nothing to free.
TEST_P(CompactionOnDisk, TheCopyIsOnDiskWhenCompactionReturns) {
    JetScratch scratch;
    scratch.table(QStringLiteral("T"), {{"N", jet::dbLong}});
    if (GetParam()) {
        addNumbers(scratch.db, 1, 20000);
        scratch.db.Execute(QStringLiteral("DELETE FROM T WHERE N > 10"));
    }
    scratch.db.Close();
    // Confirms that the set-up really produced the state the case is named for, before compaction
    // is judged on it.
    EXPECT_EQ(jet::HasFreeSpace(scratch.path()), GetParam());
    QStringList syncs;
    // Records the synced paths in order. The lambda holds a reference to the local list, so the
    // hook must be cleared before the list goes out of scope.
    fs::setSyncHook([&](const QString& path, int) { syncs << path; });
    jet::CompactDatabase(scratch.path(), scratch.path(QStringLiteral("compact.mdb")),
                         QStringLiteral(";pwd="));
    fs::setSyncHook({});
    const QString copy = scratch.nativePath(QStringLiteral("compact.mdb"));
    // Stops here if there are fewer than two syncs, as the slice below counts back two from the
    // end.
    ASSERT_GE(syncs.size(), 2);
    // The last two syncs must be the copy and then its folder. The first puts the content on disk,
    // the second the folder entry that names it; without the second a power loss could leave no
    // file under that name.
    EXPECT_EQ(syncs.mid(syncs.size() - 2), (QStringList{copy, copy.left(copy.lastIndexOf(u'/'))}));
}

// A commit ends by deleting its journal: a writable database syncs its folder after that too, so a
// power loss cannot bring the journal back to roll a commit made back (SQLite's EXTRA, 3).
TEST(JetEngine, AWritableDatabaseSyncsItsFolderAfterEachCommit) {
    JetScratch scratch;
    scratch.db.Close();
    // Both modes that can write are checked. Create needs a path where nothing stands yet, hence
    // new.mdb; ReadWrite takes the scratch file.
    for (const auto mode : {jet::Connection::Mode::ReadWrite, jet::Connection::Mode::Create}) {
        const QString path =
            mode == jet::Connection::Mode::Create ? scratch.path(QStringLiteral("new.mdb")) : scratch.path();
        const std::shared_ptr<jet::Connection> connection = jet::Connection::open(path, QString(), mode);
        // SQLite keeps this setting per connection and not in the file, so it has to be asked on
        // the engine's own handle; a second connection would report its own level.
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(connection->handle(), "PRAGMA synchronous", -1, &statement, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(statement, 0), 3) << path.toStdString();
        // SQLite cannot fully close a handle that still has a statement open, so this comes before
        // the connection's close.
        sqlite3_finalize(statement);
        connection->close();
    }
}

INSTANTIATE_TEST_SUITE_P(JetEngine, CompactionOnDisk, testing::Bool(),
                         [](const auto& info) { return info.param ? "WithFreePages" : "WithoutFreePages"; });

// Deleting rows does not shrink the source: its pages are kept as free space, which HasFreeSpace
// reports. Compaction writes a copy without them, and the source keeps its size, so the two files
// can be compared afterwards.
TEST(JetEngine, CompactionGivesBackTheSpaceOfDeletedRows) {
    JetScratch scratch(QStringLiteral("pw"));
    scratch.table(QStringLiteral("T"), {{"N", jet::dbLong}});
    addNumbers(scratch.db, 1, 20000);
    scratch.db.Execute(QStringLiteral("DELETE FROM T WHERE N > 100"));
    scratch.db.Close();
    EXPECT_TRUE(jet::HasFreeSpace(scratch.path(), QStringLiteral(";pwd=pw")));
    // Asking about free space opens the file too, so a wrong password raises here as it does on
    // opening.
    EXPECT_EQ(errorOf([&] { jet::HasFreeSpace(scratch.path(), QStringLiteral(";pwd=bad")); }), 3031);

    jet::CompactDatabase(scratch.path(), scratch.path(QStringLiteral("compact.mdb")),
                         QStringLiteral(";pwd=pw"));
    EXPECT_FALSE(jet::HasFreeSpace(scratch.path(QStringLiteral("compact.mdb")), QStringLiteral(";pwd=pw")));
    // Twice the copy must still be smaller than the source, so the copy is under half its size.
    // With 100 of 20,000 rows left, this holds with plenty of room.
    EXPECT_LT(QFile(scratch.nativePath(QStringLiteral("compact.mdb"))).size() * 2,
              QFile(scratch.nativePath()).size());
    EXPECT_EQ(
        countRows(jet::OpenDatabase(scratch.path(QStringLiteral("compact.mdb")), QStringLiteral(";pwd=pw"))),
        100);
}

TEST(JetEngine, RowsWrittenBeforeAnErrorAreInTheFile) {
    JetScratch scratch;
    scratch.table(QStringLiteral("T"), {{"N", jet::dbLong}}, QStringLiteral("N"));
    // N is the table's key, so the second call repeats 5 and raises 3022. The five rows before it
    // must survive the error, both in a copy of the open file and after a reopen.
    EXPECT_EQ(errorOf([&] {
                  addNumbers(scratch.db, 1, 5);
                  addNumbers(scratch.db, 5, 5);
              }),
              3022);
    // A copy taken now, with the database still open, is what a crash would leave behind.
    ASSERT_TRUE(QFile::copy(scratch.nativePath(), scratch.nativePath(QStringLiteral("crash.mdb"))));
    jet::Database copy = jet::OpenDatabase(scratch.path(QStringLiteral("crash.mdb")));
    EXPECT_EQ(countRows(copy), 5);
    copy.Close();
    EXPECT_EQ(countRows(scratch.reopen()), 5);
}

TEST(JetEngine, ACopyAfterCommitHoldsTheCommittedRows) {
    JetScratch scratch;
    scratch.table(QStringLiteral("T"), {{"N", jet::dbLong}});
    addNumbers(scratch.db, 1, 300);
    scratch.db.Execute(QStringLiteral("DELETE FROM T WHERE N > 250"));
    // Ends the batch while the database stays open. The plain file copy that follows must then
    // hold 250 rows: the 300 added less the 50 above 250.
    scratch.db.Commit();
    ASSERT_TRUE(QFile::copy(scratch.nativePath(), scratch.nativePath(QStringLiteral("backup.mdb"))));
    jet::Database copy = jet::OpenDatabase(scratch.path(QStringLiteral("backup.mdb")));
    EXPECT_EQ(countRows(copy), 250);
}

// The rows of a batch reach the file when the timer's commit goes off, not before: run by the event
// loop once due, or, with the clock taken out, only when fired.
struct TimerCommitCase {
    const char* name;
    // Zero makes the timer due at once; no value means that no clock runs it.
    std::optional<qint64> delay;
    void (*goOff)();
};

void PrintTo(const TimerCommitCase& c, std::ostream* os) {
    *os << c.name;
}

const TimerCommitCase kTimerCommits[] = {
    {"TheEventLoopRunsItOnceDue", 0, [] { QCoreApplication::processEvents(); }},
    {"WithoutTheClockFiringRunsIt", std::nullopt, [] { jet::Connection::fireTimerCommits(); }},
};

// Counts the timer's commits for as long as it lives. The hook is a plain function with no object
// to write to, so the count is static, and the constructor sets it back to 0 because the test runs
// once per case in the same process. The destructor removes the hook.
struct TimerCommitCount {
    static inline int seen = 0;
    static void hook(jet::EngineEvent event, const QString&) {
        seen += event == jet::EngineEvent::TimerCommitting;
    }
    TimerCommitCount() {
        seen = 0;
        jet::setEngineHook(hook);
    }
    ~TimerCommitCount() { jet::setEngineHook(nullptr); }
};

class JetTimerCommit : public ::testing::TestWithParam<TimerCommitCase> {};

// The table is created and committed before the delay and the counter are in place, so the three
// rows are the only pending work and the one commit counted is theirs.
TEST_P(JetTimerCommit, PendingRowsAreCommittedWhenItGoesOff) {
    JetScratch scratch;
    scratch.table(QStringLiteral("T"), {{"N", jet::dbLong}});
    scratch.db.Commit();
    const TimerCommitDelay delay(GetParam().delay);
    const TimerCommitCount timerCommits;
    // Counts the rows in a fresh copy of the file, because the open connection would also show
    // rows that are still pending. Each call needs a new name, as QFile::copy does not overwrite.
    const auto rowsInACopy = [&](const QString& name) {
        EXPECT_TRUE(QFile::copy(scratch.nativePath(), scratch.nativePath(name)));
        return countRows(jet::OpenDatabase(scratch.path(name)));
    };
    addNumbers(scratch.db, 1, 3);
    // Proves that without the clock a pass of the event loop commits nothing. In the other case
    // this pass would itself run the timer and spoil the count of 0 below.
    if (!GetParam().delay) QCoreApplication::processEvents();  // nothing for the event loop to run
    EXPECT_EQ(rowsInACopy(QStringLiteral("before.mdb")), 0);
    EXPECT_EQ(TimerCommitCount::seen, 0);
    GetParam().goOff();
    EXPECT_EQ(TimerCommitCount::seen, 1);
    EXPECT_EQ(rowsInACopy(QStringLiteral("idle.mdb")), 3);
}

INSTANTIATE_TEST_SUITE_P(Ways, JetTimerCommit, ::testing::ValuesIn(kTimerCommits),
                         [](const ::testing::TestParamInfo<TimerCommitCase>& info) {
                             return std::string(info.param.name);
                         });

// Each commit syncs the disk five times: rows that keep coming for two seconds, the event loop
// running between them, stay one batch, so a slow run does not commit about once a second.
TEST(JetEngine, RowsKeptComingForTwoSecondsAreOneBatch) {
    JetScratch scratch;
    scratch.table(QStringLiteral("T"), {{"N", jet::dbLong}});
    scratch.db.Commit();
    static int commits = 0;
    // A static is initialised once per process, so a repeated run needs this reset.
    commits = 0;
    jet::setEngineHook([](jet::EngineEvent event, const QString&) {
        // Both kinds of commit count, so a batch ended by its size would show up as well as one
        // ended by the timer.
        commits += event == jet::EngineEvent::Committing || event == jet::EngineEvent::TimerCommitting;
    });
    QElapsedTimer clock;
    clock.start();
    int rows = 0;
    // A row a millisecond: far below the rows that make a batch commit by their count.
    for (; clock.elapsed() < 2000; ++rows) {
        // Each row has its own record set, opened and closed, so this also shows that closing a
        // record set does not commit.
        addNumbers(scratch.db, rows + 1, rows + 1);
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    EXPECT_EQ(commits, 0) << rows << " rows";
    scratch.db.Commit();
    jet::setEngineHook(nullptr);
    // The explicit Commit takes everything in one go, which shows that the rows were still pending
    // until then.
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(countRows(scratch.db), rows);
}

// No Commit is called between the writes: 3 rows from one handle, 2 from the other and 1 more from
// the first must add up to 6 on either side.
TEST(JetEngine, TwoHandlesOnOneFileSeeEachOthersRows) {
    JetScratch scratch;
    scratch.table(QStringLiteral("T"), {{"N", jet::dbLong}});
    jet::Database other = jet::OpenDatabase(scratch.path());
    addNumbers(scratch.db, 1, 3);
    EXPECT_EQ(countRows(other), 3);
    addNumbers(other, 4, 5);
    addNumbers(scratch.db, 6, 6);
    EXPECT_EQ(countRows(scratch.db), 6);
    // Compaction reads the file through a connection of its own.
    jet::CompactDatabase(scratch.path(), scratch.path(QStringLiteral("compact.mdb")));
    EXPECT_EQ(countRows(jet::OpenDatabase(scratch.path(QStringLiteral("compact.mdb")))), 6);
}

TEST(JetEngine, JetStatementsRunOnTheEngine) {
    JetScratch scratch;
    scratch.table(QStringLiteral("業者マスタ"), {{"業者No", jet::dbLong}, {"業者名", jet::dbText, 20}});
    scratch.table(QStringLiteral("物件"),
                  {{"物件番号", jet::dbLong}, {"元付業者No", jet::dbLong}, {"公開", jet::dbBoolean}});
    jet::Recordset agents = scratch.db.OpenRecordset(QStringLiteral("業者マスタ"));
    for (int n = 1; n <= 2; ++n) {
        agents.AddNew();
        agents.setValue(QStringLiteral("業者No"), n);
        agents.setValue(QStringLiteral("業者名"),
                        n == 1 ? QStringLiteral("ＡＢＣ不動産") : QStringLiteral("other"));
        agents.Update();
    }
    jet::Recordset rows = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM 物件"));
    for (int n = 1; n <= 5; ++n) {
        rows.AddNew();
        rows.setValue(QStringLiteral("物件番号"), n);
        // Gives the five properties the agents 2, 1, 2, 1, 2, so agent 1 has numbers 2 and 4 and
        // agent 2 has 1, 3 and 5.
        rows.setValue(QStringLiteral("元付業者No"), n % 2 + 1);
        rows.Update();
    }
    // The name is stored in full-width capitals and asked for in full-width small letters, so the
    // comparison has to ignore case there too. It finds agent 1, and the joined update marks that
    // agent's two properties.
    EXPECT_EQ(scratch.db.Execute(
                  QStringLiteral("UPDATE 業者マスタ INNER JOIN 物件 ON 業者マスタ.業者No = 物件.元付業者No "
                                 "SET 物件.公開 = True WHERE 業者マスタ.業者名 = 'ａｂｃ不動産'")),
              2);
    // Uses Jet's own form of a derived table, a SELECT in square brackets followed by a dot, with
    // names outside ASCII inside it.
    jet::Recordset counts =
        scratch.db.OpenRecordset(QStringLiteral("SELECT 業者マスタ.業者No, T_公開.件数 FROM 業者マスタ LEFT "
                                                "JOIN [SELECT 元付業者No, Count(物件番号) AS 件数 "
                                                "FROM 物件 WHERE 公開 = True GROUP BY 元付業者No]. AS T_公開 "
                                                "ON 業者マスタ.業者No = T_公開.元付業者No "
                                                "ORDER BY 業者マスタ.業者No"));
    EXPECT_EQ(counts.Fields(1).Name(), QStringLiteral("件数"));
    EXPECT_EQ(counts.value(QStringLiteral("件数")), QVariant(2));
    counts.MoveNext();
    // Agent 2 has no public property and so no row in the derived table. The left join keeps the
    // agent, with Null as the count and not 0.
    EXPECT_TRUE(vb::IsNull(counts.value(QStringLiteral("件数"))));
}

// The update turns 1, 2 and 3 into 101, 102 and 103, so the delete of values above 100 finds the
// same three rows.
TEST(JetEngine, ExecuteReportsRowsAndRefusesSelects) {
    JetScratch scratch;
    scratch.table(QStringLiteral("T"), {{"N", jet::dbLong}});
    addNumbers(scratch.db, 1, 10);
    EXPECT_EQ(scratch.db.Execute(QStringLiteral("UPDATE T SET N = N + 100 WHERE N <= 3")), 3);
    EXPECT_EQ(scratch.db.Execute(QStringLiteral("DELETE FROM T WHERE N > 100")), 3);
    EXPECT_EQ(errorOf([&] { scratch.db.Execute(QStringLiteral("SELECT * FROM T")); }), 3065);
    EXPECT_EQ(errorOf([&] { scratch.db.Execute(QStringLiteral("DELETE FROM Missing")); }), 3078);
    // Jet takes a name it does not know for a parameter, so an unknown column gives the number for
    // missing parameters.
    EXPECT_EQ(errorOf([&] { scratch.db.Execute(QStringLiteral("UPDATE T SET Nope = 1")); }), 3061);
}

}  // namespace
