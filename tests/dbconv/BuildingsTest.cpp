#include "tests/dbconv/CoreFixture.h"

#include "platform/vb/Variant.h"

namespace {

class BuildingsTest : public CoreFixture {
protected:
    QVariant column(int building, const QString& name) {
        return valueOf(newDb_,
                       "SELECT [" + name + "] FROM 棟マスタ WHERE 棟番号=" + QString::number(building));
    }
};

TEST_F(BuildingsTest, ConvertsEveryBuildingByItsColumnRules) {
    const QDateTime old(QDate(2020, 1, 2), QTime(3, 4, 5));
    addRow(oldDb_, "棟マスタ",
           {{"棟番号", 1}, {"沿線番号", -5}, {"バス", -1}, {"取引態様", " 専任 "}, {"沿線", " x "}});
    addRow(oldDb_, "棟マスタ", {{"棟番号", 2}, {"取引態様", "専任媒介"}, {"更新日時", old}});
    addRow(oldDb_, "棟マスタ", {{"棟番号", 3}, {"取引態様", "一般"}});
    addRow(newDb_, "棟マスタ", {{"棟番号", 9}});

    EXPECT_EQ(core_.Do棟マスタ(), ProcedureResult::True);

    EXPECT_EQ(count(newDb_, "棟マスタ"), 3);
    EXPECT_EQ(column(1, "棟コード").toString(), "1");
    EXPECT_EQ(column(1, "沿線番号").toInt(), -1);
    EXPECT_TRUE(vb::IsNull(column(1, "バス")));
    EXPECT_EQ(column(2, "バス").toInt(), 0);
    EXPECT_EQ(column(2, "沿線番号").toInt(), 0);
    EXPECT_EQ(column(1, "沿線").toString(), " x ");
    EXPECT_EQ(column(1, "取引態様").toString(), "専任媒介");
    EXPECT_FALSE(vb::IsNull(column(1, "更新日時")));
    EXPECT_EQ(column(2, "取引態様").toString(), "専任媒介");
    EXPECT_EQ(column(2, "更新日時").toDateTime(), old);
    EXPECT_EQ(column(3, "取引態様").toString(), "一般媒介");
    EXPECT_EQ(count(newDb_, "棟マスタ", "棟情報更新=1"), 3);
    EXPECT_TRUE(log_.log().contains("棟マスタ - count:3"));
}

TEST_F(BuildingsTest, AnEmptyTableGivesACountOfZero) {
    EXPECT_EQ(core_.Do棟マスタ(), ProcedureResult::True);
    EXPECT_TRUE(log_.log().contains("棟マスタ - count:0"));
}

TEST_F(BuildingsTest, AFailureGivesEmpty) {
    newDb_.Execute("DROP TABLE 棟マスタ");
    EXPECT_EQ(core_.Do棟マスタ(), ProcedureResult::Empty);
    EXPECT_TRUE(log_.log().contains("【WARN】[cZelkDbConvertCore.Do棟マスタ]"));
}

TEST_F(BuildingsTest, LinksOfDeletedBuildingsAreLeftOut) {
    addRow(oldDb_, "棟物件", {{"棟番号", 1}, {"物件番号", 10}, {"表示順位", vb::Null()}});
    addRow(oldDb_, "棟物件", {{"棟番号", 2}, {"物件番号", 20}, {"表示順位", 1}});
    addRow(oldDb_, "棟削除履歴", {{"棟番号", 2}});

    EXPECT_EQ(core_.Do棟物件(), ProcedureResult::True);

    EXPECT_EQ(count(newDb_, "棟物件"), 1);
    EXPECT_EQ(valueOf(newDb_, "SELECT 表示順位 FROM 棟物件 WHERE 棟番号=1").toInt(), 0);
    EXPECT_EQ(details_->shown(), "[2 件中 1 件まで処理完了]");
    EXPECT_TRUE(log_.log().contains("棟物件 - count:1"));
}

}  // namespace
