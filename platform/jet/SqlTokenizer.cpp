/*
 * Cuts a Jet SQL text into tokens in one pass from left to right. tokenize() builds a scanner, and
 * run() skips blanks and lets next() choose a scanning method from the first character. That
 * method moves pos_ past its token, and make() takes pos_ as the token's end, so it must be called
 * last. An unclosed literal or bracket throws internally, and tokenize() turns that into a VbError
 * or an offset. The scanner holds a reference to the SQL text, so it must not outlive the caller's
 * string.
 */
#include "platform/jet/SqlTokenizer.h"

#include "platform/vb/VbError.h"

namespace jet {

namespace {

constexpr long kSyntaxError = 3075;

// The bare pointer in what stays valid because the callers pass string literals.
struct Unterminated {
    int at;
    const char* what;
};

// Thrown inside the scanner; tokenize() turns it into an error or a failure offset.
[[noreturn]] void fail(int at, const char* what) {
    throw Unterminated{at, what};
}

[[noreturn]] void raise(const QString& sql, int at, const char* what) {
    throw vb::VbError(
        kSyntaxError,
        QStringLiteral("クエリ式 '%1' の構文エラー: %2。").arg(sql.mid(at, 40), QLatin1String(what)),
        QStringLiteral("jet"));
}

// U+3000 would pass the 0x80 test too, but run() has skipped it before next() asks.
bool isWordStart(QChar c) {
    return c.isLetter() || c == u'_' || c.unicode() >= 0x80;
}

bool isWordChar(QChar c) {
    if (c.unicode() == 0x3000) return false;  // an ideographic blank separates like a blank
    return c.isLetterOrNumber() || c == u'_' || c.unicode() >= 0x80;
}

}  // namespace

SqlTokenizer::SqlTokenizer(const QString& sql, bool dashComments) : s_(sql), dash_(dashComments) {}

QList<SqlToken> SqlTokenizer::run() {
    // Blanks and comments give no token; they survive as spaceBefore on the token that follows,
    // from which the translator spaces its output.
    bool space = false;
    while (pos_ < s_.size()) {
        const QChar c = s_[pos_];
        if (c.isSpace() || c.unicode() == 0x3000) {
            ++pos_;
            space = true;
            continue;
        }
        // The line feed is left for the blank test above. Without dash_, "5--3" gives two minus
        // symbols.
        if (dash_ && c == u'-' && peek(1) == u'-') {
            while (pos_ < s_.size() && s_[pos_] != u'\n') ++pos_;
            space = true;
            continue;
        }
        SqlToken t = next();
        t.spaceBefore = space;
        space = false;
        out_.append(std::move(t));
    }
    return out_;
}

QChar SqlTokenizer::peek(int ahead) const {
    const int p = pos_ + ahead;
    return p < s_.size() ? s_[p] : QChar();
}

SqlToken SqlTokenizer::make(SqlToken::Kind kind, int begin, QString text) const {
    SqlToken t;
    t.kind = kind;
    t.text = std::move(text);
    t.begin = begin;
    t.end = pos_;
    return t;
}

// A dot starts a number when a digit follows, so ".5" is one token while "T.c" is three. Whatever
// passes none of the tests goes to symbol(), which takes at least one character, so the scan
// cannot stall.
SqlToken SqlTokenizer::next() {
    const QChar c = s_[pos_];
    if (c == u'[') return bracket();
    if (c == u'\'' || c == u'"') return quoted(c);
    if (c == u'#') return date();
    if (c.isDigit() || (c == u'.' && peek(1).isDigit())) return number();
    if (isWordStart(c)) return word();
    return symbol();
}

// Looks ahead without moving pos_. SELECT must end there as a word, so "[Selected]" stays a plain
// name.
bool SqlTokenizer::startsDerived() const {
    int p = pos_ + 1;
    while (p < s_.size() && s_[p].isSpace()) ++p;
    return s_.mid(p, 6).compare(QLatin1String("SELECT"), Qt::CaseInsensitive) == 0 &&
           (p + 6 >= s_.size() || !isWordChar(s_[p + 6]));
}

SqlToken SqlTokenizer::bracket() {
    const int begin = pos_;
    if (startsDerived()) return derived();
    const int close = s_.indexOf(u']', pos_ + 1);
    if (close < 0) fail(begin, "] がありません");
    const QString name = s_.mid(pos_ + 1, close - pos_ - 1);
    pos_ = close + 1;
    return make(SqlToken::Name, begin, name);
}

// "[SELECT ... ]." : the inner statement may hold literals and bracketed names of its own.
SqlToken SqlTokenizer::derived() {
    const int begin = pos_;
    int depth = 0;
    while (pos_ < s_.size()) {
        const QChar c = s_[pos_];
        // A literal is skipped whole, so that a bracket inside it does not change depth; the
        // returned token is dropped.
        if (c == u'\'' || c == u'"') {
            quoted(c);
            continue;
        }
        ++pos_;
        if (c == u'[') ++depth;
        if (c == u']' && --depth == 0) break;
    }
    if (depth != 0) fail(begin, "] がありません");
    // For "[SELECT a FROM [b]]." this gives "SELECT a FROM [b]"; the 2 accounts for both outer
    // brackets. The dot after it is swallowed, so it is not read as a qualifier.
    const QString inner = s_.mid(begin + 1, pos_ - begin - 2);
    if (peek(0) == u'.') ++pos_;
    return make(SqlToken::Derived, begin, inner);
}

SqlToken SqlTokenizer::quoted(QChar quote) {
    const int begin = pos_;
    QString value;
    ++pos_;
    for (;;) {
        if (pos_ >= s_.size()) fail(begin, "文字列が閉じていません");
        const QChar c = s_[pos_++];
        // A doubled quote stands for one character: 'it''s' gives it's. At the end of the text
        // peek() returns a null character, so a quote there closes the literal.
        if (c != quote) {
            value += c;
        } else if (peek(0) == quote) {
            value += c;
            ++pos_;
        } else {
            break;
        }
    }
    return make(SqlToken::String, begin, value);
}

SqlToken SqlTokenizer::date() {
    const int begin = pos_;
    const int close = s_.indexOf(u'#', pos_ + 1);
    if (close < 0) fail(begin, "# がありません");
    const QString text = s_.mid(pos_ + 1, close - pos_ - 1).trimmed();
    pos_ = close + 1;
    return make(SqlToken::Date, begin, text);
}

SqlToken SqlTokenizer::number() {
    const int begin = pos_;
    while (pos_ < s_.size() && s_[pos_].isDigit()) ++pos_;
    if (peek(0) == u'.') {
        ++pos_;
        while (pos_ < s_.size() && s_[pos_].isDigit()) ++pos_;
    }
    const QChar e = peek(0);
    // E is an exponent when a digit, or a sign and a digit, follows; "2E" gives the number 2 and
    // the word E. The step of 2 passes E and the sign or first digit.
    if ((e == u'e' || e == u'E') &&
        (peek(1).isDigit() || ((peek(1) == u'+' || peek(1) == u'-') && peek(2).isDigit()))) {
        pos_ += 2;
        while (pos_ < s_.size() && s_[pos_].isDigit()) ++pos_;
    }
    return make(SqlToken::Number, begin, s_.mid(begin, pos_ - begin));
}

SqlToken SqlTokenizer::word() {
    const int begin = pos_;
    while (pos_ < s_.size() && isWordChar(s_[pos_])) ++pos_;
    return make(SqlToken::Word, begin, s_.mid(begin, pos_ - begin));
}

// Compared in place: every statement opened is cut into tokens, and a copy of the next two characters
// per pair tried cost more than the rest of the scan.
SqlToken SqlTokenizer::symbol() {
    const int begin = pos_;
    static const char* const pairs[] = {"<>", "<=", ">=", "!=", "||"};
    const QChar first = s_[pos_];
    const QChar second = peek(1);
    for (const char* pair : pairs) {
        if (first == QLatin1Char(pair[0]) && second == QLatin1Char(pair[1])) {
            pos_ += 2;
            return make(SqlToken::Symbol, begin, QString::fromLatin1(pair, 2));
        }
    }
    ++pos_;
    return make(SqlToken::Symbol, begin, QString(first));
}

bool SqlToken::isWord(const char* word) const {
    return kind == Word && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool SqlToken::isSymbol(const char* symbol) const {
    return kind == Symbol && text == QLatin1String(symbol);
}

// After a return, -1 in failedAt means that the whole text was read.
QList<SqlToken> SqlTokenizer::tokenize(const QString& sql, bool dashComments, int* failedAt) {
    SqlTokenizer scanner(sql, dashComments);
    if (failedAt) *failedAt = -1;
    try {
        return scanner.run();
    } catch (const Unterminated& u) {
        if (!failedAt) raise(sql, u.at, u.what);
        *failedAt = u.at;
        return scanner.out_;
    }
}

}  // namespace jet
