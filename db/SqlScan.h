#pragma once

#include "platform/jet/SqlTokenizer.h"

#include <QList>
#include <QString>

// A search statement's text as Jet reads it, its quoted literals told apart from the rest: no
// keyword, column name, digit or parenthesis inside a literal is ever taken for part of the
// statement, by the search builder's text rules or by the check of a rewritten saved search.
class SqlScan {
public:
    explicit SqlScan(const QString& sql);

    // The tokens, up to the first literal, bracketed name or date that is not closed.
    const QList<jet::SqlToken>& tokens() const& { return tokens_; }
    QList<jet::SqlToken> tokens() && { return std::move(tokens_); }
    // Every literal, bracketed name and date is closed.
    bool closed() const { return failedAt_ < 0; }
    // Every parenthesis outside literals has its partner, none closing before it opens.
    bool balanced() const;
    // The text with each character inside a quoted literal (an unclosed one runs to the end)
    // replaced by a mark that no search looks for; positions are those of the text.
    QString outsideLiterals() const;

    static QString OutsideLiterals(const QString& sql) { return SqlScan(sql).outsideLiterals(); }

private:
    QString sql_;
    QList<jet::SqlToken> tokens_;
    int failedAt_ = -1;
};
