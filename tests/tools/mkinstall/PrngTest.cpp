/*
 * Checks that equally seeded Prng objects give equal sequences, and that another seed departs
 * within 100 draws.
 */
#include "tools/mkinstall/Prng.h"

#include <gtest/gtest.h>

TEST(PrngTest, SameSeedSameSequenceOtherSeedOther) {
    Prng a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const quint64 x = a.next();
        EXPECT_EQ(x, b.next());
        differs = differs || x != c.next();
    }
    EXPECT_TRUE(differs);
}
