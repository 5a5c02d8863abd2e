/*
 * Checks a builder that puts together SELECT statements for property lists from separately set
 * parts. It picks the table from the class pattern, adds the joins needed by columns named in the
 * parts, appends the kind and class conditions and, on request, the sort order. Parts are set
 * first and Build is called last; building leaves the parts usable for another build. A keyed
 * store of select lists can supply the columns instead, and the kind and class live in a utilities
 * object shared with the builder.
 */
#include "db/cSQLEstBuilder.h"

#include "tests/db/PrintQString.h"

#include "tests/platform/vb/ExpectError.h"

#include <functional>

namespace {

// Each join is expected when a part uses a column of the joined query, such as 諸費用額1 for this one.
// The leading space lets the text follow the table name directly.
const QString kJoin1 =
    QStringLiteral(" LEFT JOIN Q_取扱物件諸費用1 ON T_取扱物件.物件番号=Q_取扱物件諸費用1.諸費用物件番号1");
const QString kJoin5 =
    QStringLiteral(" LEFT JOIN Q_元付業者 ON T_取扱物件.元付業者No=Q_元付業者.元付業者番号");
const QString kJoin7 =
    QStringLiteral(" LEFT JOIN Q_オーナー ON T_取扱物件.オーナーNo=Q_オーナー.オーナー番号");
// The kind condition stands first here, but Build takes it out and adds its own at the end, so the
// expected text has 種別=0 once, after the other conditions.
const QString kAgentWhere = QStringLiteral("WHERE 種別=0 AND 賃料<=500 AND 元付業者名 IS NOT NULL");

// One statement to build: setUp changes a new builder, mergeSort asks for the ORDER BY clause, and
// distinctUnion chooses UNION over UNION ALL when both tables are read.
struct BuildCase {
    const char* what;
    std::function<void(cSQLEstBuilder&)> setUp;
    bool mergeSort;
    bool distinctUnion;
    QString expected;
};

}  // namespace

TEST(cSQLEstBuilder, BuildsStatementsFromParts) {
    const BuildCase cases[] = {
        {"agent join for a where text naming the agent",
         [](cSQLEstBuilder& b) { b.setWhereParts(kAgentWhere); }, false, false,
         QStringLiteral("SELECT 物件番号,物件分類 FROM T_取扱物件") + kJoin5 +
             QStringLiteral(" WHERE 賃料<=500 AND 元付業者名 IS NOT NULL AND 種別=0")},
        {"class 2 reads the spare table",
         [](cSQLEstBuilder& b) {
             b.setWhereParts(kAgentWhere);
             // Besides switching the table, also inside the join condition, this adds 物件分類=2 to
             // the conditions.
             b.setClassPattern(2);
         },
         false, false,
         QStringLiteral(
             "SELECT 物件番号,物件分類 FROM T_不要物件 LEFT JOIN Q_元付業者 ON "
             "T_不要物件.元付業者No=Q_元付業者.元付業者番号 WHERE 賃料<=500 AND 元付業者名 IS NOT NULL "
             "AND 種別=0 AND 物件分類=2")},
        {"new builder asks for kind 0", [](cSQLEstBuilder&) {}, false, false,
         QStringLiteral("SELECT 物件番号,物件分類 FROM T_取扱物件 WHERE 種別=0")},
        {"grouping alone", [](cSQLEstBuilder& b) { b.setWhereParts(QStringLiteral("GROUP BY 物件番号")); },
         false, false,
         QStringLiteral("SELECT 物件番号,物件分類 FROM T_取扱物件 WHERE 種別=0 GROUP BY 物件番号")},
        {"cost and owner joins nest",
         [](cSQLEstBuilder& b) { b.setWhereParts(QStringLiteral("諸費用額1>0 AND オーナー名='x'")); }, false,
         false,
         QStringLiteral("SELECT 物件番号,物件分類 FROM (T_取扱物件") + kJoin1 + QStringLiteral(")") + kJoin7 +
             QStringLiteral(" WHERE 諸費用額1>0 AND オーナー名='x' AND 種別=0")},
        {"a column named inside a literal needs no join",
         [](cSQLEstBuilder& b) { b.setWhereParts(QStringLiteral("備考 LIKE '%オーナー%'")); }, false, false,
         QStringLiteral("SELECT 物件番号,物件分類 FROM T_取扱物件 WHERE 備考 LIKE '%オーナー%' AND 種別=0")},
        {"a base join is closed before the added one",
         [](cSQLEstBuilder& b) {
             // The base already holds a join, so it must be put in parentheses before another join
             // is added.
             b.setBaseFromParts(
                 QStringLiteral("T_取扱物件 INNER JOIN 棟物件 ON T_取扱物件.物件番号=棟物件.物件番号"));
             // The agent join is triggered by the select list here, as there is no condition text.
             b.setSelectParts(QStringLiteral("物件番号,元付業者名"));
             // Kind 3 adds no condition, so the expected statement has no WHERE at all.
             b.setSyubetu(3);
         },
         false, false,
         QStringLiteral("SELECT 物件番号,元付業者名 FROM (T_取扱物件 INNER JOIN 棟物件 ON "
                        "T_取扱物件.物件番号=棟物件.物件番号)") +
             kJoin5},
        {"initial sort order", [](cSQLEstBuilder&) {}, true, false,
         QStringLiteral("SELECT 物件番号,物件分類 FROM T_取扱物件 WHERE 種別=0 ORDER BY 物件番号 ASC")},
        {"sort columns keep the default column",
         [](cSQLEstBuilder& b) { b.setSortParts(QStringLiteral("ORDER BY 賃料")); }, true, false,
         QStringLiteral(
             "SELECT 物件番号,物件分類 FROM T_取扱物件 WHERE 種別=0 ORDER BY 賃料 ASC,物件番号 ASC")},
        {"sort columns add joins only when sorting",
         [](cSQLEstBuilder& b) { b.setSortParts(QStringLiteral("諸費用額2")); }, false, false,
         QStringLiteral("SELECT 物件番号,物件分類 FROM T_取扱物件 WHERE 種別=0")},
        {"sort join when sorting", [](cSQLEstBuilder& b) { b.setSortParts(QStringLiteral("諸費用額2")); },
         true, false,
         QStringLiteral(
             "SELECT 物件番号,物件分類 FROM T_取扱物件 LEFT JOIN Q_取扱物件諸費用2 ON "
             "T_取扱物件.物件番号=Q_取扱物件諸費用2.諸費用物件番号2 WHERE 種別=0 ORDER BY 諸費用額2 "
             "ASC,物件番号 ASC")},
        {"all classes, union all", [](cSQLEstBuilder& b) { b.setClassPattern(8); }, false, false,
         QStringLiteral("SELECT 物件番号,物件分類 FROM T_取扱物件 WHERE 種別=0 UNION ALL "
                        "SELECT 物件番号,物件分類 FROM T_不要物件 WHERE 種別=0")},
        {"all classes, distinct union", [](cSQLEstBuilder& b) { b.setClassPattern(8); }, false, true,
         QStringLiteral("SELECT 物件番号,物件分類 FROM T_取扱物件 WHERE 種別=0 UNION "
                        "SELECT 物件番号,物件分類 FROM T_不要物件 WHERE 種別=0")},
    };
    for (const auto& c : cases) {
        cSQLEstBuilder b;
        c.setUp(b);
        EXPECT_EQ(b.Build(c.mergeSort, c.distinctUnion, QString()), c.expected) << c.what;
        // Building twice must give the same text; a builder that stored its added joins or
        // conditions in its parts would repeat them here.
        EXPECT_EQ(b.Build(c.mergeSort, c.distinctUnion, QString()), c.expected) << c.what << " (again)";
    }
}

TEST(cSQLEstBuilder, BuildWithoutClassKeepsConditions) {
    cSQLEstBuilder b;
    // Unlike Build, this call keeps the written kind and class conditions and adds none of its
    // own. The class pattern still selects the table.
    b.setWhereParts(QStringLiteral("種別=2 AND 物件分類=1"));
    b.setClassPattern(1);
    EXPECT_EQ(b.BuildWithoutClass(false, false, QString()),
              QStringLiteral("SELECT 物件番号,物件分類 FROM T_不要物件 WHERE 種別=2 AND 物件分類=1"));
}

TEST(cSQLEstBuilder, PartsFallBackToTheirInitialValues) {
    cSQLEstBuilder b;
    // Blank text, line breaks included, restores the initial select list, base table and sort
    // column. Conditions have no such default: they are trimmed and their line breaks folded into
    // single spaces.
    b.setSelectParts(QStringLiteral("   "));
    b.setBaseFromParts(QStringLiteral("\r\n "));
    b.setSortParts(QString());
    b.setWhereParts(QStringLiteral(" 賃料<=500\r\n AND 種別=1 "));
    b.setOrderParts(QStringLiteral("  "));
    EXPECT_EQ(b.SelectParts(), QStringLiteral("物件番号,物件分類"));
    EXPECT_EQ(b.BaseFromParts(), QStringLiteral("T_取扱物件"));
    EXPECT_EQ(b.SortParts(), QStringLiteral("物件番号"));
    EXPECT_EQ(b.WhereParts(), QStringLiteral("賃料<=500 AND 種別=1"));
    EXPECT_EQ(b.OrderParts(), QString());
}

TEST(cSQLEstBuilder, SelectListStore) {
    cSQLEstBuilder b;
    b.RemoveSelectPartsCollection(QStringLiteral("none"));  // an empty store has nothing to remove
    // An empty store gives an empty select list, so the statement starts at FROM.
    EXPECT_EQ(b.Build(false, false, QStringLiteral("list")), QStringLiteral("FROM T_取扱物件 WHERE 種別=0"));
    // Naming a stored list replaces the builder's own select list, and the change remains after
    // the build.
    EXPECT_EQ(b.SelectParts(), QString());

    b.AddSelectPartsCollection(QStringLiteral("List"), QStringLiteral("物件番号,賃料"));
    // An entry may already start with SELECT; Build must not add a second one.
    b.AddSelectPartsCollection(QStringLiteral("other"), QStringLiteral("SELECT 物件名"));
    // Keys ignore case, so LIST collides with List.
    expectVbError(457, [&] { b.AddSelectPartsCollection(QStringLiteral("LIST"), QStringLiteral("x")); });
    expectVbError(5, [&] { b.GetSelectPartsCollection(QStringLiteral("none")); });
    // Positions start at 1. With two entries 2 is the last valid one, and 3 fails like an unknown
    // key.
    expectVbError(5, [&] { b.GetSelectPartsCollection(3); });
    EXPECT_EQ(b.GetSelectPartsCollection(2), QStringLiteral("SELECT 物件名"));
    EXPECT_EQ(b.Build(false, false, QStringLiteral("list")),
              QStringLiteral("SELECT 物件番号,賃料 FROM T_取扱物件 WHERE 種別=0"));
    EXPECT_EQ(b.Build(false, false, QStringLiteral("other")),
              QStringLiteral("SELECT 物件名 FROM T_取扱物件 WHERE 種別=0"));
    b.EditSelectPartsCollection(QStringLiteral("list"), QStringLiteral("物件番号"));
    EXPECT_EQ(b.GetSelectPartsCollection(QStringLiteral("LIST")), QStringLiteral("物件番号"));
    // With entries in the store an unknown key is an error, unlike the same call on the empty
    // store above.
    expectVbError(5, [&] { b.RemoveSelectPartsCollection(QStringLiteral("none")); });
}

TEST(cSQLEstBuilder, UtilitiesAreShared) {
    cSQLEstBuilder b;
    // Utilities gives access to the builder's own state, so a change made through either side
    // shows on the other.
    b.Utilities().setSyubetu(2);
    b.setClassPattern(8);
    EXPECT_EQ(b.Syubetu(), 2);
    EXPECT_EQ(b.Utilities().ClassPattern(), 8);
    // Pattern 8 stands for all classes, the setting that makes Build join both tables with a
    // union.
    EXPECT_TRUE(b.IsClassAll());
    EXPECT_EQ(b.ClassGroup(), 2);
}
