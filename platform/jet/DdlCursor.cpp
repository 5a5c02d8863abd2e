/*
 * Provides the reading steps that a hand-written DDL parser is put together from. The accept
 * methods move the read position only on a match and report it, so a caller can try alternatives
 * in turn; the expect methods build on them and throw on a mismatch. Tokens and source text are
 * held by reference and must outlive the cursor.
 */
#include "platform/jet/DdlCursor.h"

#include "platform/vb/VbError.h"

namespace jet {

namespace {

[[noreturn]] void raiseError(long code, const QString& text, int number, const QString& near) {
    throw vb::VbError(code,
                      text + QStringLiteral(" (%1 番目のステートメント、'%2' の付近)").arg(number).arg(near),
                      QStringLiteral("jet"));
}

}  // namespace

void DdlCursor::raiseSyntax(int number, const QString& near) {
    raiseError(SyntaxError, QStringLiteral("CREATE TABLE ステートメントの構文エラーです。"), number, near);
}

// Quotes up to 30 characters of source from the current token, or a fixed marker when no token is
// left. A syntax error has its own fixed text, so the text argument counts only for other codes.
void DdlCursor::fail(long code, const QString& text) const {
    const QString near = at_ < t_.size() ? source_.mid(t_[at_].begin, 30) : QStringLiteral("(文末)");
    if (code == SyntaxError) raiseSyntax(number_, near);
    raiseError(code, text, number_, near);
}

const SqlToken& DdlCursor::peek() const {
    if (atEnd()) fail();
    return t_[at_];
}

bool DdlCursor::acceptWord(const char* word) {
    if (!peekWord(word)) return false;
    ++at_;
    return true;
}

bool DdlCursor::acceptSymbol(const char* symbol) {
    if (!peekSymbol(symbol)) return false;
    ++at_;
    return true;
}

void DdlCursor::expectWord(const char* word) {
    if (!acceptWord(word)) fail();
}

void DdlCursor::expectSymbol(const char* symbol) {
    if (!acceptSymbol(symbol)) fail();
}

void DdlCursor::expectEnd() const {
    if (!atEnd()) fail();
}

QString DdlCursor::name() {
    const SqlToken& t = peek();
    if ((t.kind != SqlToken::Word && t.kind != SqlToken::Name) || t.text.isEmpty()) fail();
    ++at_;
    return t.text;
}

qint64 DdlCursor::integer() {
    const bool negative = acceptSymbol("-");
    const SqlToken& t = peek();
    bool ok = false;
    const qint64 value = t.text.toLongLong(&ok);
    if (t.kind != SqlToken::Number || !ok) fail();
    ++at_;
    return negative ? -value : value;
}

// Cuts from the source instead of joining tokens, so spacing and quoting stay as written. The read
// position does not move.
QString DdlCursor::rest() const {
    if (atEnd()) fail();
    return source_.mid(t_[at_].begin, t_.last().end - t_[at_].begin);
}

QStringList DdlCursor::fieldList() {
    expectSymbol("(");
    QStringList fields;
    do {
        fields.append(name());
        if (!acceptWord("ASC")) acceptWord("DESC");
    } while (acceptSymbol(","));
    expectSymbol(")");
    return fields;
}

}  // namespace jet
