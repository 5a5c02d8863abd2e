/*
 * Checks that the empty and the null variant are told apart, and that a raised runtime error
 * carries its number, its source and a description.
 */
#include "platform/vb/Variant.h"
#include "platform/vb/VbError.h"

#include <gtest/gtest.h>

TEST(Variant, EmptyAndNullAreApart) {
    EXPECT_TRUE(vb::IsEmpty(vb::Empty()));
    EXPECT_FALSE(vb::IsNull(vb::Empty()));
    EXPECT_TRUE(vb::IsNull(vb::Null()));
    EXPECT_FALSE(vb::IsEmpty(vb::Null()));
    // A null QString in a variant is still a string, so it must not count as Null.
    EXPECT_FALSE(vb::IsNull(QVariant(QString())));
    EXPECT_FALSE(vb::IsEmpty(QVariant(0)));
}

TEST(VbError, CarriesNumberDescriptionAndSource) {
    try {
        vb::raise(457, "cGroupItems.Add");
        FAIL();
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), 457);
        EXPECT_EQ(e.source(), "cGroupItems.Add");
        EXPECT_FALSE(e.description().isEmpty());
    }
}
