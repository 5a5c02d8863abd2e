#pragma once

#include "platform/regexp/LiteralFilter.h"

#include <QRegularExpression>
#include <QString>

namespace rx {

// Compiled patterns by pattern text and options, so that one pattern tested against tens of thousands
// of paths is translated and compiled once. Per thread; the least recently used entry goes first.
class PatternCache {
public:
    struct Compiled {
        QRegularExpression expression;
        LiteralFilter filter;  // refuses most texts that cannot match before the engine runs
    };

    // The compiled pattern; throws vb::VbError 5017 for an invalid one (invalid ones are cached too).
    static Compiled compiled(const QString& pattern, bool ignoreCase, bool multiLine);

    static constexpr int kCapacity = 64;
};

}  // namespace rx
