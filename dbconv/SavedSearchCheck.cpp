/*
 * Works out afresh which terms a rewritten statement ought to hold and compares them, token by
 * token, with those found in it. fault settles quotes and parentheses first, because the splitting
 * into terms relies on them, then compares the terms and the GROUP BY, and last looks for the old
 * literals. The first test that fails decides the message returned.
 */
#include "dbconv/SavedSearchCheck.h"

#include "db/SqlScan.h"
#include "db/cSQLUtilities.h"
#include "dbconv/SearchConditions.h"

namespace {

using Tokens = QList<jet::SqlToken>;

// The WHERE, or failing it the GROUP BY, outside parentheses: where the statement's conditions begin.
QList<qsizetype> topLevelWheres(const Tokens& tokens, qsizetype* grouping = nullptr) {
    QList<qsizetype> wheres;
    int depth = 0;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const jet::SqlToken& token = tokens.at(i);
        if (token.isSymbol("(")) ++depth;
        if (token.isSymbol(")")) --depth;
        if (depth != 0) continue;
        if (token.isWord("WHERE")) wheres << i;
        // The first GROUP is recorded if the caller has set *grouping to a negative number
        // beforehand. A WHERE inside a subquery is passed over by the depth test above.
        if (grouping && *grouping < 0 && token.isWord("GROUP")) *grouping = i;
    }
    return wheres;
}

// Words match without regard to case, so "where" equals "WHERE"; other tokens must match exactly,
// and tokens of different kinds never match even with the same text.
bool sameToken(const jet::SqlToken& a, const jet::SqlToken& b) {
    return a.kind == b.kind && a.text.compare(b.text, a.kind == jet::SqlToken::Word ? Qt::CaseInsensitive
                                                                                    : Qt::CaseSensitive) == 0;
}

bool sameTokens(const Tokens& a, const Tokens& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameToken);
}

bool sameTerms(const QList<Tokens>& a, const QList<Tokens>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameTokens);
}

QList<Tokens> tokensOf(const QList<SearchConditions::Term>& terms) {
    QList<Tokens> result;
    for (const SearchConditions::Term& term : terms) result << term.tokens;
    return result;
}

// A term without tokens arises where an AND has nothing on one side, as in "WHERE a=1 AND".
bool anyEmpty(const QList<Tokens>& terms) {
    return std::any_of(terms.begin(), terms.end(), [](const Tokens& t) { return t.isEmpty(); });
}

QStringList literals(const QString& text) {
    QStringList result;
    for (const jet::SqlToken& token : SqlScan(text).tokens())
        if (token.kind == jet::SqlToken::String) result << token.text;
    return result;
}

// The statement's own conditions: from its WHERE (or its GROUP BY when it has none) to the end.
SearchConditions conditionsOf(const QString& statement) {
    const Tokens tokens = SqlScan(statement).tokens();
    qsizetype grouping = -1;
    const QList<qsizetype> wheres = topLevelWheres(tokens, &grouping);
    // Without either keyword the position stays -1 and the conditions are read from an empty
    // phrase, which has no terms.
    const qsizetype from = wheres.isEmpty() ? grouping : wheres.first();
    return SearchConditions(from < 0 ? QString() : statement.mid(tokens.at(from).begin));
}

}  // namespace

std::optional<QString> SavedSearchCheck::statementFault(const QString& statement) {
    const SqlScan scan(statement);
    if (!scan.closed()) return QStringLiteral("引用符か [ ] が閉じていません");
    if (!scan.balanced()) return QStringLiteral("括弧が対応していません");
    if (topLevelWheres(scan.tokens()).size() > 1) return QStringLiteral("WHERE が2つ以上あります");
    return std::nullopt;
}

std::optional<QString> SavedSearchCheck::fault(const SavedSearchRewrite& rewrite) {
    if (!SqlScan(rewrite.oldConditions).closed() || !SqlScan(rewrite.conditions).closed())
        return QStringLiteral("元の条件の引用符か [ ] が閉じていません");
    if (const std::optional<QString> fault = statementFault(rewrite.statement)) return fault;

    // What the builder was to make: the carried terms pointed at the table of the class, then its
    // own kind and class conditions.
    cSQLUtilities builder;
    builder.setSyubetu(rewrite.kind);
    builder.setClassPattern(rewrite.classPattern);
    const SearchConditions given(rewrite.conditions);
    QList<Tokens> expected;
    // The kind and class terms are left out here because the builder's own conditions, appended
    // after the loop, replace them. The order matters, as the lists are compared place by place.
    for (const SearchConditions::Term& term : given.terms())
        if (!SearchConditions::moves(term))
            expected << SqlScan(builder.ChangeTableFromClass(term.text, false)).tokens();
    expected << tokensOf(SearchConditions(builder.RebuildClass(QString(), false)).terms());
    const Tokens grouping = SqlScan(builder.ChangeTableFromClass(given.grouping(), false)).tokens();

    const SearchConditions made = conditionsOf(rewrite.statement);
    const QList<Tokens> carried = tokensOf(made.terms());
    // This goes before the comparison, where an empty term on both sides would count as a match.
    if (anyEmpty(expected) || anyEmpty(carried)) return QStringLiteral("空の条件があります");
    if (!sameTerms(carried, expected) || !sameTokens(SqlScan(made.grouping()).tokens(), grouping))
        return QStringLiteral("条件がそのまま引き継がれていません");
    // A WHERE followed by nothing, or straight by GROUP BY, yields no terms and so equals an empty
    // expected list; the comparison above lets it through.
    if (carried.isEmpty() && !topLevelWheres(SqlScan(rewrite.statement).tokens()).isEmpty())
        return QStringLiteral("条件のない WHERE があります");

    // Each literal found is taken out of the list, so duplicates count: a value quoted twice in
    // the old conditions must stand twice in the statement. Further literals in the statement are
    // allowed.
    QStringList kept = literals(rewrite.statement);
    for (const QString& literal : literals(builder.ChangeTableFromClass(rewrite.oldConditions, false)))
        if (!kept.removeOne(literal)) return QStringLiteral("引用符の中の値が変わりました");
    return std::nullopt;
}
