#include "platform/jet/Recordset.h"

#include "platform/jet/DataType.h"
#include "tests/platform/jet/JetScratch.h"
#include "tests/platform/jet/StoredColumn.h"
#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The ways the engine stamps a row with the time itself: a column's Now() or Date() default, filled
// by a record set or by an INSERT that leaves the column out, and the Now() and Date() of SQL.
struct StampCase {
    const char* name;
    std::function<void(jet::Database& db)> stamp;
};

const StampCase kStampCases[] = {
    {"NowDefaultOfARecordSet",
     [](jet::Database& db) {
         jet::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT ID, Kind FROM T"));
         rs.AddNew();
         rs.setValue(QStringLiteral("Kind"), 1);
         rs.Update();
         rs.Close();
     }},
    {"DefaultsOfAnInsert",
     [](jet::Database& db) { db.Execute(QStringLiteral("INSERT INTO T (Kind) VALUES (1)")); }},
    {"NowAndDateOfSql",
     [](jet::Database& db) {
         db.Execute(QStringLiteral("INSERT INTO T (Kind, At, Day) VALUES (1, Now(), Date())"));
     }},
};

class ClockStampsTest : public ::testing::TestWithParam<StampCase> {};

// A test's clock reaches them, as it reaches every other time the program takes.
TEST_P(ClockStampsTest, ComeFromTheProgramsClock) {
    const FakeClock clock;
    JetScratch scratch;
    scratch.table(QStringLiteral("T"), {{"ID", jet::dbLong, 0, true},
                                        {"Kind", jet::dbLong},
                                        {"At", jet::dbDate, 0, false, "Now()"},
                                        {"Day", jet::dbDate, 0, false, "Date()"}});
    GetParam().stamp(scratch.db);
    scratch.db.Close();
    EXPECT_EQ(storedColumn(scratch.nativePath(), "SELECT At || '|' || Day FROM T"),
              QList<QByteArray>{"2026-03-04 05:06:07|2026-03-04 00:00:00"});
}

INSTANTIATE_TEST_SUITE_P(Ways, ClockStampsTest, ::testing::ValuesIn(kStampCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
