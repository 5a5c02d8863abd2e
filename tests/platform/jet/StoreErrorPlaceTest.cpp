/*
 * Runs stores that the engine must refuse, through a record set or SQL, and checks the error
 * number and the place text that ends the message. The fixture builds a fresh table holding the
 * row with key 7, the parameterised test calls the case's store on it, and the caught VbError is
 * compared with the case. A store that throws nothing fails the test. A separate test covers text
 * keys and a table that has a unique index but no primary key.
 */
#include "platform/jet/DataType.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "platform/vb/VbError.h"
#include "tests/platform/jet/JetScratch.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

// A store the engine refuses names where it struck (table, column, the row's key as far as the row
// holds it), so that a person can find the row; the value refused never appears.
struct PlaceCase {
    const char* name;
    std::function<void(jet::Database& db)> store;
    long error;
    // UTF-8 text the description must end with, brackets included; a part that does not apply,
    // such as the field for a duplicate key, is left out.
    const char* where;
    // Null when the case gives no value to look for; the test then skips that check.
    const char* refused;  // the value, which the text must not hold
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in PlaceCase's namespace;
// without it a failing parameter prints as raw bytes.
void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.name;
}

// An error from fill or Update goes straight to the caller, so a value refused inside fill means
// Update is not reached.
void addRow(jet::Database& db, const std::function<void(jet::Recordset& rs)>& fill) {
    jet::Recordset rs = db.OpenRecordset(QStringLiteral("物件"));
    rs.AddNew();
    fill(rs);
    rs.Update();
    rs.Close();
}

const PlaceCase kPlaces[] = {
    {"TextInANumberColumnOfANewRow",
     [](jet::Database& db) {
         // The key is set first, so the row already holds 番号 = 8 when 価格 is refused.
         addRow(db, [](jet::Recordset& rs) {
             rs.setValue(QStringLiteral("番号"), 8);
             rs.setValue(QStringLiteral("価格"), QStringLiteral("応相談"));
         });
     },
     3421, "（テーブル '物件'、フィールド '価格'、キー 番号 = 8）", "応相談"},
    {"ATextTooLongForAnEditedRowWhoseKeyIsNotSelected",
     [](jet::Database& db) {
         // The key stands in the WHERE clause but not in the select list, yet the message must
         // name it. No Update follows: setValue itself refuses the eight characters, as 名称 holds
         // 5.
         jet::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT 名称 FROM 物件 WHERE 番号 = 7"));
         rs.Edit();
         rs.setValue(QStringLiteral("名称"), QStringLiteral("長すぎる名称です"));
     },
     3163, "（テーブル '物件'、フィールド '名称'、キー 番号 = 7）", "長すぎる名称です"},
    {"ARequiredColumnLeftEmpty",
     [](jet::Database& db) {
         addRow(db, [](jet::Recordset& rs) { rs.setValue(QStringLiteral("番号"), 9); });
     },
     3314, "（テーブル '物件'、フィールド '備考'、キー 番号 = 9）", nullptr},
    {"ADuplicateKey",
     [](jet::Database& db) {
         // SetUp's row already has key 7. The clash concerns the row and not one column, so no
         // field is named.
         addRow(db, [](jet::Recordset& rs) {
             rs.setValue(QStringLiteral("番号"), 7);
             rs.setValue(QStringLiteral("備考"), QStringLiteral("二重"));
         });
     },
     3022, "（テーブル '物件'、キー 番号 = 7）", "二重"},
    {"AColumnBeforeTheKeyIsGiven",
     [](jet::Database& db) {
         // The same refusal as in the first case, but with no key set there is none to name.
         addRow(db,
                [](jet::Recordset& rs) { rs.setValue(QStringLiteral("価格"), QStringLiteral("応相談")); });
     },
     3421, "（テーブル '物件'、フィールド '価格'）", "応相談"},
    {"AnInsertThroughExecute",
     [](jet::Database& db) {
         db.Execute(QStringLiteral("INSERT INTO 物件 (番号, 価格, 備考) VALUES (10, '応相談', 'x')"));
     },
     3421, "（テーブル '物件'、フィールド '価格'、キー 番号 = 10）", "応相談"},
    {"AnUpdateThroughExecuteThatLeavesTheKeyAlone",
     [](jet::Database& db) {
         db.Execute(QStringLiteral("UPDATE 物件 SET 名称 = '長すぎる名称です' WHERE 番号 = 7"));
     },
     3163, "（テーブル '物件'、フィールド '名称'、キー 番号 = 7）", "長すぎる名称です"},
};

class StoreErrorPlace : public ::testing::TestWithParam<PlaceCase> {
protected:
    void SetUp() override {
        scratch.table(QStringLiteral("物件"),
                      {{"番号", jet::dbLong},
                       {"名称", jet::dbText, 5},
                       {"価格", jet::dbLong},
                       {"備考", jet::dbText, 10, false, nullptr, false, true}},
                      QStringLiteral("番号"));
        scratch.db.Execute(
            QStringLiteral("INSERT INTO 物件 (番号, 名称, 価格, 備考) VALUES (7, '棟', 100, 'あり')"));
    }

    JetScratch scratch;
};

TEST_P(StoreErrorPlace, NamesTheTableTheColumnAndTheKeyButNotTheValue) {
    const PlaceCase& c = GetParam();
    try {
        c.store(scratch.db);
        FAIL() << "nothing was refused";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), c.error);
        EXPECT_TRUE(e.description().endsWith(QString::fromUtf8(c.where))) << e.description().toStdString();
        if (c.refused) {
            EXPECT_FALSE(e.description().contains(QString::fromUtf8(c.refused)));
        }
    }
}

// Case names become test names, so they must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Stores, StoreErrorPlace, ::testing::ValuesIn(kPlaces),
                         [](const ::testing::TestParamInfo<PlaceCase>& info) {
                             return std::string(info.param.name);
                         });

// A text key is quoted; a table without a primary key is named by its first unique index.
TEST(StoreErrorPlaceKeys, ATextKeyIsQuotedAndAUniqueIndexStandsInForAMissingPrimaryKey) {
    JetScratch scratch;
    scratch.table(QStringLiteral("担当"),
                  {{"コード", jet::dbText, 10}, {"支店", jet::dbInteger}, {"年齢", jet::dbByte}});
    jet::TableDef table = scratch.db.TableDefs(QStringLiteral("担当"));
    jet::Index unique = table.CreateIndex(QStringLiteral("コード支店"));
    unique.AppendField(unique.CreateField(QStringLiteral("コード")));
    unique.AppendField(unique.CreateField(QStringLiteral("支店")));
    unique.setUnique(true);
    table.AppendIndex(unique);
    const long number = JetScratch::errorOf([&] {
        jet::Recordset rs = scratch.db.OpenRecordset(QStringLiteral("担当"));
        rs.AddNew();
        rs.setValue(QStringLiteral("コード"), QStringLiteral("A-01"));
        rs.setValue(QStringLiteral("支店"), 2);
        try {
            // A Byte ends at 255, so 300 overflows with error 6. Both index fields are set by now
            // and appear in index order, the text quoted and the number bare.
            rs.setValue(QStringLiteral("年齢"), 300);
        } catch (const vb::VbError& e) {
            EXPECT_TRUE(e.description().endsWith(
                QStringLiteral("（テーブル '担当'、フィールド '年齢'、キー コード = 'A-01', 支店 = 2）")))
                << e.description().toStdString();
            EXPECT_FALSE(e.description().contains(QStringLiteral("300")));
            // Rethrown so that errorOf can return the number; swallowed here, the final check for
            // 6 would fail.
            throw;
        }
    });
    EXPECT_EQ(number, 6);
}

}  // namespace
