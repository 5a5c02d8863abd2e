#include "tests/dbconv/CoreFixture.h"

#include "platform/vb/Variant.h"
#include "platform/vb/VbError.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ShownDate.h"

#include <QDateTime>

namespace {

const QString kHandled = QStringLiteral("T_取扱物件");
const QString kRetired = QStringLiteral("T_不要物件");

class PropertiesTest : public CoreFixture {
protected:
    // One old property row of the given number, with the other columns as given.
    void addProperty(int number, QVariantMap values = {}, const QString& table = kHandled) {
        values.insert("物件番号", number);
        addRow(oldDb_, table, values);
    }
    QVariant newValue(int number, const QString& column, const QString& table = kHandled) {
        return valueOf(
            newDb_, QStringLiteral("SELECT [%1] FROM [%2] WHERE 物件番号=%3").arg(column, table).arg(number));
    }
    FakeClock clock_;
};

struct ColumnCase {
    const char* column;
    QVariant old;
    QVariant expected;  // Null for a Null in the new row
};

// Each value rule on representative columns: one old row per case, read back from the new row.
TEST_F(PropertiesTest, EachRuleGivesItsValue) {
    const QVariant null = vb::Null();
    // The old number columns hold numbers, so the text readings meet only numbers and Null here.
    const ColumnCase cases[] = {
        {"沿線番号", null, 0},
        {"沿線番号", -5, -1},
        {"沿線番号", 12, 12},
        {"駅番号2", -3, -1},
        {"バス", null, 0},
        {"バス", -1, null},
        {"徒歩3", -3, null},
        {"バス停時間", 7, 7},
        {"駅表示番号", -2, -2},
        {"沿線表示番号3", -3, -3},
        {"住所1", "  港区  ", "港区"},
        {"住所1", "\t港区\r\n", "\t港区\r\n"},
        {"間取予備", "  1K  ", "  1K  "},
        {"間取予備", null, ""},
        {"客付", " 1ヶ月 ", " 1ヶ月 "},
        {"広告料", " 2 ", " 2 "},
        {"担当者", " 佐藤 ", " 佐藤 "},
        {"客付単位", " 円 ", "円"},
        {"物件名", null, ""},
        {"賃料", 8.5, 8.5},
        {"礼金", -2.5, -2.5},
        {"距離", null, 0},
        {"元付業者No", 0, 0},
        {"元付業者No", -4, 0},
        {"元付業者No", null, 0},
        {"オーナーNo", 31, 31},
        {"種目コード", "1", "10"},
        {"種目コード", null, "00"},
        {"種目コード", "123", "12"},
        {"種目コード", " 1", " 1"},
        {"評価点", -3, -3},
        {"確認予定日", null, null},
        {"物件情報更新", 0, 1},
        {"YoutubeID", {}, ""},
        {"フリー1", {}, ""},
        {"フリーテキスト", {}, ""},
        {"HP公開", -1, -1},
        {"HP公開", null, null},
    };
    int number = 1;
    // An Empty old value stands for a column the old table lacks.
    for (const ColumnCase& c : cases)
        addProperty(number++, c.old.isValid() ? QVariantMap{{c.column, c.old}} : QVariantMap{});

    EXPECT_EQ(core_.Do物件(kHandled), ProcedureResult::True);

    number = 1;
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " case " + std::to_string(number));
        const QVariant value = newValue(number++, QString::fromUtf8(c.column));
        ASSERT_EQ(vb::IsNull(value), vb::IsNull(c.expected));
        if (vb::IsNull(c.expected)) continue;
        if (c.expected.typeId() == QMetaType::QString)
            EXPECT_EQ(value.toString(), c.expected.toString());
        else
            EXPECT_DOUBLE_EQ(value.toDouble(), c.expected.toDouble());
    }
}

TEST_F(PropertiesTest, FlagTextsAreFilledAndCutToTheirWidth) {
    addProperty(1, {{"特選コード", QString(150, '1')}, {"特色コード", QString(250, '1')}});
    EXPECT_EQ(core_.Do物件(kHandled), ProcedureResult::True);
    EXPECT_EQ(newValue(1, "特選コード").toString(), QString(150, '1') + QString(50, '0'));
    EXPECT_EQ(newValue(1, "特色コード").toString(), QString(200, '1'));
}

struct TransactionCase {
    QVariant old;
    QVariant oldEdited;
    const char* expected;
    bool stamped;  // 編集日 is the conversion time
};

TEST_F(PropertiesTest, ShortTransactionWordsAreWrittenOutAndStampTheEditDate) {
    const QVariant null = vb::Null();
    const QDateTime edited(QDate(2020, 1, 2), QTime(3, 4, 5));
    const TransactionCase cases[] = {
        {"一般", edited, "一般媒介", true},
        {" 専任 ", edited, "専任媒介", true},
        {"一般媒介", edited, "一般媒介", false},
        {"専属専任", edited, "専属専任", false},
        {null, edited, "", false},
        {"一般媒介", null, "一般媒介", true},
        {"ｲｯﾊﾟﾝ", null, "ｲｯﾊﾟﾝ", true},
    };
    int number = 1;
    for (const TransactionCase& c : cases)
        addProperty(number++, {{"取引態様", c.old}, {"編集日", c.oldEdited}});

    EXPECT_EQ(core_.Do物件(kHandled), ProcedureResult::True);

    number = 1;
    for (const TransactionCase& c : cases) {
        SCOPED_TRACE(number);
        EXPECT_EQ(newValue(number, "取引態様").toString(), QString::fromUtf8(c.expected));
        EXPECT_EQ(shownDate(newValue(number, "編集日").toDateTime()),
                  shownDate(c.stamped ? clock_.now_ : edited));
        ++number;
    }
}

TEST_F(PropertiesTest, KindTwoHasNoParking) {
    addProperty(1, {{"種別", 2}, {"駐車場料金", 5000}, {"駐車場在否", " 有 "}});
    addProperty(2, {{"種別", 1}, {"駐車場料金", 5000}, {"駐車場在否", " 有 "}});
    addProperty(3, {{"種別", vb::Null()}, {"駐車場料金", vb::Null()}, {"駐車場在否", vb::Null()}});
    EXPECT_EQ(core_.Do物件(kHandled), ProcedureResult::True);
    EXPECT_EQ(newValue(1, "駐車場料金").toInt(), -1);
    EXPECT_EQ(newValue(1, "駐車場在否").toString(), "");
    EXPECT_EQ(newValue(2, "駐車場料金").toInt(), 5000);
    EXPECT_EQ(newValue(2, "駐車場在否").toString(), "有");
    EXPECT_EQ(newValue(3, "駐車場料金").toInt(), 0);
    EXPECT_EQ(newValue(3, "駐車場在否").toString(), "");
}

TEST_F(PropertiesTest, PortalPublicationFollowsTheOldWebFlag) {
    addProperty(1, {{"HP公開", -1}});
    addProperty(2, {{"HP公開", 0}});
    addProperty(3, {{"HP公開", vb::Null()}});
    addProperty(4, {{"HP公開", 1}});
    EXPECT_EQ(core_.Do物件(kHandled), ProcedureResult::True);
    const int expected[] = {1, 0, 0, 0};
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(newValue(n, "ポータル公開").toInt(), expected[n - 1]) << n;
}

struct BuildYearCase {
    QVariant era;
    QVariant western;
    const char* newEra;
    const char* newWestern;
};

TEST_F(PropertiesTest, BuildYearPairTakesTheEraTextFromEitherColumn) {
    const QVariant null = vb::Null();
    const BuildYearCase cases[] = {
        {null, null, "", ""},
        {"", "", "", ""},
        {" H10/04 ", " 1999/05 ", "H10/04", "1999/05"},
        {"", "H10/04", "H10/04", "1998/04"},
        {"S50/03", " H10/04", "S50/03", "1975/03"},
        {"S50/00", "S50/00", "S50/00", "1975/00"},
        {"", "H03", "H03", "1991/00"},
        {"H10/04", "", "H10/04", ""},
        // A Western text in the era column keeps its year and month.
        {"2005/10", "H10/04", "2005/10", "2005/10"},
        // An era column that is no date: the Western column's own era text is converted.
        {"不明", "H10/04", "不明", "1998/04"},
        // Neither reads: the old Western text stays rather than nothing.
        {"不明", "H??", "不明", "H??"},
    };
    int number = 1;
    for (const BuildYearCase& c : cases)
        addProperty(number++, {{"和暦築年月", c.era}, {"西暦築年月", c.western}});

    EXPECT_EQ(core_.Do物件(kHandled), ProcedureResult::True);

    number = 1;
    for (const BuildYearCase& c : cases) {
        SCOPED_TRACE(number);
        EXPECT_EQ(newValue(number, "和暦築年月").toString(), QString::fromUtf8(c.newEra));
        EXPECT_EQ(newValue(number, "西暦築年月").toString(), QString::fromUtf8(c.newWestern));
        ++number;
    }
}

TEST_F(PropertiesTest, RowsArriveInNumberOrderAndReplaceTheNewTable) {
    for (int n : {30, 10, 20}) addProperty(n, {{"物件コード", QString::number(n)}});
    addRow(newDb_, kHandled, {{"物件番号", 99}});

    EXPECT_EQ(core_.Do物件(kHandled), ProcedureResult::True);

    jet::Recordset rows = newDb_.OpenRecordset("SELECT 物件番号,物件コード FROM T_取扱物件");
    QStringList order;
    for (; !rows.Eof(); rows.MoveNext()) order << rows.value("物件コード").toString();
    EXPECT_EQ(order, QStringList({"10", "20", "30"}));
    EXPECT_TRUE(log_.log().contains("【INFO】[cZelkDbConvertCore.Do物件(T_取扱物件)]"));
    EXPECT_TRUE(log_.log().contains("T_取扱物件 - count:3"));
    EXPECT_EQ(captions_->captions.value(0), "コンバート中 → 物件データ");
    EXPECT_EQ(details_->shown(), "[3 件中 3 件まで処理完了]");
    EXPECT_EQ(log_.result(), "");
}

TEST_F(PropertiesTest, EmptyOldTableEmptiesTheNewOne) {
    addRow(newDb_, kRetired, {{"物件番号", 5}});
    EXPECT_EQ(core_.Do物件(kRetired), ProcedureResult::True);
    EXPECT_EQ(count(newDb_, kRetired), 0);
    EXPECT_TRUE(log_.log().contains("T_不要物件 - count:0"));
}

// A row the new table refuses stops the table: the rows before it stay, the failure is recorded
// under the label without the key.
TEST_F(PropertiesTest, RefusedRowStopsTheTable) {
    addProperty(1);
    addProperty(2, {{"物件コード", "X"}});
    addProperty(3);
    newDb_.Execute("CREATE UNIQUE INDEX code ON T_取扱物件 (物件コード)");

    EXPECT_EQ(core_.Do物件(kHandled), ProcedureResult::False);

    // The third row repeats the first one's empty code.
    EXPECT_EQ(count(newDb_, kHandled), 2);
    EXPECT_TRUE(log_.result().startsWith("【Err.Number】"));
    EXPECT_EQ(log_.result().count("【Err.Number】"), 1);
    EXPECT_TRUE(log_.log().contains("【WARN】[cZelkDbConvertCore.Do物件]\r\n【Err.Number】"));
    EXPECT_FALSE(log_.log().contains("count:"));
    EXPECT_EQ(bar_->fills.back(), 100);
}

TEST_F(PropertiesTest, MissingOldTableFails) {
    oldDb_.Execute("DROP TABLE T_不要物件");
    EXPECT_EQ(core_.Do物件(kRetired), ProcedureResult::False);
    EXPECT_TRUE(log_.log().contains("【WARN】[cZelkDbConvertCore.Do物件]"));
}

TEST(PropertiesEdition, UnsetEditionRaises17) {
    cZelkDbConvertCore core;
    try {
        core.Do物件(kHandled);
        FAIL() << "no error";
    } catch (const vb::VbError& error) {
        EXPECT_EQ(error.number(), 17);
    }
}

struct YearMonthCase {
    const char* text;
    const char* expected;
};

TEST(FormatYearMonth, ReadsEraAndWesternTexts) {
    const YearMonthCase cases[] = {
        {"", ""},
        {"H10/04", "1998/04"},
        {"S50/00", "1975/00"},
        {"H1/12", "1989/12"},
        {"S64/01", "1989/01"},
        {"1998/04", "1998/04"},
        {"2000/04", "2000/04"},
        {"2005/10", "2005/10"},
        {"2000/00", "2000/00"},
        {"H20/10", "2008/10"},
        {"H10/00", "1998/00"},
        {"S50年00月", "1975/00"},
        // A year alone has the unset month; a day of zeros is no day.
        {"H03", "1991/00"},
        {"S50", "1975/00"},
        {"H10/04/00", "1998/04"},
        {"H10/00/00", "1998/00"},
        {"H10/0", "1998/00"},
        {"abc", ""},
    };
    for (const YearMonthCase& c : cases)
        EXPECT_EQ(cZelkDbConvertCore::FormatYearMonth(QString::fromUtf8(c.text)),
                  QString::fromUtf8(c.expected))
            << c.text;
}

}  // namespace

namespace {

// An old table without a column the new row reads: empty, it converts (no row asks for the column);
// with a row, the row fails on the missing column and the table is reported, as the lookup by name
// always did.
TEST_F(PropertiesTest, AnOldTableLackingAColumnFailsOnlyWhenARowNeedsIt) {
    oldDb_.Execute("DROP TABLE T_不要物件");
    oldDb_.Execute("CREATE TABLE T_不要物件 (物件番号 LONG, 物件コード TEXT(20))");
    EXPECT_EQ(core_.Do物件(kRetired), ProcedureResult::True);
    EXPECT_TRUE(log_.log().contains("T_不要物件 - count:0"));

    addProperty(1, {}, kRetired);
    EXPECT_EQ(core_.Do物件(kRetired), ProcedureResult::False);
    EXPECT_TRUE(log_.result().contains("3265"));
    EXPECT_EQ(count(newDb_, kRetired), 0);
}

}  // namespace
