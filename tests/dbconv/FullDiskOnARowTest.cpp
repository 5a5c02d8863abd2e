#include "platform/jet/EngineError.h"
#include "platform/jet/EngineHook.h"
#include "tests/dbconv/CoreFixture.h"

#include <ostream>

namespace {

using Procedure = ProcedureResult (cZelkDbConvertCore::*)();

// A full disk met by a new row (the engine's own error for SQLITE_FULL, raised by the fault seam at
// the row's write) fails the procedure at that row: the rows before it stay, nothing after it is
// written, the result text and the log tell the full disk once, and the table's count is never
// logged as done.
struct FullDiskCase {
    const char* name;
    const char* label;  // the procedure's, in the log
    Procedure procedure;
    const char* table;
    const char* key;
    int rows;        // of the old table, keyed 1, 2, ...
    int statements;  // the procedure's writes before its first row (emptying the table)
};

// Fails the third new row: the write failAt, counting the statements before the rows.
struct RowFullDisk {
    static constexpr int kRow = 3;
    static inline int failAt = 0;
    static inline int writes = 0;
    static void hook(jet::EngineEvent event, const QString&) {
        if (event != jet::EngineEvent::WritingRow) return;
        if (++writes == failAt) jet::error::raise(jet::error::DiskFull, QStringLiteral("DAO.Database"));
    }
};

class FullDiskOnARowTest : public CoreFixture, public ::testing::WithParamInterface<FullDiskCase> {
protected:
    void TearDown() override { jet::setEngineHook(nullptr); }
};

void PrintTo(const FullDiskCase& c, std::ostream* os) {
    *os << c.name;
}

TEST_P(FullDiskOnARowTest, FailsAtTheRowWritingNothingAfterIt) {
    const FullDiskCase& c = GetParam();
    for (int row = 1; row <= c.rows; ++row) addRow(oldDb_, c.table, {{c.key, row}});
    RowFullDisk::writes = 0;
    RowFullDisk::failAt = c.statements + RowFullDisk::kRow;
    jet::setEngineHook(RowFullDisk::hook);

    EXPECT_EQ((core_.*c.procedure)(), ProcedureResult::False);

    jet::setEngineHook(nullptr);
    EXPECT_EQ(RowFullDisk::writes, RowFullDisk::failAt) << "a row after the failed one was written";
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
    // A row with rows after it.
    {"Agents", "Do業者", &cZelkDbConvertCore::Do業者, "業者マスタ", "業者No", 5, 1},
    // The last row.
    {"AccountNumbers", "Do口座番号", &cZelkDbConvertCore::Do口座番号, "口座番号マスタ", "ID", 3, 2},
};

INSTANTIATE_TEST_SUITE_P(Procedures, FullDiskOnARowTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
