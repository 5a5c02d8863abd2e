/*
 * Decides from the words of an SQL text, without parsing its grammar, whether it selects from one
 * table. topLevelWords cuts the text into words and drops what stands inside parentheses;
 * singleTable then checks the first word, looks for words that rule the shape out, and examines
 * what follows FROM. Whatever it does not recognise there is refused.
 */
#include "platform/jet/SelectShape.h"

#include <QList>

namespace jet {

namespace {

struct Word {
    QString text;  // a name without its quotes; for a keyword the word as written
    bool quoted = false;
    // Set for punctuation and string literals, which can be neither a keyword nor a table name.
    bool symbol = false;
    int end = 0;
};

// The words of the statement outside parentheses; quoted names keep their text without quotes.
QList<Word> topLevelWords(const QString& sql) {
    QList<Word> words;
    int depth = 0;
    const int n = int(sql.size());
    for (int i = 0; i < n;) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            QString text;
            int j = i + 1;
            for (; j < n; ++j) {
                if (sql[j] == close) {
                    // A doubled quote inside a quoted name stands for one quote; brackets have no
                    // such escape.
                    if (close != u']' && j + 1 < n && sql[j + 1] == close) {
                        text += close;
                        ++j;
                        continue;
                    }
                    break;
                }
                text += sql[j];
            }
            if (depth == 0 && c != u'\'') words.append({text, true, false, j + 1});
            // A string literal leaves only a mark, so that its text is not taken for a keyword.
            if (depth == 0 && c == u'\'') words.append({QStringLiteral("'"), false, true, j + 1});
            i = j + 1;
        } else if (c == u'(') {
            // The opening parenthesis is kept as a symbol, so a subquery or a function call after
            // FROM is still noticed and refused.
            if (depth == 0) words.append({QStringLiteral("("), false, true, i + 1});
            ++depth;
            ++i;
        } else if (c == u')') {
            --depth;
            ++i;
        } else if (c.isLetterOrNumber() || c == u'_' || c == u'$') {
            int j = i;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_' || sql[j] == u'$')) ++j;
            if (depth == 0) words.append({sql.mid(i, j - i), false, false, j});
            i = j;
        } else {
            if (depth == 0) words.append({QString(c), false, true, i + 1});
            ++i;
        }
    }
    return words;
}

// A quoted word never counts as a keyword, so a table named "Order" in quotes stays a name.
bool is(const Word& word, const char* keyword) {
    return !word.quoted && !word.symbol &&
           word.text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

bool isAny(const Word& word, std::initializer_list<const char*> keywords) {
    for (const char* keyword : keywords) {
        if (is(word, keyword)) return true;
    }
    return false;
}

}  // namespace

std::optional<SelectShape::SingleTable> SelectShape::singleTable(const QString& sql) {
    const QList<Word> words = topLevelWords(sql);
    if (words.isEmpty() || !is(words[0], "SELECT")) return std::nullopt;
    int from = -1;
    for (int i = 1; i < words.size(); ++i) {
        const Word& w = words[i];
        // The whole statement is searched, since a UNION or GROUP may come long after the table.
        if (isAny(w, {"DISTINCT", "GROUP", "HAVING", "UNION", "EXCEPT", "INTERSECT", "JOIN", "WINDOW",
                      "VALUES"})) {
            return std::nullopt;
        }
        if (from < 0 && is(w, "FROM")) from = i;
    }
    if (from < 0 || from + 1 >= words.size()) return std::nullopt;
    const Word& table = words[from + 1];
    if (table.symbol || (!table.quoted && isAny(table, {"SELECT", "WHERE", "ORDER"}))) return std::nullopt;
    // After the name: nothing, an alias, then WHERE, ORDER BY or LIMIT.
    int next = from + 2;
    if (next < words.size() && is(words[next], "AS")) ++next;
    if (next < words.size() && !words[next].symbol && !isAny(words[next], {"WHERE", "ORDER", "LIMIT"}))
        ++next;
    // A comma, as in "FROM a, b", or a dot, as in "FROM main.t", ends up here and is refused.
    if (next < words.size() && !isAny(words[next], {"WHERE", "ORDER", "LIMIT"}) &&
        !(words[next].text == u";")) {
        return std::nullopt;
    }
    // For "SELECT x FROM t" this gives t and 6.
    return SingleTable{table.text, words[0].end};
}

}  // namespace jet
