#include "platform/jet/EngineError.h"
#include "platform/jet/EngineHook.h"
#include "platform/jet/RowLane.h"
#include "tests/dbconv/CoreFixture.h"
#include "tests/platform/jet/RowLaneOn.h"

#include <atomic>
#include <ostream>
#include <thread>

namespace {

using Procedure = ProcedureResult (cZelkDbConvertCore::*)();

// A full disk met by a new row on the row lane (the engine's own error for SQLITE_FULL, raised by the
// fault seam on the lane's thread) fails the procedure at its next step: the rows before it stay,
// nothing after it is written, the result text and the log tell the full disk once, and the table's
// count is never logged as done.
struct FullDiskCase {
    const char* name;
    const char* label;  // the procedure's, in the log
    Procedure procedure;
    const char* table;
    const char* key;
    int rows;  // of the old table, keyed 1, 2, ...
};

// Fails the third row written on a thread other than the test's: the lane's.
struct LaneFullDisk {
    static constexpr int kFailAt = 3;
    static inline std::thread::id caller;
    static inline std::atomic<int> laneRows{0};
    static void hook(jet::EngineEvent event, const QString&) {
        if (event != jet::EngineEvent::WritingRow || std::this_thread::get_id() == caller) return;
        if (++laneRows == kFailAt) jet::error::raise(jet::error::DiskFull, QStringLiteral("DAO.Database"));
    }
};

class FullDiskOnTheLaneTest : public CoreFixture, public ::testing::WithParamInterface<FullDiskCase> {
protected:
    void TearDown() override { jet::setEngineHook(nullptr); }

    const RowLaneOn lane;
};

void PrintTo(const FullDiskCase& c, std::ostream* os) {
    *os << c.name;
}

TEST_P(FullDiskOnTheLaneTest, FailsAtTheNextStepWritingNothingAfterTheRow) {
    const FullDiskCase& c = GetParam();
    ASSERT_TRUE(jet::RowLane::enabled());
    for (int row = 1; row <= c.rows; ++row) addRow(oldDb_, c.table, {{c.key, row}});
    LaneFullDisk::caller = std::this_thread::get_id();
    LaneFullDisk::laneRows = 0;
    jet::setEngineHook(LaneFullDisk::hook);

    EXPECT_EQ((core_.*c.procedure)(), ProcedureResult::False);

    jet::setEngineHook(nullptr);
    EXPECT_EQ(LaneFullDisk::laneRows, LaneFullDisk::kFailAt) << "a row after the failed one was sent";
    EXPECT_EQ(writeOrder(newDb_, c.table, c.key), QStringList({"1", "2"}));
    const QString result = QString(log_.result()).remove("\r\n  ");
    EXPECT_TRUE(
        result.startsWith("【Err.Number】3026\r\n【Err.Description】ディスクの空き領域が不足しています。"))
        << result.toStdString();
    EXPECT_EQ(result.count("【Err.Number】"), 1) << result.toStdString();
    const QString log = QString(log_.log()).remove("\r\n  ");
    const QString warning =
        QStringLiteral("【WARN】[cZelkDbConvertCore.%1]\r\n【Err.Number】3026").arg(c.label);
    EXPECT_EQ(log.count(warning), 1) << log.toStdString();
    EXPECT_EQ(log.count("【Err.Number】"), 1) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("%1 - count:").arg(c.table))) << log.toStdString();
}

const FullDiskCase kCases[] = {
    // Met by the next row.
    {"Agents", "Do業者", &cZelkDbConvertCore::Do業者, "業者マスタ", "業者No", 5},
    // Met after the last row: by the log record of the count, or the commit before it.
    {"AccountNumbers", "Do口座番号", &cZelkDbConvertCore::Do口座番号, "口座番号マスタ", "ID", 3},
};

INSTANTIATE_TEST_SUITE_P(Procedures, FullDiskOnTheLaneTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
