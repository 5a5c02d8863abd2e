/*
 * Pins down how a saved search statement is turned into the form the new search builder produces.
 * The first part sends whole statements through TryConvert and Convert, which differ in how they
 * show that a statement could not be rewritten: one returns an empty optional, the other the saved
 * text. The later tests call the single steps on their own, namely the class pattern, pictures,
 * bus and walk, address, building age, EXISTS sub-queries and mobile addresses. When a
 * whole-statement row fails, those narrower tests help to find the step at fault.
 */
#include "dbconv/cBukkenSearchSqlConverter.h"
#include "platform/vb/VbError.h"
#include "tests/db/PrintQString.h"

#include <gtest/gtest.h>

namespace {

// The age in months, counted from the year and month of building to now. A value that is Null,
// empty or not seven characters long counts as 1900/01, and a month of 00 becomes 01, so 1998/00
// is read as 1998/01. The text ends with a blank and without an operator, so the tests can append
// theirs directly.
const QString kAgeHead = QStringLiteral(
    "DATEDIFF('m',FORMAT(IIF(西暦築年月 IS NULL OR 西暦築年月 = '' , '1900/01', IIF(LEN(西暦築年月) <> 7 "
    ",'1900/01' ,IIF(RIGHT(西暦築年月, 2) = '00', LEFT(西暦築年月, 4) & '/01' , "
    "西暦築年月))),'YYYY/MM'),Now) ");

// Builds a 29-character picture pattern with one fixed mark. In a Jet LIKE, # stands for any one
// digit, so the other slots stay open. The position counts from 1 and has to lie between 1 and 29:
// photoPattern(5, '1') puts the mark at index 4, after four # signs.
QString photoPattern(int position, QChar mark) {
    QString pattern(29, QLatin1Char('#'));
    pattern[position - 1] = mark;
    return pattern;
}

// A saved statement, the statement stored for it, and whether it is kept as it was (with a warning).
struct Rewrite {
    QString saved;
    QString stored;  // empty: kept
};

// The empty text can serve as the mark for a kept statement because no row in the table expects an
// empty rewrite.
Rewrite kept(const QString& saved) {
    return {saved, QString()};
}

// The marker takes IN or Not IN. The two slots are positions 3 (種類=1, 表示順=2) and 5 (種類=2, 表示順=1)
// of the pattern, so asking for neither picture puts a 0 at both, giving ##0#0 and then open
// slots.
const QString kPhotoOr = QStringLiteral(
    "(物件番号 %1 (SELECT 物件番号 FROM 画像マスタ WHERE (種類=1 AND 表示順=2) OR (種類=2 AND 表示順=1)))");

// A rewrite drops ORDER BY and moves the kind or class behind the other conditions, so 種別=1 AND
// 住所1 LIKE '%x%' ends in 住所1&住所2 LIKE '%x%' AND 種別=1. That move keeps the meaning only where the
// condition is joined to the rest by AND. In 種別=1 AND 賃料<10 OR 面積>20 the kind limits the first
// half alone, so the row is kept. On T_不要物件 the classes are taken from 1 to 3: <>1 leaves 2 and 3,
// and all three together need no class condition.
const Rewrite kRewrites[] = {
    {"SELECT * FROM T_取扱物件 WHERE 種別=1 AND 住所1 LIKE '%x%' ORDER BY 物件番号",
     "SELECT 物件番号,物件分類 FROM T_取扱物件 WHERE 住所1&住所2 LIKE '%x%' AND 種別=1"},
    {"SELECT * FROM T_不要物件 WHERE (物件分類=1 OR 物件分類=2) AND 賃料<10",
     "SELECT 物件番号,物件分類 FROM T_不要物件 WHERE 賃料<10 AND (物件分類=1 OR 物件分類=2)"},
    {"SELECT * FROM T_不要物件 WHERE 物件分類<>0 AND 賃料<10",
     "SELECT 物件番号,物件分類 FROM T_不要物件 WHERE 賃料<10"},
    // Class 0 alone turns the search to the current listings.
    {"SELECT * FROM T_不要物件 WHERE 物件分類=0 AND 賃料<10",
     "SELECT 物件番号,物件分類 FROM T_取扱物件 WHERE 賃料<10"},
    {"SELECT * FROM T_取扱物件", "SELECT 物件番号,物件分類 FROM T_取扱物件"},
    {"SELECT * FROM 顧客マスタ WHERE 年齢<30", "SELECT * FROM 顧客マスタ WHERE 年齢<30"},
    // A class compared with no number keeps the saved statement.
    kept("SELECT * FROM T_不要物件 WHERE 物件分類=x"),
    {"SELECT * FROM T_取扱物件 WHERE 元付業者No=3",
     "SELECT 物件番号,物件分類 FROM T_取扱物件 LEFT JOIN Q_元付業者 ON "
     "T_取扱物件.元付業者No=Q_元付業者.元付業者番号 WHERE 元付業者No=3"},
    // Line breaks and tabs part words as blanks do.
    {"SELECT * FROM T_取扱物件\r\nWHERE 賃料<10\r\nAND 種別=1\r\nORDER BY 物件番号",
     "SELECT 物件番号,物件分類 FROM T_取扱物件 WHERE 賃料<10 AND 種別=1"},
    {"SELECT * FROM T_取扱物件\nWHERE 種別=2\tAND 賃料<10\rAND 面積>20",
     "SELECT 物件番号,物件分類 FROM T_取扱物件 WHERE 賃料<10 AND 面積>20 AND 種別=2"},
    // ... but not inside a literal.
    {"SELECT * FROM T_取扱物件 WHERE 物件名 LIKE '%a\tb%'\tAND 種別=2",
     "SELECT 物件番号,物件分類 FROM T_取扱物件 WHERE 物件名 LIKE '%a\tb%' AND 種別=2"},
    // A kind in parentheses, behind its table name or with blanks around "=" is carried over.
    {"SELECT * FROM T_取扱物件 WHERE 賃料<10 AND (種別=1)",
     "SELECT 物件番号,物件分類 FROM T_取扱物件 WHERE 賃料<10 AND 種別=1"},
    {"SELECT * FROM T_取扱物件 WHERE 賃料<10 AND T_取扱物件.種別=2",
     "SELECT 物件番号,物件分類 FROM T_取扱物件 WHERE 賃料<10 AND 種別=2"},
    {"SELECT * FROM T_取扱物件 WHERE 種別 = 1 AND 賃料<10",
     "SELECT 物件番号,物件分類 FROM T_取扱物件 WHERE 賃料<10 AND 種別=1"},
    {"SELECT * FROM T_取扱物件 WHERE 賃料<10 AND バス停種別=1",
     "SELECT 物件番号,物件分類 FROM T_取扱物件 WHERE 賃料<10 AND バス停種別=1"},
    // Kinds the builder cannot put back as one "種別=n".
    kept("SELECT * FROM T_取扱物件 WHERE (種別 = 0 OR 種別 = 1) AND 賃料<10"),
    kept("SELECT * FROM T_取扱物件 WHERE 種別 =1 OR 種別 =2"),
    kept("SELECT * FROM T_取扱物件 WHERE 種別<>1 AND 賃料<10"),
    kept("SELECT * FROM T_取扱物件 WHERE (種別=0 OR 種別=1) AND 賃料<10"),
    kept("SELECT * FROM T_取扱物件 WHERE 種別=0 OR 種別=1"),
    kept("SELECT * FROM T_取扱物件 WHERE 種別=1 AND 賃料<10 OR 面積>20"),
    kept("SELECT * FROM T_取扱物件 WHERE (種別=1 AND 賃料<10)"),
    kept("SELECT * FROM T_取扱物件 WHERE 種別=1 AND 種別=2"),
    kept("SELECT * FROM T_取扱物件 WHERE 種別=3"),
    kept("SELECT * FROM T_取扱物件 WHERE 物件番号 IN (SELECT 物件番号 FROM T_取扱物件 WHERE 種別=1)"),
    // Classes are carried where one of the builder's patterns admits the same ones.
    {"SELECT * FROM T_不要物件 WHERE 物件分類<>1 AND 賃料<10",
     "SELECT 物件番号,物件分類 FROM T_不要物件 WHERE 賃料<10 AND (物件分類=2 OR 物件分類=3)"},
    {"SELECT * FROM T_不要物件 WHERE 物件分類<3",
     "SELECT 物件番号,物件分類 FROM T_不要物件 WHERE (物件分類=1 OR 物件分類=2)"},
    {"SELECT * FROM T_不要物件 WHERE 賃料<10 AND 物件分類>1",
     "SELECT 物件番号,物件分類 FROM T_不要物件 WHERE 賃料<10 AND (物件分類=2 OR 物件分類=3)"},
    {"SELECT * FROM T_不要物件 WHERE (物件分類=1 OR 物件分類=2 OR 物件分類=3) AND 賃料<10",
     "SELECT 物件番号,物件分類 FROM T_不要物件 WHERE 賃料<10"},
    kept("SELECT * FROM T_不要物件 WHERE 物件分類=2 AND 賃料<10 OR 面積>20"),
    kept("SELECT * FROM T_不要物件 WHERE (物件分類=0 OR 物件分類=1) AND 賃料<10"),
    kept("SELECT * FROM T_取扱物件 WHERE 物件分類=2"),
    kept("SELECT * FROM T_不要物件 WHERE 物件番号 IN (SELECT 物件番号 FROM T_取扱物件 WHERE 賃料<10)"),
    // Pictures: slots joined by OR are "any of them", which one pattern cannot say; "none of them" it can.
    kept("SELECT * FROM T_取扱物件 WHERE " + kPhotoOr.arg("IN")),
    {"SELECT * FROM T_取扱物件 WHERE " + kPhotoOr.arg("Not IN"),
     "SELECT 物件番号,物件分類 FROM T_取扱物件 WHERE 画像有無コード LIKE '##0#0########################'"},
    // A picture group inside one more pair of parentheses keeps its own.
    {"SELECT * FROM T_取扱物件 WHERE 賃料<10 AND ((物件番号 IN (SELECT 物件番号 FROM 画像マスタ WHERE 種類=2 "
     "AND "
     "表示順=1)))",
     "SELECT 物件番号,物件分類 FROM T_取扱物件 WHERE 賃料<10 AND (画像有無コード LIKE '" +
         photoPattern(5, '1') + "')"},
    // Keywords and column names inside a literal are text.
    {"SELECT * FROM T_取扱物件 WHERE 物件名 LIKE '%ORDER BY%' ORDER BY 物件番号",
     "SELECT 物件番号,物件分類 FROM T_取扱物件 WHERE 物件名 LIKE '%ORDER BY%'"},
    {"SELECT * FROM T_取扱物件 WHERE 物件名 LIKE '%WHERE 種別=1 GROUP BY%' AND 賃料<10",
     "SELECT 物件番号,物件分類 FROM T_取扱物件 WHERE 物件名 LIKE '%WHERE 種別=1 GROUP BY%' AND 賃料<10"},
    // A lower-case "where" before a building age.
    {"SELECT * FROM T_取扱物件 where " + kAgeHead + "< 24",
     "SELECT 物件番号,物件分類 FROM T_取扱物件 WHERE " + kAgeHead + "<= 24"},
};

TEST(SavedSearches, AreRewrittenForTheBuilderOrKeptWithAWarning) {
    for (const Rewrite& r : kRewrites) {
        SCOPED_TRACE(r.saved.toStdString());
        // TryConvert tells a kept statement from a rewritten one, which Convert cannot do, since
        // its answer for a kept statement is just the saved text. Both are checked on the same row
        // so that they cannot drift apart.
        const std::optional<QString> rewritten = cBukkenSearchSqlConverter::TryConvert(r.saved);
        EXPECT_EQ(rewritten, r.stored.isEmpty() ? std::nullopt : std::optional<QString>(r.stored));
        EXPECT_EQ(cBukkenSearchSqlConverter::Convert(r.saved), r.stored.isEmpty() ? r.saved : r.stored);
    }
}

// Naming no property table is no failure: there is nothing to rewrite.
TEST(SavedSearches, WithoutAPropertyTableAreNoFailure) {
    EXPECT_EQ(cBukkenSearchSqlConverter::TryConvert("SELECT * FROM 顧客マスタ"),
              QString("SELECT * FROM 顧客マスタ"));
    // An empty statement gives an optional that holds an empty string, which is not the same as an
    // empty optional: the latter would count as a failed rewrite.
    EXPECT_EQ(cBukkenSearchSqlConverter::TryConvert(QString()), QString());
}

// The pattern that admits the same classes; kKept where none does and the statement is kept.
TEST(ClassPattern, FollowsTheAdmittedClasses) {
    // Lies outside the real results, which run from -1 (no property table) to 7, so it cannot be
    // mistaken for one of them.
    constexpr int kKept = -2;
    // Patterns 1 to 3 stand for that single class, 4 for classes 1 and 2, 5 for 1 and 3, 6 for 2
    // and 3, and 7 for all three; 0 is class 0, the current listings. Conditions joined by AND
    // narrow the set: <>1 AND <>2 takes 1 and 2 out of 1, 2, 3 and leaves 3, so pattern 3. =1 AND
    // =2 leaves nothing, and no pattern says that. Class 0 mixed with class 1, or a statement
    // naming both tables, has no pattern either.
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
        {"WHERE 物件分類=1 OR 物件分類=2 OR 物件分類=3", "T_不要物件", 7},
        {"WHERE 物件分類<>0", "T_不要物件", 7},
        {"WHERE 物件分類<>1", "T_不要物件", 6},
        {"WHERE 物件分類<3", "T_不要物件", 4},
        {"WHERE 物件分類>1", "T_不要物件", 6},
        {"WHERE 物件分類<=1 AND 賃料<10", "T_不要物件", 1},
        {"WHERE 物件分類<>1 AND 物件分類<>2", "T_不要物件", 3},
        {"WHERE 賃料<10", "T_不要物件", 7},
        {"WHERE 物件分類=0", "T_不要物件", 0},
        {"WHERE 物件分類=0 OR 物件分類=1", "T_不要物件", kKept},
        {"WHERE 物件分類=5", "T_不要物件", kKept},
        {"WHERE 物件分類=1 AND 物件分類=2", "T_不要物件", kKept},
        {"WHERE 物件分類 IN (1,2)", "T_不要物件", kKept},
        {"WHERE 物件分類=0", "T_取扱物件", 0},
        {"WHERE 物件分類=2", "T_取扱物件", kKept},
        {"WHERE 賃料<10", "T_取扱物件 UNION SELECT * FROM T_不要物件", kKept},
        {"", "顧客マスタ", -1},
        {"", "", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const QString where = QString::fromUtf8(c.where);
        const QString sql = QString::fromUtf8(c.sql);
        // GetClassPattern reports a set without a pattern by throwing, so a caller has to be ready
        // for VbError. There is no return value for that case.
        if (c.pattern == kKept)
            EXPECT_THROW(cBukkenSearchSqlConverter::GetClassPattern(where, sql), vb::VbError);
        else
            EXPECT_EQ(cBukkenSearchSqlConverter::GetClassPattern(where, sql), c.pattern);
    }
}

// The picture sub-query becomes a test on one code column: 種類=2 with 表示順=1 is position 5, marked 1
// for IN and 0 for Not IN.
TEST(ConditionForms, AreRewrittenOneByOne) {
    const QString photo =
        QStringLiteral("(物件番号 IN (SELECT 物件番号 FROM 画像マスタ WHERE (種類=2 AND 表示順=1)))");
    const QString notPhoto =
        QStringLiteral("(物件番号 Not IN (SELECT 物件番号 FROM 画像マスタ WHERE (種類=2 AND 表示順=1)))");
    // The published flag has no place in the pattern, so it has to come out as a second condition
    // on 画像公開方式. Its OR is in parentheses, because without them the AND before it would bind to
    // the first half alone.
    const QString published = QStringLiteral(
        "(物件番号 IN (SELECT 物件番号 FROM 画像マスタ WHERE (種類=2 AND 表示順=1 AND 画像マスタ.画像公開 = "
        "1)))");
    EXPECT_EQ(cBukkenSearchSqlConverter::ConvertPhotoCondition(photo),
              "画像有無コード LIKE '" + photoPattern(5, '1') + "'");
    EXPECT_EQ(cBukkenSearchSqlConverter::ConvertPhotoCondition(notPhoto),
              "画像有無コード LIKE '" + photoPattern(5, '0') + "'");
    EXPECT_EQ(cBukkenSearchSqlConverter::ConvertPhotoCondition(published),
              "画像有無コード LIKE '" + photoPattern(5, '1') + "' AND (画像公開方式=2 OR 画像公開方式=3)");
    // In SQL a comparison with Null is never true, so バス<=0 by itself would miss rows without a
    // bus time; the added IS NULL brings them in. Its parentheses keep the OR away from the AND
    // that follows. 徒歩>-1 turns into a plain test for a value being present.
    EXPECT_EQ(cBukkenSearchSqlConverter::ConvertBusWalkCondition("WHERE バス<=0 AND 徒歩<=10 AND 徒歩>-1"),
              "WHERE (バス<=0 OR バス IS NULL) AND 徒歩<=10 AND 徒歩 IS NOT NULL");
    EXPECT_EQ(cBukkenSearchSqlConverter::ConvertAddressCondition("WHERE 住所1 LIKE '%a%'"),
              "WHERE 住所1&住所2 LIKE '%a%'");
}

// A limit of 24 months turns from < to <=, while 12 stays strict. The rent condition behind the
// age also contains a <, and it has to come through unchanged whether AND or OR joins it.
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

// The second argument is the class pattern and decides the outer table that the sub-query is tied
// to: 0 gives T_取扱物件, 1 gives T_不要物件. Tying it to the wrong table would leave the sub-query naming
// a table that the statement does not select from.
TEST(ConditionForms, MapAndPriceSubQueriesBecomeExists) {
    const QString map = QStringLiteral(
        "WHERE 物件番号 IN ((SELECT Q_取扱物件緯度経度.物件番号 FROM Q_取扱物件緯度経度 WHERE "
        "GoogleMap公開=True ))");
    EXPECT_EQ(
        cBukkenSearchSqlConverter::ConvertExistsConditions(map, 0),
        "WHERE (EXISTS (SELECT * FROM 緯度経度マスタ WHERE 緯度経度マスタ.物件ID=T_取扱物件.物件番号 AND "
        "GoogleMap公開=TRUE))");
    // QString::replace changes the string in place, so it works on a copy. The replacement also
    // turns the query name into its 不要物件 counterpart, as a statement for the other table would
    // have it.
    QString unneeded = map;
    unneeded.replace("取扱物件", "不要物件");
    EXPECT_EQ(
        cBukkenSearchSqlConverter::ConvertExistsConditions(unneeded, 1),
        "WHERE (EXISTS (SELECT * FROM 緯度経度マスタ WHERE 緯度経度マスタ.物件ID=T_不要物件.物件番号 AND "
        "GoogleMap公開=TRUE))");
    // Asking for 物件No IS NULL means asking for properties without a price row. The new form says
    // so with NOT EXISTS and needs no condition beyond the link between the two tables.
    const QString noPrice = QStringLiteral(
        "WHERE 物件番号 IN ((SELECT Q_取扱物件価格履歴.物件番号 FROM Q_取扱物件価格履歴 WHERE 物件No IS "
        "NULL))");
    EXPECT_EQ(
        cBukkenSearchSqlConverter::ConvertExistsConditions(noPrice, 0),
        "WHERE (NOT EXISTS (SELECT * FROM 価格履歴マスタ WHERE 価格履歴マスタ.物件No=T_取扱物件.物件番号))");
}

// Convert must hand these back letter for letter and must not throw. In the first two the
// parentheses of the picture sub-query do not pair, the third has the walk limits with >-1 ahead
// of <=5, and the last compares the class with something that is no number.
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

// The two added comparisons go inside the parentheses of the first, so the OR cannot spread to
// other conditions, and the search text is repeated for each column. ORDER BY stays here, unlike
// in the property searches. The second statement, on a property table and without a like, comes
// back unchanged.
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
