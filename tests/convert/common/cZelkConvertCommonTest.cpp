/*
 * Checks the edition value, the two column filters and the template tag rewriting of
 * cZelkConvertCommon. The filter and tag checks are tables whose rows each run one shared body on
 * a newly built object, so no row depends on another. A filter answers a dropped name with an
 * empty QString and returns a kept name unchanged.
 */
#include "convert/common/cZelkConvertCommon.h"

#include <gtest/gtest.h>

namespace {

// The setter neither clamps nor rejects: -7 comes back as given.
TEST(cZelkConvertCommon, EditionStartsUnsetAndKeepsWhatIsSet) {
    cZelkConvertCommon common;
    EXPECT_EQ(common.ConvertEdition(), 0);
    common.setConvertEdition(2);
    EXPECT_EQ(common.ConvertEdition(), 2);
    common.setConvertEdition(-7);
    EXPECT_EQ(common.ConvertEdition(), -7);
}

using Filter = QString (cZelkConvertCommon::*)(const QString&) const;
// Pointers to const members let both filters share one table and one test body.
constexpr Filter kList = &cZelkConvertCommon::FilterPropertyListColumn;
constexpr Filter kImage = &cZelkConvertCommon::FilterImageColumn;

struct FilterCase {
    Filter filter;
    const char* name;
    bool dropped;
};

class ColumnFilter : public testing::TestWithParam<FilterCase> {};

// The parentheses around the object and pointer are needed because a call binds tighter than `.*`.
TEST_P(ColumnFilter, DropsOnlyItsExactNames) {
    const QString name = QString::fromUtf8(GetParam().name);
    EXPECT_EQ((cZelkConvertCommon().*GetParam().filter)(name), GetParam().dropped ? QString() : name);
}

// Case, spaces and number ranges count: 駅表示番号3 is dropped but 駅表示番号4 is kept, and so is 元付業者no
// beside the dropped 元付業者No. The two lists differ, as 写真1 goes only from images.
INSTANTIATE_TEST_SUITE_P(
    Names, ColumnFilter,
    testing::Values(FilterCase{kList, "物件情報更新", true}, FilterCase{kList, "沿線番号", true},
                    FilterCase{kList, "駅表示番号3", true}, FilterCase{kList, "沿線表示番号2", true},
                    FilterCase{kList, "元付業者No", true}, FilterCase{kList, "客付業者URL", true},
                    FilterCase{kList, "駅表示番号4", false}, FilterCase{kList, "沿線名", false},
                    FilterCase{kList, "物件番号", false}, FilterCase{kList, "元付業者no", false},
                    FilterCase{kList, " 駅番号", false}, FilterCase{kList, "写真1", false},
                    FilterCase{kList, "", false}, FilterCase{kImage, "画像コード", true},
                    FilterCase{kImage, "画像公開", true}, FilterCase{kImage, "間取2", true},
                    FilterCase{kImage, "写真1", true}, FilterCase{kImage, "写真20", true},
                    FilterCase{kImage, "動画", true}, FilterCase{kImage, "写真21", false},
                    FilterCase{kImage, "間取3", false}, FilterCase{kImage, "物件情報更新", false}));

struct TagCase {
    const char* given;
    const char* expected;
};

class TemplateTags : public testing::TestWithParam<TagCase> {};

TEST_P(TemplateTags, RewritesPlaceholders) {
    EXPECT_EQ(cZelkConvertCommon().NormalizeTemplateTags(QString::fromUtf8(GetParam().given)),
              QString::fromUtf8(GetParam().expected));
}

// A tag already in its final form stays as it is, and an unclosed one is left alone. Dropped tags
// vanish but the text around them stays, hence the two trailing spaces in " and  ". Backslashes
// and $1 must come through literally.
INSTANTIATE_TEST_SUITE_P(Texts, TemplateTags,
                         testing::Values(TagCase{"[[物件名]]", "[[ %物件名% ]]"},
                                         TagCase{"a[[ %賃料% ]]b", "a[[ %賃料% ]]b"},
                                         TagCase{"[[[住所]]]", "[[ %住所% ]]"},
                                         TagCase{"[[写真3]] and [[地図]] [[動画]]", " and  "},
                                         TagCase{"[[写真21]]", "[[ %写真21% ]]"},
                                         TagCase{"[[x]] [[x]]", "[[ %x% ]] [[ %x% ]]"},
                                         TagCase{"[single] [[", "[single] [["}, TagCase{"", ""},
                                         TagCase{"C:\\1st\\[[名]]$1", "C:\\1st\\[[ %名% ]]$1"}));

}  // namespace
