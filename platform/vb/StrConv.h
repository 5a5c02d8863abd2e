#pragma once

#include <QString>

namespace vb {

// vbNarrow: full-width ASCII, U+3000, katakana and the Japanese punctuation 「」、。・ー to their half-width
// forms; a voiced katakana becomes two characters (ガ → ｶﾞ). Hiragana, ヵ, ヶ and the rest stay.
QString StrConvNarrow(const QString& s);

}  // namespace vb
