/*
 * Checks that StrConvNarrow turns full-width characters into half-width ones and leaves the rest
 * alone.
 */
#include "platform/vb/StrConv.h"

#include <gtest/gtest.h>

// A voiced katakana becomes two characters, base and mark. Large ケ is narrowed, but small ヶ,
// hiragana and kanji stay as they are.
TEST(StrConv, NarrowsFullWidthAsciiKatakanaAndPunctuation) {
    struct Case {
        const char* wide;
        const char* narrow;
    } cases[] = {
        {"ＡＢＣｘｙｚ０１９", "ABCxyz019"},
        {"！～＼", "!~\\"},
        {"３ケ月", "3ｹ月"},
        {"ガパヴ", "ｶﾞﾊﾟｳﾞ"},
        {"アイウエオァッャンヲ", "ｱｲｳｴｵｧｯｬﾝｦ"},
        {"ポンプ", "ﾎﾟﾝﾌﾟ"},
        {"コーポ", "ｺｰﾎﾟ"},
        {"「」、。・", "｢｣､｡･"},
        {"゛゜", "ﾞﾟ"},
        {"\u3000", " "},
        {"ひらがな", "ひらがな"},
        {"ヵヶヮ", "ヵヶヮ"},
        {"漢字㎡①", "漢字㎡①"},
        {"abc ｶﾞ", "abc ｶﾞ"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vb::StrConvNarrow(QString::fromUtf8(c.wide)), QString::fromUtf8(c.narrow)) << c.wide;
    }
}
