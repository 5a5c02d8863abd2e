#pragma once

#include <QString>
#include <QStringList>

namespace jet {

// What a Jet statement becomes for SQLite. "ALTER TABLE t ALTER COLUMN c COUNTER(seed, step)" has no
// SQLite form: it comes back as SetCounter for the engine to set its own counter.
struct TranslatedSql {
    enum Kind { Statement, SetCounter };
    Kind kind = Statement;
    QString sql;    // Statement: the SQLite text
    QString table;  // SetCounter: the table and column named, brackets removed
    QString column;
    qint64 seed = 1;
    qint64 step = 1;
};

// The parts of a SELECT the engine needs for an updatable record set. Fragments are SQLite text
// (already translated) without their keywords; columns are bare names, or "*" for * and T.*.
struct SelectShape {
    bool isSelect = false;
    bool singleTable = false;  // FROM names exactly one table or query, no join, no sub-select
    bool updatable = false;    // single table, plain columns, no DISTINCT, TOP, GROUP BY or UNION
    QString table;
    QStringList columns;
    QString where;
    QString orderBy;
    QString sql;  // the whole statement translated
};

// Jet SQL to SQLite SQL with the same meaning. Names in brackets become quoted identifiers,
// "text" a string, TRUE/FALSE -1/0, #date# the stored date text (yyyy-mm-dd hh:mm:ss), & the
// Null-tolerant jet_concat(), a / b a real division, TOP n a LIMIT, "[SELECT ...]. AS x" a
// sub-select, "DELETE * FROM" and "DELETE t.* FROM" plain DELETE, and
// "UPDATE a INNER JOIN b ON ... SET b.c = ..." SQLite's UPDATE ... FROM.
// Like keeps Jet's pattern (* ? # [..]): the like() that SqlFunctions registers matches it.
// The output needs SqlFunctions::registerAll on the connection. Raises vb::VbError on bad syntax.
class SqlTranslator {
public:
    static TranslatedSql translate(const QString& jetSql);
    static SelectShape analyzeSelect(const QString& jetSql);
    // The stored text of a Jet date literal's inside ("2024/01/31 13:05:00", "1/31/2024", "13:05").
    static QString storedDate(const QString& literal);
};

inline TranslatedSql translateSql(const QString& jetSql) {
    return SqlTranslator::translate(jetSql);
}
inline SelectShape analyzeSelect(const QString& jetSql) {
    return SqlTranslator::analyzeSelect(jetSql);
}

}  // namespace jet
