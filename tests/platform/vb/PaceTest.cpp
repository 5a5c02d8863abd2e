/*
 * Checks that Pace opens again only once its interval has gone by on the program clock, which a
 * hand-set clock replaces here.
 */
#include "platform/vb/Clock.h"
#include "platform/vb/Pace.h"

#include <gtest/gtest.h>

namespace {

// Installs itself as the program clock while it lives, so it has to be created before the Pace
// that is to read it.
class StillClock : public vb::Clock {
public:
    StillClock() { vb::setClock(this); }
    ~StillClock() override { vb::setClock(nullptr); }
    quint32 tickCount() const override { return tick; }
    quint32 tick = 0;
};

}  // namespace

TEST(Pace, OpensOncePerIntervalOfTheProgramClock) {
    StillClock clock;
    clock.tick = 5000;
    vb::Pace pace(100);
    EXPECT_TRUE(pace.due()) << "before the first pass";
    pace.passed();
    struct Step {
        quint32 tick;
        bool due;
    } steps[] = {{5000, false}, {5099, false}, {5100, true}, {9000, true}};
    for (const Step& step : steps) {
        clock.tick = step.tick;
        EXPECT_EQ(pace.due(), step.due) << step.tick;
    }
    pace.passed();
    clock.tick = 9050;
    EXPECT_FALSE(pace.due()) << "counted from the last pass";
    pace.reset();
    EXPECT_TRUE(pace.due());
}

TEST(Pace, ZeroIsAlwaysDueAndTheWrapOfTheTickCountIsCounted) {
    StillClock clock;
    vb::Pace pace(0);
    pace.passed();
    EXPECT_TRUE(pace.due());
    pace.setInterval(vb::Pace::kHumanInterval);
    // The count wraps after 16 more ticks, so a tick of kHumanInterval - 0x10 is exactly one
    // interval later and - 0x11 is one tick short.
    clock.tick = 0xFFFFFFF0u;
    pace.passed();
    clock.tick = vb::Pace::kHumanInterval - 0x11;
    EXPECT_FALSE(pace.due());
    clock.tick = vb::Pace::kHumanInterval - 0x10;
    EXPECT_TRUE(pace.due());
}
