/*
 * Exercises the check that decides whether a rewritten search may be stored. Each row of the main
 * table pairs the conditions before and after conversion with the kind, the class pattern and the
 * finished statement, and says whether they agree. The second test hands over a statement with
 * nothing to compare it against, so it can judge form but not lost conditions. Both entry points
 * answer with a fault, and an empty answer is the accepting one.
 */
#include "dbconv/SavedSearchCheck.h"
#include "tests/db/PrintQString.h"

#include <gtest/gtest.h>

namespace {

const QString kSelect = QStringLiteral("SELECT 物件番号,物件分類 FROM T_取扱物件");
const QString kSelectOthers = QStringLiteral("SELECT 物件番号,物件分類 FROM T_不要物件");
// Carries a WHERE of its own and names T_取扱物件, so it serves both the nested-keyword row and the
// row in which the table name has to change.
const QString kMap = QStringLiteral(
    "(EXISTS (SELECT * FROM 緯度経度マスタ WHERE 緯度経度マスタ.物件ID=T_取扱物件.物件番号 AND "
    "GoogleMap公開=TRUE))");
const QString kPhoto = QStringLiteral("画像有無コード LIKE '####1########################'");

struct Case {
    const char* what;
    SavedSearchRewrite rewrite;
    bool stored;
};

// Uses one text for the conditions before and after conversion. Rows where conversion changes the
// text, such as a picture sub-query turned into a LIKE pattern, fill the struct directly with two
// different ones.
SavedSearchRewrite rewrite(const QString& conditions, int kind, int pattern, const QString& statement) {
    return {conditions, conditions, kind, pattern, statement};
}

// Kind 1 must come back as a trailing 種別=1, while kind 3 expects none. Pattern 0 goes with T_取扱物件,
// pattern 2 with T_不要物件 plus 物件分類=2. The precedence row shows how moving a condition alters the
// result: a property of class 1, rent 50 and area 30 meets 物件分類=2 AND 賃料<10 OR 面積>20 through its
// area, but fails 賃料<10 OR 面積>20 AND 物件分類=2, because AND binds before OR.
const Case kCases[] = {
    {"conditions carried, kind after them",
     rewrite("WHERE 賃料<10 AND 種別=1", 1, 0, kSelect + " WHERE 賃料<10 AND 種別=1"), true},
    {"class on the table of its pattern",
     rewrite("WHERE 物件分類=2 AND 賃料<10", 3, 2, kSelectOthers + " WHERE 賃料<10 AND 物件分類=2"), true},
    {"table words of a carried condition follow the class",
     rewrite("WHERE " + kMap, 3, 7, kSelectOthers + " WHERE " + QString(kMap).replace("取扱", "不要")), true},
    {"a sub-query's WHERE is its own", rewrite("WHERE " + kMap, 3, 0, kSelect + " WHERE " + kMap), true},
    {"keywords and parentheses inside a literal are text",
     rewrite("WHERE 物件名 LIKE '%ORDER BY% WHERE (' AND 賃料<10", 3, 0,
             kSelect + " WHERE 物件名 LIKE '%ORDER BY% WHERE (' AND 賃料<10"),
     true},
    {"the AND of a BETWEEN joins nothing",
     rewrite("WHERE 賃料 BETWEEN 5 AND 10 AND 種別=1", 1, 0,
             kSelect + " WHERE 賃料 BETWEEN 5 AND 10 AND 種別=1"),
     true},
    {"grouping carried",
     rewrite("WHERE 賃料<10 GROUP BY 物件番号", 3, 0, kSelect + " WHERE 賃料<10 GROUP BY 物件番号"), true},
    {"no conditions", rewrite(QString(), 3, 0, kSelect), true},
    {"only the builder's own",
     rewrite("WHERE 物件分類=1", 0, 1, kSelectOthers + " WHERE 種別=0 AND 物件分類=1"), true},
    {"the picture pattern is a new literal",
     {"WHERE (物件番号 IN (SELECT 物件番号 FROM 画像マスタ WHERE (種類=2 AND 表示順=1)))", "WHERE " + kPhoto,
      3, 0, kSelect + " WHERE " + kPhoto},
     true},

    {"a parenthesis left open",
     {"WHERE ((物件番号 IN (SELECT 物件番号 FROM 画像マスタ WHERE 種類=2 AND 表示順=1)))", "WHERE (" + kPhoto,
      3, 0, kSelect + " WHERE (" + kPhoto},
     false},
    {"a literal cut",
     {"WHERE 物件名 LIKE '%ORDER BY%'", "WHERE 物件名 LIKE '%ORDER BY%'", 3, 0,
      kSelect + " WHERE 物件名 LIKE '"},
     false},
    {"two WHEREs", rewrite("WHERE where 賃料<10", 3, 0, kSelect + " WHERE where 賃料<10"), false},
    {"a WHERE without conditions", rewrite(QString(), 3, 0, kSelect + " WHERE"), false},
    {"precedence changed",
     rewrite("WHERE 物件分類=2 AND 賃料<10 OR 面積>20", 3, 2,
             kSelectOthers + " WHERE 賃料<10 OR 面積>20 AND 物件分類=2"),
     false},
    {"a kind left among the conditions narrows them",
     rewrite("WHERE (種別 = 0 OR 種別 = 1) AND 賃料<10", 1, 0,
             kSelect + " WHERE (種別 = 0 OR 種別 = 1) AND 賃料<10 AND 種別=1"),
     false},
    {"a condition dropped", rewrite("WHERE 賃料<10 AND 面積>20", 3, 0, kSelect + " WHERE 賃料<10"), false},
    {"the kind not put back", rewrite("WHERE 種別=1", 1, 0, kSelect), false},
    {"the grouping dropped", rewrite("WHERE 賃料<10 GROUP BY 物件番号", 3, 0, kSelect + " WHERE 賃料<10"),
     false},
    {"a literal changed",
     {"WHERE 物件名 LIKE '%a\tb%'", "WHERE 物件名 LIKE '%a b%'", 3, 0,
      kSelect + " WHERE 物件名 LIKE '%a b%'"},
     false},
    {"an old literal left open",
     {"WHERE 物件名='abc AND 種別=1", "WHERE 物件名='abc AND 種別=1", 1, 0,
      kSelect + " WHERE 物件名 = AND 種別=1"},
     false},
};

TEST(SavedSearchCheck, StoresOnlyWhatCarriesEveryCondition) {
    for (const Case& c : kCases) {
        const std::optional<QString> fault = SavedSearchCheck::fault(c.rewrite);
        // The fault text serves the failure message alone, so rewording a fault does not break a
        // row.
        EXPECT_EQ(!fault, c.stored) << c.what << ": " << fault.value_or("").toStdString();
    }
}

// Parentheses inside a quoted literal do not count, so 'a(' beside a balanced (賃料<10) is sound. An
// unpaired parenthesis outside quotes, an unclosed quote or a doubled WHERE is not.
TEST(SavedSearchCheck, AStoredStatementAlone) {
    const struct {
        const char* statement;
        bool sound;
    } cases[] = {
        {"SELECT 物件番号 FROM T_取扱物件 WHERE 物件名 LIKE 'a(' AND (賃料<10)", true},
        {"SELECT 物件番号 FROM T_取扱物件", true},
        {"SELECT 物件番号 FROM T_取扱物件 WHERE (賃料<10", false},
        {"SELECT 物件番号 FROM T_取扱物件 WHERE 賃料<10)", false},
        {"SELECT 物件番号 FROM T_取扱物件 WHERE 物件名 LIKE 'a", false},
        {"SELECT 物件番号 FROM T_取扱物件 WHERE where 賃料<10", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!SavedSearchCheck::statementFault(QString::fromUtf8(c.statement)), c.sound) << c.statement;
}

}  // namespace
