/*
 * Checks the procedures whose tables may be absent or are chosen by name: option functions,
 * administrators, postal codes and map positions. A missing old table leaves the new rows alone
 * and still counts as success, while a present one replaces them. Each test arranges both
 * databases through the fixture, runs one procedure and reads the new table, the captions and the
 * log.
 */
#include "tests/dbconv/CoreFixture.h"

namespace {

class OptionalTablesTest : public CoreFixture {};

TEST_F(OptionalTablesTest, OptionFunctionsWithoutOldTableChangeNothing) {
    oldDb_.Execute("DROP TABLE オプション機能マスタ");
    addRow(newDb_, "オプション機能マスタ", {{"機能ID", 4}});
    EXPECT_EQ(core_.Doオプション機能(), ProcedureResult::True);
    EXPECT_EQ(count(newDb_, "オプション機能マスタ"), 1);
    // The procedure has logged its start but returns before it sets a caption, so the user is not
    // told of a conversion that does not take place.
    EXPECT_TRUE(captions_->captions.isEmpty());
    EXPECT_TRUE(log_.log().contains("【INFO】[cZelkDbConvertCore.Doオプション機能]"));
}

TEST_F(OptionalTablesTest, OptionFunctionsAreCopied) {
    addRow(newDb_, "オプション機能マスタ", {{"機能ID", 4}});
    // The blanks around the name must be gone after the copy, and the row with 機能ID 4 must make
    // way for this one.
    addRow(oldDb_, "オプション機能マスタ", {{"機能ID", 1}, {"機能名", " 地図 "}});
    EXPECT_EQ(core_.Doオプション機能(), ProcedureResult::True);
    EXPECT_EQ(count(newDb_, "オプション機能マスタ"), 1);
    EXPECT_EQ(valueOf(newDb_, "SELECT 機能名 FROM オプション機能マスタ WHERE 機能ID=1").toString(), "地図");
    EXPECT_EQ(captions_->captions.value(0), "コンバート中 → オプション機能データ");
}

TEST_F(OptionalTablesTest, AdministratorsWithoutOldTableChangeNothing) {
    oldDb_.Execute("DROP TABLE 管理者マスタ");
    addRow(newDb_, "管理者マスタ", {{"管理ID", 2}, {"使用者名", "x"}});
    EXPECT_EQ(core_.Do管理者(), ProcedureResult::True);
    EXPECT_EQ(count(newDb_, "管理者マスタ"), 1);
    EXPECT_TRUE(captions_->captions.isEmpty());
}

TEST_F(OptionalTablesTest, AdministratorsTableIsCreatedWhenTheNewDatabaseLacksIt) {
    // Only the new database loses the table, so the copy works only if the procedure creates its
    // target first.
    newDb_.Execute("DROP TABLE 管理者マスタ");
    addRow(oldDb_, "管理者マスタ", {{"管理ID", 6}, {"使用者名", "山田"}});
    EXPECT_EQ(core_.Do管理者(), ProcedureResult::True);
    EXPECT_EQ(valueOf(newDb_, "SELECT 使用者名 FROM 管理者マスタ WHERE 管理ID=6").toString(), "山田");
    EXPECT_EQ(captions_->captions.value(0), "コンバート中 → 管理者データ");
}

// The ids are copied, and the counter is left where it stood.
TEST_F(OptionalTablesTest, AdministratorsReplaceTheNewRowsAndLeaveTheCounter) {
    // The replaced row has id 1 and the copied one 20, so the count and the lookup by id together
    // show a replacement and not an addition.
    addRow(newDb_, "管理者マスタ", {{"管理ID", 1}, {"使用者名", "old"}});
    addRow(oldDb_, "管理者マスタ", {{"管理ID", 20}, {"使用者名", "a"}});
    EXPECT_EQ(core_.Do管理者(), ProcedureResult::True);
    EXPECT_EQ(count(newDb_, "管理者マスタ"), 1);
    EXPECT_EQ(valueOf(newDb_, "SELECT 使用者名 FROM 管理者マスタ WHERE 管理ID=20").toString(), "a");
    EXPECT_TRUE(log_.log().contains(
        "AdjustAutoNumberSeekCounter - 管理者マスタ -> autofld : NO RESET AUTONUMBER SEEKCOUNTER"));
}

TEST_F(OptionalTablesTest, EachPostalTableIsFilledFromItsNamesakeOnly) {
    addRow(oldDb_, "郵便番号", {{"郵便番号", "1000001"}, {"町域", "千代田"}});
    addRow(oldDb_, "郵便番号_顧客", {{"郵便番号", "0600000"}});
    addRow(oldDb_, "郵便番号_顧客", {{"郵便番号", "0600001"}});
    addRow(newDb_, "郵便番号_顧客", {{"郵便番号", "9999999"}});

    EXPECT_EQ(core_.Do郵便番号("郵便番号"), ProcedureResult::True);
    EXPECT_EQ(count(newDb_, "郵便番号"), 1);
    EXPECT_EQ(count(newDb_, "郵便番号_顧客"), 1) << "untouched by the other key";
    EXPECT_EQ(core_.Do郵便番号("郵便番号_顧客"), ProcedureResult::True);
    // The two old rows alone make 2; had 9999999 survived, the count would be 3.
    EXPECT_EQ(count(newDb_, "郵便番号_顧客"), 2);
    EXPECT_EQ(captions_->captions.value(0), "コンバート中 → 郵便番号データ");
    // Both calls share a label without the key, so the log is expected to hold it twice.
    EXPECT_EQ(log_.log().count("【INFO】[cZelkDbConvertCore.Do郵便番号]"), 2);
}

// The name reaches SQL texts: anything but the two postal tables is refused before any is touched.
TEST_F(OptionalTablesTest, PostalCodesRefuseOtherTableNames) {
    // 業者マスタ exists in the new database, so the refusal comes from its name and not from a missing
    // table. Its row must outlive the call.
    addRow(newDb_, "業者マスタ", {{"業者No", 1}});
    EXPECT_EQ(core_.Do郵便番号("業者マスタ"), ProcedureResult::False);
    EXPECT_EQ(count(newDb_, "業者マスタ"), 1);
    // 5 is the VB error for an invalid procedure call or argument.
    EXPECT_TRUE(log_.result().startsWith("【Err.Number】5\r\n"));
    EXPECT_TRUE(log_.log().contains("【WARN】[cZelkDbConvertCore.Do郵便番号]"));
}

TEST_F(OptionalTablesTest, EmptyMapPositionsRestartTheCounter) {
    // Nothing is added to the old table, so the copy brings no row. The counter must then return
    // to 1 and not go on from 30.
    addRow(newDb_, "緯度経度マスタ", {{"ID", 30}});
    EXPECT_EQ(core_.Do緯度経度(), ProcedureResult::True);
    EXPECT_TRUE(log_.log().contains("緯度経度マスタ - count:0"));
    jet::Recordset next = newDb_.OpenRecordset("SELECT * FROM 緯度経度マスタ");
    // The counter value is already assigned by AddNew, so it can be read without saving;
    // CancelUpdate then drops the row.
    next.AddNew();
    EXPECT_EQ(next.value("ID").toInt(), 1);
    next.CancelUpdate();
}

}  // namespace
