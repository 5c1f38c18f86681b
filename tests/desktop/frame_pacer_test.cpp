// The window's frame pace on a clock the test moves: sleeping to 60 frames a second where
// swaps return at once, not waiting at all where vsync holds them, and real frame times.

#include <gtest/gtest.h>

#include "FramePacer.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kInterval = 1.0 / 60;

// A fake display: drawing takes `work` seconds, a swap returns at once or at the next refresh.
struct FakeScreen {
    double now = 100.0;
    double work = 0.004;
    bool vsync = false;
    double refresh = kInterval;
    std::vector<double> sleeps;

    FramePacer pacer() {
        return FramePacer(
            kInterval, refresh, [this] { return now; },
            [this](double s) {
                sleeps.push_back(s);
                now += s;
            });
    }
    // One frame as the window runs it: begin, draw, swap, then the pacer. A frame that
    // changed nothing is not swapped.
    double frame(FramePacer& p, bool shown = true) {
        double dt = p.beginFrame();
        now += work;
        if (!shown) {
            p.frameNotShown();
            return dt;
        }
        if (vsync) {
            now = (std::floor(now / refresh) + 1) * refresh;
        }
        p.frameShown();
        return dt;
    }
};

TEST(FramePacer, WithoutVsyncItSleepsTheFramesToSixtyASecond) {
    FakeScreen screen;
    FramePacer pacer = screen.pacer();
    for (int i = 0; i < FramePacer::kProbeFrames + 1; ++i) {
        screen.frame(pacer);
    }
    ASSERT_EQ(pacer.pace(), FramePacer::Pace::Sleeping);
    double start = screen.now;
    screen.sleeps.clear();
    for (int i = 0; i < 120; ++i) {
        double dt = screen.frame(pacer);
        EXPECT_NEAR(dt, kInterval, 1e-9) << "frame " << i;
    }
    EXPECT_NEAR(screen.now - start, 2.0, kInterval);
    ASSERT_EQ(screen.sleeps.size(), 120u);
    for (double s : screen.sleeps) {
        EXPECT_NEAR(s, kInterval - screen.work, 1e-9);
    }
}

TEST(FramePacer, WhereVsyncHoldsTheSwapsNothingElseWaits) {
    FakeScreen screen;
    screen.vsync = true;
    FramePacer pacer = screen.pacer();
    for (int i = 0; i < 200; ++i) {
        double dt = screen.frame(pacer);
        if (i > 1) {
            EXPECT_NEAR(dt, kInterval, 1e-6) << "frame " << i;
        }
    }
    EXPECT_EQ(pacer.pace(), FramePacer::Pace::Vsync);
    EXPECT_TRUE(screen.sleeps.empty());
}

TEST(FramePacer, FramesNotShownWaitOutTheirIntervalAndDoNotPassForVsync) {
    struct Case {
        bool vsync;
        int shownEvery; // 0: none shown
        FramePacer::Pace pace;
    };
    for (Case c : {Case{false, 2, FramePacer::Pace::Sleeping}, Case{false, 3, FramePacer::Pace::Sleeping},
                   Case{true, 2, FramePacer::Pace::Vsync}, Case{false, 0, FramePacer::Pace::Judging}}) {
        FakeScreen screen;
        screen.vsync = c.vsync;
        FramePacer pacer = screen.pacer();
        for (int i = 0; i < 60; ++i) {
            screen.frame(pacer, c.shownEvery > 0 && i % c.shownEvery == 0);
        }
        const double start = screen.now;
        for (int i = 0; i < 240; ++i) {
            screen.frame(pacer, c.shownEvery > 0 && i % c.shownEvery == 0);
        }
        SCOPED_TRACE(::testing::Message() << "vsync " << c.vsync << ", shown every " << c.shownEvery);
        EXPECT_EQ(pacer.pace(), c.pace);
        // Sixty frames a second, shown or not: no spinning through the unshown ones.
        EXPECT_NEAR(screen.now - start, 4.0, 2 * kInterval);
    }
}

TEST(FramePacer, SlowFirstFramesDoNotPassForVsyncForLong) {
    // Start-up frames that take longer than a refresh look held; once frames are quick the
    // pacer finds out within one check and sleeps again.
    FakeScreen screen;
    screen.work = 0.03;
    FramePacer pacer = screen.pacer();
    for (int i = 0; i < FramePacer::kProbeFrames + 1; ++i) {
        screen.frame(pacer);
    }
    ASSERT_EQ(pacer.pace(), FramePacer::Pace::Vsync);
    screen.work = 0.002;
    for (int i = 0; i < FramePacer::kCheckFrames + 1; ++i) {
        screen.frame(pacer);
    }
    EXPECT_EQ(pacer.pace(), FramePacer::Pace::Sleeping);
    double start = screen.now;
    for (int i = 0; i < 60; ++i) {
        screen.frame(pacer);
    }
    EXPECT_NEAR(screen.now - start, 1.0, kInterval);
}

TEST(FramePacer, FrameTimesAreRealTimeWithStallsCappedAndTheBackgroundLeftOut) {
    FakeScreen screen;
    FramePacer pacer = screen.pacer();
    EXPECT_DOUBLE_EQ(pacer.beginFrame(), kInterval) << "the first frame counts one interval";
    screen.now += 0.05;
    EXPECT_NEAR(pacer.beginFrame(), 0.05, 1e-9);
    screen.now += 3.0; // a debugger held the process
    EXPECT_DOUBLE_EQ(pacer.beginFrame(), FramePacer::kMaxFrameSeconds);
    pacer.restart();
    screen.now += 60.0; // a minute in the background
    EXPECT_DOUBLE_EQ(pacer.beginFrame(), kInterval);
    EXPECT_EQ(pacer.pace(), FramePacer::Pace::Judging) << "judged afresh after the background";
}

TEST(FramePacer, PacedFramesAreJudgedAgainNowAndThen) {
    FakeScreen screen;
    FramePacer pacer = screen.pacer();
    int frames = int(FramePacer::kRejudgeSeconds / kInterval) + FramePacer::kProbeFrames + 10;
    screen.vsync = false;
    for (int i = 0; i < FramePacer::kProbeFrames + 1; ++i) {
        screen.frame(pacer);
    }
    ASSERT_EQ(pacer.pace(), FramePacer::Pace::Sleeping);
    // The driver starts holding swaps (the window went full screen, say).
    screen.vsync = true;
    for (int i = 0; i < frames; ++i) {
        screen.frame(pacer);
    }
    EXPECT_EQ(pacer.pace(), FramePacer::Pace::Vsync);
}

} // namespace
