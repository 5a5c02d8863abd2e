/*
 * Checks two conversions: customer wishes, where rows without a search criterion are dropped, and
 * sent lists, which gain company and department from the customer table of the same branch. The
 * wish tests start from a row in which every criterion is unset and change single columns, so each
 * case shows what one column does to the filter. Further tests cover row order, the value rule of
 * each column and the filter text itself. The sent-list tests use three branches with overlapping
 * customer numbers, so a lookup in the wrong branch gives a visibly wrong company.
 */
#include "tests/dbconv/CoreFixture.h"

#include "platform/jet/DataType.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Variant.h"

namespace {

// The unset value of both feature codes at their full length of 200; the filter compares against
// exactly this string.
const QString kZeros200(200, QLatin1Char('0'));

// A wish whose every criterion holds its not-set value.
QVariantMap emptyWish(int customer) {
    // The unset value depends on the column: -1 for rents, rooms, stations and scores, 0 for areas
    // and floors, "00" for 種目コード and an empty string for texts. A wrong value here would count as
    // a criterion and spoil the cases built on it.
    return {{"顧客番号", customer},
            {"希望番号", 1},
            {"物件種別", 1},
            {"種目コード", "00"},
            {"賃料min", -1},
            {"賃料max", -1},
            {"坪賃料min", -1},
            {"坪賃料max", -1},
            {"間取min", -1},
            {"間取max", -1},
            {"面積min", 0},
            {"面積max", 0},
            {"沿線番号", -1},
            {"駅番号min", -1},
            {"駅番号max", -1},
            {"バス", ""},
            {"徒歩min", -1},
            {"徒歩max", -1},
            {"距離", -1},
            {"郵便番号", ""},
            {"住所", ""},
            {"区分", ""},
            {"階数min", 0},
            {"階数max", 0},
            {"築年月min", ""},
            {"築年月max", ""},
            {"小学校区", ""},
            {"中学校区", ""},
            {"評価点min", -1},
            {"評価点max", -1},
            {"特選コード", kZeros200},
            {"特色コード", kZeros200}};
}

struct WishCase {
    const char* name;
    QVariantMap changes;  // applied to the empty wish
    bool converted;
};

// The position matters: entry i becomes customer i+1, and a check below reads customer 9, the
// short feature code. With a Null rent, Null<0 is neither true nor false in SQL, and negating it
// changes nothing, so a WHERE does not keep the row. Zero tsubo rents count as unset for kind 0
// but as a criterion for kind 1.
const WishCase kWishCases[] = {
    {"no criterion", {}, false},
    {"only a walking minimum", {{"徒歩min", 5}}, false},
    {"a rent maximum", {{"賃料max", 10}}, true},
    {"kind -1 with a rent maximum", {{"物件種別", -1}, {"賃料max", 10}}, false},
    {"kind 0 with zero tsubo rents", {{"物件種別", 0}, {"坪賃料min", 0}, {"坪賃料max", 0}}, false},
    {"kind 1 with zero tsubo rents", {{"坪賃料min", 0}, {"坪賃料max", 0}}, true},
    {"no kind at all", {{"物件種別", vb::Null()}, {"賃料max", 10}}, false},
    {"a Null compared without IS NULL", {{"賃料min", vb::Null()}}, false},
    {"a short all-zero feature code", {{"特選コード", "000"}}, true},
    {"a bus", {{"バス", "有"}}, true},
};

class WishesTest : public CoreFixture {};

TEST_F(WishesTest, DropsTheWishesWithoutCriteria) {
    const int n = int(std::size(kWishCases));
    for (int i = 0; i < n; ++i) {
        QVariantMap row = emptyWish(i + 1);
        // The changes overwrite the unset values, so columns not named in a case stay without a
        // criterion.
        for (auto it = kWishCases[i].changes.begin(); it != kWishCases[i].changes.end(); ++it)
            row[it.key()] = it.value();
        addRow(oldDb_, "顧客希望管理", row);
    }

    ASSERT_EQ(core_.Do顧客希望(), ProcedureResult::True) << log_.result().toStdString();

    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(count(newDb_, "顧客希望管理", QStringLiteral("顧客番号=%1").arg(i + 1)),
                  kWishCases[i].converted ? 1 : 0)
            << kWishCases[i].name;
    }
    // The old rows give no 築年数, so -1 must be filled in by the conversion in every row written.
    EXPECT_EQ(count(newDb_, "顧客希望管理", "築年数=-1"), count(newDb_, "顧客希望管理"));
    // Customer 9 had "000", which passed the filter as text unlike the 200 zeros and was padded to
    // full length only when written.
    EXPECT_EQ(valueOf(newDb_, "SELECT 特選コード FROM 顧客希望管理 WHERE 顧客番号=9").toString(), kZeros200);
    EXPECT_TRUE(log_.log().contains(QStringLiteral("RecordCount:%1").arg(n)));
    EXPECT_FALSE(log_.log().contains(" - count:"));
    EXPECT_EQ(captions_->captions.value(0), QStringLiteral("コンバート中 → 顧客希望データ"));
    // Four of the ten cases are converted, so the detail text ends at 4 of 10: dropped wishes do
    // not advance it. The message then reports 6 left out, 1 of them with a Null kind.
    const long converted = count(newDb_, "顧客希望管理");
    EXPECT_EQ(details_->shown(), QStringLiteral("[%1 件中 %2 件まで処理完了]").arg(n).arg(converted));
    // The left-out wishes are counted, those without a kind apart.
    const QString dropped =
        QStringLiteral("顧客希望管理 - 変換しなかった希望:%1件 (物件種別なし:1件)").arg(n - converted);
    EXPECT_TRUE(log_.log().contains(dropped)) << log_.log().toStdString();
    EXPECT_TRUE(log_.result().contains(dropped)) << log_.result().toStdString();
}

// Wishes are written in ascending customer and wish number, whatever the old table's order.
TEST_F(WishesTest, WishesGoInCustomerAndWishOrder) {
    // Customer 3 gets wish 1 before wish 0, and customer 1 gets wish 2 before wish 1, so both sort
    // keys are put to the test.
    const int keys[][2] = {{3, 1}, {1, 2}, {2, 1}, {1, 1}, {3, 0}};
    for (const auto& key : keys)
        addRow(oldDb_, "顧客希望管理",
               {{"顧客番号", key[0]}, {"希望番号", key[1]}, {"物件種別", 1}, {"賃料max", 5}});

    ASSERT_EQ(core_.Do顧客希望(), ProcedureResult::True) << log_.result().toStdString();

    QStringList order;
    for (jet::Recordset rs = newDb_.OpenRecordset("SELECT * FROM 顧客希望管理"); !rs.Eof(); rs.MoveNext())
        order << rs.value("顧客番号").toString() + "-" + rs.value("希望番号").toString();
    EXPECT_EQ(order.join(' '), "1-1 1-2 2-1 3-0 3-1");
    // The message about left-out wishes appears only when there are some; here the rent maximum of
    // 5 keeps all five rows.
    EXPECT_FALSE(log_.result().contains("変換しなかった希望"));
}

struct ValueCase {
    const char* column;
    QVariant oldValue;
    QString expected;
};

// 種目コード is brought to two characters: "1" is filled on the right to "10", "123" is cut to "12",
// and Null or blanks give "00". 特色コード is trimmed and filled to 200. 沿線 keeps its blanks, while
// 築年月min loses them.
const ValueCase kValueCases[] = {
    {"種目コード", "1", "10"},
    {"種目コード", "123", "12"},
    {"種目コード", vb::Null(), "00"},
    {"種目コード", "  ", "00"},
    {"特色コード", " 1 ", QStringLiteral("1") + QString(199, QLatin1Char('0'))},
    {"沿線", " 山手線 ", " 山手線 "},
    {"沿線", vb::Null(), ""},
    {"築年月min", " H10 ", "H10"},
    {"面積単位", vb::Null(), ""},
};

TEST_F(WishesTest, ConvertsEachColumnByItsRule) {
    const int n = int(std::size(kValueCases));
    for (int i = 0; i < n; ++i) {
        // The rent maximum gives every row a criterion; without it the filter could drop the row
        // before its column is checked. The fraction also shows that rents are not rounded.
        addRow(oldDb_, "顧客希望管理",
               {{"顧客番号", i + 1},
                {"希望番号", 1},
                {"物件種別", 1},
                {"賃料max", 8.5},
                {QString::fromUtf8(kValueCases[i].column), kValueCases[i].oldValue}});
    }

    ASSERT_EQ(core_.Do顧客希望(), ProcedureResult::True) << log_.result().toStdString();

    for (int i = 0; i < n; ++i) {
        const ValueCase& c = kValueCases[i];
        EXPECT_EQ(
            valueOf(
                newDb_,
                QStringLiteral("SELECT [%1] FROM 顧客希望管理 WHERE 顧客番号=%2").arg(c.column).arg(i + 1))
                .toString(),
            c.expected)
            << c.column << " case " << i;
    }
    EXPECT_DOUBLE_EQ(valueOf(newDb_, "SELECT 賃料max FROM 顧客希望管理 WHERE 顧客番号=1").toDouble(), 8.5);
}

TEST_F(WishesTest, TheConditionEndsWithTheKindTest) {
    const QString condition = cZelkDbConvertCore::MakeEmptyKiboCondition();
    EXPECT_TRUE(condition.startsWith("(種目コード='00' AND 賃料min<0 AND "));
    EXPECT_TRUE(condition.endsWith(QStringLiteral("特色コード='") + kZeros200 + "') OR 物件種別=-1"));
    // Subtracting the ANDs inside the kind 0 groups leaves the 27 that join the tests, so there
    // are 28 tests. That matches the 32 columns of emptyWish without customer number, wish number,
    // kind and 徒歩min.
    EXPECT_EQ(condition.count(" AND ") - condition.count("(物件種別=0 AND "), 27);
    // A walking minimum alone is no criterion, which is why the case "only a walking minimum" is
    // dropped.
    EXPECT_FALSE(condition.contains("徒歩min"));
}

class SentListsTest : public CoreFixture {
protected:
    // Three branches use the table names without suffix, with 1 and with 2.
    SentListsTest() : CoreFixture(3) {}
};

// Each branch's list takes company and department from its own branch's customers, also where the
// customer numbers of the branches overlap.
TEST_F(SentListsTest, TakesCompanyAndDepartmentFromTheBranchOwnCustomers) {
    addRow(oldDb_, "顧客マスタ", {{"顧客番号", 1}, {"会社_学校名", " Acme "}, {"部署名", vb::Null()}});
    // Customer 0 is the counterpart of the list row with a Null customer number below: the Null is
    // written as 0 and then finds "Zero".
    addRow(oldDb_, "顧客マスタ", {{"顧客番号", 0}, {"会社_学校名", "Zero"}, {"部署名", "Z"}});
    addRow(oldDb_, "顧客マスタ", {{"顧客番号", 2}, {"会社_学校名", "First"}, {"部署名", "F"}});
    addRow(oldDb_, "顧客マスタ1", {{"顧客番号", 1}, {"会社_学校名", "Second"}, {"部署名", "S"}});
    addRow(oldDb_, "顧客マスタ2", {{"顧客番号", 1}, {"会社_学校名", "Third"}, {"部署名", "T"}});
    addRow(oldDb_, "送信済みリスト", {{"顧客番号", 1}, {"物件番号", 20}, {"物件名", " 青葉荘 "}});
    addRow(oldDb_, "送信済みリスト", {{"顧客番号", 1}, {"物件番号", 10}, {"業者名", vb::Null()}});
    addRow(oldDb_, "送信済みリスト", {{"顧客番号", vb::Null()}, {"物件番号", 30}});
    // Customer 2 exists only in the first branch. The expected empty company shows that "First" is
    // not borrowed from there.
    addRow(oldDb_, "送信済みリスト1", {{"顧客番号", 2}, {"物件番号", 5}});
    addRow(oldDb_, "送信済みリスト1", {{"顧客番号", 1}, {"物件番号", 5}});
    addRow(oldDb_, "送信済みリスト2", {{"顧客番号", 1}, {"物件番号", 7}});

    ASSERT_EQ(core_.Do送信済み(), ProcedureResult::True) << log_.result().toStdString();

    struct Expected {
        const char* table;
        int customer;
        int property;
        const char* company;
        const char* department;
    };
    // In the order of the rows in each new table: ascending customer, then property.
    const Expected expected[] = {
        {"送信済みリスト", 0, 30, "Zero", "Z"},  {"送信済みリスト", 1, 10, " Acme ", ""},
        {"送信済みリスト", 1, 20, " Acme ", ""}, {"送信済みリスト1", 1, 5, "Second", "S"},
        {"送信済みリスト1", 2, 5, "", ""},       {"送信済みリスト2", 1, 7, "Third", "T"},
    };
    QString table;
    jet::Recordset rs;
    for (const Expected& e : expected) {
        // A recordset is opened whenever the table name changes, so the expected rows of one table
        // must stand next to each other.
        if (table != e.table) {
            if (!table.isEmpty()) {
                // The previous table must be read to its end, otherwise it holds more rows than
                // expected. The check after the loop does the same for the last table.
                EXPECT_TRUE(rs.Eof()) << table.toStdString();
            }
            table = e.table;
            rs = newDb_.OpenRecordset(QStringLiteral("SELECT * FROM [%1]").arg(table));
        }
        ASSERT_FALSE(rs.Eof()) << e.table;
        EXPECT_EQ(rs.value("顧客番号").toInt(), e.customer) << e.table;
        EXPECT_EQ(rs.value("物件番号").toInt(), e.property) << e.table;
        EXPECT_EQ(rs.value("会社_学校名").toString(), e.company) << e.table << " " << e.customer;
        // Holds for a Null department as well as for a customer that was not found; both are
        // stored as an empty string.
        EXPECT_FALSE(vb::IsNull(rs.value("部署名")));
        EXPECT_EQ(rs.value("部署名").toString(), e.department) << e.table << " " << e.customer;
        rs.MoveNext();
    }
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(valueOf(newDb_, "SELECT 物件名 FROM 送信済みリスト WHERE 物件番号=20").toString(), " 青葉荘 ");
    const QVariant agent = valueOf(newDb_, "SELECT 業者名 FROM 送信済みリスト WHERE 物件番号=10");
    EXPECT_FALSE(vb::IsNull(agent));
    EXPECT_EQ(agent.toString(), "");
    EXPECT_TRUE(log_.log().contains("送信済みリスト - count:3"));
    EXPECT_TRUE(log_.log().contains("送信済みリスト1 - count:2"));
    EXPECT_TRUE(log_.log().contains("送信済みリスト2 - count:1"));
    EXPECT_EQ(captions_->captions.value(0), QStringLiteral("コンバート中 → 送信済みデータ"));
}

// A branch without its customer table gives its list no company; the other branches are not touched.
TEST_F(SentListsTest, ABranchWithoutCustomersGetsNoCompany) {
    oldDb_.Execute("DROP TABLE [顧客マスタ1]");
    addRow(oldDb_, "顧客マスタ", {{"顧客番号", 1}, {"会社_学校名", "Acme"}, {"部署名", "Sales"}});
    addRow(oldDb_, "送信済みリスト", {{"顧客番号", 1}, {"物件番号", 1}});
    // The same customer number as in the first list, so "Acme" would turn up here if the lookup
    // fell back to another branch.
    addRow(oldDb_, "送信済みリスト1", {{"顧客番号", 1}, {"物件番号", 1}});

    EXPECT_EQ(core_.Do送信済み(), ProcedureResult::True) << log_.result().toStdString();

    EXPECT_EQ(valueOf(newDb_, "SELECT 会社_学校名 FROM 送信済みリスト").toString(), "Acme");
    const QVariant company = valueOf(newDb_, "SELECT 会社_学校名 FROM 送信済みリスト1");
    EXPECT_FALSE(vb::IsNull(company));
    EXPECT_EQ(company.toString(), "");
    EXPECT_EQ(valueOf(newDb_, "SELECT 部署名 FROM 送信済みリスト1").toString(), "");
    // The missing table is noted at debug level only; the result text stays empty and the
    // procedure succeeds.
    EXPECT_TRUE(log_.log().contains("【DEBUG】顧客マスタ1 がありません")) << log_.log().toStdString();
    EXPECT_EQ(log_.result(), "");
}

// A company name the new column cannot hold is recorded; the row is still saved and the walk goes on.
TEST_F(SentListsTest, ACompanyThatDoesNotFitIsRecordedAndTheRowKept) {
    const jet::TableDef old = oldDb_.TableDefs("送信済みリスト");
    newDb_.Execute("DROP TABLE [送信済みリスト]");
    jet::TableDef narrow = newDb_.CreateTableDef("送信済みリスト");
    const auto append = [&](const QString& name, int type, long size) {
        jet::Field field = narrow.CreateField(name, type, size);
        // Jet text columns can refuse empty strings, and the conversion writes them for Null texts
        // and unknown customers.
        if (type == jet::dbText) field.setAllowZeroLength(true);
        narrow.AppendField(field);
    };
    for (const jet::Field& field : old.Fields()) append(field.Name(), field.Type(), field.Size());
    // Two characters cannot hold "Acme", so setting the company fails for customer 1 while every
    // other column fits.
    append("会社_学校名", jet::dbText, 2);
    append("部署名", jet::dbText, 100);
    newDb_.AppendTableDef(narrow);
    addRow(oldDb_, "顧客マスタ", {{"顧客番号", 1}, {"会社_学校名", "Acme"}, {"部署名", "Sales"}});
    addRow(oldDb_, "送信済みリスト", {{"顧客番号", 1}, {"物件番号", 1}});
    // Customer 2 has no customer row, so its company is empty and fits. It shows that the walk
    // goes on after the error, and why just one error is expected.
    addRow(oldDb_, "送信済みリスト", {{"顧客番号", 2}, {"物件番号", 1}});

    EXPECT_EQ(core_.Do送信済み(), ProcedureResult::True) << log_.result().toStdString();

    EXPECT_EQ(count(newDb_, "送信済みリスト"), 2);
    EXPECT_EQ(log_.result().count("【Err.Number】3163"), 1) << log_.result().toStdString();
    // Both say which column of which table refused the value (the result text in lines that fit its box).
    const QString place = "テーブル '送信済みリスト'、フィールド '会社_学校名'";
    // The result text is broken into lines with an indent of two blanks; removing these breaks
    // restores the sentence so that the place can be found in one piece.
    EXPECT_TRUE(QString(log_.result()).remove("\r\n  ").contains(place)) << log_.result().toStdString();
    EXPECT_TRUE(log_.log().contains(place)) << log_.log().toStdString();
    // The warning is logged under SetKinmu and not under the calling procedure, which therefore
    // still returns True.
    EXPECT_TRUE(log_.log().contains("【WARN】[cZelkDbConvertCore.SetKinmu]"));
    EXPECT_FALSE(log_.log().contains("【WARN】[cZelkDbConvertCore.Do送信済み]"));
}

}  // namespace
