/*
 * Reads and rewrites SQL statements as text, by finding keywords and cutting at their positions.
 * RebuildClass is the main path: it drops the sort, sets a GROUP BY aside, removes old kind and
 * class conditions, adds those of syubetu_ and classPattern_, and lets ChangeTableFromClass pick
 * the table or union. Positions are 1-based with 0 for not found. Those found in the copy with
 * literals masked are used to cut the original, so OutsideLiterals has to keep every character's
 * place. Each object also holds a store of named base queries that callers can extend or replace.
 */
#include "db/cSQLUtilities.h"

#include "db/SqlScan.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

#include <algorithm>

using vb::Compare;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString withoutCrLf(const QString& s) {
    return vb::Replace(s, kCrLf, QString());
}

QString cleaned(const QString& s) {
    return vb::Trim(withoutCrLf(s));
}

// Keywords, column names and digits are looked for outside quoted literals only.
QString outside(const QString& s) {
    return SqlScan::OutsideLiterals(s);
}

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// 1-based position of the first decimal digit at or after `from`, 0 when none.
int firstDigit(const QString& s, int from) {
    for (int i = from; i <= s.size(); ++i) {
        if (isDigit(s.at(i - 1))) return i;
    }
    return 0;
}

// The digit after the first of `forms` that yields one, or -1.
int digitAfterForms(const QString& sql, const QStringList& forms) {
    for (const QString& form : forms) {
        const int p = vb::InStr(sql, form);
        if (p == 0) continue;
        // The digit may stand anywhere behind the form, and one digit is taken: " 種別=2" gives 2. A
        // form without a digit behind it lets the next form try.
        const int d = firstDigit(sql, p);
        if (d > 0) return sql.at(d - 1).digitValue();
    }
    return -1;
}

// A column token counts only where its name starts: at the start, after a blank, "(" or ".".
// A column such as バス停種別 is not the kind column.
int findColumnToken(const QString& text, const QString& token) {
    int from = 1;
    while (true) {
        const int p = vb::InStr(from, text, token);
        if (p == 0) return 0;
        if (p == 1) return p;
        // p is 1-based, so the character before the token is at p - 2; the return for p == 1 keeps
        // that index from going below 0.
        const QChar before = text.at(p - 2);
        if (before == QLatin1Char(' ') || before == QLatin1Char('(') || before == QLatin1Char('.')) return p;
        from = p + 1;
    }
}

// Conditions of the class patterns 1 to 6.
const char* const kClassConditions[] = {
    "物件分類=1",
    "物件分類=2",
    "物件分類=3",
    "(物件分類=1 OR 物件分類=2)",
    "(物件分類=1 OR 物件分類=3)",
    "(物件分類=2 OR 物件分類=3)",
};

}  // namespace

cSQLUtilities::cSQLUtilities() {
    // A builder is made per saved search and per check: the base queries are made once and each
    // builder takes its own copy of them.
    static const cTextCollection kBase = [] {
        cTextCollection base;
        fillBaseQueries(base);
        return base;
    }();
    queries_ = kBase;
}

void cSQLUtilities::AddQueryCollection(const QString& keys, const QString& sql) {
    queries_.Add(keys, sql);
}

void cSQLUtilities::RemoveQueryCollection(const QString& keys) {
    if (queries_.Count() > 0) queries_.Remove(keys);
}

void cSQLUtilities::EditQueryCollection(const QString& keys, const QString& sql) {
    RemoveQueryCollection(keys);
    AddQueryCollection(keys, sql);
}

QString cSQLUtilities::GetQueryCollection(const QString& keys) const {
    if (queries_.Count() == 0) return QString();
    return queries_.Item(keys);
}

// Sorts the class patterns by the table they read: 0 is T_取扱物件, 1 is T_不要物件 and 2 is the union of
// both. A pattern other than 0 and 8 falls into group 1.
int cSQLUtilities::ClassGroup() const {
    if (classPattern_ == 0) return 0;
    if (classPattern_ == 8) return 2;
    return 1;
}

int cSQLUtilities::GetSyubetuValueQuery(const QString& sql) const {
    if (sql.isEmpty()) return -1;
    const int kind = digitAfterForms(outside(sql), {QStringLiteral(" 種別="), QStringLiteral(" 種別 =")});
    // No kind condition reads as 3, a value for which RebuildClass adds no kind condition, so the
    // result can be set back as the kind without narrowing the search.
    return kind >= 0 ? kind : 3;
}

// Works back from a statement to the class pattern that would produce it. Conditions are tried
// before table names, since patterns 1 to 6 all read T_不要物件 and only their conditions tell them
// apart. An empty or unrecognised statement gives -1.
int cSQLUtilities::GetClassValueQuery(const QString& statement) const {
    if (statement.isEmpty()) return -1;
    const QString sql = outside(statement);
    struct Pair {
        int result;
        char first;
        char second;
    };
    // Highest pattern first: when several pairs occur, the highest wins.
    static const Pair pairs[] = {{6, '2', '3'}, {5, '1', '3'}, {4, '1', '2'}};
    static const char* const forms[] = {"物件分類=%1 OR 物件分類=%2", "物件分類 = %1 OR 物件分類 = %2",
                                        "物件分類= %1 OR 物件分類= %2", "物件分類 =%1 OR 物件分類 =%2"};
    // Pairs have to be tried before single classes: in "(物件分類=1 OR 物件分類=2)" the single search
    // skips the first name, which follows a bracket and not a blank, and would answer 2 where the
    // pair gives 4.
    for (const Pair& pair : pairs) {
        for (const char* form : forms) {
            const QString text = QString::fromUtf8(form).arg(QChar(pair.first)).arg(QChar(pair.second));
            if (vb::InStr(sql, text, Compare::Text) > 0) return pair.result;
        }
    }
    const int cls = digitAfterForms(sql, {QStringLiteral(" 物件分類="), QStringLiteral(" 物件分類 =")});
    if (cls >= 0) return cls;
    // UNION is tested before the table names because a union statement holds both of them and
    // would otherwise read as 0.
    if (vb::InStr(sql, QStringLiteral(" UNION "), Compare::Text) > 0) return 8;
    if (vb::InStr(sql, QStringLiteral("T_取扱物件"), Compare::Text) > 0) return 0;
    if (vb::InStr(sql, QStringLiteral("T_不要物件"), Compare::Text) > 0) return 7;
    return -1;
}

// Only a WHERE outside a subquery counts, so a statement whose sole WHERE is in a subquery that
// HasSubQuery recognises still gets its own.
QString cSQLUtilities::conditionLink(const QString& s) const {
    return HasToken(s, QStringLiteral("WHERE")) == 0 ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
}

// With kind 0 and pattern 2, "SELECT * FROM T_取扱物件 WHERE 種別=1 AND 賃料>5" becomes "SELECT * FROM
// T_不要物件 WHERE 賃料>5 AND 種別=0 AND 物件分類=2". The sort is dropped and not put back, so a caller that
// wants one merges it afterwards.
QString cSQLUtilities::RebuildClass(const QString& sql, bool distinctUnion) const {
    QString s = cleaned(sql);
    QString grouping;
    if (!s.isEmpty()) {
        s = RemoveSortOrder(s);
        // The grouping is held back until the new conditions are in, because they have to stand
        // before GROUP BY.
        const int p = SearchToken(s, {QStringLiteral("GROUP BY")});
        if (p > 0) {
            grouping = vb::Trim(vb::Mid(s, p));
            s = vb::Replace(s, grouping, QString());
        }
    }
    // The operator is part of each token, so a comparison is removed only when the operator
    // follows the name directly. "<=" and ">=" are caught by the "<" and ">" tokens.
    s = RemoveConditions(s, QStringLiteral("物件分類=,物件分類<,物件分類>,種別=,種別<,種別>"),
                         QLatin1Char(' '));
    if (syubetu_ >= 0 && syubetu_ <= 2)
        s += conditionLink(s) + QStringLiteral("種別=") + QString::number(syubetu_);
    // Patterns 0, 7 and 8 add no condition: the choice of table alone expresses them.
    if (classPattern_ >= 1 && classPattern_ <= 6) {
        s += conditionLink(s) + QString::fromUtf8(kClassConditions[classPattern_ - 1]);
    }
    if (!grouping.isEmpty()) s += QLatin1Char(' ') + grouping;
    // Comes last so that a union repeats the finished conditions and grouping in both halves.
    return ChangeTableFromClass(s, distinctUnion);
}

// Cuts out each comparison of the column together with the WHERE, AND or OR before it. " WHERE
// (物件分類=1 OR 物件分類=2) AND 賃料>5" first loses " WHERE (物件分類=1", then " OR 物件分類=2)", so both brackets
// go and " AND 賃料>5" is left for RemoveConditions to mend. Each pass shortens the text, which ends
// the loop.
QString cSQLUtilities::removeComparisons(QString text, const QString& token, QChar separator) const {
    const QString sep(separator);
    while (true) {
        const QString seen = outside(text);
        const int p = findColumnToken(seen, token);
        if (p == 0) break;
        const QString before = vb::Left(seen, p - 1);
        // The largest of the three positions is the keyword nearest to the column, the one that
        // links this comparison.
        const int k = std::max({vb::InStrRev(before, QStringLiteral("WHERE"), -1, Compare::Text),
                                vb::InStrRev(before, QStringLiteral("AND"), -1, Compare::Text),
                                vb::InStrRev(before, QStringLiteral("OR"), -1, Compare::Text)});
        if (k == 0) break;
        // The cut starts at the separator before the keyword, and the one after the value is kept,
        // so the neighbours stay one separator apart.
        const int c = vb::InStrRev(vb::Left(seen, k), sep);
        const int d = firstDigit(seen, p);
        // Outside the shape the statements have (no separator before the keyword, no value): leave it.
        if (c == 0 || d == 0) break;
        const int next = vb::InStr(d, seen, sep);
        const int e = next > 0 ? next - 1 : int(text.size());
        text = vb::Left(text, c - 1) + vb::Mid(text, e + 1);
    }
    return text;
}

QString cSQLUtilities::RemoveConditions(const QString& text, const QString& tokens, QChar separator) const {
    QString s = withoutCrLf(text);
    for (const QString& token : vb::Split(tokens, QStringLiteral(","))) {
        if (!token.isEmpty()) s = removeComparisons(s, token, separator);
    }
    // When the removed comparison took the WHERE with it, the first AND outside a subquery takes
    // over that place; a + 3 steps over the three letters of AND.
    if (!s.isEmpty() && HasToken(s, QStringLiteral("WHERE")) == 0) {
        const int a = HasToken(s, QStringLiteral("AND"));
        if (a > 0) s = vb::Left(s, a - 1) + QStringLiteral("WHERE") + vb::Mid(s, a + 3);
    }
    return vb::Trim(s);
}

// The leading underscore makes one replacement cover the table and its queries alike: T_取扱物件 and
// Q_取扱物件諸費用1 change together, which keeps the join conditions in step. Group 2 writes the
// statement twice, once for each table, with UNION ALL unless duplicates are to be merged.
QString cSQLUtilities::ChangeTableFromClass(const QString& sql, bool distinctUnion) const {
    const QString kept = QStringLiteral("_取扱物件");
    const QString dropped = QStringLiteral("_不要物件");
    switch (ClassGroup()) {
        case 0:
            return vb::Replace(sql, dropped, kept);
        case 1:
            return vb::Replace(sql, kept, dropped);
        default:
            return vb::Replace(sql, dropped, kept) + QStringLiteral(" UNION ") +
                   (distinctUnion ? QString() : QStringLiteral("ALL ")) + vb::Replace(sql, kept, dropped);
    }
}

// Gives the position of a keyword of the outer statement: a hit that HasSubQuery places inside a
// subquery is passed over and the search goes on behind it. The position counts in the text
// without line breaks, so a caller that cuts with it must have removed them first, as
// RemoveConditions does.
int cSQLUtilities::HasToken(const QString& sql, const QString& token) const {
    const QString s = withoutCrLf(sql);
    if (s.isEmpty()) return 0;
    const QString seen = outside(s);
    int from = 1;
    while (from <= s.size()) {
        const int pos = vb::InStr(from, seen, token, Compare::Text);
        if (pos == 0) return 0;
        if (!HasSubQuery(s, pos, from)) return pos;
        from = pos + int(token.size());
    }
    return 0;
}

// Knows two shapes, "((SELECT" up to "))" and, when the first does not occur from StartPos on,
// "EXISTS (SELECT" up to the next ")". In "x EXISTS (SELECT a WHERE b) y" the span is 3 to 27, so
// the WHERE at 20 is inside.
bool cSQLUtilities::HasSubQuery(const QString& sql, int targetPos, int StartPos) const {
    const QString s = outside(withoutCrLf(sql));
    int p = vb::InStr(StartPos, s, QStringLiteral("((SELECT"), Compare::Text);
    int q = 0;
    if (p > 0) {
        q = vb::InStr(p, s, QStringLiteral("))"));
    } else {
        p = vb::InStr(StartPos, s, QStringLiteral("EXISTS (SELECT"), Compare::Text);
        if (p > 0) q = vb::InStr(p, s, QStringLiteral(")"));
    }
    return p > 0 && q > 0 && p < targetPos && targetPos < q;
}

QString cSQLUtilities::MergeSortOrder(const QString& sql, QString sortStr, const QString& orderStr,
                                      const QString& defsortStr) const {
    const QString s = withoutCrLf(sql);
    // Default columns that the sort does not name yet are added behind it: sort 賃料, default 物件番号
    // and order DESC end as "ORDER BY 賃料 DESC,物件番号 DESC". The statement must not have an ORDER BY
    // already, as none is removed here.
    if (!sortStr.isEmpty()) {
        for (const QString& column : vb::Split(defsortStr, QStringLiteral(","))) {
            if (vb::InStr(sortStr, column, Compare::Text) == 0) sortStr += QLatin1Char(',') + column;
        }
    } else {
        sortStr = defsortStr;
    }
    return s + QStringLiteral(" ORDER BY ") + JoinSortOrder(sortStr, orderStr, defsortStr);
}

QString cSQLUtilities::JoinSortOrder(const QString& sortStr, const QString& orderStr,
                                     const QString& defsortStr) const {
    // Here the order word is put once behind the whole default list, not behind each column.
    if (sortStr.isEmpty()) return defsortStr + QLatin1Char(' ') + orderStr;
    QStringList columns;
    for (const QString& column : vb::Split(sortStr, QStringLiteral(","))) {
        columns.append(column + QLatin1Char(' ') + orderStr);
    }
    return columns.join(QLatin1Char(','));
}

// Takes apart what JoinSortOrder builds: "ORDER BY 賃料 DESC,物件番号 DESC" gives the columns "賃料,物件番号"
// and the order "DESC".
void cSQLUtilities::SplitSortOrder(const QString& sortOrderStr, QString& sortStr, QString& orderStr) const {
    const QString s =
        vb::Trim(vb::Replace(sortOrderStr, QStringLiteral("ORDER BY"), QString(), Compare::Text));
    QStringList columns;
    for (const QString& part : vb::Split(s, QStringLiteral(","))) {
        if (part.isEmpty()) continue;
        QString column = vb::Replace(part, QStringLiteral("ASC"), QString());
        column = vb::Replace(column, QStringLiteral("DESC"), QString());
        columns.append(vb::Trim(column));
    }
    sortStr = columns.join(QLatin1Char(','));
    // One direction is returned for the whole list: ASC if it occurs at all, else DESC, else the
    // empty text. It is copied from the input and so keeps its letter case.
    const int asc = vb::InStr(s, QStringLiteral("ASC"), Compare::Text);
    const int desc = vb::InStr(s, QStringLiteral("DESC"), Compare::Text);
    if (asc > 0) {
        orderStr = vb::Mid(s, asc, 3);
    } else if (desc > 0) {
        orderStr = vb::Mid(s, desc, 4);
    } else {
        orderStr = QString();
    }
}

QString cSQLUtilities::GetSortOrderPhrase(const QString& sql) const {
    const QString s = cleaned(sql);
    if (s.isEmpty()) return QString();
    const int p = vb::InStr(outside(s), QStringLiteral("ORDER BY"), Compare::Text);
    return p == 0 ? QString() : vb::Trim(vb::Mid(s, p));
}

// The phrase is taken from text without line breaks and then looked for in sql, so sql should be
// free of them too; RebuildClass passes it that way.
QString cSQLUtilities::RemoveSortOrder(const QString& sql) const {
    const QString phrase = GetSortOrderPhrase(sql);
    if (phrase.isEmpty()) return vb::Trim(sql);
    return vb::Trim(vb::Replace(sql, phrase, QString()));
}

QString cSQLUtilities::RemoveWhereSortOrder(const QString& sql) const {
    const QString t = RemoveSortOrder(sql);
    // With the sort gone, the where phrase runs to the end of the statement, so a GROUP BY is
    // removed along with it.
    const QString where = GetWherePhrase(t);
    if (where.isEmpty()) return vb::Trim(t);
    return vb::Trim(vb::Replace(t, where, QString()));
}

QString cSQLUtilities::phraseBetween(const QString& sql, const QStringList& start,
                                     const QStringList& stop) const {
    const QString s = cleaned(sql);
    if (s.isEmpty()) return QString();
    const int from = SearchToken(s, start);
    const int to = SearchToken(s, stop);
    if (from == 0) return QString();
    if (to == 0) return vb::Trim(vb::Mid(s, from));
    // The last character before the stop word, normally a blank, is left out: in "SELECT a FROM t
    // WHERE b" FROM is at 10 and WHERE at 17, so 6 characters give "FROM t". A stop word ahead of
    // the start raises error 5, VB's invalid procedure call.
    const int length = to - from - 1;
    if (length < 0) vb::raise(5);
    return vb::Trim(vb::Mid(s, from, length));
}

// GROUP BY is a start and not a stop: the phrase includes a grouping behind the conditions, and a
// statement without WHERE yields its grouping alone.
QString cSQLUtilities::GetWherePhrase(const QString& sql) const {
    return phraseBetween(sql, {QStringLiteral("WHERE"), QStringLiteral("GROUP BY")},
                         {QStringLiteral("ORDER BY")});
}

QString cSQLUtilities::GetFromPhrase(const QString& sql) const {
    return phraseBetween(sql, {QStringLiteral("FROM")},
                         {QStringLiteral("WHERE"), QStringLiteral("GROUP BY")});
}

QString cSQLUtilities::GetSelectPhrase(const QString& sql) const {
    const QString s = cleaned(sql);
    const QString seen = outside(s);
    const int select = vb::InStr(seen, QStringLiteral("SELECT"), Compare::Text);
    const int from = vb::InStr(seen, QStringLiteral("FROM"), Compare::Text);
    if (select == 0 || from == 0) return QString();
    return vb::Trim(vb::Mid(s, select, from - 1));
}

QStringList cSQLUtilities::GetUnionPhrase(const QString& sql) const {
    const QString s = cleaned(sql);
    QStringList statements;
    for (const QString& piece : vb::Split(s, QStringLiteral("UNION"))) {
        QString part = vb::Trim(piece);
        // Splitting "A UNION ALL B" leaves "ALL B" as the second piece, so the word is taken off
        // to get a statement that can stand alone. Empty pieces are dropped.
        if (vb::StrComp(vb::Left(part, 4), QStringLiteral("ALL "), Compare::Text) == 0) {
            part = vb::Trim(vb::Mid(part, 5));
        }
        if (!part.isEmpty()) statements.append(part);
    }
    return statements;
}

QString cSQLUtilities::MergeQuery(const QString& selectStr, const QString& fromStr, const QString& whereStr,
                                  const QString& sortStr, const QString& selectStr2, const QString& fromStr2,
                                  bool distinctFlg) const {
    const QString select = cleaned(selectStr);
    const QString from = cleaned(fromStr);
    const QString where = cleaned(whereStr);
    const QString sort = cleaned(sortStr);
    const QString select2 = cleaned(selectStr2);
    const QString from2 = cleaned(fromStr2);
    QString result = select + QLatin1Char(' ') + from;
    if (!where.isEmpty()) result += QLatin1Char(' ') + where;
    // The second half needs both its select and its from, and it shares the where phrase of the
    // first. The sort is added once at the end, where it orders the whole union.
    if (!select2.isEmpty() && !from2.isEmpty()) {
        result += QStringLiteral(" UNION ") + (distinctFlg ? QString() : QStringLiteral("ALL ")) + select2 +
                  QLatin1Char(' ') + from2;
        if (!where.isEmpty()) result += QLatin1Char(' ') + where;
    }
    if (!sort.isEmpty()) result += QLatin1Char(' ') + sort;
    return result;
}

// The order of the list decides, not the order in the text: the first listed token that occurs
// wins even if a later one stands further left. Unlike HasToken it also finds tokens inside
// subqueries.
int cSQLUtilities::SearchToken(const QString& src, const QStringList& token) const {
    const QString seen = outside(src);
    for (const QString& t : token) {
        const int p = vb::InStr(seen, t, Compare::Text);
        if (p > 0) return p;
    }
    return 0;
}

namespace {

QString costJoin(int n) {
    const QString q = QStringLiteral("Q_取扱物件諸費用") + QString::number(n);
    return QStringLiteral(" LEFT JOIN ") + q + QStringLiteral(" ON T_取扱物件.物件番号=") + q +
           QStringLiteral(".諸費用物件番号") + QString::number(n);
}

// The last character ties the list to what follows: a comma before more columns, a blank before
// FROM.
QString agentColumns(const QString& who, const QChar last) {
    return who + QStringLiteral("名,") + who + QStringLiteral("Tel,") + who + QStringLiteral("Fax,") + who +
           QStringLiteral("Email,") + who + QStringLiteral("URL,") + who + QStringLiteral("携帯電話") + last;
}

// ") LEFT JOIN Q_x ON T_取扱物件.xNo=Q_x.x番号"
QString agentJoin(const QString& who) {
    return QStringLiteral(") LEFT JOIN Q_") + who + QStringLiteral(" ON T_取扱物件.") + who +
           QStringLiteral("No=Q_") + who + QStringLiteral(".") + who + QStringLiteral("番号");
}

// The first join has no earlier one to close, so the leading bracket of agentJoin is dropped. A
// query text therefore opens one bracket fewer than it has joins.
QString firstAgentJoin(const QString& who) {
    return QStringLiteral("T_取扱物件") + agentJoin(who).mid(1);
}

struct BaseQuery {
    const char* key;
    QString text;
};

// Joins a count per 元付業者No of the rows of one class. "[SELECT ...]. AS" is Jet's form of a derived
// table. The left join keeps agents without such rows; their count is Null.
QString countingJoin(const QString& column, const QString& table, int cls, bool closing) {
    const QString alias = QStringLiteral("T_") + column;
    return QStringLiteral("LEFT JOIN [SELECT ") + table + QStringLiteral(".元付業者No,COUNT(") + table +
           QStringLiteral(".元付業者No) AS ") + column + QStringLiteral(" FROM ") + table +
           QStringLiteral(" WHERE ") + table + QStringLiteral(".物件分類=") + QString::number(cls) +
           QStringLiteral(" GROUP BY ") + table + QStringLiteral(".元付業者No]. AS ") + alias +
           QStringLiteral(" ON 業者マスタ.業者No=") + alias + QStringLiteral(".元付業者No") +
           (closing ? QStringLiteral(") ") : QString());
}

// The three joins with closing set match the three brackets opened before 業者マスタ; the fourth stands
// outside them.
QString agentCountQuery() {
    const QString spare = QStringLiteral("T_不要物件");
    return QStringLiteral(
               "SELECT 業者マスタ.*,T_通常.通常,T_商談中.商談中,T_成約済.成約済,T_部屋止.部屋止 ") +
           QStringLiteral("FROM (((業者マスタ ") + countingJoin(QStringLiteral("商談中"), spare, 1, true) +
           countingJoin(QStringLiteral("成約済"), spare, 2, true) +
           countingJoin(QStringLiteral("部屋止"), spare, 3, true) +
           countingJoin(QStringLiteral("通常"), QStringLiteral("T_取扱物件"), 0, false);
}

// The texts of the class-0 queries, in store order; each has a class-1 twin.
QList<BaseQuery> classQueries() {
    const QString moto = QStringLiteral("元付業者");
    const QString kyaku = QStringLiteral("客付業者");
    const QString owner = QStringLiteral("オーナー");
    const QString costColumns =
        QStringLiteral("諸費用名1,諸費用額1,諸費用名2,諸費用額2,諸費用名3,諸費用額3,諸費用名4,諸費用額4,");
    const QString agentCols = agentColumns(moto, QLatin1Char(',')) + agentColumns(kyaku, QLatin1Char(',')) +
                              agentColumns(owner, QLatin1Char(' '));
    // Holds two closing brackets, so "mod" and "mnt" open two before it. "lst" opens six for its
    // seven joins.
    const QString agentJoins = firstAgentJoin(moto) + agentJoin(kyaku) + agentJoin(owner);
    return {
        {"lst", QStringLiteral("SELECT T_取扱物件.*,") + costColumns + agentCols +
                    QStringLiteral("FROM((((((") + QStringLiteral("T_取扱物件") + costJoin(1) +
                    QLatin1Char(')') + costJoin(2) + QLatin1Char(')') + costJoin(3) + QLatin1Char(')') +
                    costJoin(4) + agentJoin(moto) + agentJoin(kyaku) + agentJoin(owner)},
        {"mod", QStringLiteral("SELECT T_取扱物件.*,") + agentCols + QStringLiteral("FROM((") + agentJoins},
        {"mch",
         QStringLiteral(
             "SELECT 物件番号,物件コード,種別,物件分類,物件名,住所1,賃料,面積㎡,特色,確認日,登録日,HP公開,"
             "公開オプション,和暦築年月,西暦築年月,小学校区,中学校区,評価点,元付業者名,元付業者Tel,"
             "オーナー名,オーナーTel,画像有無コード,画像公開方式,号室,引渡時期,引渡年月 ") +
             QStringLiteral("FROM(") + firstAgentJoin(moto) + agentJoin(owner)},
        {"mchlst", QStringLiteral("SELECT 物件番号 FROM T_取扱物件")},
        {"adv", QStringLiteral("SELECT T_取扱物件.* FROM T_取扱物件")},
        {"std", QStringLiteral("SELECT * FROM T_取扱物件")},
        {"std-諸費用", QStringLiteral("SELECT * FROM T_取扱物件諸費用")},
        {"tbl", QStringLiteral("T_取扱物件")},
        {"tbl-諸費用", QStringLiteral("T_取扱物件諸費用")},
        {"tms", QStringLiteral("SELECT [[ %DispColum% ]] FROM T_取扱物件 INNER JOIN 棟物件 ON "
                               "T_取扱物件.物件番号=棟物件.物件番号 ")},
        {"mnt",
         QStringLiteral(
             "SELECT 物件番号,メモ,元付業者No,客付業者No,オーナーNo,元付業者名,客付業者名,オーナー名 ") +
             QStringLiteral("FROM ((") + agentJoins},
        {"dtm",
         QStringLiteral(
             "SELECT 種別,物件分類,公開オプション,HP公開,確認日,物件番号,物件コード,登録日,種目,物件名,住所1,"
             "土地面積,建物面積,価格,元付業者名,元付業者Tel,特色,メモ,沿線,駅名,バス,徒歩,バス停種別,"
             "バス停名,バス停手段,バス停時間,区分,小学校区,中学校区,確認予定日,物件担当者,客付業者名,"
             "客付業者Tel ") +
             QStringLiteral("FROM (") + firstAgentJoin(moto) + agentJoin(kyaku)},
    };
}

// "std-諸費用" becomes "std0-諸費用": the class digit follows the key's first word.
QString classKey(const char* key, int cls) {
    QString k = QString::fromUtf8(key);
    const qsizetype dash = k.indexOf(QLatin1Char('-'));
    return dash < 0 ? k + QString::number(cls) : k.insert(dash, QString::number(cls));
}

}  // namespace

void cSQLUtilities::fillBaseQueries(cTextCollection& queries) {
    for (const BaseQuery& query : classQueries()) {
        // The twin comes from replacing the name without its underscore, which switches tables,
        // queries and join conditions in one go.
        queries.Add(classKey(query.key, 0), query.text);
        queries.Add(classKey(query.key, 1),
                    vb::Replace(query.text, QStringLiteral("取扱物件"), QStringLiteral("不要物件")));
    }
    // These two keys take no class digit because the text reads both tables itself. The owner
    // version counts by オーナーNo; 業者マスタ.業者No stays, as it does not contain the replaced name.
    const QString agentCounts = agentCountQuery();
    queries.Add(QStringLiteral("lst-moto"), agentCounts);
    queries.Add(QStringLiteral("lst-owner"),
                vb::Replace(agentCounts, QStringLiteral("元付業者No"), QStringLiteral("オーナーNo")));
}
