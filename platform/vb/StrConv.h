#pragma once

#include <QString>

namespace vb {

// vbNarrow: full-width ASCII, U+3000, katakana and the Japanese punctuation 「」、。・ー to their half-width
// forms; a voiced katakana becomes two characters (ガ → ｶﾞ). Hiragana, ヵ, ヶ and the rest stay.
QString StrConvNarrow(const QString& s);

// vbWide: the reverse; a half-width katakana followed by ﾞ or ﾟ joins into one character where one exists.
QString StrConvWide(const QString& s);

}  // namespace vb
