#include "platform/jet/SqlFunctions.h"

#include <sqlite3.h>
#include <QDateTime>
#include <QList>

namespace jet {

namespace {

QString textOf(sqlite3_value* v) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(bytes, sqlite3_value_bytes(v));
}

void resultText(sqlite3_context* ctx, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
}

bool anyNull(int argc, sqlite3_value** argv, int count) {
    for (int i = 0; i < count && i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
    }
    return false;
}

// One element of a Jet Like pattern.
struct PatternItem {
    enum Kind { Literal, AnyOne, AnyRun, Digit, Set };
    Kind kind = Literal;
    QChar ch;
    QList<QPair<QChar, QChar>> ranges;  // Set: inclusive ranges, case-folded
    bool negated = false;
};

QChar fold(QChar c) {
    return c.toCaseFolded();
}

bool parseSet(const QString& p, int& i, PatternItem& item) {
    item.kind = PatternItem::Set;
    ++i;
    if (i < p.size() && p[i] == u'!') {
        item.negated = true;
        ++i;
    }
    while (i < p.size() && p[i] != u']') {
        const QChar low = fold(p[i]);
        QChar high = low;
        if (i + 2 < p.size() && p[i + 1] == u'-' && p[i + 2] != u']') {
            high = fold(p[i + 2]);
            i += 2;
        }
        item.ranges.append({low, high});
        ++i;
    }
    if (i >= p.size()) return false;
    ++i;
    return true;
}

bool compile(const QString& p, QList<PatternItem>& items) {
    int i = 0;
    while (i < p.size()) {
        PatternItem item;
        const QChar c = p[i];
        if (c == u'[') {
            if (!parseSet(p, i, item)) return false;
            items.append(item);
            continue;
        }
        item.kind = c == u'*'   ? PatternItem::AnyRun
                    : c == u'?' ? PatternItem::AnyOne
                    : c == u'#' ? PatternItem::Digit
                                : PatternItem::Literal;
        item.ch = fold(c);
        items.append(item);
        ++i;
    }
    return true;
}

bool matchesOne(const PatternItem& item, QChar c) {
    const QChar f = fold(c);
    switch (item.kind) {
        case PatternItem::Literal:
            return f == item.ch;
        case PatternItem::Digit:
            return c >= u'0' && c <= u'9';
        case PatternItem::Set: {
            bool inside = false;
            for (const auto& r : item.ranges) inside = inside || (f >= r.first && f <= r.second);
            return inside != item.negated;
        }
        default:
            return true;
    }
}

// Wildcard matching with one backtrack point per star, linear in practice.
bool matchItems(const QList<PatternItem>& items, const QString& s) {
    int pi = 0, si = 0, starItem = -1, starText = 0;
    while (si < s.size()) {
        if (pi < items.size() && items[pi].kind == PatternItem::AnyRun) {
            starItem = pi++;
            starText = si;
        } else if (pi < items.size() && matchesOne(items[pi], s[si])) {
            ++pi;
            ++si;
        } else if (starItem >= 0) {
            pi = starItem + 1;
            si = ++starText;
        } else {
            return false;
        }
    }
    while (pi < items.size() && items[pi].kind == PatternItem::AnyRun) ++pi;
    return pi == items.size();
}

QString storedNow() {
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv, 2)) return sqlite3_result_null(ctx);
    bool valid = true;
    const bool hit = SqlFunctions::likeMatches(textOf(argv[0]), textOf(argv[1]), &valid);
    if (!valid) return sqlite3_result_error(ctx, "invalid pattern string", -1);
    sqlite3_result_int(ctx, hit ? 1 : 0);
}

void concatFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    QString out;
    bool allNull = true;
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) continue;
        allNull = false;
        out += textOf(argv[i]);
    }
    if (allNull) return sqlite3_result_null(ctx);
    resultText(ctx, out);
}

void leftFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv, 2)) return sqlite3_result_null(ctx);
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (n < 0) return sqlite3_result_error(ctx, "invalid procedure call", -1);
    resultText(ctx, textOf(argv[0]).left(n));
}

void rightFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv, 2)) return sqlite3_result_null(ctx);
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (n < 0) return sqlite3_result_error(ctx, "invalid procedure call", -1);
    resultText(ctx, textOf(argv[0]).right(n));
}

void midFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv, argc)) return sqlite3_result_null(ctx);
    const qint64 start = sqlite3_value_int64(argv[1]);
    const qint64 length = argc > 2 ? sqlite3_value_int64(argv[2]) : -1;
    if (start < 1 || (argc > 2 && length < 0)) return sqlite3_result_error(ctx, "invalid procedure call", -1);
    resultText(ctx, textOf(argv[0]).mid(start - 1, length));
}

void nzFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL) return sqlite3_result_value(ctx, argv[0]);
    if (argc > 1) return sqlite3_result_value(ctx, argv[1]);
    sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
}

void nowFunction(sqlite3_context* ctx, int, sqlite3_value**) {
    resultText(ctx, storedNow());
}

void dateFunction(sqlite3_context* ctx, int, sqlite3_value**) {
    resultText(ctx, storedNow().left(10) + QStringLiteral(" 00:00:00"));
}

using Function = void (*)(sqlite3_context*, int, sqlite3_value**);

struct Registration {
    const char* name;
    int arguments;  // -1: any number
    Function function;
    bool deterministic;
};

const Registration kFunctions[] = {
    {"like", 2, likeFunction, true},          {"like", 3, likeFunction, true},
    {"jet_concat", -1, concatFunction, true}, {"jet_left", 2, leftFunction, true},
    {"jet_right", 2, rightFunction, true},    {"jet_mid", 2, midFunction, true},
    {"jet_mid", 3, midFunction, true},        {"jet_nz", 1, nzFunction, true},
    {"jet_nz", 2, nzFunction, true},          {"jet_now", 0, nowFunction, false},
    {"jet_date", 0, dateFunction, false},
};

int jetTextCompare(void*, int leftBytes, const void* left, int rightBytes, const void* right) {
    const QString a = QString::fromUtf8(static_cast<const char*>(left), leftBytes);
    const QString b = QString::fromUtf8(static_cast<const char*>(right), rightBytes);
    const int order = a.compare(b, Qt::CaseInsensitive);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

}  // namespace

bool SqlFunctions::likeMatches(const QString& pattern, const QString& value, bool* valid) {
    QList<PatternItem> items;
    const bool ok = compile(pattern, items);
    if (valid) *valid = ok;
    return ok && matchItems(items, value);
}

bool SqlFunctions::registerAll(sqlite3* db) {
    for (const Registration& r : kFunctions) {
        const int flags = SQLITE_UTF8 | (r.deterministic ? SQLITE_DETERMINISTIC : 0);
        if (sqlite3_create_function_v2(db, r.name, r.arguments, flags, nullptr, r.function, nullptr, nullptr,
                                       nullptr) != SQLITE_OK)
            return false;
    }
    return sqlite3_create_collation_v2(db, "JETTEXT", SQLITE_UTF8, nullptr, jetTextCompare, nullptr) ==
           SQLITE_OK;
}

}  // namespace jet
