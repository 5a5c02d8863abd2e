#pragma once

#include "platform/regexp/MatchCollection.h"

#include <QRegularExpression>
#include <QString>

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
    // Every match when Global, else the first; empty when nothing matches.
    MatchCollection Execute(const QString& source) const;
    // Every match replaced when Global, else the first. The replacement knows "$1".."$99", "$&",
    // "$`", "$'" and "$$"; anything else, a backslash included, is literal.
    QString Replace(const QString& source, const QString& replacement) const;

private:
    QRegularExpression compiled() const;

    QString pattern_;
    bool global_ = false;
    bool ignoreCase_ = false;
    bool multiLine_ = false;
    // The form last compiled and what it was compiled for: one object matched against many texts
    // (every scanned file, say) asks the shared cache once.
    mutable QRegularExpression lastCompiled_;
    mutable QString lastPattern_;
    mutable int lastOptions_ = -1;
};

}  // namespace rx
