/*
 * Checks the translation of Jet SQL to SQLite from two sides: by running translated statements
 * against a small in-memory database and comparing the rows, and by comparing the produced text,
 * error numbers and parsed parts directly. In the running tests a statement goes through
 * jet::translateSql, then SQLite executes it, and the result is flattened to a single string that
 * a table of cases spells out. The other tests need no database and loop over local tables of
 * inputs and expected values. Jet's wildcard matching is tested by calling its matcher directly.
 */
#include "platform/jet/SqlTranslator.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QStringList>

#include "platform/jet/SqlFunctions.h"
#include "platform/vb/VbError.h"

namespace {

// A small copy of the tables the conversion's statements touch; text columns compare as Jet's do.
const char* const kSchema = R"(
CREATE TABLE T_取扱物件 (物件番号 INTEGER, 元付業者No INTEGER, 物件分類 INTEGER, 公開オプション INTEGER,
                         更新料 INTEGER, 種別 INTEGER, 住所1 TEXT COLLATE NOCASE);
INSERT INTO T_取扱物件 VALUES (1,10,0,2,1,0,'Tokyo'), (2,10,0,3,2,1,'osaka'), (3,20,0,1,NULL,0,NULL);
CREATE TABLE T_不要物件 (物件番号 INTEGER, 元付業者No INTEGER, 物件分類 INTEGER, 公開オプション INTEGER,
                         更新料 INTEGER, 種別 INTEGER, 住所1 TEXT COLLATE NOCASE);
INSERT INTO T_不要物件 VALUES (4,10,1,2,2,0,'Nagoya'), (5,20,2,3,3,0,'kobe'), (6,10,3,1,1,0,'x');
CREATE TABLE 業者マスタ (業者No INTEGER, 業者種別 INTEGER, 業者名 TEXT COLLATE NOCASE);
INSERT INTO 業者マスタ VALUES (10,1,'Alpha'), (20,3,'beta'), (30,2,'Gamma');
CREATE VIEW Q_元付業者 AS SELECT 業者No AS 元付業者番号, 業者名 AS 元付業者名 FROM 業者マスタ;
CREATE TABLE 緯度経度マスタ (ID INTEGER, 物件ID INTEGER, 会員公開 INTEGER);
INSERT INTO 緯度経度マスタ VALUES (1,1,0), (2,2,-1), (3,3,0), (4,0,0);
CREATE TABLE 画像マスタ (物件番号 INTEGER, 種類 INTEGER, 公開 INTEGER, 画像公開 INTEGER);
INSERT INTO 画像マスタ VALUES (1,1,0,0), (1,3,0,0), (2,2,1,1), (2,9,1,1);
CREATE TABLE 棟物件 (棟番号 INTEGER, 表示順位 INTEGER);
INSERT INTO 棟物件 VALUES (1,2), (2,1), (3,3);
CREATE TABLE 棟削除履歴 (棟番号 INTEGER);
INSERT INTO 棟削除履歴 VALUES (2);
CREATE TABLE 諸費用マスタ (物件番号 INTEGER, 諸費用名 TEXT COLLATE NOCASE, 諸費用額 INTEGER, 表示順 INTEGER);
INSERT INTO 諸費用マスタ VALUES (1,'',-1,1), (1,'鍵',5000,2), (1,'',100,3), (2,NULL,-1,1);
CREATE TABLE 駅名マスタ (沿線番号 INTEGER, 駅番号 INTEGER);
INSERT INTO 駅名マスタ VALUES (1,5), (1,7);
CREATE TABLE 特選マスタ (ID INTEGER, 切替フラグ INTEGER, 特選No INTEGER);
INSERT INTO 特選マスタ VALUES (1,40,1), (2,3,2), (3,31,3);
CREATE TABLE 管理者 (ID INTEGER, ログイン TEXT COLLATE JETTEXT);
INSERT INTO 管理者 VALUES (1,'ＡＤＭＩＮ'), (2,'B'), (3,'a');
CREATE TABLE 履歴 (ID INTEGER, 日時 TEXT);
INSERT INTO 履歴 VALUES (1,'2024-01-31 13:05:00'), (2,'2024-02-01 00:00:00');
)";

// Owns one private in-memory SQLite connection, filled with the sample schema on construction.
// Nothing is shared between instances, so a statement that deletes or updates rows cannot disturb
// another test.
class JetDatabase {
public:
    JetDatabase() {
        sqlite3_open(":memory:", &db_);
        // Has to come before the schema: 管理者 declares a column with COLLATE JETTEXT, which SQLite
        // does not have built in, and CREATE TABLE fails on an unknown collation. Translated
        // statements also call functions such as jet_concat and jet_mid.
        jet::registerFunctions(db_);
        run(kSchema);
    }
    // sqlite3_close refuses to close a connection that still has unfinished statements, so rows()
    // must finalize each one it prepares.
    ~JetDatabase() { sqlite3_close(db_); }

    // Executes one or more statements and discards any rows, which is what lets the whole schema
    // go through in one call. Returns void because gtest's ASSERT macros can only be used in
    // functions without a return value.
    void run(const QString& sql) {
        char* message = nullptr;
        const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &message);
        // SQLite allocates the message and leaves it null on success. It is copied here so that it
        // can be released before the assertion, which may leave the function early; both fromUtf8
        // and sqlite3_free accept null.
        const QString text = QString::fromUtf8(message);
        sqlite3_free(message);
        // A failure here ends only run(), not the calling test, which goes on and will usually
        // report a second mismatch from the rows it reads.
        ASSERT_EQ(rc, SQLITE_OK) << text.toStdString() << "\n" << sql.toStdString();
    }

    // Rows as "a|b" joined by ";", Null shown as NULL.
    QString rows(const QString& sql, bool sorted = false) {
        sqlite3_stmt* stmt = nullptr;
        // A statement SQLite cannot compile becomes ordinary result text, so the comparison in the
        // test fails with SQLite's own message in view. The statement pointer stays null in that
        // case and there is nothing to finalize.
        if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            return QStringLiteral("ERROR: ") + QString::fromUtf8(sqlite3_errmsg(db_));
        }
        QStringList out;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            QStringList row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                // The type is asked first because sqlite3_column_text may convert the value, after
                // which the reported type is no longer defined. Null and empty text stay distinct:
                // the NzAndIIf case yields 0, an empty string and none, shown as "0||none".
                row.append(
                    sqlite3_column_type(stmt, c) == SQLITE_NULL
                        ? QStringLiteral("NULL")
                        : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c))));
            }
            out.append(row.join(u'|'));
        }
        sqlite3_finalize(stmt);
        // Sorts whole rows as text, not by number, so a case with anyOrder must list its expected
        // rows in text order, where "10|..." comes before "9|...".
        if (sorted) out.sort();
        // A query without rows gives an empty string, which is what the NotLike case expects.
        return out.join(u';');
    }

private:
    sqlite3* db_ = nullptr;
};

// Gives gtest a std::string, which it prints readably and compares with a const char* by content;
// two plain char pointers would be compared by address.
std::string show(const QString& s) {
    return s.toStdString();
}

// ---------------------------------------------------------------- statements run against SQLite

struct RunCase {
    // Becomes the last part of the gtest name, so it must be unique within the table and hold only
    // letters, digits and underscores.
    const char* name;
    const char* jetSql;
    const char* check;  // query read after the statement; null: the statement's own rows
    // Written in the format of JetDatabase::rows, for example "1|2;3|3" for two rows of two
    // columns.
    const char* expected;
    // Set for queries without an ORDER BY whose rows SQLite may return in any order; the result is
    // then sorted before the comparison.
    bool anyOrder = false;
};

// gtest finds this overload through the namespace of RunCase and uses it to show the parameter;
// without it the struct would be printed as raw bytes.
void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

class TranslatedRuns : public ::testing::TestWithParam<RunCase> {};

// Translates one statement and runs it on a fresh database. A query is judged by its own rows, a
// changing statement by what the check query reads afterwards.
TEST_P(TranslatedRuns, GiveJetsRows) {
    const RunCase& c = GetParam();
    JetDatabase db;
    const jet::TranslatedSql translated = jet::translateSql(QString::fromUtf8(c.jetSql));
    // Fatal, so that a result of another kind, such as SetCounter, is not handed to SQLite as if
    // it were a statement.
    ASSERT_EQ(translated.kind, jet::TranslatedSql::Statement);
    QString got;
    // The check query goes to SQLite untranslated and must therefore be written in SQLite's own
    // syntax.
    if (c.check) {
        db.run(translated.sql);
        got = db.rows(QString::fromUtf8(c.check), c.anyOrder);
    } else {
        got = db.rows(translated.sql, c.anyOrder);
    }
    EXPECT_EQ(show(got), c.expected) << show(translated.sql);
}

// Expected values follow from the rows in kSchema, so changing a sample row can affect many cases.
// In NotIsThreeValued 更新料 is 1, 2 and Null: NOT (更新料=1) is false, true and unknown, leaving only
// row 2. In UpdateJoinPublishesPositions only property 1 has 公開オプション 2, so position 1 goes from 0
// to -1; position 2 already held -1, and position 4 points to property 0, which does not exist.
const RunCase kRunCases[] = {
    {"CountAll", "SELECT COUNT(*) AS COUNTVALUE FROM 業者マスタ", nullptr, "3"},
    {"CountWithCondition",
     "SELECT COUNT(*) AS COUNTVALUE FROM 諸費用マスタ WHERE (諸費用名<>'' OR 諸費用額<>-1)", nullptr, "2"},
    {"CountOfSubQuery",
     "SELECT COUNT(*) AS COUNTVALUE FROM (SELECT 元付業者No FROM T_取扱物件 GROUP BY 元付業者No)", nullptr,
     "2"},
    {"CountOfSubQueryOverJoin",
     "SELECT COUNT(*) AS COUNTVALUE FROM (SELECT 物件番号,元付業者名 FROM T_取扱物件 LEFT JOIN Q_元付業者 ON "
     "T_取扱物件.元付業者No=Q_元付業者.元付業者番号 WHERE 元付業者名='ALPHA')",
     nullptr, "2"},
    {"MaxOverNoRowsIsOneNullRow", "SELECT MAX(駅番号) AS MAXVALUE FROM 駅名マスタ WHERE 沿線番号=9", nullptr,
     "NULL"},
    {"Max", "SELECT MAX(駅番号) AS maxId FROM 駅名マスタ WHERE 沿線番号=1", nullptr, "7"},
    {"CorrelatedNotExists",
     "SELECT * FROM 棟物件 WHERE NOT EXISTS(SELECT * FROM 棟削除履歴 WHERE 棟物件.棟番号=棟削除履歴.棟番号) "
     "ORDER BY 表示順位",
     nullptr, "1|2;3|3"},
    {"DistinctUnion", "SELECT DISTINCT(更新料) FROM T_取扱物件 UNION SELECT DISTINCT(更新料) FROM T_不要物件",
     nullptr, "1;2;3;NULL", true},
    {"BracketsAndDoubleQuotedText", "SELECT [物件番号] FROM [T_取扱物件] WHERE [住所1]=\"TOKYO\"", nullptr,
     "1"},
    {"TextEqualityIgnoresCase", "SELECT 業者No FROM 業者マスタ WHERE 業者名='BETA'", nullptr, "20"},
    {"FullWidthTextEqualityIgnoresCase", "SELECT ID FROM 管理者 WHERE ログイン='ａｄｍｉｎ'", nullptr, "1"},
    {"TextSortsWithoutCase", "SELECT ID FROM 管理者 WHERE ID>1 ORDER BY ログイン", nullptr, "3;2"},
    {"DerivedTablesInJoinChain",
     "SELECT 業者マスタ.*, T_通常.通常, T_部屋止.部屋止, T_商談中.商談中, T_成約済.成約済 FROM (((業者マスタ "
     "LEFT JOIN [SELECT T_不要物件.元付業者No, Count(T_不要物件.元付業者No) AS 商談中 FROM T_不要物件 WHERE "
     "T_不要物件.物件分類 = 1 GROUP BY T_不要物件.元付業者No]. AS T_商談中 ON 業者マスタ.業者No = "
     "T_商談中.元付業者No) LEFT JOIN [SELECT T_不要物件.元付業者No, Count(T_不要物件.元付業者No) AS 成約済 "
     "FROM "
     "T_不要物件 WHERE T_不要物件.物件分類 = 2 GROUP BY T_不要物件.元付業者No]. AS T_成約済 ON "
     "業者マスタ.業者No "
     "= T_成約済.元付業者No) LEFT JOIN [SELECT T_不要物件.元付業者No, Count(T_不要物件.元付業者No) AS 部屋止 "
     "FROM T_不要物件 WHERE T_不要物件.物件分類 = 3 GROUP BY T_不要物件.元付業者No]. AS T_部屋止 ON "
     "業者マスタ.業者No = T_部屋止.元付業者No) LEFT JOIN [SELECT T_取扱物件.元付業者No, "
     "Count(T_取扱物件.元付業者No) AS 通常 FROM T_取扱物件 WHERE 物件分類 = 0 GROUP BY T_取扱物件.元付業者No "
     "]. "
     "AS T_通常 ON 業者マスタ.業者No = T_通常.元付業者No WHERE (業者種別 = 1 Or 業者種別 = 3 Or 業者種別 = 6 "
     "Or "
     "業者種別 = 7)",
     nullptr, "10|1|Alpha|2|1|1|NULL;20|3|beta|1|NULL|NULL|1", true},
    {"DerivedTableWithoutBlanks",
     "SELECT 業者マスタ.*,T_商談中.商談中 FROM (業者マスタ LEFT JOIN [SELECT T_不要物件.元付業者No,COUNT("
     "T_不要物件.元付業者No) AS 商談中 FROM T_不要物件 WHERE T_不要物件.物件分類=1 GROUP BY "
     "T_不要物件.元付業者No]. AS T_商談中 ON 業者マスタ.業者No=T_商談中.元付業者No) WHERE 業者No<30",
     nullptr, "10|1|Alpha|1;20|3|beta|NULL", true},
    {"ParenthesisedJoinChainOverView",
     "SELECT 物件番号,元付業者名 FROM((T_取扱物件 LEFT JOIN Q_元付業者 ON "
     "T_取扱物件.元付業者No=Q_元付業者.元付業者番号) LEFT JOIN 業者マスタ ON "
     "T_取扱物件.元付業者No=業者マスタ.業者No) "
     "WHERE 物件番号<3 ORDER BY 物件番号",
     nullptr, "1|Alpha;2|Alpha"},
    {"TrueIsMinusOne", "SELECT 物件ID FROM 緯度経度マスタ WHERE 会員公開=TRUE", nullptr, "2"},
    {"FalseIsZero", "SELECT ID FROM 緯度経度マスタ WHERE 会員公開=False ORDER BY ID", nullptr, "1;3;4"},
    {"NotIsThreeValued", "SELECT 物件番号 FROM T_取扱物件 WHERE NOT (更新料=1) ORDER BY 物件番号", nullptr,
     "2"},
    {"NegativeLiterals", "SELECT COUNT(*) AS n FROM 諸費用マスタ WHERE 諸費用額 > -2 AND 諸費用額<>-1",
     nullptr, "2"},
    {"TopBecomesLimit", "SELECT TOP 2 物件番号 FROM T_取扱物件 ORDER BY 物件番号 DESC", nullptr, "3;2"},
    {"LikeStar", "SELECT 物件番号 FROM T_取扱物件 WHERE 住所1 Like 'TOK*'", nullptr, "1"},
    {"LikeQuestionMark", "SELECT 物件番号 FROM T_取扱物件 WHERE 住所1 LIKE \"?SAKA\"", nullptr, "2"},
    {"NotLike", "SELECT 物件番号 FROM T_取扱物件 WHERE 住所1 NOT LIKE '*o*' ORDER BY 物件番号", nullptr, ""},
    {"ConcatenationTakesNullAsEmpty", "SELECT 住所1 & '-' & 物件番号 AS x FROM T_取扱物件 ORDER BY 物件番号",
     nullptr, "Tokyo-1;osaka-2;-3"},
    {"DateLiteralYearFirst", "SELECT ID FROM 履歴 WHERE 日時 >= #2024/02/01#", nullptr, "2"},
    {"DateLiteralUsOrderWithTime", "SELECT ID FROM 履歴 WHERE 日時 = #1/31/2024 1:05:00 PM#", nullptr, "1"},
    {"DivisionIsReal", "SELECT 5/2 AS x", nullptr, "2.5"},
    {"ModOperator", "SELECT 7 Mod 3 AS x", nullptr, "1"},
    {"TextFunctions",
     "SELECT Len(住所1), UCase(住所1), LCase(住所1), Left(住所1,2), Right(住所1,2), Mid(住所1,2,3), "
     "Mid(住所1,4), "
     "Trim('  a  ') FROM T_取扱物件 WHERE 物件番号=1",
     nullptr, "5|TOKYO|tokyo|To|yo|oky|yo|a"},
    {"NzAndIIf",
     "SELECT Nz(更新料,0), Nz(住所1), IIf(更新料 Is Null,'none','some') FROM T_取扱物件 WHERE 物件番号=3",
     nullptr, "0||none"},
    {"DeleteWithCondition", "DELETE FROM 特選マスタ WHERE 切替フラグ<32", "SELECT ID FROM 特選マスタ", "1"},
    {"DeleteStar", "DELETE * FROM 特選マスタ", "SELECT COUNT(*) FROM 特選マスタ", "0"},
    {"DeleteTableStar", "DELETE 特選マスタ.* FROM 特選マスタ WHERE ID=2",
     "SELECT ID FROM 特選マスタ ORDER BY ID", "1;3"},
    {"UpdateJoinPublishesPositions",
     "UPDATE T_取扱物件 INNER JOIN 緯度経度マスタ ON T_取扱物件.物件番号=緯度経度マスタ.物件ID SET "
     "緯度経度マスタ.会員公開=TRUE WHERE T_取扱物件.公開オプション=2 AND 緯度経度マスタ.物件ID>0 AND "
     "緯度経度マスタ.会員公開=FALSE",
     "SELECT ID, 会員公開 FROM 緯度経度マスタ ORDER BY ID", "1|-1;2|-1;3|0;4|0"},
    {"UpdateJoinWithdrawsPositions",
     "UPDATE T_取扱物件 INNER JOIN 緯度経度マスタ ON T_取扱物件.物件番号=緯度経度マスタ.物件ID SET "
     "緯度経度マスタ.会員公開=FALSE WHERE T_取扱物件.公開オプション=3 AND 緯度経度マスタ.物件ID>0 AND  "
     "緯度経度マスタ.会員公開=TRUE",
     "SELECT ID, 会員公開 FROM 緯度経度マスタ ORDER BY ID", "1|0;2|0;3|0;4|0"},
    {"UpdateJoinPublishesImages",
     "UPDATE T_取扱物件 INNER JOIN 画像マスタ ON T_取扱物件.物件番号=画像マスタ.物件番号 SET "
     "画像マスタ.画像公開=1 "
     "WHERE T_取扱物件.公開オプション=2 AND 画像マスタ.物件番号>0 AND (画像マスタ.種類=1 OR "
     "画像マスタ.種類=2 OR "
     "画像マスタ.種類=5) AND 画像マスタ.画像公開=0",
     "SELECT * FROM 画像マスタ ORDER BY 物件番号,種類", "1|1|0|1;1|3|0|0;2|2|1|1;2|9|1|1"},
    {"UpdateJoinSetsTwoColumns",
     "UPDATE T_取扱物件 INNER JOIN 画像マスタ ON T_取扱物件.物件番号=画像マスタ.物件番号 SET "
     "画像マスタ.公開=0,画像マスタ.画像公開=0 WHERE T_取扱物件.公開オプション=3 AND 画像マスタ.物件番号>0 "
     "AND "
     "(画像マスタ.種類=1 OR 画像マスタ.種類=2 OR 画像マスタ.種類=5) AND (画像マスタ.公開=1 OR "
     "画像マスタ.画像公開=1)",
     "SELECT * FROM 画像マスタ ORDER BY 物件番号,種類", "1|1|0|0;1|3|0|0;2|2|0|0;2|9|1|1"},
    {"UpdateJoinBracketedWithoutWhere",
     "UPDATE [T_取扱物件] INNER JOIN [緯度経度マスタ] ON [T_取扱物件].[物件番号]=[緯度経度マスタ].[物件ID] "
     "SET "
     "[緯度経度マスタ].[会員公開]=True",
     "SELECT ID, 会員公開 FROM 緯度経度マスタ ORDER BY ID", "1|-1;2|-1;3|-1;4|0"},
    {"UpdateParenthesisedJoinChain",
     "UPDATE (T_取扱物件 INNER JOIN 緯度経度マスタ ON T_取扱物件.物件番号=緯度経度マスタ.物件ID) INNER JOIN "
     "業者マスタ ON T_取扱物件.元付業者No=業者マスタ.業者No SET 緯度経度マスタ.会員公開=1 WHERE "
     "業者マスタ.業者名='BETA'",
     "SELECT ID, 会員公開 FROM 緯度経度マスタ ORDER BY ID", "1|0;2|-1;3|1;4|0"},
    {"UpdateInnerSideOfLeftJoin",
     "UPDATE T_取扱物件 LEFT JOIN 緯度経度マスタ ON T_取扱物件.物件番号=緯度経度マスタ.物件ID SET "
     "緯度経度マスタ.会員公開=5",
     "SELECT ID, 会員公開 FROM 緯度経度マスタ ORDER BY ID", "1|5;2|5;3|5;4|0"},
    {"UpdateQualifiedSingleTable",
     "UPDATE 業者マスタ SET 業者マスタ.業者名='x', 業者種別=業者種別+1 WHERE 業者No=10",
     "SELECT * FROM 業者マスタ WHERE 業者No=10", "10|2|x"},
};

// Names each instance after its case, as in Statements/TranslatedRuns.GiveJetsRows/CountAll, so
// one case can be picked with a test filter instead of by index.
INSTANTIATE_TEST_SUITE_P(Statements, TranslatedRuns, ::testing::ValuesIn(kRunCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- exact SQLite text

struct TextCase {
    // Input of the translation. The date test reuses the struct and puts the bare text of a date
    // literal here, without the enclosing # marks.
    const char* jetSql;
    const char* sqlite;
};

// Pins the exact output, including spacing that carries meaning: x -TRUE must become x - -1, since
// two adjacent minus signs would start an SQL comment. TOP moves to the end of its own SELECT as
// LIMIT, inside the parentheses of a subquery. In the joined UPDATE the ON and WHERE conditions
// are each wrapped in parentheses, so an OR in one cannot regroup with the other, and the SET
// column loses its table name because SQLite does not accept one there.
TEST(TranslatedText, IsSqliteWithTheSameMeaning) {
    const TextCase cases[] = {
        {"SELECT [a b] FROM [t]", "SELECT \"a b\" FROM \"t\""},
        {"SELECT * FROM t WHERE x=\"it's\"", "SELECT * FROM t WHERE x='it''s'"},
        {"SELECT * FROM t WHERE a='[b] & \"c\" #1#'", "SELECT * FROM t WHERE a='[b] & \"c\" #1#'"},
        {"SELECT x FROM a LEFT JOIN [SELECT y FROM b]. AS c ON a.x=c.y",
         "SELECT x FROM a LEFT JOIN (SELECT y FROM b) AS c ON a.x=c.y"},
        {"DELETE t.* FROM t", "DELETE FROM t"},
        {"SELECT TOP 5 * FROM t ORDER BY a;", "SELECT * FROM t ORDER BY a LIMIT 5"},
        {"SELECT a FROM t WHERE b IN (SELECT TOP 1 b FROM u ORDER BY b) UNION SELECT a FROM v",
         "SELECT a FROM t WHERE b IN (SELECT b FROM u ORDER BY b LIMIT 1) UNION SELECT a FROM v"},
        {"SELECT x -TRUE FROM t", "SELECT x - -1 FROM t"},
        {"SELECT t.True, Date() FROM t WHERE d=#2024/1/5#",
         "SELECT t.True, jet_date() FROM t WHERE d='2024-01-05 00:00:00'"},
        {"SELECT a & (b + 1) & Mid(c, 2) AS x FROM t WHERE a & b = 'x'",
         "SELECT jet_concat(a, (b + 1), jet_mid(c, 2)) AS x FROM t WHERE jet_concat(a, b) = 'x'"},
        {"UPDATE T_取扱物件 INNER JOIN 緯度経度マスタ ON T_取扱物件.物件番号=緯度経度マスタ.物件ID SET "
         "緯度経度マスタ.会員公開=TRUE WHERE T_取扱物件.公開オプション=2",
         "UPDATE 緯度経度マスタ SET 会員公開 = -1 FROM T_取扱物件 WHERE "
         "(T_取扱物件.物件番号=緯度経度マスタ.物件ID) "
         "AND (T_取扱物件.公開オプション=2)"},
        {"UPDATE t SET t.a=1", "UPDATE t SET a = 1"},
        {"INSERT INTO t (a, b) VALUES (TRUE, \"x\")", "INSERT INTO t (a, b) VALUES (-1, 'x')"},
    };
    for (const TextCase& c : cases) {
        // Non-fatal, so one wrong translation does not hide the cases after it.
        EXPECT_EQ(show(jet::translateSql(QString::fromUtf8(c.jetSql)).sql), c.sqlite) << c.jetSql;
    }
}

// The stored form is zero-padded and runs from year to second, so comparing it as text gives time
// order; the DateLiteralYearFirst case relies on that for >=. Slashed dates without a leading year
// are read month first, 12 AM becomes hour 00, and a time alone falls on 1899-12-30.
TEST(TranslatedText, DateLiteralsTakeTheStoredForm) {
    const TextCase cases[] = {
        {"2024/1/5", "2024-01-05 00:00:00"},          {"2024-01-05 7:08:09", "2024-01-05 07:08:09"},
        {"12/31/1999", "1999-12-31 00:00:00"},        {"13:05", "1899-12-30 13:05:00"},
        {"1/2/2024 12:00 AM", "2024-01-02 00:00:00"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(show(jet::SqlTranslator::storedDate(QString::fromUtf8(c.jetSql))), c.sqlite) << c.jetSql;
    }
}

// ---------------------------------------------------------------- the counter command

TEST(CounterCommand, CarriesTableColumnSeedAndStep) {
    struct Case {
        const char* jetSql;
        const char* table;
        const char* column;
        // Signed, since a counter may start below zero, as in COUNTER(-5, 2).
        qint64 seed;
        qint64 step;
    };
    const Case cases[] = {
        {"ALTER TABLE 特選マスタ ALTER COLUMN ID COUNTER(1, 1)", "特選マスタ", "ID", 1, 1},
        {"ALTER TABLE [配信予定リスト] ALTER COLUMN [リストID] COUNTER(42, 1)", "配信予定リスト", "リストID",
         42, 1},
        {"alter table t alter column c counter", "t", "c", 1, 1},
        {"ALTER TABLE t ALTER COLUMN c COUNTER(-5, 2);", "t", "c", -5, 2},
    };
    for (const Case& c : cases) {
        const jet::TranslatedSql t = jet::translateSql(QString::fromUtf8(c.jetSql));
        EXPECT_EQ(t.kind, jet::TranslatedSql::SetCounter) << c.jetSql;
        EXPECT_EQ(show(t.table), c.table);
        EXPECT_EQ(show(t.column), c.column);
        EXPECT_EQ(t.seed, c.seed);
        EXPECT_EQ(t.step, c.step);
    }
}

// ---------------------------------------------------------------- errors

TEST(TranslationErrors, RaiseJetsNumbers) {
    struct Case {
        const char* jetSql;
        long number;
    };
    // 3075 covers broken syntax, such as unclosed text, month 13 or an empty statement, and also
    // TOP with PERCENT. 3293 is for a bad COUNTER clause, and 3144 for an UPDATE lacking SET or
    // ON, or setting a table that is not in the join. 3073 marks updates that are well formed but
    // refused: setting columns of two tables, or of the outer side of a LEFT JOIN. Setting the
    // inner side is allowed, as UpdateInnerSideOfLeftJoin shows.
    const Case cases[] = {
        {"SELECT * FROM t WHERE a='abc", 3075},
        {"SELECT [abc FROM t", 3075},
        {"SELECT * FROM t WHERE d=#2024/13/01#", 3075},
        {"SELECT TOP 10 PERCENT * FROM t", 3075},
        {"SELECT a & FROM t", 3075},
        {"   ", 3075},
        {"ALTER TABLE t ALTER COLUMN c COUNTER(x)", 3293},
        {"ALTER TABLE t ALTER COLUMN c COUNTER(1, 1", 3293},
        {"UPDATE t WHERE x=1", 3144},
        {"UPDATE a INNER JOIN b SET b.c=1", 3144},
        {"UPDATE a INNER JOIN b ON a.x=b.y SET z.c=1", 3144},
        {"UPDATE a INNER JOIN b ON a.x=b.y SET a.c=1, b.d=2", 3073},
        {"UPDATE a LEFT JOIN b ON a.x=b.y SET a.c=b.d", 3073},
    };
    for (const Case& c : cases) {
        try {
            jet::translateSql(QString::fromUtf8(c.jetSql));
            // Reached only when translateSql returns normally. It records the failure and lets the
            // loop go on to the next statement.
            ADD_FAILURE() << "no error for " << c.jetSql;
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.number(), c.number) << c.jetSql;
            // The wording is left open; only its presence is required.
            EXPECT_FALSE(e.description().isEmpty());
        }
    }
}

// ---------------------------------------------------------------- SELECT shape

TEST(SelectShape, TellsTheTableAndWhetherRowsCanBeEdited) {
    struct Case {
        const char* jetSql;
        // True when the FROM clause names one plain table; a join or a derived table gives false
        // and an empty table name. For a UNION the expected table is that of the first SELECT.
        bool singleTable;
        // Stricter than singleTable: GROUP BY, an aggregate, DISTINCT with UNION, and TOP each
        // read one table here and still give false. A subquery inside WHERE does not prevent
        // editing.
        bool updatable;
        const char* table;
        // The column list joined with commas. Plain columns lose brackets and table prefix, so
        // [T].[a], T.b, T.* is expected as a,b,*, while an expression keeps its text and alias.
        const char* columns;
        const char* where;
        const char* orderBy;
    };
    const Case cases[] = {
        {"SELECT * FROM 特選マスタ ORDER BY 切替フラグ,特選No", true, true, "特選マスタ", "*", "",
         "切替フラグ,特選No"},
        {"SELECT 沿線番号,オートNo FROM 沿線マスタ WHERE 沿線番号=3", true, true, "沿線マスタ",
         "沿線番号,オートNo", "沿線番号=3", ""},
        {"SELECT [T].[a], T.b, T.* FROM [T]", true, true, "T", "a,b,*", "", ""},
        {"SELECT * FROM 棟物件 WHERE NOT EXISTS(SELECT * FROM 棟削除履歴 WHERE "
         "棟物件.棟番号=棟削除履歴.棟番号) ORDER "
         "BY 表示順位",
         true, true, "棟物件", "*",
         "NOT EXISTS(SELECT * FROM 棟削除履歴 WHERE 棟物件.棟番号=棟削除履歴.棟番号)", "表示順位"},
        {"SELECT * FROM t WHERE a=TRUE GROUP BY a", true, false, "t", "*", "a=-1", ""},
        {"SELECT COUNT(*) AS COUNTVALUE FROM t", true, false, "t", "COUNT(*) AS COUNTVALUE", "", ""},
        {"SELECT DISTINCT(更新料) FROM T_取扱物件 UNION SELECT DISTINCT(更新料) FROM T_不要物件", true, false,
         "T_取扱物件", "(更新料)", "", ""},
        {"SELECT TOP 3 * FROM t ORDER BY a", true, false, "t", "*", "", "a"},
        {"SELECT * FROM a LEFT JOIN b ON a.x=b.y", false, false, "", "*", "", ""},
        {"SELECT * FROM (SELECT * FROM a)", false, false, "", "*", "", ""},
    };
    for (const Case& c : cases) {
        const jet::SelectShape s = jet::analyzeSelect(QString::fromUtf8(c.jetSql));
        EXPECT_TRUE(s.isSelect) << c.jetSql;
        EXPECT_EQ(s.singleTable, c.singleTable) << c.jetSql;
        EXPECT_EQ(s.updatable, c.updatable) << c.jetSql;
        EXPECT_EQ(show(s.table), c.table) << c.jetSql;
        EXPECT_EQ(show(s.columns.join(u',')), c.columns) << c.jetSql;
        EXPECT_EQ(show(s.where), c.where) << c.jetSql;
        EXPECT_EQ(show(s.orderBy), c.orderBy) << c.jetSql;
    }
    // Other statements are reported through isSelect and do not throw.
    EXPECT_FALSE(jet::analyzeSelect(QStringLiteral("DELETE FROM t")).isSelect);
}

// ---------------------------------------------------------------- Jet's Like

TEST(JetLike, MatchesJetsWildcardsWithoutRegardToCase) {
    struct Case {
        const char* pattern;
        const char* value;
        bool matches;
    };
    // SQLite's own wildcards % and _ must count as ordinary characters, so a%b does not match axb.
    // [*] stands for a literal star. For *x*y on axxby, the first star takes a and the second xb.
    // The pattern ####1#### rejects 00001#### because # accepts a digit and not the sign itself.
    const Case cases[] = {
        {"TOK*", "tokyo", true}, {"?saka", "Osaka", true}, {"##", "12", true},
        {"##", "1a", false},     {"[a-c]x", "Bx", true},   {"[!a-c]x", "bx", false},
        {"[!a-c]x", "dx", true}, {"a%b", "a%b", true},     {"a%b", "axb", false},
        {"a_c", "abc", false},   {"*", "", true},          {"", "", true},
        {"*x*y", "axxby", true}, {"*x*y", "axxb", false},  {"[*]*", "*abc", true},
        {"ｱ*", "ｱｲ", true},      {"*ｂ", "ａＢ", true},    {"####1####", "00001####", false},
    };
    for (const Case& c : cases) {
        // Starts with the opposite of the expected value, so the check below also proves that
        // likeMatches wrote to it.
        bool valid = false;
        EXPECT_EQ(
            jet::SqlFunctions::likeMatches(QString::fromUtf8(c.pattern), QString::fromUtf8(c.value), &valid),
            c.matches)
            << c.pattern << " / " << c.value;
        EXPECT_TRUE(valid);
    }
    bool valid = true;
    // An unclosed set makes the pattern invalid, which is reported through the flag; the return
    // value alone would look like a plain mismatch.
    EXPECT_FALSE(jet::SqlFunctions::likeMatches(QStringLiteral("[ab"), QStringLiteral("a"), &valid));
    EXPECT_FALSE(valid);
}

}  // namespace
