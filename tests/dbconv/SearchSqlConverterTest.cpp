#include "dbconv/cBukkenSearchSqlConverter.h"
#include "tests/db/PrintQString.h"

#include <gtest/gtest.h>

namespace {

struct Rewrite {
    const char* saved;
    const char* rewritten;
};

const QString kAgeHead = QStringLiteral(
    "DATEDIFF('m',FORMAT(IIF(西暦築年月 IS NULL OR 西暦築年月 = '' , '1900/01', IIF(LEN(西暦築年月) <> 7 "
    ",'1900/01' ,IIF(RIGHT(西暦築年月, 2) = '00', LEFT(西暦築年月, 4) & '/01' , "
    "西暦築年月))),'YYYY/MM'),Now) ");

QString photoPattern(int position, QChar mark) {
    QString pattern(29, QLatin1Char('#'));
    pattern[position - 1] = mark;
    return pattern;
}

class WholeStatements : public ::testing::TestWithParam<Rewrite> {};

TEST_P(WholeStatements, AreRewrittenForTheBuilder) {
    EXPECT_EQ(cBukkenSearchSqlConverter::Convert(QString::fromUtf8(GetParam().saved)),
              QString::fromUtf8(GetParam().rewritten));
}

INSTANTIATE_TEST_SUITE_P(
    SavedSearches, WholeStatements,
    ::testing::Values(
        Rewrite{"SELECT * FROM T_取扱物件 WHERE 種別=1 AND 住所1 LIKE '%x%' ORDER BY 物件番号",
                "SELECT 物件番号,物件分類 FROM T_取扱物件 WHERE 住所1&住所2 LIKE '%x%' AND 種別=1"},
        Rewrite{"SELECT * FROM T_不要物件 WHERE (物件分類=1 OR 物件分類=2) AND 賃料<10",
                "SELECT 物件番号,物件分類 FROM T_不要物件 WHERE 賃料<10 AND (物件分類=1 OR 物件分類=2)"},
        Rewrite{"SELECT * FROM T_不要物件 WHERE 物件分類<>0 AND 賃料<10",
                "SELECT 物件番号,物件分類 FROM T_不要物件 WHERE 賃料<10"},
        // Class 0 among the admitted classes turns the search to the current listings.
        Rewrite{"SELECT * FROM T_不要物件 WHERE 物件分類=0 AND 賃料<10",
                "SELECT 物件番号,物件分類 FROM T_取扱物件 WHERE 賃料<10"},
        Rewrite{"SELECT * FROM T_取扱物件", "SELECT 物件番号,物件分類 FROM T_取扱物件"},
        Rewrite{"SELECT * FROM 顧客マスタ WHERE 年齢<30", "SELECT * FROM 顧客マスタ WHERE 年齢<30"},
        // A non-digit after the class comparison keeps the saved statement.
        Rewrite{"SELECT * FROM T_不要物件 WHERE 物件分類=x", "SELECT * FROM T_不要物件 WHERE 物件分類=x"},
        Rewrite{"SELECT * FROM T_取扱物件 WHERE 元付業者No=3",
                "SELECT 物件番号,物件分類 FROM T_取扱物件 LEFT JOIN Q_元付業者 ON "
                "T_取扱物件.元付業者No=Q_元付業者.元付業者番号 WHERE 元付業者No=3"},
        // Line breaks and tabs part words as blanks do.
        Rewrite{"SELECT * FROM T_取扱物件\r\nWHERE 賃料<10\r\nAND 種別=1\r\nORDER BY 物件番号",
                "SELECT 物件番号,物件分類 FROM T_取扱物件 WHERE 賃料<10 AND 種別=1"},
        Rewrite{"SELECT * FROM T_取扱物件\nWHERE 種別=2\tAND 賃料<10\rAND 面積>20",
                "SELECT 物件番号,物件分類 FROM T_取扱物件 WHERE 賃料<10 AND 面積>20 AND 種別=2"},
        // A kind in parentheses or behind its table name is carried over, not dropped.
        Rewrite{"SELECT * FROM T_取扱物件 WHERE 賃料<10 AND (種別=1)",
                "SELECT 物件番号,物件分類 FROM T_取扱物件 WHERE 賃料<10 AND 種別=1"},
        Rewrite{"SELECT * FROM T_取扱物件 WHERE 賃料<10 AND T_取扱物件.種別=2",
                "SELECT 物件番号,物件分類 FROM T_取扱物件 WHERE 賃料<10 AND 種別=2"},
        Rewrite{"SELECT * FROM T_取扱物件 WHERE 賃料<10 AND バス停種別=1",
                "SELECT 物件番号,物件分類 FROM T_取扱物件 WHERE 賃料<10 AND バス停種別=1"}));

// Kind conditions that the builder cannot put back as one "種別=n" keep the saved statement.
TEST(KindConditions, ThatCannotBeCarriedOverKeepTheStatement) {
    const char* const kept[] = {
        "SELECT * FROM T_取扱物件 WHERE 種別<>1 AND 賃料<10",
        "SELECT * FROM T_取扱物件 WHERE (種別=0 OR 種別=1) AND 賃料<10",
        "SELECT * FROM T_取扱物件 WHERE 種別=0 OR 種別=1",
        "SELECT * FROM T_取扱物件 WHERE 種別=1 AND 賃料<10 OR 面積>20",
        "SELECT * FROM T_取扱物件 WHERE (種別=1 AND 賃料<10)",
        "SELECT * FROM T_取扱物件 WHERE 種別=1 AND 種別=2",
        "SELECT * FROM T_取扱物件 WHERE 種別=3",
        "SELECT * FROM T_取扱物件 WHERE 物件番号 IN (SELECT 物件番号 FROM T_取扱物件 WHERE 種別=1)",
    };
    for (const char* sql : kept) {
        EXPECT_EQ(cBukkenSearchSqlConverter::TryConvert(QString::fromUtf8(sql)), std::nullopt) << sql;
        EXPECT_EQ(cBukkenSearchSqlConverter::Convert(QString::fromUtf8(sql)), QString::fromUtf8(sql)) << sql;
    }
    // Naming no property table is no failure: there is nothing to rewrite.
    EXPECT_EQ(cBukkenSearchSqlConverter::TryConvert("SELECT * FROM 顧客マスタ"),
              QString("SELECT * FROM 顧客マスタ"));
    EXPECT_EQ(cBukkenSearchSqlConverter::TryConvert(QString()), QString());
}

TEST(ClassPattern, FollowsTheAdmittedClasses) {
    const struct {
        const char* where;
        const char* sql;
        int pattern;
    } cases[] = {
        {"WHERE 物件分類=1", "T_不要物件", 1},
        {"WHERE 物件分類= 3", "T_不要物件", 3},
        {"WHERE 物件分類=2 OR 物件分類=1", "T_不要物件", 4},
        {"WHERE 物件分類=1 OR 物件分類=3", "T_不要物件", 5},
        {"WHERE 物件分類=3 OR 物件分類=2", "T_不要物件", 6},
        {"WHERE 物件分類=1 OR 物件分類=2 OR 物件分類=3", "T_不要物件", 4},
        {"WHERE 物件分類<>0", "T_不要物件", 7},
        {"WHERE 物件分類=2", "T_取扱物件", 0},
        {"", "顧客マスタ", -1},
        {"", "", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(
            cBukkenSearchSqlConverter::GetClassPattern(QString::fromUtf8(c.where), QString::fromUtf8(c.sql)),
            c.pattern);
    }
}

TEST(ConditionForms, AreRewrittenOneByOne) {
    const QString photo =
        QStringLiteral("(物件番号 IN (SELECT 物件番号 FROM 画像マスタ WHERE 種類=2 AND 表示順=1)))");
    const QString notPhoto =
        QStringLiteral("(物件番号 Not IN (SELECT 物件番号 FROM 画像マスタ WHERE 種類=2 AND 表示順=1)))");
    const QString published = QStringLiteral(
        "(物件番号 IN (SELECT 物件番号 FROM 画像マスタ WHERE 種類=2 AND 表示順=1 AND 画像マスタ.画像公開 = "
        "1)))");
    EXPECT_EQ(cBukkenSearchSqlConverter::ConvertPhotoCondition(photo),
              "画像有無コード LIKE '" + photoPattern(5, '1') + "'");
    EXPECT_EQ(cBukkenSearchSqlConverter::ConvertPhotoCondition(notPhoto),
              "画像有無コード LIKE '" + photoPattern(5, '0') + "'");
    EXPECT_EQ(cBukkenSearchSqlConverter::ConvertPhotoCondition(published),
              "画像有無コード LIKE '" + photoPattern(5, '1') + "' AND (画像公開方式=2 OR 画像公開方式=3)");
    EXPECT_EQ(cBukkenSearchSqlConverter::ConvertBusWalkCondition("WHERE バス<=0 AND 徒歩<=10 AND 徒歩>-1"),
              "WHERE (バス<=0 OR バス IS NULL) AND 徒歩<=10 AND 徒歩 IS NOT NULL");
    EXPECT_EQ(cBukkenSearchSqlConverter::ConvertAddressCondition("WHERE 住所1 LIKE '%a%'"),
              "WHERE 住所1&住所2 LIKE '%a%'");
}

TEST(ConditionForms, BuildingAgeBecomesInclusiveExceptForTwelveMonths) {
    const struct {
        const char* tail;
        const char* op;
    } cases[] = {{"24 AND 賃料<5", "<= "}, {"12 AND 賃料<5", "< "}, {"24 OR 賃料<5", "<= "}};
    for (const auto& c : cases) {
        const QString where = "WHERE " + kAgeHead + "< " + QString::fromUtf8(c.tail);
        EXPECT_EQ(cBukkenSearchSqlConverter::ConvertBuildAgeCondition(where),
                  "WHERE " + kAgeHead + QString::fromUtf8(c.op) + QString::fromUtf8(c.tail));
    }
}

TEST(ConditionForms, MapAndPriceSubQueriesBecomeExists) {
    const QString map = QStringLiteral(
        "WHERE 物件番号 IN ((SELECT Q_取扱物件緯度経度.物件番号 FROM Q_取扱物件緯度経度 WHERE "
        "GoogleMap公開=True ))");
    EXPECT_EQ(
        cBukkenSearchSqlConverter::ConvertExistsConditions(map, 0),
        "WHERE (EXISTS (SELECT * FROM 緯度経度マスタ WHERE 緯度経度マスタ.物件ID=T_取扱物件.物件番号 AND "
        "GoogleMap公開=TRUE))");
    QString unneeded = map;
    unneeded.replace("取扱物件", "不要物件");
    EXPECT_EQ(
        cBukkenSearchSqlConverter::ConvertExistsConditions(unneeded, 1),
        "WHERE (EXISTS (SELECT * FROM 緯度経度マスタ WHERE 緯度経度マスタ.物件ID=T_不要物件.物件番号 AND "
        "GoogleMap公開=TRUE))");
    const QString noPrice = QStringLiteral(
        "WHERE 物件番号 IN ((SELECT Q_取扱物件価格履歴.物件番号 FROM Q_取扱物件価格履歴 WHERE 物件No IS "
        "NULL))");
    EXPECT_EQ(
        cBukkenSearchSqlConverter::ConvertExistsConditions(noPrice, 0),
        "WHERE (NOT EXISTS (SELECT * FROM 価格履歴マスタ WHERE 価格履歴マスタ.物件No=T_取扱物件.物件番号))");
}

TEST(ConditionForms, UnreadableFormsKeepTheSavedStatement) {
    const char* unreadable[] = {
        "SELECT * FROM T_取扱物件 WHERE (物件番号 IN (SELECT 物件番号 FROM 画像マスタ WHERE 種類=2 AND "
        "表示順=1)",
        "SELECT * FROM T_取扱物件 WHERE (物件番号 IN (SELECT 物件番号 FROM 画像マスタ WHERE 種類=7 AND "
        "表示順=1)))",
        "SELECT * FROM T_取扱物件 WHERE 賃料<1 AND 徒歩>-1 AND 徒歩<=5",
        "SELECT * FROM T_不要物件 WHERE 物件分類<>x",
    };
    for (const char* sql : unreadable)
        EXPECT_EQ(cBukkenSearchSqlConverter::Convert(sql), QString::fromUtf8(sql));
}

TEST(MobileEmail, WidensTheFirstAddressToAllThree) {
    EXPECT_EQ(
        cBukkenSearchSqlConverter::ConvertMobileEmail(
            "SELECT * FROM 顧客マスタ WHERE (携帯Email like 'a%') ORDER BY 顧客番号"),
        "SELECT * FROM 顧客マスタ WHERE (携帯Email like 'a%' OR 携帯Email2 like 'a%' OR 携帯Email3 like "
        "'a%') ORDER BY 顧客番号");
    EXPECT_EQ(cBukkenSearchSqlConverter::ConvertMobileEmail("SELECT * FROM T_取扱物件 WHERE 携帯Email"),
              "SELECT * FROM T_取扱物件 WHERE 携帯Email");
}

}  // namespace
