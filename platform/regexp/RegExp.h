#pragma once

#include "platform/regexp/MatchCollection.h"
#include "platform/regexp/PatternCache.h"

#include <QRegularExpression>
#include <QString>
#include <optional>

namespace rx {

// The scripting runtime's regular-expression object. Patterns are in the scripting (ECMAScript)
// dialect; "\d" is ASCII only. Using an invalid pattern raises vb::VbError 5017.
class RegExp {
public:
    const QString& Pattern() const { return pattern_; }
    void setPattern(const QString& pattern) { pattern_ = pattern; }
    bool Global() const { return global_; }
    void setGlobal(bool global) { global_ = global; }
    bool IgnoreCase() const { return ignoreCase_; }
    void setIgnoreCase(bool ignoreCase) { ignoreCase_ = ignoreCase; }
    bool MultiLine() const { return multiLine_; }
    void setMultiLine(bool multiLine) { multiLine_ = multiLine; }

    // Whether the pattern matches anywhere in the source (Global does not matter).
    bool Test(const QString& source) const;
    // False only when no text whose part before its last backslash is folder can match: a path list
    // tests this once per folder before testing each path in it.
    bool MayMatchFolder(QStringView folder) const;
    // Every match when Global, else the first; empty when nothing matches.
    MatchCollection Execute(const QString& source) const;
    // Every match replaced when Global, else the first. The replacement knows "$1".."$99", "$&",
    // "$`", "$'" and "$$"; anything else, a backslash included, is literal.
    QString Replace(const QString& source, const QString& replacement) const;

private:
    // The last pattern this object compiled, so that one object run over tens of thousands of texts
    // skips the shared cache's lookup for each.
    struct Compiled {
        QString pattern;
        bool ignoreCase;
        bool multiLine;
        PatternCache::Compiled compiled;
    };

    const PatternCache::Compiled& compiled() const;

    mutable std::optional<Compiled> compiled_;

    QString pattern_;
    bool global_ = false;
    bool ignoreCase_ = false;
    bool multiLine_ = false;
};

}  // namespace rx
