/*
 * Feeds DDL text to DdlReader::read and checks the script it returns. The describe helper flattens
 * a script into one line, so that tables, columns, indexes and views are compared in a single
 * string. One test does this for short inline scripts and one for a schema file, whose view is
 * then passed on to translateSql. The last test checks broken scripts by the error number and by
 * the statement the error text points to.
 */
#include "platform/jet/DdlReader.h"

#include <gtest/gtest.h>

#include <QFile>

#include "platform/jet/DataType.h"
#include "platform/jet/SqlTranslator.h"
#include "platform/vb/VbError.h"

namespace {

// A script in one line each: columns "name:type:size" with +auto(seed/step) +req +zl +comp =default,
// indexes "#name(fields)" with P and U, views "V name: select", extra indexes "I table#name(...)".
QString describe(const jet::DdlScript& script) {
    // Parts are grouped by kind, with tables first, then views, then indexes made by a statement
    // of their own, so the line does not show how the kinds were mixed in the script.
    QStringList parts;
    for (const jet::DdlTable& t : script.tables) {
        QStringList items;
        for (const jet::DdlColumn& c : t.columns) {
            QString item = QStringLiteral("%1:%2:%3").arg(c.name).arg(c.jetType).arg(c.size);
            // Seed and step are shown only for counters: COUNTER(100, 5) gives +auto(100/5), and a
            // plain COUNTER gives +auto(1/1).
            if (c.autoIncrement) item += QStringLiteral("+auto(%1/%2)").arg(c.seed).arg(c.step);
            if (c.required) item += QStringLiteral("+req");
            if (c.allowZeroLength) item += QStringLiteral("+zl");
            if (c.unicodeCompression) item += QStringLiteral("+comp");
            // No default and DEFAULT NULL both leave this empty and show nothing. A default of
            // empty text is held as two quote characters, so it shows as ="" and stays distinct.
            if (!c.defaultValue.isEmpty()) item += u'=' + c.defaultValue;
            items.append(item);
        }
        // Holds the indexes declared inside CREATE TABLE, whether on a column or as a constraint.
        for (const jet::DdlIndex& i : t.indexes) {
            items.append(QStringLiteral("#%1(%2)%3%4")
                             .arg(i.name, i.fields.join(u','), i.primary ? "P" : "", i.unique ? "U" : ""));
        }
        parts.append(t.name + u'[' + items.join(QStringLiteral(", ")) + u']');
    }
    for (const jet::DdlView& v : script.views)
        parts.append(QStringLiteral("V %1: %2").arg(v.name, v.jetSelect));
    // Indexes from CREATE INDEX stand apart from the tables and carry the table's name, since the
    // script need not create that table itself.
    for (const jet::DdlTableIndex& e : script.extraIndexes) {
        parts.append(QStringLiteral("I %1#%2(%3)%4%5")
                         .arg(e.table, e.index.name, e.index.fields.join(u','), e.index.primary ? "P" : "",
                              e.index.unique ? "U" : ""));
    }
    return parts.join(QStringLiteral(" / "));
}

struct ReadCase {
    const char* ddl;
    const char* expected;
};

TEST(DdlReader, ReadsTablesIndexesAndViews) {
    // Type names that mean the same share a number and size, as SHORT and SMALLINT do with 3:2.
    // TEXT without a size gets 255. Text and memo columns accept empty strings unless NOZEROLENGTH
    // is given. Defaults are normalised: now() becomes Now(), and 'it''s' becomes "it's" in double
    // quotes with the doubled apostrophe undone.
    const ReadCase cases[] = {
        {"CREATE TABLE [t] ([ID] COUNTER PRIMARY KEY, [名前] TEXT(50) NOT NULL, [メモ] MEMO, [金額] CURRENCY "
         "DEFAULT 0)",
         "t[ID:4:4+auto(1/1), 名前:10:50+req+zl, メモ:12:0+zl, 金額:5:8=0, #PrimaryKey(ID)PU]"},
        {"CREATE TABLE t (a TEXT, b VARCHAR(10), c CHAR(2), d LONGTEXT, e BYTE, f SHORT, g SMALLINT, h LONG, "
         "i INTEGER, j SINGLE, k REAL, l DOUBLE, m FLOAT, n CURRENCY, o MONEY, p DATETIME, q DATE, r TIME, "
         "s YESNO, u BIT, v COUNTER(100, 5), w AUTOINCREMENT)",
         "t[a:10:255+zl, b:10:10+zl, c:10:2+zl, d:12:0+zl, e:2:1, f:3:2, g:3:2, h:4:4, i:4:4, j:6:4, k:6:4, "
         "l:7:8, m:7:8, n:5:8, o:5:8, p:8:8, q:8:8, r:8:8, s:1:1, u:1:1, v:4:4+auto(100/5), "
         "w:4:4+auto(1/1)]"},
        {"create table t (a LONG default -1, b DOUBLE DEFAULT 1.5, c TEXT DEFAULT 'abc', d TEXT DEFAULT "
         "\"\", "
         "e YESNO DEFAULT TRUE, f YESNO DEFAULT False, g DATETIME DEFAULT now(), h DATETIME DEFAULT Date(), "
         "i TEXT DEFAULT 'it''s', j TEXT DEFAULT \"say \"\"x\"\"\", k LONG DEFAULT NULL, l DATETIME DEFAULT "
         "#2000/1/1#)",
         "t[a:4:4=-1, b:7:8=1.5, c:10:255+zl=\"abc\", d:10:255+zl=\"\", e:1:1=True, f:1:1=False, "
         "g:8:8=Now(), "
         "h:8:8=Date(), i:10:255+zl=\"it's\", j:10:255+zl=\"say \"\"x\"\"\", k:4:4, l:8:8=#2000/1/1#]"},
        {"CREATE TABLE [t] ([a] LONG, [b] LONG, [c] TEXT(5) UNIQUE, CONSTRAINT [PrimaryKey] PRIMARY KEY "
         "([a], [b]), "
         "CONSTRAINT [uq] UNIQUE ([b]))",
         "t[a:4:4, b:4:4, c:10:5+zl, #c(c)U, #PrimaryKey(a,b)PU, #uq(b)U]"},
        {"CREATE TABLE t (a TEXT(9) NOZEROLENGTH WITH COMPRESSION, b MEMO WITH COMP NOT NULL, c LONG NULL "
         "CONSTRAINT k UNIQUE)",
         "t[a:10:9+comp, b:12:0+req+zl+comp, c:4:4, #k(c)U]"},
        {"CREATE UNIQUE INDEX [ix] ON [t] ([a] DESC, [b] ASC) WITH PRIMARY; CREATE INDEX i2 ON t (c) WITH "
         "IGNORE "
         "NULL; CREATE UNIQUE INDEX i3 ON t (d) WITH DISALLOW NULL",
         "I t#ix(a,b)PU / I t#i2(c) / I t#i3(d)U"},
        {"-- views keep their SELECT as written\nCREATE VIEW [Q_x] AS SELECT a & \"-\" FROM [t] WHERE "
         "b='x;y';\n",
         "V Q_x: SELECT a & \"-\" FROM [t] WHERE b='x;y'"},
        {"\n-- only comments ; here\n;;\n", ""},
    };
    // An index without a name gets one: PrimaryKey for a key declared on a column, the column's
    // own name for UNIQUE. Field lists keep the names and drop ASC and DESC. A semicolon ends a
    // statement only outside quotes and comments, so 'x;y' stays whole in its view, and a script
    // of comments and bare semicolons gives an empty result.
    for (const ReadCase& c : cases) {
        EXPECT_EQ(describe(jet::DdlReader::read(QString::fromUtf8(c.ddl))).toStdString(), c.expected)
            << c.ddl;
    }
}

// The same reading on a longer script from the test data, with two tables, a view whose literal
// contains a semicolon, and a separate index.
TEST(DdlReader, ReadsASchemaFile) {
    QFile file(QStringLiteral(VMR_TEST_DATA "/jet/sample-schema.ddl"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const jet::DdlScript script = jet::DdlReader::read(QString::fromUtf8(file.readAll()));
    ASSERT_EQ(script.tables.size(), 2);
    EXPECT_EQ(describe(script).toStdString(),
              "業者マスタ[業者No:4:4+auto(1/1), 業者種別:3:2+req=0, 業者名:10:50+zl+comp, 業者Tel:10:20, "
              "登録日:8:8=Now(), メモ:12:0+zl, #PrimaryKey(業者No)PU] / "
              "T_取扱物件[物件番号:4:4+req, 元付業者No:4:4=0, 物件分類:2:1=0, 住所1:10:100+zl=\"\", "
              "HP公開:1:1=False, #PrimaryKey(物件番号)PU] / "
              "V Q_元付業者: SELECT [業者No] AS 元付業者番号, [業者名] AS 元付業者名 FROM [業者マスタ] WHERE "
              "[業者名] "
              "<> 'a;b' / I T_取扱物件#元付業者No(元付業者No)");
    // The reader leaves the view in Jet's bracketed form. Only the translation turns [業者No] into
    // "業者No", and it leaves the bare aliases and the literal 'a;b' as they were.
    EXPECT_EQ(jet::translateSql(script.views.first().jetSelect).sql.toStdString(),
              "SELECT \"業者No\" AS 元付業者番号, \"業者名\" AS 元付業者名 FROM \"業者マスタ\" WHERE "
              "\"業者名\" <> 'a;b'");
}

struct ErrorCase {
    const char* ddl;
    long number;
    // Counts from 1.
    int statement;
};

TEST(DdlReader, RaisesOnEveryError) {
    // Malformed statements share 3290, be it a bad size, an unknown type or a missing bracket. A
    // repeated column gives 3191, a second primary key 3283 and a repeated table 3010; names that
    // differ only in case, such as t and T, count as repeated. Comments are not counted as
    // statements, and the apostrophe in "it's fine here" opens no string, so the unclosed 'x) is
    // reported in statement 2.
    const ErrorCase cases[] = {
        {"CREATE TABLE t (a TEXT(0))", 3290, 1},
        {"CREATE TABLE t (a TEXT(256))", 3290, 1},
        {"CREATE TABLE t (a WIDGET)", 3290, 1},
        {"CREATE TABLE t (a LONG DEFAULT)", 3290, 1},
        {"CREATE TABLE t (a LONG DEFAULT -'x')", 3290, 1},
        {"CREATE TABLE t (a LONG(4))", 3290, 1},
        {"CREATE TABLE t (a LONG", 3290, 1},
        {"CREATE TABLE t (a LONG,)", 3290, 1},
        {"CREATE TABLE t (a LONG) x", 3290, 1},
        {"CREATE TABLE t ()", 3290, 1},
        {"CREATE TABLE a (x LONG); CREATE TABLE b (y LONG NOT)", 3290, 2},
        {"CREATE TABLE a (x LONG);\n-- it's fine here\nCREATE TABLE u (b TEXT DEFAULT 'x)", 3290, 2},
        {"CREATE TABLE a (x LONG); DROP TABLE a", 3290, 2},
        {"CREATE TABLE t (a LONG, A TEXT)", 3191, 1},
        {"CREATE TABLE t (a LONG PRIMARY KEY, CONSTRAINT pk PRIMARY KEY (a))", 3283, 1},
        {"CREATE TABLE t (a LONG, CONSTRAINT pk PRIMARY KEY (b))", 3290, 1},
        {"CREATE TABLE t (a LONG, CONSTRAINT k UNIQUE (a), CONSTRAINT k UNIQUE (a))", 3290, 1},
        {"CREATE TABLE t (a LONG); CREATE TABLE T (b LONG)", 3010, 2},
        {"CREATE INDEX i ON t (a) WITH NOTHING", 3290, 1},
        {"CREATE INDEX i ON t ()", 3290, 1},
        {"CREATE VIEW v AS", 3290, 1},
        {"CREATE VIEW v AS DELETE FROM t", 3290, 1},
    };
    for (const ErrorCase& c : cases) {
        try {
            jet::DdlReader::read(QString::fromUtf8(c.ddl));
            // Reached only when read returns normally; without it a script wrongly accepted would
            // pass the test.
            ADD_FAILURE() << "no error for " << c.ddl;
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.number(), c.number) << c.ddl;
            // The text must name the statement by its position, which is how a fault in a long
            // script is found.
            EXPECT_TRUE(e.description().contains(QStringLiteral("%1 番目のステートメント").arg(c.statement)))
                << c.ddl << " -> " << e.description().toStdString();
        }
    }
}

}  // namespace
