#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/jet/SqlTokenizer.h"

namespace jet {

// One DDL statement's tokens with a read position; every failure raises a vb::VbError that names
// the statement's number and the text near the failure.
class DdlCursor {
public:
    static constexpr long SyntaxError = 3290;

    DdlCursor(const QList<SqlToken>& tokens, const QString& source, int number)
        : t_(tokens), source_(source), number_(number) {}

    [[noreturn]] static void raiseSyntax(int number, const QString& near);
    // A syntax error by default; another number with its own text otherwise.
    [[noreturn]] void fail(long code = SyntaxError, const QString& text = QString()) const;

    void advance() { ++at_; }
    bool atEnd() const { return at_ >= t_.size(); }
    const SqlToken& peek() const;
    bool peekWord(const char* word) const { return !atEnd() && t_[at_].isWord(word); }
    bool peekSymbol(const char* symbol) const { return !atEnd() && t_[at_].isSymbol(symbol); }
    bool acceptWord(const char* word);
    bool acceptSymbol(const char* symbol);
    void expectWord(const char* word);
    void expectSymbol(const char* symbol);
    void expectEnd() const;

    QString name();           // a bare or bracketed name
    qint64 integer();         // an optionally negative whole number
    QString rest() const;     // the source text from here to the statement's end
    QStringList fieldList();  // "(a [ASC|DESC], b)"

private:
    const QList<SqlToken>& t_;
    const QString& source_;
    int number_;
    int at_ = 0;
};

}  // namespace jet
