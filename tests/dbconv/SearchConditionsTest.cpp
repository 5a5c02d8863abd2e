/*
 * Runs the two procedures that copy saved searches, one over the per-branch tables of search
 * conditions and one over the fixed keys. On the way each statement is either rewritten, passed
 * through because of its mode, or kept unchanged with a warning. The tests tell these three
 * outcomes apart by the text stored in the new database, the warnings in the log and the per-table
 * totals in the result text.
 */
#include "tests/dbconv/CoreFixture.h"

#include "db/cDbUtilities.h"
#include "platform/vb/Variant.h"

namespace {

// The pair differs in two places: the star becomes two named columns, and the address is compared
// with 住所1 and 住所2 joined.
const char* kSaved = "SELECT * FROM T_取扱物件 WHERE 住所1 LIKE '%x%'";
const char* kRewritten = "SELECT 物件番号,物件分類 FROM T_取扱物件 WHERE 住所1&住所2 LIKE '%x%'";

class SearchConditionsTest : public CoreFixture {
protected:
    // Three branches: 検索条件マスタ and the same name with 1 and 2 appended.
    SearchConditionsTest() : CoreFixture(3) {}
};

TEST_F(SearchConditionsTest, EveryOldBranchTableIsCreatedAndFilled) {
    cDbUtilities utilities;
    // Makes sure the table found later was created by the procedure and was not there beforehand.
    ASSERT_FALSE(utilities.TableExists(newDb_, "検索条件マスタ2"));
    addRow(oldDb_, "検索条件マスタ",
           {{"番号", 1}, {"タイトル", "  a  "}, {"物件モード", 1}, {"検索SQL", kSaved}});
    // 物件モード decides the treatment: 0 stores the statement as it is, while 1 and Null have it
    // rewritten. The Null number has to arrive as Null and not as 0.
    addRow(oldDb_, "検索条件マスタ1", {{"番号", vb::Null()}, {"物件モード", 0}, {"検索SQL", kSaved}});
    addRow(oldDb_, "検索条件マスタ2", {{"番号", 3}, {"物件モード", vb::Null()}, {"検索SQL", kSaved}});

    EXPECT_EQ(core_.Do検索条件(), ProcedureResult::True);

    EXPECT_EQ(valueOf(newDb_, "SELECT タイトル FROM 検索条件マスタ").toString(), "a");
    EXPECT_EQ(valueOf(newDb_, "SELECT 検索SQL FROM 検索条件マスタ").toString(), kRewritten);
    EXPECT_EQ(valueOf(newDb_, "SELECT 検索SQL FROM 検索条件マスタ1").toString(), QString::fromUtf8(kSaved));
    EXPECT_EQ(valueOf(newDb_, "SELECT 検索SQL FROM 検索条件マスタ2").toString(), kRewritten);
    EXPECT_TRUE(vb::IsNull(valueOf(newDb_, "SELECT 番号 FROM 検索条件マスタ1")));
    // The old row was given neither a title nor a sort order; they read back as an empty string
    // and 0.
    EXPECT_EQ(valueOf(newDb_, "SELECT タイトル FROM 検索条件マスタ1").toString(), "");
    EXPECT_EQ(valueOf(newDb_, "SELECT 並び順 FROM 検索条件マスタ1").toInt(), 0);
    for (const char* table : {"検索条件マスタ", "検索条件マスタ1", "検索条件マスタ2"})
        EXPECT_TRUE(log_.log().contains(QString::fromUtf8(table) + " - count:1")) << table;
    EXPECT_EQ(captions_->captions.value(0), "コンバート中 → 検索条件データ");
}

// The copied row keeps number 7, and a row added later without a number gets 8, so new keys do not
// collide with copied ones.
TEST_F(SearchConditionsTest, FixedKeysKeepTheirNumbersAndTheCounterFollows) {
    addRow(oldDb_, "固定キーマスタ", {{"オートNo", 7}, {"固定キー名称", " k "}, {"固定キー定義", kSaved}});

    EXPECT_EQ(core_.Do固定キー(), ProcedureResult::True);

    EXPECT_EQ(valueOf(newDb_, "SELECT 固定キー名称 FROM 固定キーマスタ WHERE オートNo=7").toString(), "k");
    EXPECT_EQ(valueOf(newDb_, "SELECT 固定キー定義 FROM 固定キーマスタ").toString(), kRewritten);
    addRow(newDb_, "固定キーマスタ", {{"固定キー名称", "next"}});
    EXPECT_EQ(valueOf(newDb_, "SELECT オートNo FROM 固定キーマスタ WHERE 固定キー名称='next'").toInt(), 8);
    EXPECT_TRUE(log_.log().contains("固定キーマスタ - count:1"));
}

// A statement that cannot be rewritten is stored as it was, with one warning naming its table and
// key, and the result text counts them per table.
TEST_F(SearchConditionsTest, StatementsKeptUnchangedAreReportedForReview) {
    // Two kinds joined by OR do not fit a single 種別=n, and 物件分類=x compares the class with no
    // number. Either one stops the rewrite.
    const QString kindList = "SELECT * FROM T_取扱物件 WHERE 種別=0 OR 種別=1";
    const QString badClass = "SELECT * FROM T_不要物件 WHERE 物件分類=x";
    addRow(oldDb_, "検索条件マスタ", {{"番号", 1}, {"物件モード", 1}, {"検索SQL", kSaved}});
    addRow(oldDb_, "検索条件マスタ1", {{"番号", 5}, {"物件モード", 1}, {"検索SQL", kindList}});
    addRow(oldDb_, "検索条件マスタ1", {{"番号", 6}, {"物件モード", 1}, {"検索SQL", badClass}});
    addRow(oldDb_, "検索条件マスタ2", {{"番号", 7}, {"物件モード", 0}, {"検索SQL", kindList}});
    addRow(oldDb_, "固定キーマスタ", {{"オートNo", 4}, {"固定キー定義", kindList}});

    // Both procedures write to the same log, so the checks below cover the two calls together: two
    // rows of 検索条件マスタ1 and one of 固定キーマスタ give three warnings.
    EXPECT_EQ(core_.Do検索条件(), ProcedureResult::True);
    EXPECT_EQ(core_.Do固定キー(), ProcedureResult::True);

    EXPECT_EQ(valueOf(newDb_, "SELECT 検索SQL FROM 検索条件マスタ1 WHERE 番号=5").toString(), kindList);
    EXPECT_EQ(valueOf(newDb_, "SELECT 検索SQL FROM 検索条件マスタ1 WHERE 番号=6").toString(), badClass);
    EXPECT_EQ(valueOf(newDb_, "SELECT 固定キー定義 FROM 固定キーマスタ").toString(), kindList);
    const QString log = log_.log();
    EXPECT_EQ(log.count("【WARN】[cZelkDbConvertCore.ConvertBukkenSearchSql]"), 3) << log.toStdString();
    EXPECT_TRUE(log.contains("検索条件マスタ1 キー:5"));
    EXPECT_TRUE(log.contains("検索条件マスタ1 キー:6"));
    EXPECT_TRUE(log.contains("固定キーマスタ キー:4"));
    // A search stored unchanged by its mode is no failure to rewrite.
    EXPECT_FALSE(log.contains("検索条件マスタ2 キー:"));
    const QString result = log_.result();
    EXPECT_TRUE(result.contains("検索条件マスタ1: 書き換えられず元のまま保存した検索条件 2 件"))
        << result.toStdString();
    EXPECT_TRUE(result.contains("固定キーマスタ: 書き換えられず元のまま保存した検索条件 1 件"));
    // The colon closes the table name, so this text does not match the line reported for 検索条件マスタ1.
    EXPECT_FALSE(result.contains("検索条件マスタ:"));
    EXPECT_FALSE(result.contains("検索条件マスタ2:"));
}

TEST_F(SearchConditionsTest, AMissingOldTableFailsWithOneEntry) {
    oldDb_.Execute("DROP TABLE 固定キーマスタ");
    EXPECT_EQ(core_.Do固定キー(), ProcedureResult::False);
    EXPECT_TRUE(log_.result().startsWith("【Err.Number】"));
    EXPECT_TRUE(log_.log().contains("【WARN】[cZelkDbConvertCore.Do固定キー]"));
}

}  // namespace
