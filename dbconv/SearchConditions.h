#pragma once

#include "platform/jet/SqlTokenizer.h"

#include <QList>
#include <QString>
#include <optional>

// The conditions of a saved property search's WHERE phrase as Jet groups them: the terms that AND
// joins at the top (the whole condition as one term when OR joins any there) and the GROUP BY phrase
// apart, nothing inside a quoted literal looked at. It holds the one rule of which terms the rewrite
// hands over to the search builder's own kind (種別) and class (物件分類) conditions, and what they
// ask for; the rewrite and the check of its result both read it.
class SearchConditions {
public:
    struct Term {
        QString text;  // as written
        QList<jet::SqlToken> tokens;
    };
    // A comparison of a column with a whole number.
    struct Comparison {
        QString op;
        qint64 value = 0;
    };

    // The phrase with or without its leading WHERE.
    explicit SearchConditions(const QString& phrase);

    const QList<Term>& terms() const { return terms_; }
    const QString& grouping() const { return grouping_; }

    // The kind that the kind terms ask for, none when there are none. Raises error 5 unless each is
    // one comparison "種別=n" with the same n from 0 to 2: the builder puts back no other kind.
    std::optional<int> kind() const;
    // The builder's class pattern that admits what the class terms admit, on the current listings
    // (class 0 only) or on the others (classes 1 to 3). Raises error 5 when no pattern says the same.
    int classPattern(bool currentListings) const;
    // The phrase without the kind and class terms, which the builder's conditions stand for: the
    // phrase as it was when there are none.
    QString carried() const;

    // Whether the term is a kind or class term.
    static bool moves(const Term& term);
    // The term's comparisons of the column with whole numbers joined by OR, in any parentheses; none
    // when the term is anything else.
    static std::optional<QList<Comparison>> comparisons(const Term& term, const QString& column);
    // Whether a column of that name stands anywhere in the term.
    static bool names(const Term& term, const QString& column);

private:
    QString phrase_;
    QList<Term> terms_;
    QString grouping_;
};
