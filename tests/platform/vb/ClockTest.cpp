#include "platform/vb/Clock.h"
#include "platform/vb/Events.h"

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
    void post() { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); }

protected:
    void customEvent(QEvent*) override { ++delivered; }
};

class ClockSeam : public ::testing::Test {
protected:
    void SetUp() override { vb::setClock(&fake); }
    void TearDown() override { vb::setClock(nullptr); }

    // Moves the fake tick count and makes it the time of the last pump.
    void pumpAt(quint32 tick) {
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
    EXPECT_LT(vb::clock().tickCount() - first, 60000u);  // monotonic: never steps back
}

TEST_F(ClockSeam, DoEventsPumpsAtMostOncePerFiveMilliseconds) {
    struct Step {
        quint32 tick;
        int deliveredAfter;
    } steps[] = {
        {1000, 0}, {1000, 0}, {1001, 0}, {1004, 0},  // within 5 ms of the last pump: nothing
        {1005, 5},                                   // one pass delivers everything pending
        {1006, 5}, {1009, 5}, {1010, 8}, {1010, 8},
    };
    pumpAt(1000);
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
    pumpAt(0xFFFFFFFEu);
    counter.post();
    fake.tick = 2;
    vb::DoEvents();
    EXPECT_EQ(counter.delivered, 0);
    fake.tick = 3;
    vb::DoEvents();
    EXPECT_EQ(counter.delivered, 1);
}
