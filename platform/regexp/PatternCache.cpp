/*
 * Keeps translated and compiled patterns in one hash per thread, so lookups need no lock. A miss
 * compiles the pattern, after evicting an entry when the hash is full. Each lookup stamps its
 * entry from the clock, then either raises the syntax error for an invalid expression or returns a
 * copy, which a later eviction does not affect.
 */
#include "platform/regexp/PatternCache.h"

#include "platform/regexp/PatternTranslator.h"

#include "platform/vb/VbError.h"

#include <QHash>
#include <utility>

namespace rx {

namespace {

struct Entry {
    PatternCache::Compiled compiled;  // an invalid expression when the pattern is not valid
    quint64 lastUse = 0;
};

// The pattern with its option bits: copying the pattern into the key shares it, allocating nothing.
using Key = std::pair<QString, int>;

struct Cache {
    QHash<Key, Entry> entries;
    quint64 clock = 0;
};

PatternCache::Compiled compile(const QString& pattern, bool ignoreCase, bool multiLine) {
    QString translated;
    try {
        translated = PatternTranslator::translate(pattern, multiLine);
    } catch (const vb::VbError&) {
        return {QRegularExpression(QStringLiteral("(")), {}};  // stands for "invalid"
    }
    QRegularExpression expression(translated, ignoreCase ? QRegularExpression::CaseInsensitiveOption
                                                         : QRegularExpression::NoPatternOption);
    if (!expression.isValid()) return {expression, {}};
    expression.optimize();
    // The filter reads the pattern as given, not its translation, where "$" for one has become a
    // lookahead.
    return {expression, LiteralFilter(pattern, ignoreCase)};
}

void evictOldest(QHash<Key, Entry>& entries) {
    // The hash must not be empty: begin() is what gets erased when no entry is older.
    auto oldest = entries.begin();
    for (auto it = entries.begin(); it != entries.end(); ++it)
        if (it->lastUse < oldest->lastUse) oldest = it;
    entries.erase(oldest);
}

}  // namespace

PatternCache::Compiled PatternCache::compiled(const QString& pattern, bool ignoreCase, bool multiLine) {
    thread_local Cache cache;
    // multiLine sets no engine option but changes the translated text, so it must be part of the
    // key.
    const Key key{pattern, (ignoreCase ? 1 : 0) | (multiLine ? 2 : 0)};
    auto it = cache.entries.find(key);
    if (it == cache.entries.end()) {
        if (cache.entries.size() >= kCapacity) evictOldest(cache.entries);
        it = cache.entries.insert(key, Entry{compile(pattern, ignoreCase, multiLine)});
    }
    it->lastUse = ++cache.clock;
    if (!it->compiled.expression.isValid()) PatternTranslator::raiseSyntaxError();
    return it->compiled;
}

}  // namespace rx
