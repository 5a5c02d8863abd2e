#pragma once

#include <QList>
#include <QString>

namespace jet {

// One lexical unit of a Jet SQL or DDL text.
struct SqlToken {
    enum Kind {
        Word,     // keyword, bare name or function name
        Name,     // [bracketed name]; text is the name without brackets
        Derived,  // Jet derived table "[SELECT ...]."; text is the inner SELECT
        String,   // 'text' or "text"; text is the value, quotes undone
        Number,   // 12, 1.5, 2E3
        Date,     // #...#; text is what stands between the hashes
        Symbol,   // operator or punctuation: ( ) , . ; = <> <= >= < > + - * / & \ ^ !
        Raw,      // produced by a rewrite: emitted as it is
    };
    Kind kind = Word;
    QString text;
    int begin = 0;  // offsets in the source text, end exclusive
    int end = 0;
    bool spaceBefore = false;

    bool isWord(const char* word) const;
    bool isSymbol(const char* symbol) const;
};

// Cuts Jet SQL into tokens. Jet has no comments; the DDL scripts of this system allow "--" lines.
// An unterminated literal or bracket raises vb::VbError 3075, or, when failedAt is given, sets it to
// the offset of the bad token and returns the tokens before it.
class SqlTokenizer {
public:
    static QList<SqlToken> tokenize(const QString& sql, bool dashComments = false, int* failedAt = nullptr);

private:
    SqlTokenizer(const QString& sql, bool dashComments);

    QList<SqlToken> run();
    QChar peek(int ahead) const;
    SqlToken make(SqlToken::Kind kind, int begin, QString text) const;
    SqlToken next();
    bool startsDerived() const;
    SqlToken bracket();
    SqlToken derived();  // "[SELECT ... ]." : the inner statement may hold literals and names of its own
    SqlToken quoted(QChar quote);
    SqlToken date();
    SqlToken number();
    SqlToken word();
    SqlToken symbol();

    const QString& s_;
    bool dash_;
    QList<SqlToken> out_;
    int pos_ = 0;
};

}  // namespace jet
