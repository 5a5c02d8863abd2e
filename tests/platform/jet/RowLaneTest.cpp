#include "platform/jet/Connection.h"
#include "platform/jet/DataType.h"
#include "platform/jet/Database.h"
#include "platform/jet/EngineHook.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/RowLane.h"
#include "platform/vb/Events.h"
#include "platform/vb/PendingWork.h"
#include "platform/vb/VbError.h"
#include "tests/platform/jet/JetScratch.h"
#include "tests/platform/jet/RowLaneOn.h"
#include "tests/support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <thread>

namespace {

// A new row is written on the lane's thread while the caller builds the next one; a refused row is
// raised at the caller's next step that is more than building rows or reading elsewhere, named by
// its own key, and nothing after it is written.
class RowLaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        scratch.table(QStringLiteral("T"), {{"N", jet::dbLong}, {"S", jet::dbText, 10}}, QStringLiteral("N"));
        other.table(QStringLiteral("U"), {{"N", jet::dbLong}});
    }

    static void add(jet::Recordset& rs, int n) {
        rs.AddNew();
        rs.setValue(QStringLiteral("N"), n);
        rs.Update();
    }

    // Rows 1 and 2, then a second 2, which the key refuses: still out on the lane.
    jet::Recordset refusedRowOut() {
        jet::Recordset rs = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM T"));
        add(rs, 1);
        add(rs, 2);
        add(rs, 2);
        return rs;
    }

    static int count(jet::Database& db, const QString& table) {
        jet::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT COUNT(*) AS C FROM ") + table);
        return rs.value(QStringLiteral("C")).toInt();
    }

    const RowLaneOn lane;
    JetScratch scratch;
    JetScratch other;
};

struct NextStep {
    const char* name;
    std::function<void(jet::Recordset& rs, jet::Database& db, jet::Database& other)> take;
};

void PrintTo(const NextStep& c, std::ostream* os) {
    *os << c.name;
}

const NextStep kNextSteps[] = {
    // The row that fills the lane waits for the writer, which has met the refused row by then.
    {"ARowOnceTheLaneIsFull",
     [](jet::Recordset& rs, jet::Database&, jet::Database&) {
         for (int n = 3; n < 3 + jet::RowLane::kRowsOut; ++n) {
             rs.AddNew();
             rs.setValue(QStringLiteral("N"), n);
             rs.Update();
         }
     }},
    {"CloseOfTheRecordset", [](jet::Recordset& rs, jet::Database&, jet::Database&) { rs.Close(); }},
    {"AStatementOnTheDatabase", [](jet::Recordset&, jet::Database& db,
                                   jet::Database&) { db.Execute(QStringLiteral("UPDATE T SET S = 'x'")); }},
    {"AWalkOfTheDatabase", [](jet::Recordset&, jet::Database& db,
                              jet::Database&) { db.OpenRecordset(QStringLiteral("SELECT * FROM T")); }},
    {"AWriteToAnotherDatabase",
     [](jet::Recordset&, jet::Database&, jet::Database& other) {
         other.Execute(QStringLiteral("INSERT INTO U (N) VALUES (1)"));
     }},
    {"ALogRecordOrAPassOfTheEventLoop",
     [](jet::Recordset&, jet::Database&, jet::Database&) { vb::settlePendingWork(); }},
    {"APassOfTheEventLoop", [](jet::Recordset&, jet::Database&, jet::Database&) { vb::DoEventsNow(); }},
};

class RowLaneNextStep : public RowLaneTest, public ::testing::WithParamInterface<NextStep> {};

TEST_P(RowLaneNextStep, RaisesTheRefusedRowAndWritesNothingAfterIt) {
    jet::Recordset rs = refusedRowOut();
    try {
        GetParam().take(rs, scratch.db, other.db);
        FAIL() << "the refused row was not raised";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), 3022);
        EXPECT_TRUE(e.description().endsWith(QStringLiteral("（テーブル 'T'、キー N = 2）")))
            << e.description().toStdString();
    }
    EXPECT_EQ(count(scratch.db, QStringLiteral("T")), 2);
    EXPECT_EQ(count(other.db, QStringLiteral("U")), 0);
    // Told once: the database goes on, and so do the lane's rows.
    EXPECT_EQ(JetScratch::errorOf([&] { scratch.db.Execute(QStringLiteral("UPDATE T SET S = 'y'")); }), 0);
    jet::Recordset again = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM T"));
    add(again, 1000);
    again.Close();
    scratch.reopen();
    EXPECT_EQ(count(scratch.db, QStringLiteral("T")), 3);
}

INSTANTIATE_TEST_SUITE_P(Steps, RowLaneNextStep, ::testing::ValuesIn(kNextSteps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RowLaneTest, ARowDroppedUnclosedIsRaisedByTheNextCallAndBySettle) {
    { jet::Recordset rs = refusedRowOut(); }
    // Whoever comes next learns of it, and so does the settle that closes the work.
    EXPECT_EQ(JetScratch::errorOf([&] { scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM T")); }),
              3022);
    EXPECT_EQ(JetScratch::errorOf([&] { scratch.db.Settle(); }), 3022);
    EXPECT_EQ(count(scratch.db, QStringLiteral("T")), 2);
}

TEST_F(RowLaneTest, WhileAnErrorIsHandledTheRefusedRowIsKeptForTheNextCall) {
    jet::Recordset rs = refusedRowOut();
    try {
        throw vb::VbError(5, QStringLiteral("other"), QStringLiteral("test"));
    } catch (const vb::VbError&) {
        EXPECT_NO_THROW(vb::settlePendingWork());
    }
    EXPECT_EQ(JetScratch::errorOf([&] { scratch.db.Execute(QStringLiteral("UPDATE T SET S = 'x'")); }), 3022);
    EXPECT_EQ(count(scratch.db, QStringLiteral("T")), 2);
}

TEST_F(RowLaneTest, ARowOutIsSeenByTheNextReadOfItsDatabase) {
    jet::Recordset rs = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM T"));
    for (int n = 1; n <= 3; ++n) {
        add(rs, n);
        EXPECT_EQ(count(scratch.db, QStringLiteral("T")), n);
    }
}

// The next AddNew may come before the row is written: its counter has moved past the row already.
TEST_F(RowLaneTest, TheNextNewRowNumbersPastARowStillOut) {
    scratch.table(QStringLiteral("A"), {{"ID", jet::dbLong, 0, true}, {"S", jet::dbText, 10}},
                  QStringLiteral("ID"));
    jet::Recordset rs = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM A"));
    rs.AddNew();
    rs.setValue(QStringLiteral("ID"), 50);
    rs.Update();
    rs.AddNew();
    EXPECT_EQ(rs.value(QStringLiteral("ID")), QVariant(51));
    rs.Update();
    rs.Close();
    EXPECT_EQ(count(scratch.db, QStringLiteral("A")), 2);
}

// A batch that reaches its rows commits as their outcome is taken, which happens as the next row is
// sent: that row joins the next batch, begun after the commit, not the one just ended (debug builds
// stop at the BEGIN of a batch with a row still out). Every row is there after a reopen.
TEST_F(RowLaneTest, TheRowSentAsItsBatchCommitsJoinsTheNextOne) {
    constexpr int kRows = jet::Connection::kRowsPerCommit + 3 * jet::RowLane::kRowsOut;
    jet::Recordset rs = other.db.OpenRecordset(QStringLiteral("SELECT * FROM U"));
    for (int n = 1; n <= kRows; ++n) {
        rs.AddNew();
        rs.setValue(QStringLiteral("N"), n);
        rs.Update();
    }
    rs.Close();
    other.db.Settle();
    other.reopen();
    EXPECT_EQ(count(other.db, QStringLiteral("U")), kRows);
}

// Under the engine's fault seam a new row still goes to the lane, the hook is called there, and a
// write it fails is met as a refused row is: at the caller's next step, with nothing after it written.
struct FailingHook {
    static inline int failAt = 0;
    static inline int reached = 0;
    static inline std::thread::id thread;
    static void hook(jet::EngineEvent event, const QString&) {
        if (event != jet::EngineEvent::WritingRow) return;
        thread = std::this_thread::get_id();
        if (++reached == failAt) throw vb::VbError(3026, QStringLiteral("disk full"), QStringLiteral("test"));
    }
};

TEST_F(RowLaneTest, UnderTheFaultSeamAFailedRowIsMetAtTheNextStepAndNothingAfterItIsWritten) {
    FailingHook::failAt = 3;
    FailingHook::reached = 0;
    jet::setEngineHook(FailingHook::hook);
    jet::Recordset rs = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM T"));
    for (int n = 1; n <= 5; ++n) EXPECT_NO_THROW(add(rs, n)) << n;  // out on the lane
    EXPECT_EQ(JetScratch::errorOf([&] { rs.Close(); }), 3026);
    EXPECT_NE(FailingHook::thread, std::this_thread::get_id());
    jet::setEngineHook(nullptr);
    EXPECT_EQ(count(scratch.db, QStringLiteral("T")), 2);
}

// More rows than the lane holds: the caller waits for room, and every row is written in order. One
// that fails among them stops the rest, wherever it falls in the ring.
struct ManyRows {
    int rows;
    int failAt;  // 0: none
};

class RowLaneManyRows : public RowLaneTest, public ::testing::WithParamInterface<ManyRows> {};

TEST_P(RowLaneManyRows, AreWrittenInOrderUpToOneThatFails) {
    const ManyRows c = GetParam();
    FailingHook::failAt = c.failAt;
    FailingHook::reached = 0;
    jet::setEngineHook(FailingHook::hook);
    scratch.table(QStringLiteral("A"), {{"ID", jet::dbLong, 0, true}, {"N", jet::dbLong}},
                  QStringLiteral("ID"));
    jet::Recordset rs = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM A"));
    const int code = JetScratch::errorOf([&] {
        for (int n = 1; n <= c.rows; ++n) add(rs, n);
        rs.Close();
    });
    jet::setEngineHook(nullptr);
    EXPECT_EQ(code, c.failAt ? 3026 : 0);
    const int written = c.failAt ? c.failAt - 1 : c.rows;
    EXPECT_EQ(count(scratch.db, QStringLiteral("A")), written);
    // In order: each row's number is its counter's.
    jet::Recordset check =
        scratch.db.OpenRecordset(QStringLiteral("SELECT COUNT(*) AS C FROM A WHERE ID <> N"));
    EXPECT_EQ(check.value(QStringLiteral("C")).toInt(), 0);
    EXPECT_EQ(JetScratch::errorOf([&] { scratch.db.Execute(QStringLiteral("UPDATE A SET N = N")); }), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RowLaneManyRows,
    ::testing::Values(ManyRows{3 * jet::RowLane::kRowsOut + 7, 0},
                      ManyRows{3 * jet::RowLane::kRowsOut + 7, jet::RowLane::kRowsOut + 5},
                      ManyRows{3 * jet::RowLane::kRowsOut + 7, 3 * jet::RowLane::kRowsOut + 6}),
    [](const auto& info) {
        return "Rows" + std::to_string(info.param.rows) + "FailAt" + std::to_string(info.param.failAt);
    });

// A full disk met by a row on the lane (SQLite's own SQLITE_FULL, not a refused key) is raised at the
// next step like a refused row, and no row after it is written.
TEST_F(RowLaneTest, AFullDiskMetByARowOnTheLaneIsRaisedAndNothingAfterItIsWritten) {
    scratch.table(QStringLiteral("M"), {{"N", jet::dbLong}, {"S", jet::dbMemo}}, QStringLiteral("N"));
    scratch.db.Close();
    constexpr int kRows = 4000;  // 16 MB in one batch: more than the page cache holds
    const int code = inChildProcess([&] {
        jet::Database db = jet::OpenDatabase(scratch.path(), scratch.connect());
        jet::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM M"));
        limitFileSize(scratch.nativePath());
        const QString text(4000, QLatin1Char('x'));
        int n = 1;
        try {
            for (; n <= kRows; ++n) {
                rs.AddNew();
                rs.setValue(QStringLiteral("N"), n);
                rs.setValue(QStringLiteral("S"), text);
                rs.Update();
            }
            rs.Close();
        } catch (const vb::VbError& e) {
            const bool full = e.number() == 3026 || e.number() == 3035 || e.number() == 3043;
            std::printf("raised %ld at row %d: %s\n", e.number(), n, qPrintable(e.description()));
            // Stopped at a later step: a row sent once the writer met the full disk, or the close.
            return full ? 1 : 2;
        }
        return 0;
    });
    EXPECT_EQ(code, 1);
}

}  // namespace
