#pragma once

#include <QString>
#include <optional>

// One saved search as the rewrite handed it to the search builder, and what the builder made of it.
struct SavedSearchRewrite {
    QString oldConditions;  // the WHERE phrase of the saved statement
    QString conditions;     // the same with its old condition forms rewritten, kind and class still in it
    int kind = 3;           // the builder's kind: 0 to 2 add "種別=kind"
    int classPattern = 0;   // the builder's class pattern
    QString statement;      // the statement the builder made
};

// Stored search statements are text that nothing runs before the user does: a rewritten one is
// checked before it is stored. Its literals are closed and its parentheses balanced outside them;
// it has one WHERE of its own when it has conditions; every condition of the old phrase is carried,
// in the same grouping, or stands for itself in the builder's kind and class conditions after
// them; no quoted value of the old phrase is lost. Nothing inside a literal is taken for a keyword
// or a column name.
class SavedSearchCheck {
public:
    // Why the statement may not be stored; none when it may.
    static std::optional<QString> fault(const SavedSearchRewrite& rewrite);
    // What a stored statement answers alone: literals closed, parentheses balanced, at most one
    // WHERE of its own.
    static std::optional<QString> statementFault(const QString& statement);
};
