/*
 * Turns DDL text into plain structures by recursive descent, without touching a database. The text
 * is tokenized as a whole and split at ";", and each non-empty statement gets its own numbered
 * cursor. The word after CREATE selects the table, view or index parser; the table parser works
 * through its elements, which add columns and indexes to one DdlTable. That table joins the script
 * only after its last check, and since errors are thrown, a caller gets either the whole script or
 * none of it.
 */
#include "platform/jet/DdlReader.h"

#include <QHash>

#include "platform/jet/DataType.h"
#include "platform/jet/DdlCursor.h"
#include "platform/jet/SqlTokenizer.h"
#include "platform/vb/VbError.h"

namespace jet {

namespace {

constexpr long kFieldTwice = 3191;
constexpr long kTableTwice = 3010;
constexpr long kPrimaryTwice = 3283;

struct TypeInfo {
    int jetType;
    int size;
    bool sized;    // takes (n)
    bool counter;  // takes (seed, step)
};

// Keys are upper case, so a type name must be upper-cased before the lookup. The table is built
// once, on first use.
const QHash<QString, TypeInfo>& types() {
    static const QHash<QString, TypeInfo> table = {
        {"TEXT", {dbText, 255, true, false}},        {"VARCHAR", {dbText, 255, true, false}},
        {"CHAR", {dbText, 255, true, false}},        {"MEMO", {dbMemo, 0, false, false}},
        {"LONGTEXT", {dbMemo, 0, false, false}},     {"BYTE", {dbByte, 1, false, false}},
        {"SHORT", {dbInteger, 2, false, false}},     {"SMALLINT", {dbInteger, 2, false, false}},
        {"LONG", {dbLong, 4, false, false}},         {"INTEGER", {dbLong, 4, false, false}},
        {"SINGLE", {dbSingle, 4, false, false}},     {"REAL", {dbSingle, 4, false, false}},
        {"DOUBLE", {dbDouble, 8, false, false}},     {"FLOAT", {dbDouble, 8, false, false}},
        {"CURRENCY", {dbCurrency, 8, false, false}}, {"MONEY", {dbCurrency, 8, false, false}},
        {"DATETIME", {dbDate, 8, false, false}},     {"DATE", {dbDate, 8, false, false}},
        {"TIME", {dbDate, 8, false, false}},         {"YESNO", {dbBoolean, 1, false, false}},
        {"BIT", {dbBoolean, 1, false, false}},       {"COUNTER", {dbLong, 4, false, true}},
        {"AUTOINCREMENT", {dbLong, 4, false, true}},
    };
    return table;
}

// Doubles inner quotes before adding the outer pair: a"b becomes "a""b", and an empty text becomes
// two quotes, which differs from having no default.
QString quotedDefault(const QString& text) {
    QString doubled = text;
    doubled.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

// DEFAULT's literal in the text form Jet keeps in DefaultValue.
QString defaultLiteral(DdlCursor& c) {
    QString sign;
    if (c.acceptSymbol("-")) sign = QStringLiteral("-");
    const SqlToken t = c.peek();
    c.advance();
    if (t.kind == SqlToken::Number) return sign + t.text;
    // A minus sign belongs to numbers only; DEFAULT -1 gives "-1", while a minus before a string,
    // date or word is a syntax error.
    if (!sign.isEmpty()) c.fail();
    if (t.kind == SqlToken::String) return quotedDefault(t.text);
    if (t.kind == SqlToken::Date) return u'#' + t.text + u'#';
    if (t.isWord("TRUE")) return QStringLiteral("True");
    if (t.isWord("FALSE")) return QStringLiteral("False");
    // DEFAULT NULL leaves the same empty value as a column without a DEFAULT.
    if (t.isWord("NULL")) return QString();
    if (t.isWord("NOW") || t.isWord("DATE") || t.isWord("TIME")) {
        c.expectSymbol("(");
        // The parentheses are required. Whatever the letter case in the script, the result has one
        // spelling: NOW() and now() both give "Now()".
        c.expectSymbol(")");
        return t.text.left(1).toUpper() + t.text.mid(1).toLower() + QStringLiteral("()");
    }
    c.fail();
}

// Keeps two rules for a table's indexes: at most one primary key, and names that differ by more
// than letter case. A second primary key raises 3283; a repeated name counts as a syntax error.
// Column-level and table-level keys both come through here, so they are checked against each
// other.
void addIndex(DdlTable& table, const DdlIndex& index, const DdlCursor& c) {
    for (const DdlIndex& existing : table.indexes) {
        if (index.primary && existing.primary)
            c.fail(kPrimaryTwice, QStringLiteral("主キーは既に存在します。"));
        if (existing.name.compare(index.name, Qt::CaseInsensitive) == 0) c.fail();
    }
    table.indexes.append(index);
}

// "PRIMARY KEY" or "UNIQUE" after an optional "CONSTRAINT [k]"; false when neither stands here.
bool constraintKind(DdlCursor& c, DdlIndex& index) {
    if (c.acceptWord("PRIMARY")) {
        c.expectWord("KEY");
        index.primary = true;
        index.unique = true;
        return true;
    }
    if (c.acceptWord("UNIQUE")) {
        index.unique = true;
        return true;
    }
    return false;
}

// Starts from the type's defaults and lets an optional parenthesis change them. TEXT(50) gets size
// 50, while TEXT(0) and TEXT(256) fail. COUNTER(100, 10) sets seed 100 and step 10; COUNTER(100)
// keeps step 1. LONG(4) fails, because that type takes no parenthesis.
void columnType(DdlCursor& c, DdlColumn& column) {
    const auto it = types().constFind(c.name().toUpper());
    if (it == types().constEnd()) c.fail();
    column.jetType = it->jetType;
    column.size = it->size;
    column.autoIncrement = it->counter;
    column.allowZeroLength = column.jetType == dbText || column.jetType == dbMemo;
    if (!c.acceptSymbol("(")) return;
    if (it->sized) {
        const qint64 size = c.integer();
        if (size < 1 || size > 255) c.fail();
        column.size = static_cast<int>(size);
    } else if (it->counter) {
        column.seed = c.integer();
        if (c.acceptSymbol(",")) column.step = c.integer();
    } else {
        c.fail();
    }
    c.expectSymbol(")");
}

// The options after a column's type; column-level keys become indexes of the table.
void columnOptions(DdlCursor& c, DdlColumn& column, DdlTable& table) {
    // Stops in front of "," or ")" without consuming it, because createTable needs that symbol to
    // tell whether another element follows. Options may come in any order, and a later one
    // overrides an earlier one that sets the same flag.
    while (!c.atEnd() && !c.peekSymbol(",") && !c.peekSymbol(")")) {
        DdlIndex index;
        index.name = column.name;
        index.fields = QStringList{column.name};
        if (c.acceptWord("NOT")) {
            c.expectWord("NULL");
            column.required = true;
        } else if (c.acceptWord("NULL")) {
        } else if (c.acceptWord("DEFAULT")) {
            column.defaultValue = defaultLiteral(c);
        } else if (c.acceptWord("WITH")) {
            if (!c.acceptWord("COMPRESSION")) c.expectWord("COMP");
            column.unicodeCompression = true;
        } else if (c.acceptWord("NOZEROLENGTH")) {
            column.allowZeroLength = false;
        } else if (c.acceptWord("ALLOWZEROLENGTH")) {
            column.allowZeroLength = true;
        } else if (c.acceptWord("CONSTRAINT")) {
            index.name = c.name();
            if (!constraintKind(c, index)) c.fail();
            addIndex(table, index, c);
        } else if (constraintKind(c, index)) {
            // Only an unnamed primary key gets the fixed name; a UNIQUE keeps the column's name
            // set above, and a CONSTRAINT brings its own.
            if (index.primary) index.name = QStringLiteral("PrimaryKey");
            addIndex(table, index, c);
        } else {
            c.fail();
        }
    }
}

void tableElement(DdlCursor& c, DdlTable& table) {
    DdlIndex index;
    if (c.acceptWord("CONSTRAINT")) {
        index.name = c.name();
        if (!constraintKind(c, index)) c.fail();
        index.fields = c.fieldList();
        addIndex(table, index, c);
        return;
    }
    if (c.peekWord("PRIMARY")) {
        constraintKind(c, index);
        index.name = QStringLiteral("PrimaryKey");
        index.fields = c.fieldList();
        addIndex(table, index, c);
        return;
    }
    DdlColumn column;
    column.name = c.name();
    // Must run before the column is appended, or the column would be found as its own duplicate.
    for (const DdlColumn& existing : table.columns) {
        if (existing.name.compare(column.name, Qt::CaseInsensitive) == 0)
            c.fail(kFieldTwice, QStringLiteral("フィールド '%1' が複数定義されています。").arg(column.name));
    }
    columnType(c, column);
    table.columns.append(column);
    // The options work on the stored column through a reference. It stays valid because they
    // append to the table's indexes, not to its columns.
    columnOptions(c, table.columns.last(), table);
}

// Runs after the whole element list is read, since a constraint may stand before the columns it
// names. The names are compared without regard to letter case.
void checkIndexFields(const DdlTable& table, const DdlCursor& c) {
    for (const DdlIndex& index : table.indexes) {
        for (const QString& field : index.fields) {
            bool found = false;
            for (const DdlColumn& column : table.columns)
                found = found || column.name.compare(field, Qt::CaseInsensitive) == 0;
            if (!found) c.fail();
        }
    }
}

void createTable(DdlCursor& c, DdlScript& script) {
    DdlTable table;
    table.name = c.name();
    for (const DdlTable& existing : script.tables) {
        if (existing.name.compare(table.name, Qt::CaseInsensitive) == 0)
            c.fail(kTableTwice, QStringLiteral("テーブル '%1' は既に存在します。").arg(table.name));
    }
    c.expectSymbol("(");
    do {
        tableElement(c, table);
    } while (c.acceptSymbol(","));
    c.expectSymbol(")");
    c.expectEnd();
    checkIndexFields(table, c);
    script.tables.append(table);
}

void createIndex(DdlCursor& c, DdlScript& script, bool unique) {
    DdlTableIndex entry;
    entry.index.unique = unique;
    entry.index.name = c.name();
    c.expectWord("ON");
    entry.table = c.name();
    entry.index.fields = c.fieldList();
    // PRIMARY also makes the index unique, even without UNIQUE after CREATE. The two NULL options
    // are checked for syntax but set nothing, as DdlIndex has only the primary and unique flags.
    if (c.acceptWord("WITH")) {
        if (c.acceptWord("PRIMARY")) {
            entry.index.primary = true;
            entry.index.unique = true;
        } else if (c.acceptWord("DISALLOW") || c.acceptWord("IGNORE")) {
            c.expectWord("NULL");
        } else {
            c.fail();
        }
    }
    c.expectEnd();
    script.extraIndexes.append(entry);
}

void createView(DdlCursor& c, DdlScript& script) {
    DdlView view;
    view.name = c.name();
    c.expectWord("AS");
    if (!c.peekWord("SELECT")) c.fail();
    // Takes everything up to the statement's end, so there is nothing left for an expectEnd to
    // check.
    view.jetSelect = c.rest();
    script.views.append(view);
}

void statement(DdlCursor& c, DdlScript& script) {
    c.expectWord("CREATE");
    if (c.acceptWord("TABLE")) return createTable(c, script);
    if (c.acceptWord("VIEW")) return createView(c, script);
    // UNIQUE is optional but commits to an index: CREATE UNIQUE TABLE fails at the next line.
    const bool unique = c.acceptWord("UNIQUE");
    c.expectWord("INDEX");
    createIndex(c, script, unique);
}

}  // namespace

DdlScript DdlReader::read(const QString& ddl) {
    int failedAt = -1;
    const QList<SqlToken> tokens = SqlTokenizer::tokenize(ddl, true, &failedAt);
    DdlScript script;
    QList<SqlToken> current;
    int number = 0;
    // Empty statements are not counted, so in "a;;b" the statement b is number 2. The end of the
    // text flushes too, which makes the last ";" optional.
    auto flush = [&] {
        if (current.isEmpty()) return;
        DdlCursor c(current, ddl, ++number);
        statement(c, script);
        current.clear();
    };
    for (const SqlToken& t : tokens) {
        if (t.isSymbol(";")) {
            flush();
        } else {
            current.append(t);
        }
    }
    // Statements closed before the unreadable spot have been parsed by now, so their own errors
    // come first. With two of them done, number is 2 and the failure is reported in statement 3.
    // This must precede the last flush, which would otherwise parse a statement that was cut
    // short.
    if (failedAt >= 0) DdlCursor::raiseSyntax(number + 1, ddl.mid(failedAt, 30));
    flush();
    return script;
}

}  // namespace jet
