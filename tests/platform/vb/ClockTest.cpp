/*
 * Tests the replaceable clock behind vb::Now() and the throttling of vb::DoEvents(). The fixture
 * installs a FakeClock whose values the tests set by hand, so no test has to wait for time to
 * pass. EventCounter posts events to itself, and its count shows when the queue was really served:
 * DoEvents() serves it once the interval since the last pump is over, DoEventsNow() at once.
 */
#include "platform/vb/Clock.h"
#include "platform/vb/Events.h"
#include "platform/vb/Pace.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QEvent>

namespace {

class FakeClock : public vb::Clock {
public:
    QDateTime now() const override { return moment; }
    quint32 tickCount() const override { return tick; }

    QDateTime moment;
    quint32 tick = 0;
};

// Counts the posted events it has been delivered.
class EventCounter : public QObject {
public:
    int delivered = 0;
    // The event must come from the heap, since postEvent() takes ownership and Qt deletes it after
    // delivery.
    void post() { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); }

protected:
    void customEvent(QEvent*) override { ++delivered; }
};

class ClockSeam : public ::testing::Test {
protected:
    void SetUp() override { vb::setClock(&fake); }
    // The installed pointer leads to a member of this fixture, so it must be withdrawn before the
    // fixture is destroyed.
    void TearDown() override { vb::setClock(nullptr); }

    // Moves the fake tick count and makes it the time of the last pump.
    void pumpAt(quint32 tick) {
        // The tick must be set before the pump, which takes the current count as the start of the
        // next interval.
        fake.tick = tick;
        vb::DoEventsNow();
    }

    FakeClock fake;
    EventCounter counter;
};

}  // namespace

TEST_F(ClockSeam, NowAndTickCountComeFromTheInstalledClock) {
    fake.moment = QDateTime(QDate(2026, 12, 14), QTime(17, 30, 0, 250));
    fake.tick = 4242;
    EXPECT_EQ(vb::Now(), fake.moment);
    EXPECT_EQ(vb::clock().tickCount(), 4242u);
}

TEST(Clock, NullptrRestoresTheSystemClock) {
    FakeClock fake;
    vb::setClock(&fake);
    vb::setClock(nullptr);
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = vb::Now();
    EXPECT_GE(now, before);
    EXPECT_LE(now, QDateTime::currentDateTime());
    const quint32 first = vb::clock().tickCount();
    // The unsigned difference stays right even if the count wraps between the two calls.
    EXPECT_LT(vb::clock().tickCount() - first, 60000u);  // monotonic: never steps back
}

// Per row a loop may call DoEvents; events are served once per human interval.
TEST_F(ClockSeam, DoEventsPumpsAtMostOncePerHumanInterval) {
    const quint32 step = vb::Pace::kHumanInterval;
    struct Step {
        quint32 tick;
        int deliveredAfter;
    } steps[] = {
        {1000, 0},
        {1000, 0},
        {1001, 0},
        {1000 + step - 1, 0},  // within the interval: nothing
        {1000 + step, 5},      // one pass delivers everything pending
        {1001 + step, 5},
        {1000 + 2 * step - 1, 5},
        {1000 + 2 * step, 8},
        {1000 + 2 * step, 8},
    };
    pumpAt(1000);
    // One event is posted per step. Five are waiting at 1000 + step and go out together, three
    // more by 1000 + 2 * step make 8, and the ninth waits for DoEventsNow().
    for (const auto& step : steps) {
        fake.tick = step.tick;
        counter.post();
        vb::DoEvents();
        EXPECT_EQ(counter.delivered, step.deliveredAfter) << step.tick;
    }
    vb::DoEventsNow();
    EXPECT_EQ(counter.delivered, 9);
}

TEST_F(ClockSeam, DoEventsCountsAcrossTheWrapOfTheTickCount) {
    // Two ticks before the count wraps to 0. At kHumanInterval - 3 the elapsed time is one tick
    // short of the interval, and at kHumanInterval - 2 it is exactly the interval. Comparing the
    // counts without modular subtraction would go wrong here.
    pumpAt(0xFFFFFFFEu);
    counter.post();
    fake.tick = vb::Pace::kHumanInterval - 3;
    vb::DoEvents();
    EXPECT_EQ(counter.delivered, 0);
    fake.tick = vb::Pace::kHumanInterval - 2;
    vb::DoEvents();
    EXPECT_EQ(counter.delivered, 1);
}
