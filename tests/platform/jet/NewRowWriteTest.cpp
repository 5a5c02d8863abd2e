#include "platform/jet/DataType.h"
#include "platform/jet/Database.h"
#include "platform/jet/EngineHook.h"
#include "platform/jet/Recordset.h"
#include "platform/vb/VbError.h"
#include "tests/platform/jet/JetScratch.h"
#include "tests/platform/jet/RowLaneOff.h"
#include "tests/support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <thread>

namespace {

// With the row lane switched off (the one-thread order of the fault and kill loops), a new row is
// written by its own Update on the caller's thread: a row that fails is raised there, named as its
// insert names it, the rows before it stay and the database goes on.
class JetNewRowWrite : public ::testing::Test {
protected:
    void SetUp() override {
        scratch.table(QStringLiteral("T"), {{"N", jet::dbLong}, {"S", jet::dbText, 10}}, QStringLiteral("N"));
    }
    void TearDown() override { jet::setEngineHook(nullptr); }

    static void add(jet::Recordset& rs, int n) {
        rs.AddNew();
        rs.setValue(QStringLiteral("N"), n);
        rs.Update();
    }

    static int count(jet::Database& db) {
        jet::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT COUNT(*) AS C FROM T"));
        return rs.value(QStringLiteral("C")).toInt();
    }

    const RowLaneOff off;
    JetScratch scratch;
};

// Fails the third row's write through the engine's fault seam, noting where each turn ran.
struct FailingHook {
    static inline int failAt = 0;
    static inline int reached = 0;
    static inline bool elsewhere = false;
    static void hook(jet::EngineEvent event, const QString&) {
        if (event != jet::EngineEvent::WritingRow) return;
        elsewhere = elsewhere || std::this_thread::get_id() != caller;
        if (++reached == failAt) throw vb::VbError(3026, QStringLiteral("disk full"), QStringLiteral("test"));
    }
    static inline std::thread::id caller;
};

struct FailedRowCase {
    const char* name;
    int failAt;    // the row the fault seam fails; 0: none
    int thirdKey;  // the third row's key: 2 again is refused by the key
    long error;
    const char* named;  // the end of the error's text
};

void PrintTo(const FailedRowCase& c, std::ostream* os) {
    *os << c.name;
}

const FailedRowCase kFailedRows[] = {
    {"RefusedByTheKey", 0, 2, 3022, "（テーブル 'T'、キー N = 2）"},
    {"FailedByTheFaultSeam", 3, 3, 3026, "disk full"},
};

class JetFailedNewRow : public JetNewRowWrite, public ::testing::WithParamInterface<FailedRowCase> {};

TEST_P(JetFailedNewRow, IsRaisedByItsOwnUpdateOnTheCallersThread) {
    const FailedRowCase& c = GetParam();
    FailingHook::failAt = c.failAt;
    FailingHook::reached = 0;
    FailingHook::elsewhere = false;
    FailingHook::caller = std::this_thread::get_id();
    jet::setEngineHook(FailingHook::hook);
    jet::Recordset rs = scratch.db.OpenRecordset(QStringLiteral("SELECT * FROM T"));
    add(rs, 1);
    add(rs, 2);
    rs.AddNew();
    rs.setValue(QStringLiteral("N"), c.thirdKey);
    try {
        rs.Update();
        FAIL() << "the third row was not raised by its Update";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), c.error);
        EXPECT_TRUE(e.description().endsWith(QString::fromUtf8(c.named))) << e.description().toStdString();
    }
    EXPECT_EQ(FailingHook::reached, 3);
    EXPECT_FALSE(FailingHook::elsewhere) << "a row was written on another thread";
    jet::setEngineHook(nullptr);
    EXPECT_EQ(count(scratch.db), 2);
    // Told once: the database goes on.
    EXPECT_EQ(JetScratch::errorOf([&] { scratch.db.Execute(QStringLiteral("UPDATE T SET S = 'y'")); }), 0);
    rs.Close();
    scratch.reopen();
    EXPECT_EQ(count(scratch.db), 2);
}

INSTANTIATE_TEST_SUITE_P(Rows, JetFailedNewRow, ::testing::ValuesIn(kFailedRows),
                         [](const auto& info) { return std::string(info.param.name); });

// A full disk met by a new row (SQLite's own SQLITE_FULL as a batch outgrows the page cache, not a
// refused key) is raised by that row's Update, and no row after it is asked for.
TEST_F(JetNewRowWrite, AFullDiskMetByANewRowIsRaisedByItsUpdate) {
    scratch.table(QStringLiteral("M"), {{"N", jet::dbLong}, {"S", jet::dbMemo}}, QStringLiteral("N"));
    scratch.db.Close();
    constexpr int kRows = 4000;  // 16 MB in one batch: more than the page cache holds
    const int code = inChildProcess([&] {
        jet::Database db = jet::OpenDatabase(scratch.path(), scratch.connect());
        jet::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM M"));
        limitFileSize(scratch.nativePath());
        const QString text(4000, QLatin1Char('x'));
        for (int n = 1; n <= kRows; ++n) {
            rs.AddNew();
            rs.setValue(QStringLiteral("N"), n);
            rs.setValue(QStringLiteral("S"), text);
            try {
                rs.Update();
            } catch (const vb::VbError& e) {
                const bool full = e.number() == 3026 || e.number() == 3035 || e.number() == 3043;
                std::printf("raised %ld by the Update of row %d: %s\n", e.number(), n,
                            qPrintable(e.description()));
                return full ? 1 : 2;
            }
        }
        return 0;
    });
    EXPECT_EQ(code, 1);
}

}  // namespace
