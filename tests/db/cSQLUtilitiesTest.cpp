/*
 * Checks the SQL text that cSQLUtilities builds and takes apart, by comparing strings; no database
 * is opened. A builder gets its kind and class codes through setters, and RebuildClass then
 * rewrites a statement from them, while the phrase, union and sort order methods cut or join the
 * text they are given. The same kind and class codes are read back out of statements in a later
 * test. The last tests cover the builder's own store of base queries, where the outcome of
 * reading, editing or removing a missing key depends on whether the store still holds anything.
 */
#include "db/cSQLUtilities.h"

#include "tests/db/PrintQString.h"

#include "tests/platform/vb/ExpectError.h"

#include <functional>

namespace {

// The old kind comparison stands right behind WHERE and the old class comparison at the very end,
// with the rent condition between them. Removing both therefore has to tidy a leading and a
// trailing AND: for kind 1 and pattern 0 the conditions become 賃料<=500 AND 種別=1.
const QString kRent =
    QStringLiteral("SELECT 物件番号 FROM T_取扱物件 WHERE 種別=2 AND 賃料<=500 AND 物件分類=0");

// The statement `RebuildClass` gives for the codes.
std::function<QString()> rebuild(const QString& sql, int kind, int pattern, bool distinct = false) {
    // Captures by copy, because the function runs later, when the temporary strings passed in are
    // gone. A new builder per run keeps the codes of one case out of the next.
    return [=] {
        cSQLUtilities u;
        // Kinds 0 and 1 end up as a 種別 comparison behind the other conditions; 3 and -1 take the
        // old comparison out and put none in.
        u.setSyubetu(kind);
        // Pattern 0 selects T_取扱物件 without a class comparison, 2 a single class in T_不要物件, 5 the
        // pair 1 or 3 there, 7 that table with no class comparison, and 8 both tables joined by a
        // union.
        u.setClassPattern(pattern);
        return u.RebuildClass(sql, distinct);
    };
}

// Wraps a callable that takes a builder, so that calls with different arguments fit the same
// std::function field as the rebuild cases. The builder lives just for the call, so the callable
// has to return its text by value.
template <typename Member>
std::function<QString()> call(Member member) {
    return [=] {
        cSQLUtilities u;
        return member(u);
    };
}

// One row of the table below. The result is held as a function and not as a text, so the builder
// runs inside the loop, where a mismatch can be reported under the row's description.
struct TextCase {
    const char* what;
    std::function<QString()> got;
    QString expected;
};

}  // namespace

// Whole texts are compared, so blanks, the order of conditions and the union word all count. The
// rebuild rows also fix what must stay untouched: keywords and comparisons inside quotes, columns
// whose names merely end in 種別, and the WHERE of a subquery. With pattern 8 the conditions and the
// grouping are repeated in both halves of the union, while the sort order is dropped.
TEST(cSQLUtilities, RewritesStatements) {
    const TextCase cases[] = {
        {"kind 1 replaces both old comparisons", rebuild(kRent, 1, 0),
         QStringLiteral("SELECT 物件番号 FROM T_取扱物件 WHERE 賃料<=500 AND 種別=1")},
        {"class pair moves to the spare table", rebuild(kRent, 1, 5),
         QStringLiteral(
             "SELECT 物件番号 FROM T_不要物件 WHERE 賃料<=500 AND 種別=1 AND (物件分類=1 OR 物件分類=3)")},
        {"all classes: union all", rebuild(kRent, 1, 8, false),
         QStringLiteral("SELECT 物件番号 FROM T_取扱物件 WHERE 賃料<=500 AND 種別=1 UNION ALL "
                        "SELECT 物件番号 FROM T_不要物件 WHERE 賃料<=500 AND 種別=1")},
        {"all classes: distinct union", rebuild(kRent, 1, 8, true),
         QStringLiteral("SELECT 物件番号 FROM T_取扱物件 WHERE 賃料<=500 AND 種別=1 UNION "
                        "SELECT 物件番号 FROM T_不要物件 WHERE 賃料<=500 AND 種別=1")},
        {"no kind, classes 1-3 add nothing", rebuild(kRent, 3, 7),
         QStringLiteral("SELECT 物件番号 FROM T_不要物件 WHERE 賃料<=500")},
        {"single class", rebuild(kRent, -1, 2),
         QStringLiteral("SELECT 物件番号 FROM T_不要物件 WHERE 賃料<=500 AND 物件分類=2")},
        {"grouping moves behind the conditions, sort order goes",
         rebuild(QStringLiteral(
                     "SELECT 物件番号 FROM T_取扱物件 WHERE 種別=1 GROUP BY 物件番号 ORDER BY 物件番号"),
                 1, 8),
         QStringLiteral("SELECT 物件番号 FROM T_取扱物件 WHERE 種別=1 GROUP BY 物件番号 UNION ALL "
                        "SELECT 物件番号 FROM T_不要物件 WHERE 種別=1 GROUP BY 物件番号")},
        {"empty statement, kind 0", rebuild(QString(), 0, 0), QStringLiteral(" WHERE 種別=0")},
        {"empty statement, no kind", rebuild(QString(), 3, 0), QString()},
        {"grouped class pair removed one comparison at a time",
         rebuild(
             QStringLiteral("SELECT 物件番号 FROM T_不要物件 WHERE 賃料<=500 AND (物件分類=1 OR 物件分類=2)"),
             3, 7),
         QStringLiteral("SELECT 物件番号 FROM T_不要物件 WHERE 賃料<=500")},
        {"a column ending in 種別 is not the kind",
         rebuild(QStringLiteral("SELECT 物件番号 FROM T_取扱物件 WHERE 賃料<=500 AND バス停種別=2"), 3, 0),
         QStringLiteral("SELECT 物件番号 FROM T_取扱物件 WHERE 賃料<=500 AND バス停種別=2")},
        {"text value of a 種別-named column keeps the next condition",
         rebuild(QStringLiteral("SELECT 物件番号 FROM T_取扱物件 WHERE バス停種別='バス' AND 賃料<10"), 3, 0),
         QStringLiteral("SELECT 物件番号 FROM T_取扱物件 WHERE バス停種別='バス' AND 賃料<10")},
        {"qualified kind column is the kind",
         rebuild(QStringLiteral("SELECT 物件番号 FROM T_取扱物件 WHERE 賃料<=500 AND T_取扱物件.種別=2"), 0,
                 0),
         QStringLiteral("SELECT 物件番号 FROM T_取扱物件 WHERE 賃料<=500 AND 種別=0")},
        {"token without a keyword before it stays, later ones too",
         rebuild(QStringLiteral("種別=1 OR 種別=2"), 3, 0), QStringLiteral("種別=1 OR 種別=2")},
        {"token without a value stays",
         rebuild(QStringLiteral("SELECT a FROM T_取扱物件 WHERE 種別=x"), 3, 0),
         QStringLiteral("SELECT a FROM T_取扱物件 WHERE 種別=x")},
        {"WHERE inside EXISTS is not the statement's own",
         rebuild(
             QStringLiteral("SELECT 物件番号 FROM T_取扱物件 WHERE 種別=1 AND EXISTS (SELECT * FROM X WHERE "
                            "X.a=T_取扱物件.物件番号)"),
             3, 0),
         QStringLiteral(
             "SELECT 物件番号 FROM T_取扱物件 WHERE EXISTS (SELECT * FROM X WHERE X.a=T_取扱物件.物件番号)")},
        {"a comparison inside a literal is text",
         rebuild(QStringLiteral("SELECT a FROM T_取扱物件 WHERE 物件名 LIKE '%AND 種別=1%' AND 種別=2"), 3,
                 0),
         QStringLiteral("SELECT a FROM T_取扱物件 WHERE 物件名 LIKE '%AND 種別=1%'")},
        {"keywords inside a literal are text",
         rebuild(QStringLiteral("SELECT a FROM T_取扱物件 WHERE 物件名 LIKE '%GROUP BY x ORDER BY%'"), 1, 0),
         QStringLiteral("SELECT a FROM T_取扱物件 WHERE 物件名 LIKE '%GROUP BY x ORDER BY%' AND 種別=1")},
        {"a WHERE inside a literal is not the statement's",
         rebuild(QStringLiteral("SELECT a FROM T_取扱物件 WHERE 物件名 LIKE '%WHERE%'"), 1, 0),
         QStringLiteral("SELECT a FROM T_取扱物件 WHERE 物件名 LIKE '%WHERE%' AND 種別=1")},
        {"where phrase up to the sort order outside literals", call([](cSQLUtilities& u) {
             // The first ORDER BY stands between quotes. Ending the phrase there would cut the
             // literal in two, so the end has to be the second one.
             return u.GetWherePhrase(QStringLiteral(
                 "SELECT 物件番号 FROM T_取扱物件 WHERE 物件名 LIKE '%ORDER BY%' ORDER BY 物件番号"));
         }),
         QStringLiteral("WHERE 物件名 LIKE '%ORDER BY%'")},
        {"where phrase up to the sort order", call([](cSQLUtilities& u) {
             return u.GetWherePhrase(
                 QStringLiteral("SELECT 物件番号 FROM T_取扱物件 WHERE 賃料<=500 ORDER BY 物件番号"));
         }),
         QStringLiteral("WHERE 賃料<=500")},
        {"grouping phrase stands for the where phrase", call([](cSQLUtilities& u) {
             // Without a WHERE the phrase begins at GROUP BY, and it still ends before ORDER BY.
             return u.GetWherePhrase(
                 QStringLiteral("SELECT 物件番号 FROM T_取扱物件 GROUP BY 物件番号 ORDER BY 物件番号"));
         }),
         QStringLiteral("GROUP BY 物件番号")},
        {"no where phrase", call([](cSQLUtilities& u) {
             // Neither WHERE nor GROUP BY is present, so there is no start for a phrase and the
             // result is empty rather than an error.
             return u.GetWherePhrase(QStringLiteral("SELECT 物件番号 FROM T_取扱物件"));
         }),
         QString()},
        {"from phrase", call([](cSQLUtilities& u) {
             return u.GetFromPhrase(QStringLiteral("SELECT 物件番号 FROM T_取扱物件 WHERE 賃料<=500"));
         }),
         QStringLiteral("FROM T_取扱物件")},
        {"select phrase", call([](cSQLUtilities& u) {
             return u.GetSelectPhrase(QStringLiteral("SELECT 物件番号,賃料 FROM T_取扱物件 WHERE 賃料<=500"));
         }),
         QStringLiteral("SELECT 物件番号,賃料")},
        {"sort order phrase", call([](cSQLUtilities& u) {
             // The phrase starts at the keyword, which leaves the line break before it out, and
             // the blank at the end is trimmed.
             return u.GetSortOrderPhrase(QStringLiteral("SELECT a FROM T\r\n ORDER BY a DESC "));
         }),
         QStringLiteral("ORDER BY a DESC")},
        {"where and sort order removed", call([](cSQLUtilities& u) {
             return u.RemoveWhereSortOrder(QStringLiteral("SELECT a FROM T WHERE b=1 ORDER BY a"));
         }),
         QStringLiteral("SELECT a FROM T")},
        {"union of two statements", call([](cSQLUtilities& u) {
             // The one where phrase is written behind both FROM phrases, so the two halves filter
             // alike. The empty fourth argument leaves no text and no extra blank, and false gives
             // UNION ALL, as it does in RebuildClass.
             return u.MergeQuery(QStringLiteral("SELECT 物件番号"), QStringLiteral("FROM T_取扱物件"),
                                 QStringLiteral("WHERE 種別=1"), QString(), QStringLiteral("SELECT 物件番号"),
                                 QStringLiteral("FROM T_不要物件"), false);
         }),
         QStringLiteral("SELECT 物件番号 FROM T_取扱物件 WHERE 種別=1 UNION ALL SELECT 物件番号 FROM "
                        "T_不要物件 WHERE 種別=1")},
        {"merged sort order takes the missing default columns", call([](cSQLUtilities& u) {
             // The default column 物件番号 is not among the sort columns, so it is added behind 賃料,
             // and it takes the same DESC.
             return u.MergeSortOrder(QStringLiteral("SELECT 物件番号 FROM T_取扱物件"),
                                     QStringLiteral("賃料"), QStringLiteral("DESC"),
                                     QStringLiteral("物件番号"));
         }),
         QStringLiteral("SELECT 物件番号 FROM T_取扱物件 ORDER BY 賃料 DESC,物件番号 DESC")},
        {"sort columns share one order word", call([](cSQLUtilities& u) {
             // The order word is repeated behind each column, since in SQL a word at the end of
             // the list would apply to the last column alone.
             return u.JoinSortOrder(QStringLiteral("物件番号,賃料"), QStringLiteral("ASC"), QString());
         }),
         QStringLiteral("物件番号 ASC,賃料 ASC")},
        {"empty sort columns take the defaults", call([](cSQLUtilities& u) {
             // With no sort columns the defaults stand in for them and take the order word too.
             return u.JoinSortOrder(QString(), QStringLiteral("ASC"), QStringLiteral("物件番号"));
         }),
         QStringLiteral("物件番号 ASC")},
        {"sort order split into columns", call([](cSQLUtilities& u) {
             // Both results come back through reference arguments; they are joined with a bar so
             // that one comparison covers them.
             QString sort, order;
             // The keyword is in lower case, there is an empty entry between the two commas and a
             // blank at the end. The columns come out without the empty entry and the order word
             // is given once.
             u.SplitSortOrder(QStringLiteral("order by 賃料 DESC,,物件番号 DESC "), sort, order);
             return sort + QLatin1Char('|') + order;
         }),
         QStringLiteral("賃料,物件番号|DESC")},
        {"union split into statements", call([](cSQLUtilities& u) {
             // The separators are UNION with a lower-case all and a plain UNION. Joining the parts
             // with a bar shows where the cuts fell, and an "all" left at the head of a part would
             // show as well.
             return u
                 .GetUnionPhrase(
                     QStringLiteral("SELECT a FROM T UNION all SELECT a FROM U UNION SELECT b FROM V"))
                 .join(QLatin1Char('|'));
         }),
         QStringLiteral("SELECT a FROM T|SELECT a FROM U|SELECT b FROM V")},
        {"a statement is pointed at the table of its class",
         [] {
             // No class pattern is set here, so the statement is pointed at the table of the
             // pattern a new builder starts with. Both the table name and the Q_ query name that
             // contains it change.
             cSQLUtilities u;
             return u.ChangeTableFromClass(
                 QStringLiteral("SELECT * FROM T_不要物件 LEFT JOIN Q_不要物件諸費用1"), false);
         },
         QStringLiteral("SELECT * FROM T_取扱物件 LEFT JOIN Q_取扱物件諸費用1")},
    };
    // The expectation does not stop the loop, so one run reports all failing rows by their
    // descriptions.
    for (const auto& c : cases) EXPECT_EQ(c.got(), c.expected) << c.what;
}

// Both readers run on the same statement, so a row also shows that a kind comparison is not taken
// for a class and the other way round. Blanks on either side of the equals sign are accepted.
TEST(cSQLUtilities, ReadsKindAndClass) {
    struct Case {
        const char* sql;
        // An empty statement gives -1. Text without a kind comparison the reader accepts gives 3,
        // which covers a comparison inside quotes, one directly behind an opening parenthesis and
        // a column such as バス停種別. A comparison with NULL gives 5.
        int kind;
        // Class comparisons decide first: 2 for that class alone, 4 for 1 or 2, 5 for 1 or 3, 6
        // for 2 or 3. Without them the table names decide: 0 for T_取扱物件, 7 for T_不要物件, 8 for a
        // union of the two. With neither the answer is -1.
        int cls;
    } cases[] = {
        {"WHERE 種別=1 AND 賃料<=500", 1, -1},
        {"WHERE 種別 =2", 2, -1},
        {"WHERE (種別=1)", 3, -1},
        {"WHERE バス停種別=1", 3, -1},
        {"WHERE 種別=NULL AND 賃料<=5", 5, -1},
        {"WHERE 物件名 LIKE '% 種別=1 物件分類=2%'", 3, -1},
        {"", -1, -1},
        {"SELECT * FROM T_不要物件 WHERE (物件分類=1 OR 物件分類=3)", 3, 5},
        {"WHERE (物件分類 = 1 OR 物件分類 = 2) OR (物件分類 =2 OR 物件分類 =3)", 3, 6},
        {"SELECT * FROM T_不要物件 WHERE 物件分類= 1 or 物件分類= 2", 3, 4},
        {"SELECT * FROM T_不要物件 WHERE 物件分類 =2", 3, 2},
        {"SELECT a FROM T_取扱物件 union SELECT a FROM T_不要物件", 3, 8},
        {"SELECT a FROM T_取扱物件", 3, 0},
        {"SELECT a FROM T_不要物件", 3, 7},
    };
    // One builder reads all rows without a setter being called, so the answers must come from the
    // statement and not from an earlier row.
    cSQLUtilities u;
    for (const auto& c : cases) {
        // The rows hold plain bytes with Japanese names, so they have to be decoded as UTF-8
        // before the readers can match them.
        const QString sql = QString::fromUtf8(c.sql);
        EXPECT_EQ(u.GetSyubetuValueQuery(sql), c.kind) << c.sql;
        EXPECT_EQ(u.GetClassValueQuery(sql), c.cls) << c.sql;
    }
}

// Group 0 belongs to pattern 0 and group 2 to pattern 8. The other patterns tried give group 1,
// including 9 and -1, which lie outside the codes used by the rebuild cases.
TEST(cSQLUtilities, ClassGroupsFollowThePattern) {
    struct Case {
        int pattern;
        int group;
    } cases[] = {{0, 0}, {1, 1}, {4, 1}, {7, 1}, {8, 2}, {9, 1}, {-1, 1}};
    cSQLUtilities u;
    for (const auto& c : cases) {
        // The pattern is replaced on the same builder, so the group has to follow the latest value
        // and must not be remembered from the row before.
        u.setClassPattern(c.pattern);
        EXPECT_EQ(u.ClassGroup(), c.group) << c.pattern;
        EXPECT_EQ(u.IsClassAll(), c.group == 2) << c.pattern;
    }
}

// Positions count from 1, and 0 means that the token was not found.
TEST(cSQLUtilities, TokensInsideSubQueriesAreSkipped) {
    cSQLUtilities u;
    const QString nested = QStringLiteral("SELECT a FROM T WHERE a IN ((SELECT b FROM U WHERE c=1))");
    // "SELECT a FROM T " takes 16 characters, so the outer WHERE is at 17. The token is given in
    // lower case, so letter case does not matter.
    EXPECT_EQ(u.HasToken(nested, QStringLiteral("where")), 17);
    // The one WHERE here lies inside the doubled parentheses, so it does not count for the outer
    // statement.
    EXPECT_EQ(u.HasToken(QStringLiteral("SELECT a FROM T AND x IN ((SELECT b FROM U WHERE c=1))"),
                         QStringLiteral("WHERE")),
              0);
    EXPECT_EQ(u.HasToken(QString(), QStringLiteral("WHERE")), 0);
    // Position 12 lies within the SELECT behind the opening parenthesis at 10. Position 21 in the
    // next check is the z after the closing parenthesis at 19, which is outside again.
    EXPECT_TRUE(u.HasSubQuery(QStringLiteral("x EXISTS (SELECT y) z"), 12, 1));
    EXPECT_FALSE(u.HasSubQuery(QStringLiteral("x EXISTS (SELECT y) z"), 21, 1));
    // The order of the list wins over the order in the text: GROUP BY stands earlier, at 3, but
    // WHERE is listed first and is found at 14.
    EXPECT_EQ(u.SearchToken(QStringLiteral("a GROUP BY b WHERE c"),
                            {QStringLiteral("WHERE"), QStringLiteral("GROUP BY")}),
              14);
}

// Error 5 is Visual Basic's "Invalid procedure call or argument". It arises when the keyword that
// ends a phrase stands before the one that starts it.
TEST(cSQLUtilities, PhraseBeforeItsStartIsError5) {
    cSQLUtilities u;
    // The phrase would run from WHERE at 28 to ORDER BY at 17, which is a negative length.
    expectVbError(5, [&] { u.GetWherePhrase(QStringLiteral("SELECT a FROM T ORDER BY a WHERE b=1")); });
    // Here FROM is at 20 and the WHERE that should end the phrase is at 1.
    expectVbError(5, [&] { u.GetFromPhrase(QStringLiteral("WHERE b=1 SELECT a FROM T")); });
}

// First checks the base queries as a new builder holds them, then empties the store to show how it
// behaves with nothing in it.
TEST(cSQLUtilities, QueryStoreHoldsTheBaseQueries) {
    cSQLUtilities u;
    const char* keys[] = {"lst0",        "lst1",        "mod0", "mod1", "mch0",        "mch1",
                          "mchlst0",     "mchlst1",     "adv0", "adv1", "std0",        "std1",
                          "std0-諸費用", "std1-諸費用", "tbl0", "tbl1", "tbl0-諸費用", "tbl1-諸費用",
                          "tms0",        "tms1",        "mnt0", "mnt1", "dtm0",        "dtm1",
                          "lst-moto",    "lst-owner"};
    for (const char* key : keys) {
        const QString text = u.GetQueryCollection(QString::fromUtf8(key));
        EXPECT_FALSE(text.isEmpty()) << key;
        // The joins are nested in parentheses, so an unequal count reveals a query put together
        // with one too many or too few.
        EXPECT_EQ(text.count(QLatin1Char('(')), text.count(QLatin1Char(')'))) << key;
        // Keys with a 1, at the end or before the hyphen, belong to the T_不要物件 side. None of their
        // texts may mention 取扱物件, which would show a name left over from the other side.
        if (QByteArray(key).endsWith('1') || QByteArray(key).contains("1-")) {
            EXPECT_FALSE(text.contains(QStringLiteral("取扱物件"))) << key;
        }
    }
    // Keys are found whatever their letter case.
    EXPECT_EQ(u.GetQueryCollection(QStringLiteral("LST0")), u.GetQueryCollection(QStringLiteral("lst0")));
    EXPECT_EQ(
        u.GetQueryCollection(QStringLiteral("mch0")),
        QStringLiteral(
            "SELECT 物件番号,物件コード,種別,物件分類,物件名,住所1,賃料,面積㎡,特色,確認日,登録日,HP公開,"
            "公開オプション,和暦築年月,西暦築年月,小学校区,中学校区,評価点,元付業者名,元付業者Tel,オーナー名,"
            "オーナーTel,画像有無コード,画像公開方式,号室,引渡時期,引渡年月 FROM(T_取扱物件 LEFT JOIN "
            "Q_元付業者 ON T_取扱物件.元付業者No=Q_元付業者.元付業者番号) LEFT JOIN Q_オーナー ON "
            "T_取扱物件.オーナーNo=Q_オーナー.オーナー番号"));
    // The tbl entries hold a bare table name and not a statement.
    EXPECT_EQ(u.GetQueryCollection(QStringLiteral("tbl1-諸費用")), QStringLiteral("T_不要物件諸費用"));
    EXPECT_TRUE(u.GetQueryCollection(QStringLiteral("lst0"))
                    .startsWith(QStringLiteral("SELECT T_取扱物件.*,諸費用名1,諸費用額1,")));
    // Jet wants a chain of joins nested in parentheses, so the FROM phrase opens with six of them.
    EXPECT_TRUE(u.GetQueryCollection(QStringLiteral("lst0"))
                    .contains(QStringLiteral(
                        "オーナー携帯電話 FROM((((((T_取扱物件 LEFT JOIN Q_取扱物件諸費用1 ON ")));
    // Classes 1, 2 and 3 are counted in T_不要物件 and class 0 in T_取扱物件, one grouped subquery for
    // each. The left joins keep agents that have no property in a class. The form [SELECT ...]. AS
    // name is Jet's older way to write a subquery in FROM.
    EXPECT_EQ(
        u.GetQueryCollection(QStringLiteral("lst-moto")),
        QStringLiteral("SELECT 業者マスタ.*,T_通常.通常,T_商談中.商談中,T_成約済.成約済,T_部屋止.部屋止 FROM "
                       "(((業者マスタ "
                       "LEFT JOIN [SELECT T_不要物件.元付業者No,COUNT(T_不要物件.元付業者No) AS 商談中 FROM "
                       "T_不要物件 WHERE "
                       "T_不要物件.物件分類=1 GROUP BY T_不要物件.元付業者No]. AS T_商談中 ON "
                       "業者マスタ.業者No=T_商談中.元付業者No) "
                       "LEFT JOIN [SELECT T_不要物件.元付業者No,COUNT(T_不要物件.元付業者No) AS 成約済 FROM "
                       "T_不要物件 WHERE "
                       "T_不要物件.物件分類=2 GROUP BY T_不要物件.元付業者No]. AS T_成約済 ON "
                       "業者マスタ.業者No=T_成約済.元付業者No) "
                       "LEFT JOIN [SELECT T_不要物件.元付業者No,COUNT(T_不要物件.元付業者No) AS 部屋止 FROM "
                       "T_不要物件 WHERE "
                       "T_不要物件.物件分類=3 GROUP BY T_不要物件.元付業者No]. AS T_部屋止 ON "
                       "業者マスタ.業者No=T_部屋止.元付業者No) "
                       "LEFT JOIN [SELECT T_取扱物件.元付業者No,COUNT(T_取扱物件.元付業者No) AS 通常 FROM "
                       "T_取扱物件 WHERE "
                       "T_取扱物件.物件分類=0 GROUP BY T_取扱物件.元付業者No]. AS T_通常 ON "
                       "業者マスタ.業者No=T_通常.元付業者No"));
    EXPECT_FALSE(u.GetQueryCollection(QStringLiteral("lst-owner")).contains(QStringLiteral("元付業者No")));

    // Once every entry is gone, reads give the empty text, removal does nothing and editing adds.
    for (const char* key : keys) u.RemoveQueryCollection(QString::fromUtf8(key));
    EXPECT_EQ(u.GetQueryCollection(QStringLiteral("lst0")), QString());
    u.RemoveQueryCollection(QStringLiteral("lst0"));
    // In an empty store, editing an unknown key adds it; while other entries exist the same call
    // raises error 5.
    u.EditQueryCollection(QStringLiteral("mine"), QStringLiteral("SELECT 1"));
    EXPECT_EQ(u.GetQueryCollection(QStringLiteral("MINE")), QStringLiteral("SELECT 1"));
    // The store has one entry again, so the missing key that gave an empty text a moment ago is
    // now an error.
    expectVbError(5, [&] { u.GetQueryCollection(QStringLiteral("lst0")); });
}

// Builders share how their base queries are made, never the queries themselves: one builder's edits
// and removals leave every other builder's store as it was made.
TEST(cSQLUtilities, QueryStoreIsEachBuildersOwn) {
    cSQLUtilities edited;
    // Taken before the edit, as the text a new builder is expected to hold.
    const QString lst0 = edited.GetQueryCollection(QStringLiteral("lst0"));
    edited.EditQueryCollection(QStringLiteral("lst0"), QStringLiteral("SELECT 1"));
    edited.RemoveQueryCollection(QStringLiteral("adv1"));
    edited.AddQueryCollection(QStringLiteral("mine"), QStringLiteral("SELECT 2"));

    // Made after the changes, so a store shared between builders would show them here.
    cSQLUtilities fresh;
    EXPECT_EQ(fresh.GetQueryCollection(QStringLiteral("lst0")), lst0);
    EXPECT_FALSE(fresh.GetQueryCollection(QStringLiteral("adv1")).isEmpty());
    expectVbError(5, [&] { fresh.GetQueryCollection(QStringLiteral("mine")); });
    // Making a second builder must not reset the first one's changes either.
    EXPECT_EQ(edited.GetQueryCollection(QStringLiteral("lst0")), QStringLiteral("SELECT 1"));
    expectVbError(5, [&] { edited.GetQueryCollection(QStringLiteral("adv1")); });
}

// Error 457 is Visual Basic's report of a key that is already in the collection; adding does not
// replace. The other three calls meet a missing key in a filled store, which is error 5.
TEST(cSQLUtilities, QueryStoreErrors) {
    cSQLUtilities u;
    expectVbError(457, [&] { u.AddQueryCollection(QStringLiteral("lst0"), QStringLiteral("x")); });
    expectVbError(5, [&] { u.GetQueryCollection(QStringLiteral("none")); });
    expectVbError(5, [&] { u.RemoveQueryCollection(QStringLiteral("none")); });
    expectVbError(5, [&] { u.EditQueryCollection(QStringLiteral("none"), QStringLiteral("x")); });
    // The key differs from the stored one in letter case, yet the edit replaces that entry instead
    // of failing or adding a second one.
    u.EditQueryCollection(QStringLiteral("ADV0"), QStringLiteral("x"));
    EXPECT_EQ(u.GetQueryCollection(QStringLiteral("adv0")), QStringLiteral("x"));
}
