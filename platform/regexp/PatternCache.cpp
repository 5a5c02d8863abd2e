#include "platform/regexp/PatternCache.h"

#include "platform/regexp/PatternTranslator.h"

#include "platform/vb/VbError.h"

#include <QHash>

namespace rx {

namespace {

struct Entry {
    QRegularExpression expression;  // invalid when the pattern is not valid
    quint64 lastUse = 0;
};

struct Cache {
    QHash<QString, Entry> entries;
    quint64 clock = 0;
};

QRegularExpression compile(const QString& pattern, bool ignoreCase, bool multiLine) {
    QString translated;
    try {
        translated = PatternTranslator::translate(pattern, multiLine);
    } catch (const vb::VbError&) {
        return QRegularExpression(QStringLiteral("("));  // stands for "invalid"
    }
    QRegularExpression expression(translated, ignoreCase ? QRegularExpression::CaseInsensitiveOption
                                                         : QRegularExpression::NoPatternOption);
    if (expression.isValid()) expression.optimize();
    return expression;
}

void evictOldest(QHash<QString, Entry>& entries) {
    auto oldest = entries.begin();
    for (auto it = entries.begin(); it != entries.end(); ++it)
        if (it->lastUse < oldest->lastUse) oldest = it;
    entries.erase(oldest);
}

}  // namespace

QRegularExpression PatternCache::compiled(const QString& pattern, bool ignoreCase, bool multiLine) {
    thread_local Cache cache;
    QString key = QString(QChar(u'0' + (ignoreCase ? 1 : 0) + (multiLine ? 2 : 0))) + pattern;
    auto it = cache.entries.find(key);
    if (it == cache.entries.end()) {
        if (cache.entries.size() >= kCapacity) evictOldest(cache.entries);
        it = cache.entries.insert(key, Entry{compile(pattern, ignoreCase, multiLine)});
    }
    it->lastUse = ++cache.clock;
    if (!it->expression.isValid()) PatternTranslator::raiseSyntaxError();
    return it->expression;
}

}  // namespace rx
