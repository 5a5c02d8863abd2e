/*
 * Checks how the rows of one old cost table are divided between two new tables, according to which
 * old property table holds their property number. The tests seed both sides, run Do諸費用 and compare
 * the rows, log counts and progress text.
 */
#include "tests/dbconv/CoreFixture.h"

namespace {

class CostsTest : public CoreFixture {
protected:
    void cost(int property, const QVariant& order, const QVariant& name, const QVariant& amount) {
        addRow(oldDb_, "諸費用マスタ",
               {{"物件番号", property}, {"表示順", order}, {"諸費用名", name}, {"諸費用額", amount}});
    }
};

TEST_F(CostsTest, SplitsTheCostsByPropertyTable) {
    addRow(oldDb_, "T_取扱物件", {{"物件番号", 1}});
    addRow(oldDb_, "T_取扱物件", {{"物件番号", 3}});
    addRow(oldDb_, "T_不要物件", {{"物件番号", 2}});
    addRow(oldDb_, "T_不要物件", {{"物件番号", 3}});
    // This row must vanish: properties 1 and 3 supply 2 + 1 = 3 rows, and a surviving 99 would
    // make 4.
    addRow(newDb_, "T_取扱物件諸費用", {{"物件番号", 99}});
    cost(1, 2, " b ", 100);
    cost(1, 1, "a", 50);
    cost(1, 3, "", -1);  // empty: left out, not counted
    // An amount of 0 is still a cost even without a name, whereas the nameless -1 above is not.
    cost(2, 1, "", 0);
    cost(3, 1, "both", 10);
    cost(4, 1, "orphan", 10);  // counted, not written; "both" is counted once, written twice

    EXPECT_EQ(core_.Do諸費用(), ProcedureResult::True);

    EXPECT_EQ(count(newDb_, "T_取扱物件諸費用"), 3);
    EXPECT_EQ(count(newDb_, "T_不要物件諸費用"), 2);
    EXPECT_EQ(
        valueOf(newDb_, "SELECT 諸費用名 FROM T_取扱物件諸費用 WHERE 物件番号=1 AND 表示順=2").toString(),
        "b");
    EXPECT_EQ(count(newDb_, "T_不要物件諸費用", "物件番号=2 AND 諸費用額=0"), 1);
    EXPECT_EQ(count(newDb_, "T_取扱物件諸費用", "単位='円'"), 3);
    EXPECT_TRUE(log_.log().contains("諸費用マスタ - count:3"));
    EXPECT_TRUE(log_.log().contains("諸費用マスタ - count:5"));
    // Six cost rows less the empty one give 5.
    EXPECT_EQ(details_->shown(), "[5 件中 5 件まで処理完了]");
    EXPECT_FALSE(captions_->captions.join("|").contains("コンバート中"));
}

TEST_F(CostsTest, NoCostsGiveTwoZeroCounts) {
    EXPECT_EQ(core_.Do諸費用(), ProcedureResult::True);
    EXPECT_EQ(log_.log().count("諸費用マスタ - count:0"), 2);
}

TEST_F(CostsTest, AMissingTargetFailsAfterTheFirstTable) {
    addRow(oldDb_, "T_取扱物件", {{"物件番号", 1}});
    cost(1, 1, "a", 1);
    newDb_.Execute("DROP TABLE T_不要物件諸費用");
    EXPECT_EQ(core_.Do諸費用(), ProcedureResult::False);
    // The first table's row stays although the procedure fails at the second.
    EXPECT_EQ(count(newDb_, "T_取扱物件諸費用"), 1);
    EXPECT_TRUE(log_.log().contains("【WARN】[cZelkDbConvertCore.Do諸費用]"));
}

}  // namespace
