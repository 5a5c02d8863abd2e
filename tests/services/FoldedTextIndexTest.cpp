#include "services/FoldedTextIndex.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using Ref = FoldedTextIndex::Ref;

// Every item held under the hash, in the order a lookup walks them.
std::vector<Ref> under(const FoldedTextIndex& index, size_t hash) {
    std::vector<Ref> refs;
    index.find(hash, [&](Ref ref) {
        refs.push_back(ref);
        return false;
    });
    return refs;
}

struct Step {
    bool add;  // else remove
    size_t hash;
    Ref ref;
};

}  // namespace

// Items sharing a hash, or only the slot they start from (the table has 16 slots at first, 32 after
// twelve items), are found in the order they were added, also after others are taken out, across the
// end of the table and after it grows.
TEST(FoldedTextIndex, ItemsOfAHashStayInTheOrderAdded) {
    const struct {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"one hash", {{true, 5, 1}, {true, 5, 2}, {true, 5, 3}}},
        {"the first taken out", {{true, 5, 1}, {true, 5, 2}, {true, 21, 4}, {true, 5, 3}, {false, 5, 1}}},
        {"the last taken out", {{true, 5, 1}, {true, 5, 2}, {true, 5, 3}, {false, 5, 3}}},
        {"one of the next slot's own left in place",
         {{true, 5, 1}, {true, 6, 2}, {true, 5, 3}, {true, 6, 4}, {false, 5, 1}}},
        {"a middle one taken out, then added again",
         {{true, 5, 1}, {true, 5, 2}, {true, 5, 3}, {false, 5, 2}, {true, 5, 2}}},
        {"a run across the end",
         {{true, 15, 1}, {true, 31, 2}, {true, 15, 3}, {true, 0, 5}, {true, 15, 4}, {false, 31, 2}}},
        {"the first of a run across the end taken out",
         {{true, 15, 1}, {true, 31, 2}, {true, 0, 5}, {true, 15, 3}, {true, 1, 6}, {false, 15, 1}}},
        {"what is not there taken out", {{true, 5, 1}, {false, 5, 2}, {false, 6, 1}, {false, 7, 7}}},
        {"everything taken out", {{true, 5, 1}, {true, 21, 2}, {false, 5, 1}, {false, 21, 2}}},
        {"grown with a run across the end",
         {{true, 15, 1},
          {true, 31, 2},
          {true, 15, 3},
          {true, 47, 4},
          {true, 0, 5},
          {true, 15, 6},
          {true, 16, 7},
          {true, 31, 8},
          {true, 3, 9},
          {true, 15, 10},
          {true, 4, 11},
          {true, 47, 12},
          {true, 15, 13},
          {true, 31, 14},
          {true, 15, 15},
          {false, 15, 3},
          {true, 15, 16}}},
    };
    for (const auto& c : cases) {
        FoldedTextIndex index;
        std::map<size_t, std::vector<Ref>> expected;
        for (const Step& step : c.steps) {
            std::vector<Ref>& refs = expected[step.hash];
            if (step.add) {
                index.add(step.hash, step.ref);
                refs.push_back(step.ref);
            } else {
                index.remove(step.hash, step.ref);
                std::erase(refs, step.ref);
            }
        }
        for (const auto& [hash, refs] : expected)
            EXPECT_EQ(under(index, hash), refs) << c.what << ", hash " << hash;
        index.clear();
        for (const auto& [hash, refs] : expected) EXPECT_TRUE(under(index, hash).empty()) << c.what;
    }
}
