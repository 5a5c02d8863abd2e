/*
 * Checks that SqlScan masks literals without moving any position, and that its closed and balanced
 * answers follow from what stands outside them.
 */
#include "db/SqlScan.h"

#include "tests/db/PrintQString.h"

#include <gtest/gtest.h>

namespace {

// Positions stay; what is inside a literal is hidden from every search.
TEST(SqlScan, HidesWhatStandsInsideLiterals) {
    const QString sql = QStringLiteral("WHERE a LIKE '%ORDER BY (%' AND b=\"1\" AND c='it''s'");
    const QString seen = SqlScan::OutsideLiterals(sql);
    ASSERT_EQ(seen.size(), sql.size());
    EXPECT_EQ(seen.indexOf("ORDER BY"), -1);
    EXPECT_EQ(seen.indexOf('('), -1);
    EXPECT_EQ(seen.indexOf('1'), -1);
    // The first 14 characters run up to and include the opening quote.
    EXPECT_EQ(seen.left(14), sql.left(14));
    EXPECT_EQ(seen.indexOf("AND b="), sql.indexOf("AND b="));
    EXPECT_TRUE(seen.endsWith('\''));
    // Four quotes remain, two around each single-quoted literal; the doubled pair in it''s is
    // masked.
    EXPECT_EQ(seen.count('\''), 4);
}

TEST(SqlScan, AnUnclosedLiteralRunsToTheEnd) {
    const SqlScan scan(QStringLiteral("WHERE a='x AND b=1"));
    EXPECT_FALSE(scan.closed());
    EXPECT_EQ(scan.outsideLiterals().indexOf("AND"), -1);
    EXPECT_TRUE(SqlScan(QStringLiteral("WHERE a='x' AND [b c]=1")).closed());
}

TEST(SqlScan, ParenthesesBalanceOutsideLiterals) {
    EXPECT_TRUE(SqlScan(QStringLiteral("(a=')' OR (b=1))")).balanced());
    EXPECT_FALSE(SqlScan(QStringLiteral("(a='(' OR (b=1)")).balanced());
    // One parenthesis of each kind is not enough: here the closing one comes first.
    EXPECT_FALSE(SqlScan(QStringLiteral("a=1) AND (b=2")).balanced());
}

}  // namespace
