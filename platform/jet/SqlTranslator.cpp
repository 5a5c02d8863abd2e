/*
 * Turns one Jet statement into SQLite text, or into a counter command for ALTER TABLE ... COUNTER.
 * prepared() makes a token list, rewrite() edits it in place for DELETE, TOP and &, and render()
 * writes it out, replacing function names, literals and operators token by token. An UPDATE is
 * taken apart and rebuilt instead, because its joins must move into FROM and WHERE.
 * analyzeSelect() runs the same steps and then reads the parts of a SELECT off the rewritten list.
 * Rewrites insert Raw tokens, which the parenthesis and comma tests do not see; syntax errors
 * leave as VbError.
 */
#include "platform/jet/SqlTranslator.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QTime>

#include "platform/jet/SqlTokenizer.h"
#include "platform/vb/VbError.h"

namespace jet {

namespace {

using Tokens = QList<SqlToken>;

constexpr long kQuerySyntax = 3075;
constexpr long kUpdateSyntax = 3144;
constexpr long kAlterSyntax = 3293;
constexpr long kNotUpdatable = 3073;

[[noreturn]] void fail(long number, const QString& description) {
    throw vb::VbError(number, description, QStringLiteral("jet"));
}

[[noreturn]] void failQuery(const QString& near) {
    fail(kQuerySyntax, QStringLiteral("クエリ式 '%1' の構文エラーです。").arg(near.left(60)));
}

// begin and end stay 0, so an inserted token has no place in the source text.
SqlToken raw(const QString& text, bool spaceBefore = true) {
    SqlToken t;
    t.kind = SqlToken::Raw;
    t.text = text;
    t.spaceBefore = spaceBefore;
    return t;
}

// Jet functions whose SQLite counterpart has another name or is registered by SqlFunctions.
const QHash<QString, QString>& functionNames() {
    // Keys are upper case because renderWord() looks words up in upper case, and it does so just
    // when "(" follows.
    static const QHash<QString, QString> names = {
        {"LEN", "length"},  {"MID", "jet_mid"},   {"LEFT", "jet_left"}, {"RIGHT", "jet_right"},
        {"UCASE", "upper"}, {"LCASE", "lower"},   {"NZ", "jet_nz"},     {"IIF", "iif"},
        {"NOW", "jet_now"}, {"DATE", "jet_date"},
    };
    return names;
}

// Words that end an operand of &: everything else (names, literals, arithmetic) belongs to it.
bool isClauseWord(const SqlToken& t) {
    static const QStringList words = {
        "AND",    "OR",       "NOT",   "LIKE",  "IS",     "BETWEEN", "IN",     "AS",   "FROM", "WHERE",
        "SELECT", "SET",      "ON",    "ORDER", "GROUP",  "HAVING",  "BY",     "ASC",  "DESC", "UNION",
        "ALL",    "JOIN",     "INNER", "LEFT",  "RIGHT",  "OUTER",   "WHEN",   "THEN", "ELSE", "END",
        "CASE",   "DISTINCT", "TOP",   "INTO",  "VALUES", "EXISTS",  "ESCAPE", "XOR",  "EQV",  "IMP"};
    // A bracketed name has kind Name, so a column written [Order] or [From] is not taken for a
    // keyword.
    if (t.kind != SqlToken::Word) return false;
    return words.contains(t.text, Qt::CaseInsensitive);
}

bool opensGroup(const SqlToken& t) {
    return t.isSymbol("(");
}
bool closesGroup(const SqlToken& t) {
    return t.isSymbol(")");
}

// open must be the index of a "(" symbol; nested pairs are counted until depth is back at 0.
// Without a partner it throws instead of returning an index.
int matchingClose(const Tokens& t, int open) {
    int depth = 0;
    for (int i = open; i < t.size(); ++i) {
        if (opensGroup(t[i])) ++depth;
        if (closesGroup(t[i]) && --depth == 0) return i;
    }
    failQuery(QStringLiteral("("));
}

int matchingOpen(const Tokens& t, int close) {
    int depth = 0;
    for (int i = close; i >= 0; --i) {
        if (closesGroup(t[i])) ++depth;
        if (opensGroup(t[i]) && --depth == 0) return i;
    }
    failQuery(QStringLiteral(")"));
}

// The first word at the nesting level of `from`, before `to`; -1 when absent or when the level closes.
int findTop(const Tokens& t, int from, int to, const char* word) {
    // Words inside parentheses are passed over, so the FROM of a subquery is not found when
    // searching the outer statement. isWord() also ignores strings and bracketed names with the
    // same text.
    int depth = 0;
    for (int i = from; i < to; ++i) {
        if (opensGroup(t[i])) ++depth;
        if (closesGroup(t[i]) && --depth < 0) return -1;
        if (depth == 0 && t[i].isWord(word)) return i;
    }
    return -1;
}

bool isOperandPiece(const SqlToken& t) {
    switch (t.kind) {
        case SqlToken::Word:
            return !isClauseWord(t);
        case SqlToken::Name:
        case SqlToken::String:
        case SqlToken::Number:
        case SqlToken::Date:
            return true;
        case SqlToken::Symbol:
            // Arithmetic binds tighter than &, so "a + 1 & b" has the operands "a + 1" and "b".
            // Commas and comparison signs are not listed and therefore end an operand.
            return t.text == "+" || t.text == "-" || t.text == "*" || t.text == "/" || t.text == "." ||
                   t.text == "\\" || t.text == "^";
        // Raw tokens end an operand too, which keeps an inserted LIMIT out of the & expression
        // before it.
        default:
            return false;
    }
}

// ---------------------------------------------------------------- rewrites on the token list

// "DELETE * FROM t" and "DELETE t.* FROM t": SQLite names no columns.
void dropDeleteColumns(Tokens& t) {
    if (t.isEmpty() || !t[0].isWord("DELETE")) return;
    const int from = findTop(t, 1, t.size(), "FROM");
    // For "DELETE t.* FROM t" FROM is at 4, so the three tokens from 1 on go. With FROM at 1 there
    // is nothing to remove.
    if (from > 1) t.remove(1, from - 1);
}

// "SELECT [DISTINCT] TOP n": LIMIT n at the end of that SELECT.
void topToLimit(Tokens& t) {
    for (int i = 0; i < t.size(); ++i) {
        if (!t[i].isWord("TOP") || i == 0) continue;
        const int prev = t[i - 1].isWord("DISTINCT") || t[i - 1].isWord("ALL") ? i - 2 : i - 1;
        // TOP counts as the row limit just after SELECT, or after SELECT with DISTINCT or ALL;
        // elsewhere it may be a column name and stays.
        if (prev < 0 || !t[prev].isWord("SELECT")) continue;
        if (i + 1 >= t.size() || t[i + 1].kind != SqlToken::Number) failQuery(QStringLiteral("TOP"));
        if (i + 2 < t.size() && t[i + 2].isWord("PERCENT"))
            fail(kQuerySyntax, QStringLiteral("TOP n PERCENT は使えません。"));
        const QString count = t[i + 1].text;
        t.remove(i, 2);
        // Finds the end of the SELECT that held TOP: a parenthesis that closes its subquery, a
        // UNION at its level or the end of the list. "SELECT TOP 5 a FROM t ORDER BY b" becomes
        // "SELECT a FROM t ORDER BY b LIMIT 5", with the limit after the ordering it depends on.
        int end = i;
        int depth = 0;
        for (; end < t.size(); ++end) {
            if (opensGroup(t[end])) ++depth;
            if (closesGroup(t[end]) && --depth < 0) break;
            if (depth == 0 && t[end].isWord("UNION")) break;
        }
        t.insert(end, raw(QStringLiteral("LIMIT ") + count));
    }
}

// "a & b & c" becomes "jet_concat(a, b, c)": Jet takes Null as the empty text there.
int operandStart(const Tokens& t, int amp) {
    // Walks left from the & and jumps over a parenthesized group as one piece; a function name
    // before the group is then taken as a further piece. In "SELECT a + 1 & b" it stops at SELECT
    // and returns the index of a. An empty operand is an error.
    int j = amp - 1;
    while (j >= 0) {
        if (closesGroup(t[j])) {
            j = matchingOpen(t, j) - 1;
        } else if (isOperandPiece(t[j])) {
            --j;
        } else {
            break;
        }
    }
    if (j == amp - 1) failQuery(QStringLiteral("&"));
    return j + 1;
}

int operandEnd(const Tokens& t, int amp) {
    int j = amp + 1;
    while (j < t.size()) {
        if (opensGroup(t[j])) {
            j = matchingClose(t, j) + 1;
        } else if (isOperandPiece(t[j])) {
            ++j;
        } else {
            break;
        }
    }
    if (j == amp + 1) failQuery(QStringLiteral("&"));
    return j;
}

void concatenations(Tokens& t) {
    for (int i = 0; i < t.size(); ++i) {
        if (!t[i].isSymbol("&")) continue;
        const int start = operandStart(t, i);
        int end = operandEnd(t, i);
        // The comma is Raw, so the later splits of SET lists and select columns at "," symbols do
        // not cut through the call.
        t[i] = raw(QStringLiteral(","), false);
        // Further & signs in a row join the same call, so a chain gives one jet_concat with
        // several arguments rather than nested calls. Replacing a token in place keeps the indexes
        // valid.
        while (end < t.size() && t[end].isSymbol("&")) {
            const int next = operandEnd(t, end);
            t[end] = raw(QStringLiteral(","), false);
            end = next;
        }
        // The closing token goes in first: it lies behind start, so start still points at the
        // first operand when the opening token is inserted.
        t.insert(end, raw(QStringLiteral(")"), false));
        // The call takes over the blank before the first operand, so "x = a & b" comes out as "x =
        // jet_concat(a, b)".
        SqlToken open = raw(QStringLiteral("jet_concat("), t[start].spaceBefore);
        t[start].spaceBefore = false;
        t.insert(start, open);
        // Both insertions have moved the closing token to end + 1; the loop goes on behind it.
        i = end + 1;
    }
}

// ---------------------------------------------------------------- emitting SQLite text

QString quoted(const QString& text, QChar quote) {
    // Doubling the quote character keeps it inside the text: it's becomes 'it''s', and a name with
    // a double quote is treated likewise.
    QString doubled = text;
    doubled.replace(quote, QString(2, quote));
    return quote + doubled + quote;
}

QString renderToken(const Tokens& t, int i);

QString render(const Tokens& t, int from, int to) {
    QString out;
    for (int i = from; i < to; ++i) {
        const QString piece = renderToken(t, i);
        // Two minus signs side by side would start a comment in SQLite and swallow the rest of the
        // line. "a--1" is therefore written "a- -1", and so is "a-True", whose True becomes -1.
        const bool dashes = out.endsWith(u'-') && piece.startsWith(u'-');
        if (!out.isEmpty() && (t[i].spaceBefore || dashes)) out += u' ';
        out += piece;
    }
    return out;
}

QString renderAll(const Tokens& t) {
    return render(t, 0, t.size());
}

QString renderWord(const Tokens& t, int i) {
    const SqlToken& w = t[i];
    // Looks at the neighbours in the full list, not in the rendered range. A word after a dot is a
    // column and stays as written, so T.Date is not touched, while Date() becomes jet_date().
    const bool qualified = i > 0 && t[i - 1].isSymbol(".");
    const bool call = i + 1 < t.size() && opensGroup(t[i + 1]);
    if (qualified) return w.text;
    if (call) return functionNames().value(w.text.toUpper(), w.text);
    // Jet stores True as -1, so comparisons with stored values need that number and not SQLite's
    // 1.
    if (w.isWord("TRUE")) return QStringLiteral("-1");
    if (w.isWord("FALSE")) return QStringLiteral("0");
    if (w.isWord("MOD")) return QStringLiteral("%");
    if (w.isWord("DISTINCTROW")) return QStringLiteral("DISTINCT");
    return w.text;
}

QString renderToken(const Tokens& t, int i) {
    const SqlToken& tok = t[i];
    switch (tok.kind) {
        case SqlToken::Word:
            return renderWord(t, i);
        case SqlToken::Name:
            return quoted(tok.text, u'"');
        case SqlToken::Derived:
            // The inner SELECT goes through the whole translation by itself, so its TOP becomes a
            // LIMIT inside these parentheses.
            return u'(' + SqlTranslator::translate(tok.text).sql + u')';
        case SqlToken::String:
            return quoted(tok.text, u'\'');
        case SqlToken::Date:
            return quoted(SqlTranslator::storedDate(tok.text), u'\'');
        case SqlToken::Symbol:
            // Jet divides as reals; SQLite would cut 5/2 to 2.
            return tok.text == "/" ? QStringLiteral("* 1.0 /") : tok.text;
        default:
            return tok.text;
    }
}

// ---------------------------------------------------------------- ALTER TABLE ... COUNTER

[[noreturn]] void failAlter() {
    fail(kAlterSyntax, QStringLiteral("ALTER TABLE ステートメントの構文エラーです。"));
}

QString nameText(const SqlToken& t) {
    if (t.kind != SqlToken::Word && t.kind != SqlToken::Name) failAlter();
    return t.text;
}

bool isCounterAlter(const Tokens& t) {
    // The tokens are ALTER TABLE t ALTER COLUMN c COUNTER, at 0 to 6, which makes seven the least
    // length. Other ALTER statements are rendered like ordinary SQL.
    return t.size() >= 7 && t[0].isWord("ALTER") && t[1].isWord("TABLE") && t[3].isWord("ALTER") &&
           t[4].isWord("COLUMN") && (t[6].isWord("COUNTER") || t[6].isWord("AUTOINCREMENT"));
}

qint64 signedNumber(const Tokens& t, int& i) {
    bool negative = false;
    if (i < t.size() && (t[i].isSymbol("-") || t[i].isSymbol("+"))) negative = t[i++].text == "-";
    bool ok = false;
    const qint64 value = i < t.size() ? t[i].text.toLongLong(&ok) : 0;
    // ok is false when the list has ended, so t[i] is not read past the end. A number such as 1.5
    // fails here too, because toLongLong() takes whole numbers.
    if (!ok || t[i].kind != SqlToken::Number) failAlter();
    ++i;
    return negative ? -value : value;
}

TranslatedSql counterCommand(const Tokens& t) {
    TranslatedSql out;
    out.kind = TranslatedSql::SetCounter;
    out.table = nameText(t[2]);
    out.column = nameText(t[5]);
    // The part in parentheses is optional; without it seed and step keep the defaults of
    // TranslatedSql. For "COUNTER(100, 5)" the seed is read at 8 and the step at 10, and i ends at
    // 12, the size of the list. Anything left over is a syntax error.
    int i = 7;
    if (i < t.size() && opensGroup(t[i])) {
        ++i;
        out.seed = signedNumber(t, i);
        if (i < t.size() && t[i].isSymbol(",")) {
            ++i;
            out.step = signedNumber(t, i);
        }
        if (i >= t.size() || !closesGroup(t[i])) failAlter();
        ++i;
    }
    if (i != t.size()) failAlter();
    return out;
}

// ---------------------------------------------------------------- UPDATE with joins

[[noreturn]] void failUpdate() {
    fail(kUpdateSyntax, QStringLiteral("UPDATE ステートメントの構文エラーです。"));
}

struct JoinedTable {
    QString ref;   // as emitted: name [AS alias]
    QString name;  // bare name, for matching qualifiers
    QString alias;
    bool preserved = false;  // the outer side of a LEFT or RIGHT JOIN: SQLite's FROM cannot keep it
};

struct JoinClause {
    QList<JoinedTable> tables;
    QStringList conditions;
};

bool isJoinStart(const Tokens& t, int i) {
    return t[i].isWord("INNER") || t[i].isWord("LEFT") || t[i].isWord("RIGHT") || t[i].isWord("JOIN");
}

// A table reference at i (leading parentheses of a join chain skipped); i ends after it.
JoinedTable tableRef(const Tokens& t, int& i, int end) {
    while (i < end && opensGroup(t[i])) ++i;
    if (i >= end || (t[i].kind != SqlToken::Word && t[i].kind != SqlToken::Name)) failUpdate();
    JoinedTable table;
    const int start = i;
    table.name = t[i++].text;
    if (i < end && t[i].isWord("AS")) ++i;
    // A word here is an alias unless it begins a join or is ON, so "A INNER JOIN B" gives A no
    // alias.
    if (i < end && (t[i].kind == SqlToken::Name ||
                    (t[i].kind == SqlToken::Word && !isJoinStart(t, i) && !t[i].isWord("ON")))) {
        table.alias = t[i++].text;
    }
    table.ref = render(t, start, i);
    while (i < end && closesGroup(t[i])) ++i;
    return table;
}

// The ON condition at i: up to the next join word at its level or a parenthesis closing the chain.
QString onCondition(const Tokens& t, int& i, int end) {
    // tableRef() has skipped the parentheses that open the join chain, so an unmatched ")" belongs
    // to the chain and ends the condition. Those closing parentheses are then skipped as well,
    // which leaves i on the next join word or at end.
    const int start = i;
    int depth = 0;
    for (; i < end; ++i) {
        if (opensGroup(t[i])) ++depth;
        if (closesGroup(t[i]) && --depth < 0) break;
        if (depth == 0 && isJoinStart(t, i)) break;
    }
    if (i == start) failUpdate();
    const QString condition = render(t, start, i);
    while (i < end && closesGroup(t[i])) ++i;
    return condition;
}

JoinClause joinClause(const Tokens& t, int from, int end) {
    JoinClause clause;
    int i = from;
    clause.tables.append(tableRef(t, i, end));
    while (i < end) {
        // The direction is read before the loop moves on to JOIN, since OUTER may stand between
        // the two.
        const bool left = t[i].isWord("LEFT");
        const bool right = t[i].isWord("RIGHT");
        if (!isJoinStart(t, i)) failUpdate();
        while (i < end && !t[i].isWord("JOIN")) ++i;
        // If JOIN is missing, i is now past end, and tableRef() reports the syntax error.
        ++i;
        if (left) clause.tables.last().preserved = true;
        // LEFT JOIN preserves the whole chain so far, not just the table beside it: in "A INNER
        // JOIN B ... LEFT JOIN C" both A and B are marked. RIGHT JOIN marks the newly joined table
        // instead.
        for (JoinedTable& earlier : clause.tables) earlier.preserved = earlier.preserved || left;
        JoinedTable joined = tableRef(t, i, end);
        joined.preserved = right;
        if (i >= end || !t[i].isWord("ON")) failUpdate();
        ++i;
        clause.conditions.append(onCondition(t, i, end));
        clause.tables.append(joined);
    }
    return clause;
}

struct Assignment {
    QString qualifier;
    QString column;
    QString value;
};

QList<Assignment> assignments(const Tokens& t, int from, int end) {
    QList<Assignment> list;
    int i = from;
    while (i < end) {
        Assignment a;
        // The qualifier is kept apart from the column because SQLite accepts no table name before
        // a column on the left side of SET; it serves to find the target table.
        if (i + 2 < end && t[i + 1].isSymbol(".")) {
            a.qualifier = t[i].text;
            i += 2;
        }
        if (i >= end || (t[i].kind != SqlToken::Word && t[i].kind != SqlToken::Name)) failUpdate();
        a.column = render(t, i, i + 1);
        ++i;
        if (i >= end || !t[i].isSymbol("=")) failUpdate();
        const int start = ++i;
        int depth = 0;
        // The value runs to the next comma outside parentheses, so "x = f(1, 2), y = 3" gives two
        // assignments.
        for (; i < end; ++i) {
            if (opensGroup(t[i])) ++depth;
            if (closesGroup(t[i])) --depth;
            if (depth == 0 && t[i].isSymbol(",")) break;
        }
        if (i == start) failUpdate();
        a.value = render(t, start, i);
        list.append(a);
        if (i < end) ++i;
    }
    if (list.isEmpty()) failUpdate();
    return list;
}

int targetTable(const JoinClause& clause, const QList<Assignment>& sets) {
    // assignments() throws on an empty list, so first() is valid. The first qualifier selects the
    // table to update, by name or alias and without regard to case.
    const QString& qualifier = sets.first().qualifier;
    int target = 0;  // unqualified columns: the first table, as Jet resolves them in a one-table UPDATE
    if (!qualifier.isEmpty()) {
        target = -1;
        for (int k = 0; k < clause.tables.size(); ++k) {
            const JoinedTable& table = clause.tables[k];
            if (table.name.compare(qualifier, Qt::CaseInsensitive) == 0 ||
                (!table.alias.isEmpty() && table.alias.compare(qualifier, Qt::CaseInsensitive) == 0))
                target = k;
        }
        if (target < 0) failUpdate();
    }
    // One UPDATE writes to one table, so a column with another qualifier is refused; unqualified
    // columns go to the chosen table.
    for (const Assignment& a : sets) {
        if (!a.qualifier.isEmpty() && a.qualifier.compare(qualifier, Qt::CaseInsensitive) != 0)
            fail(kNotUpdatable, QStringLiteral("更新可能なクエリであることが必要です。"));
    }
    // Jet would also update preserved rows that have no match, but the rebuilt statement reaches
    // just the matching ones. "A LEFT JOIN B" can therefore set columns of B, while setting those
    // of A is an error.
    if (clause.tables.size() > 1 && clause.tables[target].preserved)
        fail(kNotUpdatable, QStringLiteral("更新可能なクエリであることが必要です。"));
    return target;
}

QString updateStatement(const Tokens& t) {
    const int set = findTop(t, 1, t.size(), "SET");
    // SET at 1 would leave no room for a table name; a missing SET gives -1 and fails here as
    // well.
    if (set < 2) failUpdate();
    int where = findTop(t, set + 1, t.size(), "WHERE");
    const int setEnd = where < 0 ? t.size() : where;
    const JoinClause clause = joinClause(t, 1, set);
    const QList<Assignment> sets = assignments(t, set + 1, setEnd);
    const int target = targetTable(clause, sets);

    QStringList pairs;
    for (const Assignment& a : sets) pairs.append(a.column + QStringLiteral(" = ") + a.value);
    QString sql = QStringLiteral("UPDATE ") + clause.tables[target].ref + QStringLiteral(" SET ") +
                  pairs.join(QStringLiteral(", "));
    // "UPDATE A INNER JOIN B ON A.id = B.id SET A.x = B.y WHERE B.z > 1" becomes "UPDATE A SET x =
    // B.y FROM B WHERE (A.id = B.id) AND (B.z > 1)". Tables other than the target are listed in
    // FROM, and the ON conditions move to WHERE to tie them together.
    QStringList others;
    for (int k = 0; k < clause.tables.size(); ++k) {
        if (k != target) others.append(clause.tables[k].ref);
    }
    if (!others.isEmpty()) sql += QStringLiteral(" FROM ") + others.join(QStringLiteral(", "));
    QStringList conditions;
    for (const QString& c : clause.conditions) conditions.append(u'(' + c + u')');
    if (where >= 0) {
        const QString rest = render(t, where + 1, t.size());
        // AND binds tighter than OR, so a condition such as "p OR q" needs parentheses once a join
        // condition stands before it.
        conditions.append(clause.conditions.isEmpty() ? rest : u'(' + rest + u')');
    }
    if (!conditions.isEmpty()) sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return sql;
}

// ---------------------------------------------------------------- shared front end

Tokens prepared(const QString& jetSql) {
    Tokens t = SqlTokenizer::tokenize(jetSql);
    while (!t.isEmpty() && t.last().isSymbol(";")) t.removeLast();
    // Text of blanks or semicolons alone is an error, so callers may read t[0] without a check.
    if (t.isEmpty()) failQuery(jetSql);
    return t;
}

void rewrite(Tokens& t) {
    dropDeleteColumns(t);
    // Must run before concatenations(): in "SELECT TOP 5 a & b" the number 5 would otherwise be
    // taken as part of the first operand.
    topToLimit(t);
    concatenations(t);
}

// ---------------------------------------------------------------- SELECT shape

int clauseEnd(const Tokens& t, int from) {
    // Takes the nearest of these words, whatever their order in the array. from must lie behind
    // the clause's own keyword, or the clause would end at itself.
    static const char* const next[] = {"WHERE", "GROUP", "HAVING", "ORDER", "UNION"};
    int end = t.size();
    for (const char* word : next) {
        const int at = findTop(t, from, t.size(), word);
        if (at >= 0 && at < end) end = at;
    }
    for (int i = from; i < end; ++i) {
        if (t[i].kind == SqlToken::Raw && t[i].text.startsWith(QLatin1String("LIMIT "))) return i;
    }
    return end;
}

// A select item that names one column ("c", "T.c", "[c]") or all of them ("*", "T.*"); empty otherwise.
QString plainColumn(const Tokens& t, int from, int to) {
    auto isName = [&](int i) { return t[i].kind == SqlToken::Word || t[i].kind == SqlToken::Name; };
    if (to - from == 1 && t[from].isSymbol("*")) return QStringLiteral("*");
    if (to - from == 1 && isName(from) && !isClauseWord(t[from])) return t[from].text;
    // "a AS b" has three tokens as well but no dot, so a renamed column counts as an expression
    // and gives an empty result.
    if (to - from == 3 && isName(from) && t[from + 1].isSymbol(".")) {
        if (t[from + 2].isSymbol("*")) return QStringLiteral("*");
        if (isName(from + 2)) return t[from + 2].text;
    }
    return QString();
}

}  // namespace

TranslatedSql SqlTranslator::translate(const QString& jetSql) {
    Tokens t = prepared(jetSql);
    // Checked before the rewrites, because counterCommand() reads fixed positions in the token
    // list; the result then carries no SQL text.
    if (isCounterAlter(t)) return counterCommand(t);
    rewrite(t);
    TranslatedSql out;
    out.sql = t[0].isWord("UPDATE") ? updateStatement(t) : renderAll(t);
    return out;
}

SelectShape SqlTranslator::analyzeSelect(const QString& jetSql) {
    Tokens t = prepared(jetSql);
    SelectShape shape;
    if (!t[0].isWord("SELECT")) return shape;
    // Must be asked before rewrite(), which removes TOP from the list.
    const bool top = findTop(t, 1, t.size(), "TOP") >= 0;
    rewrite(t);
    shape.isSelect = true;
    shape.sql = renderAll(t);
    const int from = findTop(t, 1, t.size(), "FROM");
    // A SELECT without FROM returns with just isSelect and sql filled in.
    if (from < 0) return shape;
    const bool distinct = t.size() > 1 && (t[1].isWord("DISTINCT") || t[1].isWord("DISTINCTROW"));

    bool plain = !distinct;
    int start = distinct || (t.size() > 1 && t[1].isWord("ALL")) ? 2 : 1;
    int depth = 0;
    // Runs up to and including FROM, which ends the last item as a comma ends the others. "SELECT
    // a, b+1 FROM t" gives the columns "a" and "b+1"; the second is no plain column, so the result
    // is not updatable.
    for (int i = start; i <= from; ++i) {
        if (i < from && opensGroup(t[i])) ++depth;
        if (i < from && closesGroup(t[i])) --depth;
        if (i == from || (depth == 0 && t[i].isSymbol(","))) {
            const QString column = plainColumn(t, start, i);
            plain = plain && !column.isEmpty();
            shape.columns.append(column.isEmpty() ? render(t, start, i) : column);
            start = i + 1;
        }
    }

    const int sourceEnd = clauseEnd(t, from + 1);
    // Exactly one token may stand between FROM and the next clause; an alias, a join or a second
    // table makes the source longer.
    const bool oneName =
        sourceEnd == from + 2 && (t[from + 1].kind == SqlToken::Word || t[from + 1].kind == SqlToken::Name);
    shape.singleTable = oneName;
    if (oneName) shape.table = t[from + 1].text;
    const int where = findTop(t, from, t.size(), "WHERE");
    if (where >= 0) shape.where = render(t, where + 1, clauseEnd(t, where + 1));
    const int order = findTop(t, from, t.size(), "ORDER");
    if (order >= 0 && order + 1 < t.size() && t[order + 1].isWord("BY")) {
        shape.orderBy = render(t, order + 2, clauseEnd(t, order + 2));
    }
    const bool grouped = findTop(t, from, t.size(), "GROUP") >= 0 ||
                         findTop(t, from, t.size(), "HAVING") >= 0 ||
                         findTop(t, from, t.size(), "UNION") >= 0;
    // Each row must map back to one row of one table with its columns unchanged, which DISTINCT,
    // TOP, grouping, UNION and computed columns prevent or leave unproven.
    shape.updatable = oneName && plain && !top && !grouped;
    return shape;
}

QString SqlTranslator::storedDate(const QString& literal) {
    static const QRegularExpression form(
        QStringLiteral("^(?:(\\d{1,4})[/-](\\d{1,2})[/-](\\d{1,4}))?\\s*"
                       "(?:(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*([AaPp][Mm])?)?$"));
    const QRegularExpressionMatch m = form.match(literal.trimmed());
    // Date and time are both optional in the pattern, so it matches empty text too; that needs its
    // own test.
    if (!m.hasMatch() || literal.trimmed().isEmpty()) failQuery(u'#' + literal + u'#');
    // A literal with a time alone belongs to this day, Jet's day zero: #14:30# gives "1899-12-30
    // 14:30:00".
    QDate date(1899, 12, 30);
    if (m.capturedLength(1) > 0) {
        // Three or four leading digits mean a year. "24/1/31" is read as month 24 and fails the
        // validity test below.
        const bool yearFirst = m.capturedLength(1) > 2;  // 2024/01/31; otherwise Jet's 1/31/2024
        const int year = (yearFirst ? m.captured(1) : m.captured(3)).toInt();
        const int month = (yearFirst ? m.captured(2) : m.captured(1)).toInt();
        const int day = (yearFirst ? m.captured(3) : m.captured(2)).toInt();
        // Two-digit years turn at 30: 29 gives 2029 and 30 gives 1930.
        date = QDate(year < 30 ? 2000 + year : (year < 100 ? 1900 + year : year), month, day);
    }
    // Missing parts convert to 0, so a date alone gets midnight. 12 AM becomes 0, 12 PM stays 12
    // and 3 PM becomes 15.
    int hour = m.captured(4).toInt();
    const QString half = m.captured(7).toUpper();
    if (half == "PM" && hour < 12) hour += 12;
    if (half == "AM" && hour == 12) hour = 0;
    const QTime time(hour, m.captured(5).toInt(), m.captured(6).toInt());
    // The pattern checks just the form; 2/30/2024 or 25:00 is caught here.
    if (!date.isValid() || !time.isValid()) failQuery(u'#' + literal + u'#');
    // Fixed widths with the year first make text comparison in SQLite follow the order in time.
    return date.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + time.toString(QStringLiteral("HH:mm:ss"));
}

}  // namespace jet
