/*
 * Splits a WHERE phrase into AND terms and a GROUP BY tail, and works out from the terms naming 種別
 * or 物件分類 which kind and class pattern stand for them. The constructor does the splitting; kind,
 * classPattern and carried read its result. carried drops those terms without testing them, so it
 * is kind and classPattern that raise the error when a dropped term cannot be expressed. Classes
 * are handled as bit sets: alternatives joined by OR unite, terms joined by AND intersect.
 */
#include "dbconv/SearchConditions.h"

#include "db/SqlScan.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

namespace {

using Tokens = QList<jet::SqlToken>;

constexpr long kInvalidProcedureCall = 5;
const QString kSource = QStringLiteral("cZelkDbConvertCore");
const QString kKind = QStringLiteral("種別");
const QString kClass = QStringLiteral("物件分類");

[[noreturn]] void notCarried() {
    vb::raise(kInvalidProcedureCall, kSource);
}

// The index of the parenthesis that closes the one at `open`; -1 when none does.
qsizetype closing(const Tokens& tokens, qsizetype open) {
    int depth = 0;
    for (qsizetype i = open; i < tokens.size(); ++i) {
        if (tokens.at(i).isSymbol("(")) ++depth;
        if (tokens.at(i).isSymbol(")") && --depth == 0) return i;
    }
    return -1;
}

// Without the parentheses around the whole of it.
Tokens unwrapped(Tokens tokens) {
    // "((a=1))" loses both pairs. "(a=1) OR (b=2)" keeps its parentheses, since the first one
    // closes at token 4 and not at the last token, 10.
    while (tokens.size() >= 2 && tokens.first().isSymbol("(") && closing(tokens, 0) == tokens.size() - 1)
        tokens = tokens.mid(1, tokens.size() - 2);
    return tokens;
}

// The parts that the keyword joins outside parentheses; the AND of a BETWEEN is none of them.
QList<Tokens> split(const Tokens& tokens, const char* keyword) {
    // Starting with one empty part means that tokens without the keyword come back as a single
    // part, and a keyword at either end leaves an empty part there.
    QList<Tokens> parts(1);
    int depth = 0;
    bool between = false;
    for (const jet::SqlToken& token : tokens) {
        if (token.isSymbol("(")) ++depth;
        if (token.isSymbol(")")) --depth;
        if (depth == 0 && token.isWord("BETWEEN")) between = true;
        if (depth == 0 && token.isWord(keyword)) {
            // In "a BETWEEN 1 AND 5 AND b=2" the first AND clears the flag and stays in its part;
            // the second one splits, giving two parts.
            if (between && token.isWord("AND")) {
                between = false;
            } else {
                parts.append(Tokens());
                continue;
            }
        }
        parts.last().append(token);
    }
    return parts;
}

// The GROUP BY outside parentheses; -1 when there is none.
qsizetype groupingAt(const Tokens& tokens) {
    int depth = 0;
    for (qsizetype i = 0; i + 1 < tokens.size(); ++i) {
        if (tokens.at(i).isSymbol("(")) ++depth;
        if (tokens.at(i).isSymbol(")")) --depth;
        if (depth == 0 && tokens.at(i).isWord("GROUP") && tokens.at(i + 1).isWord("BY")) return i;
    }
    return -1;
}

bool isName(const jet::SqlToken& token, const QString& name, Qt::CaseSensitivity cs = Qt::CaseSensitive) {
    // Only words and names are compared, so a quoted literal '種別' is not taken for the column.
    return (token.kind == jet::SqlToken::Word || token.kind == jet::SqlToken::Name) &&
           token.text.compare(name, cs) == 0;
}

bool isPropertyTable(const jet::SqlToken& token) {
    return isName(token, QStringLiteral("T_取扱物件"), Qt::CaseInsensitive) ||
           isName(token, QStringLiteral("T_不要物件"), Qt::CaseInsensitive);
}

bool isWholeNumber(const jet::SqlToken& token) {
    // Nine digits at most keep the later conversion to a 64-bit number from overflowing; a number
    // with a point or an exponent is turned down below.
    if (token.kind != jet::SqlToken::Number || token.text.size() > 9) return false;
    for (const QChar c : token.text)
        if (!c.isDigit()) return false;
    return true;
}

const char* const kOperators[] = {"=", "<>", "<", ">", "<=", ">="};

// "[table.]column op n" with a property table or none before the column.
std::optional<SearchConditions::Comparison> comparison(const Tokens& tokens, const QString& column) {
    // With a table and a point the column is token 2 and the length must be 5; without them it is
    // token 0 and the length must be 3. Five tokens that begin with another table therefore fail
    // the length test.
    const qsizetype at =
        tokens.size() == 5 && isPropertyTable(tokens.at(0)) && tokens.at(1).isSymbol(".") ? 2 : 0;
    if (tokens.size() != at + 3 || !isName(tokens.at(at), column) || !isWholeNumber(tokens.at(at + 2)))
        return std::nullopt;
    for (const char* op : kOperators)
        if (tokens.at(at + 1).isSymbol(op))
            return SearchConditions::Comparison{tokens.at(at + 1).text, tokens.at(at + 2).text.toLongLong()};
    return std::nullopt;
}

bool holds(qint64 value, const SearchConditions::Comparison& c) {
    const QString& op = c.op;
    if (op == u"=") return value == c.value;
    if (op == u"<>") return value != c.value;
    if (op == u"<") return value < c.value;
    if (op == u">") return value > c.value;
    if (op == u"<=") return value <= c.value;
    // What is left is ">=", because comparison accepts no operator outside kOperators.
    return value >= c.value;
}

// Classes as bits: class n is bit n. The current listings hold class 0, the others classes 1 to 3.
constexpr int kEveryClass = 0b1111;
constexpr int kCurrent = 0b0001;

// The builder's pattern of each set of the classes 1 to 3 it can say exactly (bits 1 to 3).
constexpr struct {
    int classes;
    int pattern;
} kPatterns[] = {{0b0010, 1}, {0b0100, 2}, {0b1000, 3}, {0b0110, 4}, {0b1010, 5}, {0b1100, 6}, {0b1110, 7}};

int admitted(const QList<SearchConditions::Comparison>& comparisons) {
    // The comparisons are alternatives, so their bits are united: "=1" with "=3" gives 0b1010, and
    // ">=2" alone gives 0b1100. ">3" admits nothing and gives 0.
    int classes = 0;
    for (const SearchConditions::Comparison& c : comparisons)
        for (int value = 0; value <= 3; ++value)
            if (holds(value, c)) classes |= 1 << value;
    return classes;
}

}  // namespace

SearchConditions::SearchConditions(const QString& phrase) : phrase_(phrase) {
    Tokens tokens = SqlScan(phrase).tokens();
    if (!tokens.isEmpty() && tokens.first().isWord("WHERE")) tokens.removeFirst();
    const qsizetype grouping = groupingAt(tokens);
    if (grouping >= 0) {
        // The tail is cut from the phrase by the token's position, which has to happen before the
        // token list is shortened.
        grouping_ = vb::Trim(phrase.mid(tokens.at(grouping).begin));
        tokens = tokens.mid(0, grouping);
    }
    // Leaving here gives a phrase without conditions no terms, where split would return one empty
    // part.
    if (tokens.isEmpty()) return;
    // AND binds tighter than OR, so "a=1 OR b=2 AND c=3" cannot be cut at its AND without changing
    // its meaning; it stays whole as one term.
    const QList<Tokens> parts = split(tokens, "OR").size() > 1 ? QList<Tokens>{tokens} : split(tokens, "AND");
    for (const Tokens& part : parts) {
        // Cutting from the first token's begin to the last token's end keeps the spacing between
        // them as written.
        const QString text =
            part.isEmpty() ? QString() : phrase.mid(part.first().begin, part.last().end - part.first().begin);
        terms_.append({text, part});
    }
}

std::optional<int> SearchConditions::kind() const {
    std::optional<int> kind;
    for (const Term& term : terms_) {
        if (!names(term, kKind)) continue;
        const std::optional<QList<Comparison>> list = comparisons(term, kKind);
        // "種別=1 OR 種別=2" gives two comparisons and raises; so does a term that joins the kind with
        // another column, for which there is no list.
        if (!list || list->size() != 1) notCarried();
        const Comparison& c = list->first();
        if (c.op != u"=" || c.value > 2 || (kind && *kind != c.value)) notCarried();
        kind = int(c.value);
    }
    return kind;
}

int SearchConditions::classPattern(bool currentListings) const {
    int classes = kEveryClass;
    bool named = false;
    bool currentNamed = false;  // "物件分類=0" itself, not a range that takes class 0 in
    for (const Term& term : terms_) {
        if (!names(term, kClass)) continue;
        const std::optional<QList<Comparison>> list = comparisons(term, kClass);
        if (!list) notCarried();
        named = true;
        // "物件分類>=1 AND 物件分類<=2" intersects 0b1110 with 0b0111, leaving 0b0110, which is pattern 4.
        classes &= admitted(*list);
        for (const Comparison& c : *list) currentNamed = currentNamed || (c.op == u"=" && c.value == 0);
    }
    if (currentListings) {
        // These listings hold class 0 alone, so other admitted classes make no difference, but
        // terms that shut class 0 out cannot be met.
        if (!(classes & kCurrent)) notCarried();
        return 0;
    }
    if (!named) return 7;
    // Only class 0: the search is turned to the current listings.
    if (classes == kCurrent) return 0;
    // "物件分類<=2" gives 0b0111; class 0 came in with the range and is dropped, leaving pattern 4.
    // "物件分類=0 OR 物件分類=1" asks for class 0 outright, which no pattern for classes 1 to 3 covers, so
    // it raises.
    if (classes & kCurrent) {
        if (currentNamed) notCarried();
        classes &= ~kCurrent;
    }
    // Terms that contradict each other, such as "物件分類=1 AND 物件分類=2", leave no bits, match no entry
    // and end in the error below.
    for (const auto& p : kPatterns)
        if (p.classes == classes) return p.pattern;
    notCarried();
}

QString SearchConditions::carried() const {
    QStringList kept;
    bool moved = false;
    for (const Term& term : terms_) {
        if (moves(term))
            moved = true;
        else
            kept << term.text;
    }
    if (!moved) return phrase_;
    // Joining with AND needs no added parentheses: a phrase with OR at the top is a single term,
    // so several kept terms have none there.
    QString result =
        kept.isEmpty() ? QString() : QStringLiteral("WHERE ") + kept.join(QStringLiteral(" AND "));
    // When no term is kept, the result is the GROUP BY phrase without a WHERE.
    if (!grouping_.isEmpty()) result = result.isEmpty() ? grouping_ : result + QLatin1Char(' ') + grouping_;
    return result;
}

bool SearchConditions::moves(const Term& term) {
    return names(term, kKind) || names(term, kClass);
}

std::optional<QList<SearchConditions::Comparison>> SearchConditions::comparisons(const Term& term,
                                                                                 const QString& column) {
    QList<Comparison> result;
    // The outer parentheses go first because split looks outside them; each alternative is then
    // unwrapped too, so "((物件分類=1) OR (物件分類=2))" gives two comparisons.
    for (const Tokens& alternative : split(unwrapped(term.tokens), "OR")) {
        const std::optional<Comparison> c = comparison(unwrapped(alternative), column);
        // One alternative of another form voids the whole list, so a caller never acts on part of
        // a term.
        if (!c) return std::nullopt;
        result.append(*c);
    }
    return result;
}

bool SearchConditions::names(const Term& term, const QString& column) {
    // Tokens at every depth count, including those in a subquery. This is wider than what
    // comparisons accepts, so a term that mentions the column in another form raises in kind or
    // classPattern.
    for (const jet::SqlToken& token : term.tokens)
        if (isName(token, column)) return true;
    return false;
}
