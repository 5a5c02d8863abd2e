#include "platform/jet/SqlFunctions.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QByteArray>
#include <QList>
#include <QString>

namespace {

// Texts as SQLite hands them to the collation: UTF-8 bytes, some of them not well formed.
const QList<QByteArray> kTexts = {
    QByteArray(""),
    QByteArray("a"),
    QByteArray("A"),
    QByteArray("abc"),
    QByteArray("ABC"),
    QByteArray("abd"),
    QByteArray("ABCD"),
    QByteArray("_"),  // between Z and a: folding must go to lower case
    QByteArray("Z"),
    QByteArray("["),
    QByteArray("@"),
    QByteArray("1ヶ月"),
    QByteArray("1ヶ月分"),
    QByteArray("1カ月"),
    QByteArray("１ヶ月"),
    QByteArray("ＡＢＣ不動産"),
    QByteArray("ａｂｃ不動産"),
    QByteArray("ＡＢＣ"),
    QByteArray("ア"),
    QByteArray("ｱ"),
    QByteArray("あ"),
    QByteArray("倉庫５２"),
    QByteArray("倉庫６０"),
    QByteArray("倉庫"),
    QByteArray("Abcア"),
    QByteArray("aBCア"),
    QByteArray("abcｱ"),
    QByteArray("abc\0def", 7),
    QByteArray("ABC\0DEG", 7),
    QByteArray("\0", 1),
    QByteArray("abc\0", 4),
    QByteArray("ß"),
    QByteArray("ss"),
    QByteArray("\xE2\x84\xAA"),  // Kelvin sign, folds to k
    QByteArray("k"),
    QByteArray("ſ"),  // long s, folds to s
    QByteArray("s"),
    QByteArray("Σ"),
    QByteArray("σ"),
    QByteArray("ς"),
    QByteArray("İ"),
    QByteArray("i"),
    QByteArray("\xF0\x90\x90\x80"),  // U+10400, folds to U+10428
    QByteArray("\xF0\x90\x90\xA8"),
    QByteArray("\xF0\x9D\x90\x80"),  // outside the basic plane, sorts below U+E000 in UTF-16
    QByteArray("\xEE\x80\x80"),      // U+E000
    QByteArray("\xEF\xBF\xBF"),      // U+FFFF
    QByteArray("\xEF\xBB\xBF"
               "a"),  // byte-order mark first
    QByteArray("a\xEF\xBB\xBF"),
    QByteArray("\xFF"),
    QByteArray("a\xC3"),  // cut short
    QByteArray("a\xC3("),
    QByteArray("\xC0\xAF"),      // overlong
    QByteArray("\xED\xA0\x80"),  // an encoded surrogate
    QByteArray("\xF4\x90\x80\x80"),
    QByteArray("\xEF\xBF\xBD"),  // the replacement character itself
    // Alike starts that are passed over on the bytes, with what follows them.
    QByteArray("\xFF"
               "abc"),
    QByteArray("\xFF"
               "ABD"),
    QByteArray("a\xC3)"),
    QByteArray("\xEF\xBB\xBF"
               "B"),
    QByteArray("\xF0\x90\x90\x80"
               "x"),
    QByteArray("\xF0\x90\x90\x80"
               "Y"),
    QByteArray("\xF0\x90\x90\x80"
               "\xF0\x90\x90\xA8"),
    QByteArray("倉庫５２Ａ"),
    // Texts that part at a character beyond ASCII, with or without a fold between the two.
    QByteArray("É"),
    QByteArray("ê"),
    QByteArray("t"),
    QByteArray("j"),
    QByteArray("Ａ\xFF"),
    QByteArray("ｂ"),
    QByteArray("ア\xE3\x81"),
    QByteArray("イ"),
    QByteArray("新賃料の1ヶ月"),
    QByteArray("新賃料の１ヶ月"),
    QByteArray("新賃料の２ヵ月"),
    QByteArray("\xEF\xBC\xA1\xF0\x90\x90\x80"),
    QByteArray("倉庫５２ａ"),
    QByteArray("倉庫\xE3"),
    QByteArray("倉庫\xEF\xBB\xBF"),
};

int expectedOrder(const QByteArray& a, const QByteArray& b) {
    const int order = QString::fromUtf8(a).compare(QString::fromUtf8(b), Qt::CaseInsensitive);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

class JetTextCollation : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
        ASSERT_TRUE(jet::registerFunctions(db_));
        ASSERT_EQ(sqlite3_prepare_v2(db_,
                                     "SELECT CASE WHEN ?1 = ?2 COLLATE JETTEXT THEN 0"
                                     " WHEN ?1 < ?2 COLLATE JETTEXT THEN -1 ELSE 1 END",
                                     -1, &compare_, nullptr),
                  SQLITE_OK);
    }
    void TearDown() override {
        sqlite3_finalize(compare_);
        sqlite3_close(db_);
    }
    int order(const QByteArray& a, const QByteArray& b) {
        sqlite3_reset(compare_);
        sqlite3_bind_text(compare_, 1, a.constData(), int(a.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(compare_, 2, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(compare_), SQLITE_ROW);
        return sqlite3_column_int(compare_, 0);
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* compare_ = nullptr;
};

// Sorting, DISTINCT and UNION go by this collation: it must order and match texts exactly as Qt's
// case-blind comparison of the decoded texts does, for every pair.
TEST_F(JetTextCollation, OrdersEveryPairAsTheDecodedCaseBlindComparison) {
    for (const QByteArray& a : kTexts) {
        for (const QByteArray& b : kTexts) {
            EXPECT_EQ(order(a, b), expectedOrder(a, b))
                << a.toHex(' ').constData() << " vs " << b.toHex(' ').constData();
        }
    }
}

TEST_F(JetTextCollation, MatchesBeyondAsciiWithoutRegardToCase) {
    EXPECT_EQ(order("ＡＢＣ不動産", "ａｂｃ不動産"), 0);
    EXPECT_EQ(order("Abcア", "aBCア"), 0);
    EXPECT_EQ(order("ア", "ｱ"), -1);  // kana widths stay apart
    EXPECT_EQ(order("_", "A"), -1);
}

}  // namespace
