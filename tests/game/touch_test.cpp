// The two-finger tracker the photo scenes share, the millisecond clock and the start-up
// stopwatch built on it.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

#include "bridge/AppTouch.h"
#include "bridge/TimeTest.h"

using engine::Vec2;

namespace {

// appTouch is one global tracker, so fingers left down by one test would occupy slots in the next
// without this reset.
class Tracker : public ::testing::Test {
protected:
    void SetUp() override { TOUCH_INIT(); }
};

TEST_F(Tracker, InitFreesBothSlotsButKeepsTheGestureStart) {
    TOUCH_BEGIN(1, {10, 10});
    TOUCH_BEGIN(2, {40, 50});
    TOUCH_INIT();
    EXPECT_EQ(appTouch.touchCount, 0);
    EXPECT_EQ(appTouch.touchMaxCount, 0);
    EXPECT_EQ(appTouch.firstId, -1);
    EXPECT_EQ(appTouch.secondId, -1);
    EXPECT_EQ(appTouch.firstPoint, Vec2(0, 0));
    EXPECT_EQ(appTouch.secondPoint, Vec2(0, 0));
    // The start distance and vector survive the reset: (10, 10) minus (40, 50) is (-30, -40), of
    // length 50. Callers cannot take them as a sign that a gesture is running.
    EXPECT_FLOAT_EQ(getTouchFirstDistance(), 50);
    EXPECT_EQ(appTouch.firstVector, Vec2(-30, -40));
}

TEST_F(Tracker, ThirdFingerIsIgnoredAndItsLiftChangesNothing) {
    TOUCH_BEGIN(7, {0, 0});
    TOUCH_BEGIN(8, {30, 40});
    TOUCH_BEGIN(9, {100, 100});
    EXPECT_EQ(getTouchCount(), 2);
    EXPECT_EQ(getTouchMaxCount(), 2);
    // Finger 9 never got a slot, and moves are matched by id, so the distance stays that of (0, 0)
    // and (30, 40).
    TOUCH_MOVE(9, {500, 500});
    EXPECT_FLOAT_EQ(getTouchDistance(), 50);
    TOUCH_END(9);
    EXPECT_EQ(getTouchCount(), 2);
    EXPECT_EQ(getTouchMaxCount(), 2);
    EXPECT_EQ(appTouch.firstId, 7);
    EXPECT_EQ(appTouch.secondId, 8);
}

TEST_F(Tracker, DragWaitsUntilAllFingersWereLifted) {
    TOUCH_BEGIN(1, {0, 0});
    // With fewer than two fingers down there is no distance, and -1 says so.
    EXPECT_FLOAT_EQ(getTouchDistance(), -1);
    TOUCH_BEGIN(2, {6, 8});
    EXPECT_FLOAT_EQ(getTouchFirstDistance(), 10);
    TOUCH_END(1);
    // The current count falls with each lift, but the maximum holds until no finger is left. That
    // lets a drag tell a true one-finger gesture from the remains of a pinch.
    EXPECT_EQ(getTouchCount(), 1);
    EXPECT_EQ(getTouchMaxCount(), 2) << "still a pinch as far as the drag is concerned";
    EXPECT_FLOAT_EQ(getTouchDistance(), -1);

    // A finger that comes down now takes the free first slot; the gesture restarts from it.
    TOUCH_BEGIN(3, {0, 30});
    EXPECT_EQ(appTouch.firstId, 3);
    // The maximum grows with each accepted finger of the gesture, so it reaches 3 here although
    // only two are down.
    EXPECT_EQ(getTouchMaxCount(), 3);
    // The new first finger at (0, 30) is measured against the second, still at (6, 8): 6 across
    // and 22 up.
    EXPECT_FLOAT_EQ(getTouchFirstDistance(), std::hypot(6.f, 22.f));

    TOUCH_END(2);
    // Only this last lift clears the maximum, so the next finger starts again at 1.
    TOUCH_END(3);
    EXPECT_EQ(getTouchCount(), 0);
    EXPECT_EQ(getTouchMaxCount(), 0);
    TOUCH_BEGIN(4, {1, 1});
    EXPECT_EQ(getTouchCount(), 1);
    EXPECT_EQ(getTouchMaxCount(), 1);
}

TEST_F(Tracker, MovesFollowTheirOwnFinger) {
    TOUCH_BEGIN(11, {0, 0});
    TOUCH_BEGIN(22, {10, 0});
    TOUCH_MOVE(22, {20, 0});
    TOUCH_MOVE(11, {-5, 0});
    TOUCH_MOVE(33, {999, 999});
    EXPECT_EQ(appTouch.firstPoint, Vec2(-5, 0));
    EXPECT_EQ(appTouch.secondPoint, Vec2(20, 0));
    // From -5 to 20 along x. The stray id 33 would have given a far larger value.
    EXPECT_FLOAT_EQ(getTouchDistance(), 25);
}

// The turn of the pair since the second finger came down, clockwise positive (y up).
TEST_F(Tracker, AngleOfTheFingerPair) {
    struct Case {
        const char* what;
        Vec2 firstEnd; // first finger's end point; the second stays at the origin
        float degrees;
    };
    // With the second finger at the origin, the pair's vector is simply the first finger's point,
    // starting at (100, 0). The eighth turn ends at 100 / √2 on both axes, keeping the length. The
    // last case leaves a vector of zero length, which has no direction and must yield 0.
    const Case cases[] = {
        {"not moved", {100, 0}, 0},
        {"quarter turn clockwise", {0, -100}, 90},
        {"quarter turn counter-clockwise", {0, 100}, -90},
        {"half turn", {-100, 0}, 180},
        {"spread apart on the same line", {300, 0}, 0},
        {"eighth turn clockwise", {70.710678f, -70.710678f}, 45},
        {"on the second finger", {0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TOUCH_INIT();
        TOUCH_BEGIN(1, {100, 0});
        TOUCH_BEGIN(2, {0, 0});
        TOUCH_MOVE(1, c.firstEnd);
        const float a = getTouchAngle();
        EXPECT_FALSE(std::isnan(a));
        EXPECT_NEAR(a, c.degrees, 1e-3f);
    }

    TOUCH_INIT();
    TOUCH_BEGIN(1, {5, 5});
    TOUCH_MOVE(1, {50, 80});
    EXPECT_FLOAT_EQ(getTouchAngle(), 0) << "one finger never turns";
}

TEST_F(Tracker, SpreadingWithoutTurningNeverGivesNaN) {
    // The same direction scaled by 1.0001: in float the normalised dot product of these
    // pairs comes out at 1.0000001, outside arccos's domain.
    const Vec2 pairs[][2] = {
        {{10.503f, 4.81f}, {10.5044f, 4.81048f}},
        {{17.082f, 8.14f}, {17.084f, 8.14081f}},
        {{33.895f, 16.65f}, {33.8987f, 16.6517f}},
    };
    for (const auto& pair : pairs) {
        TOUCH_INIT();
        TOUCH_BEGIN(1, pair[0]);
        TOUCH_BEGIN(2, {0, 0});
        TOUCH_MOVE(1, pair[1]);
        const float a = getTouchAngle();
        EXPECT_FALSE(std::isnan(a)) << pair[0].x;
        // The tolerance is wider than in the test above because arccos is very steep near 1: a dot
        // product one float step below 1 already gives about 0.02 degrees.
        EXPECT_NEAR(a, 0, 0.05f) << pair[0].x;
    }
}

// Seconds times 1000 plus whole milliseconds, fractions dropped: 12 s and 345999 µs give 12345. At
// 2^31 the result jumps to the most negative 32-bit value, and at 2^32 it is back at 0.
TEST(Clock, MillisecondsWrapLikeSigned32Bit) {
    EXPECT_EQ(millisecondsFromClock(0, 0), 0);
    EXPECT_EQ(millisecondsFromClock(12, 345999), 12345);
    EXPECT_EQ(millisecondsFromClock(2147483, 647000), 2147483647);
    EXPECT_EQ(millisecondsFromClock(2147483, 648000), -2147483648LL);
    EXPECT_EQ(millisecondsFromClock(4294967, 296000), 0);

    // The wall clock read through the same rule, bracketed by two readings of our own.
    using namespace std::chrono;
    auto reading = [] {
        const auto us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
        return millisecondsFromClock(us / 1000000, us % 1000000);
    };
    const int64_t before = reading();
    const int64_t now = getCurrentTime();
    const int64_t after = reading();
    // If the clock wraps between the readings, before is a large positive number and after a
    // negative one, so the bracket means nothing.
    if (before <= after) { // not across a wrap
        EXPECT_LE(before, now);
        EXPECT_LE(now, after);
    }
}

TEST(Stopwatch, KeepsTwentyMarksAndCutsLongLabels) {
    TimeTest* t = TimeTest::getInstance();
    EXPECT_EQ(TimeTest::getInstance(), t);
    t->initTest();
    EXPECT_EQ(t->count, 0);
    const std::string longName(40, 'x');
    t->addTime("start");
    t->addTime(longName.c_str());
    EXPECT_STREQ(t->labels[0], "start");
    EXPECT_EQ(std::string(t->labels[1]), std::string(31, 'x'));
    // Not strictly less, because two marks may fall within the same millisecond.
    EXPECT_LE(t->times[0], t->times[1]);
    // Together with the two marks above this makes 32 calls; those beyond the capacity leave the
    // count where it is.
    for (int i = 0; i < 30; ++i) t->addTime("more");
    EXPECT_EQ(t->count, TimeTest::kCapacity);
    t->endTest();
    t->initTest();
    EXPECT_EQ(t->count, 0);
}

} // namespace
