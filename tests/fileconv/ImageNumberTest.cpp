/*
 * Feeds old image numbers, as text, to ConvertImageNo and compares the text it returns with the
 * expected one, running the single test body once for each row of the table.
 */
#include "fileconv/cZelkFileConvertCore.h"

#include <gtest/gtest.h>

namespace {

struct ImageNumberCase {
    const char* old;
    const char* expected;
};

class ImageNumberTest : public ::testing::TestWithParam<ImageNumberCase> {};

TEST_P(ImageNumberTest, MapsTheWholeText) {
    EXPECT_EQ(cZelkFileConvertCore::ConvertImageNo(QString::fromUtf8(GetParam().old)),
              QString::fromUtf8(GetParam().expected));
}

// 9 and 23 come out four higher, 24 comes out as 9, and 25 falls to 999. So does text that a
// number parser might accept, such as "08" or "+5": the match is on the exact text.
INSTANTIATE_TEST_SUITE_P(Table, ImageNumberTest,
                         ::testing::Values(ImageNumberCase{"0", "1"}, ImageNumberCase{"1", "2"},
                                           ImageNumberCase{"2", "11"}, ImageNumberCase{"3", "12"},
                                           ImageNumberCase{"4", "4"}, ImageNumberCase{"8", "8"},
                                           ImageNumberCase{"9", "13"}, ImageNumberCase{"23", "27"},
                                           ImageNumberCase{"24", "9"}, ImageNumberCase{"25", "999"},
                                           ImageNumberCase{"08", "999"}, ImageNumberCase{"3a", "999"},
                                           ImageNumberCase{"", "999"}, ImageNumberCase{" 5", "999"},
                                           ImageNumberCase{"+5", "999"}, ImageNumberCase{"-1", "999"}));

}  // namespace
