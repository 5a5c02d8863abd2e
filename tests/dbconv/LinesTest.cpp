/*
 * Checks how Do沿線 copies the railway lines and then repairs their counters. Each test fills 沿線マスタ
 * and 駅名マスタ in the old database through addLine, runs the procedure once and reads オートNo back from
 * the new database. The repair compares a line's counter with the station numbers stored under the
 * same 沿線番号, so both tables must be filled before the run. Log, caption and result text are
 * checked as well, since a failed repair shows there and not in the return value.
 */
#include "tests/dbconv/CoreFixture.h"

#include "platform/vb/Variant.h"

#include <climits>
#include <initializer_list>

namespace {

struct LineCase {
    QVariant line;
    QVariant oldCounter;
    std::initializer_list<int> stations;
    QVariant expected;
};

class LinesTest : public CoreFixture {
protected:
    void addLine(const QVariant& line, const QVariant& counter, std::initializer_list<int> stations) {
        addRow(oldDb_, "沿線マスタ", {{"沿線番号", line}, {"沿線名", "線"}, {"オートNo", counter}});
        for (int station : stations) addRow(oldDb_, "駅名マスタ", {{"沿線番号", line}, {"駅番号", station}});
    }
    QVariant counterOf(int line) {
        return valueOf(newDb_, QStringLiteral("SELECT オートNo FROM 沿線マスタ WHERE 沿線番号=%1").arg(line));
    }
};

// Each line's counter ends above its stations' numbers; a line without stations and without a
// counter gets 0; every other counter stays as copied.
TEST_F(LinesTest, RaisesEachCounterAboveTheLinesStations) {
    const QVariant null = vb::Null();
    const LineCase cases[] = {
        {1, 5, {3, 7}, 8}, {2, 8, {7}, 8}, {3, 12, {7}, 12}, {4, null, {2, 7}, 8},   {5, null, {}, 0},
        {6, 3, {}, 3},     {7, 0, {}, 0},  {8, -1, {0}, 1},  {null, null, {}, null},
    };
    for (const LineCase& c : cases) addLine(c.line, c.oldCounter, c.stations);

    EXPECT_EQ(core_.Do沿線(), ProcedureResult::True);

    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line.toString().toStdString());
        // SQL equality never matches a null, so the row without a line number needs its own IS
        // NULL query.
        const QVariant counter =
            vb::IsNull(c.line) ? valueOf(newDb_, "SELECT オートNo FROM 沿線マスタ WHERE 沿線番号 IS NULL")
                               : counterOf(c.line.toInt());
        EXPECT_EQ(vb::IsNull(counter), vb::IsNull(c.expected));
        if (!vb::IsNull(c.expected)) {
            EXPECT_EQ(counter.toInt(), c.expected.toInt());
        }
    }
    EXPECT_EQ(count(newDb_, "沿線マスタ"), 9);
    const QString log = log_.log();
    EXPECT_TRUE(log.contains("沿線番号: 1 旧オートNo: 5"));
    EXPECT_TRUE(log.contains("沿線番号: 1 新オートNo: 8(error fix)"));
    EXPECT_TRUE(log.contains("沿線番号: 5 新オートNo: 0(null fix)"));
    // No case has line number -1: this entry belongs to the null line, whose nulls are logged as
    // -1.
    EXPECT_TRUE(log.contains("沿線番号: -1 旧オートNo: -1"));
    EXPECT_TRUE(log.contains("沿線マスタ - count:9"));
    EXPECT_EQ(captions_->captions.value(0), "コンバート中 → 沿線データ");
    EXPECT_EQ(log_.result(), "");
}

TEST_F(LinesTest, OnlyTheFirstOfTwoRowsOfOneLineIsRepaired) {
    addLine(9, 2, {4});
    addLine(9, 3, {});
    EXPECT_EQ(core_.Do沿線(), ProcedureResult::True);
    // Station 4 asks for 5. One row must reach it while the other keeps its 2 or 3.
    EXPECT_EQ(count(newDb_, "沿線マスタ", "沿線番号=9 AND オートNo=5"), 1);
    EXPECT_EQ(count(newDb_, "沿線マスタ", "沿線番号=9 AND オートNo<5"), 1);
}

// The copy stands: the repair's failure is recorded, the lines before it stay repaired, the lines
// after it are left as copied, and the procedure still succeeds.
TEST_F(LinesTest, CounterThatCannotGrowStopsTheRepairButNotTheCopy) {
    addLine(1, vb::Null(), {3});
    // One above INT_MAX does not fit an int, so this line's repair ends in error 6, overflow.
    addLine(2, vb::Null(), {INT_MAX});
    addLine(3, vb::Null(), {5});

    EXPECT_EQ(core_.Do沿線(), ProcedureResult::True);

    EXPECT_EQ(counterOf(1).toInt(), 4);
    EXPECT_TRUE(vb::IsNull(counterOf(2)));
    EXPECT_TRUE(vb::IsNull(counterOf(3)));
    EXPECT_TRUE(log_.result().startsWith("【Err.Number】6\r\n【Err.Description】"));
    EXPECT_TRUE(log_.log().contains("【WARN】[cZelkDbConvertCore.Do沿線]\r\n【Err.Number】6"));
}

}  // namespace
