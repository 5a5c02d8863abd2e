/*
 * Narrows full-width text character by character in a single pass. Full-width ASCII is shifted by
 * a fixed offset, katakana and Japanese punctuation are looked up in a hash built once from a
 * constant table, and whatever matches neither is copied as it is. The input is left untouched.
 */
#include "platform/vb/StrConv.h"

#include <QHash>

namespace vb {

namespace {

// Each full-width form and the half-width text it narrows to (one or two characters).
struct WidthPair {
    char16_t wide;
    const char16_t* narrow;
};

constexpr WidthPair kKana[] = {
    {u'ァ', u"ｧ"},  {u'ア', u"ｱ"},  {u'ィ', u"ｨ"},  {u'イ', u"ｲ"},  {u'ゥ', u"ｩ"},  {u'ウ', u"ｳ"},
    {u'ェ', u"ｪ"},  {u'エ', u"ｴ"},  {u'ォ', u"ｫ"},  {u'オ', u"ｵ"},  {u'カ', u"ｶ"},  {u'ガ', u"ｶﾞ"},
    {u'キ', u"ｷ"},  {u'ギ', u"ｷﾞ"}, {u'ク', u"ｸ"},  {u'グ', u"ｸﾞ"}, {u'ケ', u"ｹ"},  {u'ゲ', u"ｹﾞ"},
    {u'コ', u"ｺ"},  {u'ゴ', u"ｺﾞ"}, {u'サ', u"ｻ"},  {u'ザ', u"ｻﾞ"}, {u'シ', u"ｼ"},  {u'ジ', u"ｼﾞ"},
    {u'ス', u"ｽ"},  {u'ズ', u"ｽﾞ"}, {u'セ', u"ｾ"},  {u'ゼ', u"ｾﾞ"}, {u'ソ', u"ｿ"},  {u'ゾ', u"ｿﾞ"},
    {u'タ', u"ﾀ"},  {u'ダ', u"ﾀﾞ"}, {u'チ', u"ﾁ"},  {u'ヂ', u"ﾁﾞ"}, {u'ッ', u"ｯ"},  {u'ツ', u"ﾂ"},
    {u'ヅ', u"ﾂﾞ"}, {u'テ', u"ﾃ"},  {u'デ', u"ﾃﾞ"}, {u'ト', u"ﾄ"},  {u'ド', u"ﾄﾞ"}, {u'ナ', u"ﾅ"},
    {u'ニ', u"ﾆ"},  {u'ヌ', u"ﾇ"},  {u'ネ', u"ﾈ"},  {u'ノ', u"ﾉ"},  {u'ハ', u"ﾊ"},  {u'バ', u"ﾊﾞ"},
    {u'パ', u"ﾊﾟ"}, {u'ヒ', u"ﾋ"},  {u'ビ', u"ﾋﾞ"}, {u'ピ', u"ﾋﾟ"}, {u'フ', u"ﾌ"},  {u'ブ', u"ﾌﾞ"},
    {u'プ', u"ﾌﾟ"}, {u'ヘ', u"ﾍ"},  {u'ベ', u"ﾍﾞ"}, {u'ペ', u"ﾍﾟ"}, {u'ホ', u"ﾎ"},  {u'ボ', u"ﾎﾞ"},
    {u'ポ', u"ﾎﾟ"}, {u'マ', u"ﾏ"},  {u'ミ', u"ﾐ"},  {u'ム', u"ﾑ"},  {u'メ', u"ﾒ"},  {u'モ', u"ﾓ"},
    {u'ャ', u"ｬ"},  {u'ヤ', u"ﾔ"},  {u'ュ', u"ｭ"},  {u'ユ', u"ﾕ"},  {u'ョ', u"ｮ"},  {u'ヨ', u"ﾖ"},
    {u'ラ', u"ﾗ"},  {u'リ', u"ﾘ"},  {u'ル', u"ﾙ"},  {u'レ', u"ﾚ"},  {u'ロ', u"ﾛ"},  {u'ワ', u"ﾜ"},
    {u'ヲ', u"ｦ"},  {u'ン', u"ﾝ"},  {u'ヴ', u"ｳﾞ"}, {u'ー', u"ｰ"},  {u'゛', u"ﾞ"},  {u'゜', u"ﾟ"},
    {u'「', u"｢"},  {u'」', u"｣"},  {u'、', u"､"},  {u'。', u"｡"},  {u'・', u"･"},  {u'\u3000', u" "},
};

constexpr char16_t kFullAsciiFirst = 0xFF01;
constexpr char16_t kFullAsciiLast = 0xFF5E;
// Distance from a full-width form to its ASCII character, the same over the whole range: U+FF21
// less 0xFEE0 is U+0041, "A".
constexpr char16_t kAsciiOffset = 0xFF01 - 0x21;

// Built on the first call and shared afterwards; C++ makes this initialisation of a local static
// thread-safe, and later calls only read.
const QHash<char16_t, QString>& narrowTable() {
    static const QHash<char16_t, QString> table = [] {
        QHash<char16_t, QString> t;
        for (const auto& pair : kKana) t.insert(pair.wide, QString::fromUtf16(pair.narrow));
        return t;
    }();
    return table;
}

}  // namespace

QString StrConvNarrow(const QString& s) {
    const QHash<char16_t, QString>& table = narrowTable();
    QString result;
    // A first guess only: voiced katakana yield two characters, so the result can outgrow the
    // input and reallocate.
    result.reserve(s.size());
    for (QChar c : s) {
        const char16_t u = c.unicode();
        // U+3000 lies outside this range, so that space is narrowed through the table instead.
        if (u >= kFullAsciiFirst && u <= kFullAsciiLast) {
            result += QChar(char16_t(u - kAsciiOffset));
        } else if (auto it = table.constFind(u); it != table.constEnd()) {
            result += *it;
        } else {
            result += c;
        }
    }
    return result;
}

}  // namespace vb
