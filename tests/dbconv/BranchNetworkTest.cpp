/*
 * Converts the two branch network tables, VPN共通定義マスタ and VPNマスタ, whose VPNID is a counter that has
 * to keep its old values. Tests fill the old tables, run the matching procedure and read the new
 * ones. They also look at the next counter value, because writing ids explicitly must leave the
 * counter behind the largest of them.
 */
#include "tests/dbconv/CoreFixture.h"

#include "platform/vb/Variant.h"

namespace {

class BranchNetworkTest : public CoreFixture {
protected:
    // The old table as later Ver.6 installations have it, with the customer number.
    void addCustomerNumberColumn() {
        // Dropping the table loses its rows, so this has to run before a test adds any.
        oldDb_.Execute("DROP TABLE VPN共通定義マスタ");
        oldDb_.Execute(
            "CREATE TABLE VPN共通定義マスタ (VPNID COUNTER, 契約ライセンス数 LONG, 管理者パスワード "
            "TEXT(50), "
            "お客様番号 TEXT(50))");
    }
    QVariant newValue(const QString& column, int id) {
        return valueOf(newDb_,
                       QStringLiteral("SELECT %1 FROM VPN共通定義マスタ WHERE VPNID=%2").arg(column).arg(id));
    }
};

TEST_F(BranchNetworkTest, CommonDefinitionKeepsIdsAndReadsNumbersAndTexts) {
    // A row left from before, with a higher id than the old rows have. It must disappear, and the
    // counter must not go on from it.
    addRow(newDb_, "VPN共通定義マスタ", {{"VPNID", 8}});
    addRow(oldDb_, "VPN共通定義マスタ",
           {{"VPNID", 3}, {"契約ライセンス数", vb::Null()}, {"管理者パスワード", vb::Null()}});
    addRow(oldDb_, "VPN共通定義マスタ",
           {{"VPNID", 1}, {"契約ライセンス数", 5}, {"管理者パスワード", " pw "}});

    EXPECT_EQ(core_.DoVPN共通定義(), ProcedureResult::True);

    EXPECT_EQ(count(newDb_, "VPN共通定義マスタ"), 2);
    EXPECT_EQ(newValue("管理者パスワード", 3).toString(), "");
    EXPECT_EQ(newValue("契約ライセンス数", 3).toInt(), 0);
    // The password keeps the blanks at both ends, because trimming would change it.
    EXPECT_EQ(newValue("管理者パスワード", 1).toString(), " pw ");
    EXPECT_EQ(newValue("契約ライセンス数", 1).toInt(), 5);
    EXPECT_EQ(newValue("お客様番号", 1).toString(), "") << "the new column keeps its default";
    // AddNew shows the next counter value without storing a row. The largest id is 3, so 4 is
    // expected; 9 would mean that the counter still followed the removed row 8.
    jet::Recordset next = newDb_.OpenRecordset("SELECT * FROM VPN共通定義マスタ");
    next.AddNew();
    EXPECT_EQ(next.value("VPNID").toInt(), 4);
    next.CancelUpdate();
    EXPECT_TRUE(log_.log().contains("【INFO】[cZelkDbConvertCore.DoVPN共通定義]"));
    EXPECT_TRUE(log_.log().contains("VPN共通定義マスタ - count:2"));
    EXPECT_EQ(captions_->captions.value(0), "コンバート中 → VPN共通定義データ");
    EXPECT_EQ(details_->captions.last(), "[2 件中 2 件まで処理完了]");
}

TEST_F(BranchNetworkTest, CustomerNumberIsWrittenOnlyWhenNotBlank) {
    struct Case {
        int id;
        const char* number;
        const char* expected;
    };
    // Blanks decide whether a number is written but are not removed from it: " 12 " arrives with
    // both blanks, while three blanks count as no number.
    const Case cases[] = {{1, " 12 ", " 12 "}, {2, "   ", ""}, {3, "", ""}};
    addCustomerNumberColumn();
    for (const Case& c : cases)
        addRow(oldDb_, "VPN共通定義マスタ", {{"VPNID", c.id}, {"お客様番号", c.number}});

    EXPECT_EQ(core_.DoVPN共通定義(), ProcedureResult::True);

    for (const Case& c : cases) EXPECT_EQ(newValue("お客様番号", c.id).toString(), c.expected) << c.id;
}

TEST_F(BranchNetworkTest, EmptyTableRestartsTheCounter) {
    // Without old rows the table is emptied and the counter starts over, so the next id is 1 and
    // not 9.
    addRow(newDb_, "VPN共通定義マスタ", {{"VPNID", 8}});
    EXPECT_EQ(core_.DoVPN共通定義(), ProcedureResult::True);
    EXPECT_EQ(count(newDb_, "VPN共通定義マスタ"), 0);
    EXPECT_TRUE(log_.log().contains("VPN共通定義マスタ - count:0"));
    jet::Recordset next = newDb_.OpenRecordset("SELECT * FROM VPN共通定義マスタ");
    next.AddNew();
    EXPECT_EQ(next.value("VPNID").toInt(), 1);
    next.CancelUpdate();
}

// Branch rows are written in ascending VPNID, ids kept, and the next id follows the largest.
TEST_F(BranchNetworkTest, BranchRowsGoInIdOrder) {
    // The largest id is added first, so neither the write order nor the next id, 31, can come from
    // the order of entry.
    for (int id : {30, 10, 20}) addRow(oldDb_, "VPNマスタ", {{"VPNID", id}});
    EXPECT_EQ(core_.DoVPNマスタ(), ProcedureResult::True) << log_.result().toStdString();
    EXPECT_EQ(writeOrder(newDb_, "VPNマスタ", "VPNID"), QStringList({"10", "20", "30"}));
    EXPECT_EQ(nextCounter(newDb_, "VPNマスタ", "VPNID"), 31);
}

TEST_F(BranchNetworkTest, MissingNewTableFails) {
    // With its target gone the procedure has to report the error through its result and a WARN
    // record, and not let it escape to the caller.
    newDb_.Execute("DROP TABLE VPN共通定義マスタ");
    addRow(oldDb_, "VPN共通定義マスタ", {{"VPNID", 1}});
    EXPECT_EQ(core_.DoVPN共通定義(), ProcedureResult::False);
    EXPECT_TRUE(log_.result().startsWith("【Err.Number】"));
    EXPECT_TRUE(log_.log().contains("【WARN】[cZelkDbConvertCore.DoVPN共通定義]"));
}

}  // namespace
