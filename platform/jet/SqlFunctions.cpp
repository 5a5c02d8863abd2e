/*
 * Gives an SQLite connection a set of Jet-style functions and a case-blind text order. registerAll
 * enters the kFunctions table and the JETTEXT collation on one connection, and SQLite calls them
 * back while statements run. A Like pattern is compiled into PatternItems, which are then matched
 * against the value with case folded on both sides. The collation works on raw UTF-8 as far as it
 * can and hands the rest to Qt, so its quick paths must give the same order as decodedCompare.
 */
#include "platform/jet/SqlFunctions.h"

#include "platform/vb/Clock.h"

#include <sqlite3.h>
#include <QDateTime>
#include <QList>
#include <QStringView>
#include <QVarLengthArray>

#include <cstring>

namespace jet {

namespace {

// The text is asked for before the byte count, because that call may convert the value and so
// change its length. Callers rule out NULL first.
QString textOf(sqlite3_value* v) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(bytes, sqlite3_value_bytes(v));
}

void resultText(sqlite3_context* ctx, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, as utf8 is gone when this returns.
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

// Starts with i on the "[" and leaves it just after the "]". "[!A-C]" becomes a negated set with
// the range a to c. A "-" right before the "]" is an ordinary character, so "[a-]" holds a and
// "-". Returns false when the set is not closed.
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

// "A#*" becomes the literal a, a Digit and an AnyRun. A "]" outside a set is a literal; an
// unclosed "[" is the one thing that makes a pattern invalid.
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
            // This serves AnyOne; matchItems handles AnyRun before it calls here.
            return true;
    }
}

// Wildcard matching with one backtrack point per star, linear in practice.
bool matchItems(const QList<PatternItem>& items, const QString& s) {
    // On a mismatch the latest star takes one character more and matching resumes after it. With
    // "a*c" and "acbc", the star first takes nothing and c matches at 1, but text is left over;
    // the star then grows to "c" and to "cb", and the last c matches at 3.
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
    // Items other than stars that remain here found no character, so "a?" does not match "a".
    return pi == items.size();
}

// The program's clock, which a test may replace.
QString storedNow() {
    return vb::Now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// SQLite turns "value LIKE pattern" into like(pattern, value), hence the pattern is the first
// argument.
void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv, 2)) return sqlite3_result_null(ctx);
    bool valid = true;
    const bool hit = SqlFunctions::likeMatches(textOf(argv[0]), textOf(argv[1]), &valid);
    if (!valid) return sqlite3_result_error(ctx, "invalid pattern string", -1);
    sqlite3_result_int(ctx, hit ? 1 : 0);
}

// A NULL adds nothing to the text; the result is NULL only when no argument has a value.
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
    // QString::left would give the whole text for a negative count, so that is refused here. A
    // count beyond the length also gives the whole text, which is wanted.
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
    // Positions count from 1 here and from 0 in Qt: "abcde" with 2 and 3 becomes mid(1, 3), "bcd".
    // Without a third argument the length is -1, which takes the rest.
    resultText(ctx, textOf(argv[0]).mid(start - 1, length));
}

// A value passes through with its own type. Without a second argument, NULL becomes empty text.
void nzFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL) return sqlite3_result_value(ctx, argv[0]);
    if (argc > 1) return sqlite3_result_value(ctx, argv[1]);
    sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
}

void nowFunction(sqlite3_context* ctx, int, sqlite3_value**) {
    resultText(ctx, storedNow());
}

void dateFunction(sqlite3_context* ctx, int, sqlite3_value**) {
    // The first 10 characters are the yyyy-MM-dd part; midnight replaces the time.
    resultText(ctx, storedNow().left(10) + QStringLiteral(" 00:00:00"));
}

using Function = void (*)(sqlite3_context*, int, sqlite3_value**);

struct Registration {
    const char* name;
    int arguments;  // -1: any number
    Function function;
    bool deterministic;
};

// SQLite tells functions apart by name and argument count, so each count has its own entry.
// Entering like with 2 and 3 arguments replaces the built-in function behind the LIKE operator.
// The two that read the clock are not deterministic, so SQLite may not reuse an earlier result.
const Registration kFunctions[] = {
    {"like", 2, likeFunction, true},          {"like", 3, likeFunction, true},
    {"jet_concat", -1, concatFunction, true}, {"jet_left", 2, leftFunction, true},
    {"jet_right", 2, rightFunction, true},    {"jet_mid", 2, midFunction, true},
    {"jet_mid", 3, midFunction, true},        {"jet_nz", 1, nzFunction, true},
    {"jet_nz", 2, nzFunction, true},          {"jet_now", 0, nowFunction, false},
    {"jet_date", 0, dateFunction, false},
};

int sign(int order) {
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// Qt's case-blind comparison of the decoded texts: the rule itself, and the way for UTF-8 that the
// quick paths below leave alone.
int decodedCompare(const char* left, int leftBytes, const char* right, int rightBytes) {
    const QString a = QString::fromUtf8(left, leftBytes);
    const QString b = QString::fromUtf8(right, rightBytes);
    return sign(a.compare(b, Qt::CaseInsensitive));
}

char asciiFolded(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : char(c);
}

// The length of the well-formed UTF-8 sequence at the start (its code point in *code), or 0 for
// anything the full decoder might read differently: malformed or overlong bytes, surrogates, the
// byte-order mark and noncharacters.
int plainSequence(const unsigned char* in, int available, char32_t* code) {
    const unsigned char lead = in[0];
    int length;
    if (lead < 0x80) {
        *code = lead;
        return 1;
    }
    // C0 and C1 could only begin overlong forms, and leads above F4 only code points past 10FFFF.
    // The bytes C3 A9 give 3, then 3 * 64 + 41 = 233, which is U+00E9.
    if (lead >= 0xC2 && lead <= 0xDF) {
        *code = lead & 0x1F;
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        *code = lead & 0x0F;
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        *code = lead & 0x07;
        length = 4;
    } else {
        return 0;
    }
    if (length > available) return 0;
    for (int k = 1; k < length; ++k) {
        if ((in[k] & 0xC0) != 0x80) return 0;
        *code = (*code << 6) | (in[k] & 0x3F);
    }
    const char32_t c = *code;
    // The smallest code point that needs this many bytes: E0 80 80 would give 0, below 0x800, and
    // is refused as overlong.
    const char32_t smallest = length == 2 ? 0x80 : (length == 3 ? 0x800 : 0x10000);
    if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    if (c == 0xFEFF || (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE) return 0;
    return length;
}

// Plain UTF-8 into UTF-16 without allocating; false where plainSequence refuses a sequence.
bool decodePlain(const unsigned char* in, int bytes, QVarLengthArray<char16_t, 256>& out) {
    for (int i = 0; i < bytes;) {
        char32_t code;
        const int length = plainSequence(in + i, bytes - i, &code);
        if (length == 0) return false;
        if (code < 0x10000) {
            out.append(char16_t(code));
        } else {
            out.append(QChar::highSurrogate(code));
            out.append(QChar::lowSurrogate(code));
        }
        i += length;
    }
    return true;
}

// Sorting, DISTINCT and UNION call this for every pair they compare, so it avoids decoding into new
// strings. A start the two texts share is passed over on the bytes: ASCII bytes that differ only in
// case (each is one UTF-16 unit and folds only A-Z), and whole well-formed characters written alike,
// which decode alike. The rest is decoded on the stack and compared by Qt's rule.
int jetTextCompare(void*, int leftBytes, const void* left, int rightBytes, const void* right) {
    const auto* a = static_cast<const unsigned char*>(left);
    const auto* b = static_cast<const unsigned char*>(right);
    if (leftBytes == rightBytes && std::memcmp(a, b, size_t(leftBytes)) == 0) return 0;
    const int common = qMin(leftBytes, rightBytes);
    int i = 0;
    while (i < common) {
        if (((a[i] | b[i]) & 0x80) == 0) {
            const char x = asciiFolded(a[i]);
            const char y = asciiFolded(b[i]);
            // For "Ab" and "aC" the first bytes fold alike, then b comes before c and the result
            // is -1.
            if (x != y) return x < y ? -1 : 1;
            ++i;
            continue;
        }
        // Different bytes may still fold alike when one of them is not ASCII, so this decides
        // nothing yet.
        if (a[i] != b[i]) break;
        char32_t code;
        const int length = plainSequence(a + i, leftBytes - i, &code);
        // The character must be well formed on the left and fit in what remains on the right, or
        // the byte comparison below would read past the end.
        if (length == 0 || length > rightBytes - i) break;
        int alike = 1;
        while (alike < length && a[i + alike] == b[i + alike]) ++alike;
        if (alike < length) break;
        i += length;
    }
    if (i == leftBytes && i == rightBytes) return 0;
    // The text that ended first sorts first, but only if the other surely goes on with a
    // character. An ASCII byte proves that; other bytes are left to the decoding below.
    if (i == leftBytes && b[i] < 0x80) return -1;
    if (i == rightBytes && a[i] < 0x80) return 1;
    // The texts part at one character each: where both are well formed in the basic plane and fold
    // apart, Qt's rule orders them by their folded units and what follows does not matter.
    if (i < common) {
        char32_t x = 0;
        char32_t y = 0;
        // Characters outside the basic plane take two UTF-16 units, so they are left to Qt's
        // comparison.
        if (plainSequence(a + i, leftBytes - i, &x) != 0 && plainSequence(b + i, rightBytes - i, &y) != 0 &&
            x < 0x10000 && y < 0x10000) {
            const char32_t foldedX = QChar::toCaseFolded(x);
            const char32_t foldedY = QChar::toCaseFolded(y);
            // Equal folds do not end it: "K" and the Kelvin sign U+212A both fold to k, and the
            // texts after them must still be compared.
            if (foldedX != foldedY) return foldedX < foldedY ? -1 : 1;
        }
    }
    QVarLengthArray<char16_t, 256> restLeft;
    QVarLengthArray<char16_t, 256> restRight;
    // The fallback decodes both texts from their beginning, not from i, so the result is exactly
    // that of the full rule.
    if (!decodePlain(a + i, leftBytes - i, restLeft) || !decodePlain(b + i, rightBytes - i, restRight))
        return decodedCompare(static_cast<const char*>(left), leftBytes, static_cast<const char*>(right),
                              rightBytes);
    const QStringView x(restLeft.constData(), restLeft.size());
    const QStringView y(restRight.constData(), restRight.size());
    return sign(x.compare(y, Qt::CaseInsensitive));
}

}  // namespace

// An invalid pattern matches nothing; a caller that must tell this from a plain mismatch passes
// valid, which may be null.
bool SqlFunctions::likeMatches(const QString& pattern, const QString& value, bool* valid) {
    QList<PatternItem> items;
    const bool ok = compile(pattern, items);
    if (valid) *valid = ok;
    return ok && matchItems(items, value);
}

// Needed on each connection, as SQLite keeps functions and collations per connection. It stops at
// the first failure, and what was entered before that stays.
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
