#include "convert/common/cZelkConvertCommon.h"

#include <gtest/gtest.h>

namespace {

TEST(cZelkConvertCommon, EditionStartsUnsetAndKeepsWhatIsSet) {
    cZelkConvertCommon common;
    EXPECT_EQ(common.ConvertEdition(), 0);
    common.setConvertEdition(2);
    EXPECT_EQ(common.ConvertEdition(), 2);
    common.setConvertEdition(-7);
    EXPECT_EQ(common.ConvertEdition(), -7);
}

struct FilterCase {
    const char* name;
    bool dropped;
};

class PropertyListFilter : public testing::TestWithParam<FilterCase> {};

TEST_P(PropertyListFilter, DropsOnlyTheExactNames) {
    const QString name = QString::fromUtf8(GetParam().name);
    EXPECT_EQ(cZelkConvertCommon().FilterPropertyListColumn(name), GetParam().dropped ? QString() : name);
}

INSTANTIATE_TEST_SUITE_P(Names, PropertyListFilter,
                         testing::Values(FilterCase{"物件情報更新", true}, FilterCase{"沿線番号", true},
                                         FilterCase{"駅表示番号3", true}, FilterCase{"沿線表示番号2", true},
                                         FilterCase{"元付業者No", true}, FilterCase{"客付業者URL", true},
                                         FilterCase{"駅表示番号4", false}, FilterCase{"沿線名", false},
                                         FilterCase{"物件番号", false}, FilterCase{"元付業者no", false},
                                         FilterCase{" 駅番号", false}, FilterCase{"写真1", false},
                                         FilterCase{"", false}));

class ImageFilter : public testing::TestWithParam<FilterCase> {};

TEST_P(ImageFilter, DropsTheImageColumns) {
    const QString name = QString::fromUtf8(GetParam().name);
    EXPECT_EQ(cZelkConvertCommon().FilterImageColumn(name), GetParam().dropped ? QString() : name);
}

INSTANTIATE_TEST_SUITE_P(Names, ImageFilter,
                         testing::Values(FilterCase{"画像コード", true}, FilterCase{"画像公開", true},
                                         FilterCase{"間取2", true}, FilterCase{"写真1", true},
                                         FilterCase{"写真20", true}, FilterCase{"動画", true},
                                         FilterCase{"写真21", false}, FilterCase{"間取3", false},
                                         FilterCase{"物情情報更新", false}));

struct TagCase {
    const char* given;
    const char* expected;
};

class TemplateTags : public testing::TestWithParam<TagCase> {};

TEST_P(TemplateTags, RewritesPlaceholders) {
    EXPECT_EQ(cZelkConvertCommon().NormalizeTemplateTags(QString::fromUtf8(GetParam().given)),
              QString::fromUtf8(GetParam().expected));
}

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
