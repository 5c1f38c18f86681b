/*
 * Checks when a node's timers fire, counted in frames of 1/60 s, and what happens when timers or
 * nodes change while callbacks run. A test schedules callbacks that write counts or frame numbers
 * into its locals, advances the scene and then compares the numbers. Nodes must be on the stage to
 * tick, so most tests start from `addNode`; the off-stage test makes its nodes itself.
 */
#include "scene_fixture.h"

#include "engine/Node.h"

#include <vector>

using namespace engine;

namespace {

class SchedulerTest : public SceneFixture {
protected:
    RefPtr<Node> addNode() {
        auto n = Node::create();
        scene->addChild(n);
        return n;
    }
};

TEST_F(SchedulerTest, DelayIntervalRepeatCountsLikeTheCoinCountUp) {
    // delay 0.1, interval 0.05, repeat 35: 36 calls, the first at 0.1 s, then every 3 frames.
    auto node = addNode();
    std::vector<uint64_t> callFrames;
    node->schedule([&](float) { callFrames.push_back(frame()); }, "countNumber", 0.05f, 35, 0.1f);
    // 300 frames, well past the last call at frame 111, so an extra call would show up in the
    // count.
    advance(5.0f);
    ASSERT_EQ(callFrames.size(), 36u);
    EXPECT_EQ(callFrames.front(), 6u);
    for (size_t i = 1; i < callFrames.size(); ++i) {
        EXPECT_EQ(callFrames[i] - callFrames[i - 1], 3u) << "call " << i;
    }
    EXPECT_EQ(callFrames.back(), 6u + 35 * 3);
    EXPECT_FALSE(node->isScheduled("countNumber"));
}

TEST_F(SchedulerTest, LogoFlickerStartsAfterItsShortDelay) {
    // interval 0.5, repeat 10000, delay 0.01: calls at 0.01, 0.51, 1.01, ...
    auto node = addNode();
    std::vector<uint64_t> callFrames;
    node->schedule([&](float) { callFrames.push_back(frame()); }, "logoAction", 0.5f, 10000, 0.01f);
    // 600 frames: the delay is shorter than one frame, so calls fall on frames 1, 31, 61 and so on
    // up to 571; the next would be 601.
    advance(10.0f);
    ASSERT_EQ(callFrames.size(), 20u);
    EXPECT_EQ(callFrames[0], 1u);
    EXPECT_EQ(callFrames[1], 31u);
    EXPECT_EQ(callFrames[19], 571u);
    EXPECT_TRUE(node->isScheduled("logoAction"));
}

TEST_F(SchedulerTest, EveryDueCallFiresWhenAFrameIsLong) {
    auto node = addNode();
    int calls = 0;
    float passed = 0;
    node->schedule(
        [&](float dt) {
            ++calls;
            passed += dt;
        },
        "t", 0.1f);
    // One long frame makes five calls whose dt values add up to 0.5, not 0.55; the rest stays in
    // the timer.
    director->mainLoop(0.55f);
    EXPECT_EQ(calls, 5);
    EXPECT_NEAR(passed, 0.5f, 1e-5);
    director->mainLoop(0.05f); // the carried 0.05 s completes the sixth interval
    EXPECT_EQ(calls, 6);
}

TEST_F(SchedulerTest, FixedStepStaysExactOverAMinute) {
    auto node = addNode();
    int calls = 0;
    node->schedule([&](float) { ++calls; }, "quarter", 0.25f);
    // 3600 frames at 15 per call; rounding error that built up over the steps could push the last
    // call out of the minute.
    advance(60.0f);
    EXPECT_EQ(calls, 240);
}

TEST_F(SchedulerTest, IntervalZeroRunsEveryFrameAndOnceRunsOnce) {
    auto node = addNode();
    int everyFrame = 0, once = 0;
    uint64_t onceFrame = 0;
    node->schedule(
        [&](float dt) {
            ++everyFrame;
            // With no interval given, the callback receives the frame's own step.
            EXPECT_FLOAT_EQ(dt, kStep);
        },
        "poll");
    node->scheduleOnce(
        [&](float) {
            ++once;
            onceFrame = frame();
        },
        "later", 0.5f);
    advance(2.0f);
    EXPECT_EQ(everyFrame, 120);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(onceFrame, 30u);
}

TEST_F(SchedulerTest, UnscheduleFromCallbacks) {
    auto node = addNode();
    int self = 0, victim = 0;
    node->schedule(
        [&](float) {
            // The third call comes on frame 18. "victim" has fired on frames 6 and 12 and was
            // scheduled second, so it is dropped before its turn.
            if (++self == 3) {
                node->unschedule("self");
                node->unschedule("victim"); // due in this same frame, after this one
            }
        },
        "self", 0.1f);
    node->schedule([&](float) { ++victim; }, "victim", 0.1f);
    advance(1.0f);
    EXPECT_EQ(self, 3);
    EXPECT_EQ(victim, 2);
}

TEST_F(SchedulerTest, ReschedulingAKeyFromItsOwnCallbackStartsItAfresh) {
    auto node = addNode();
    std::vector<uint64_t> callFrames;
    node->schedule(
        [&](float) {
            callFrames.push_back(frame());
            // Only the first call swaps the timer. The key is removed while its own callback is
            // still running, and the replacement under the same key must not inherit the old
            // interval or elapsed time.
            if (callFrames.size() == 1) {
                node->unschedule("scroll");
                node->schedule([&](float) { callFrames.push_back(frame()); }, "scroll", 0.5f);
            }
        },
        "scroll", 0.1f);
    advance(1.2f);
    // 0.1 s, then the new timer 0.5 s later and again 0.5 s after that.
    EXPECT_EQ(callFrames, (std::vector<uint64_t>{6, 36, 66}));
}

TEST_F(SchedulerTest, WorkScheduledDuringAFrameCountsFromThatFrame) {
    auto node = addNode();
    uint64_t scheduledAt = 0, firedAt = 0;
    node->scheduleOnce(
        [&](float) {
            scheduledAt = frame();
            // Scheduled on frame 12, so 0.5 s later is frame 42: the frame that schedules it does
            // not count towards the delay.
            node->scheduleOnce([&](float) { firedAt = frame(); }, "inner", 0.5f);
        },
        "outer", 0.2f);
    advance(2.0f);
    EXPECT_EQ(scheduledAt, 12u);
    EXPECT_EQ(firedAt, 42u);
}

TEST_F(SchedulerTest, NodesOffStageDoNotTickAndResumeOnEntering) {
    auto node = Node::create();
    int calls = 0, updates = 0;
    struct Counting : Node {
        int* updates = nullptr;
        void update(float) override { ++*updates; }
    };
    auto counting = makeRef<Counting>();
    // Must be set before the node enters the stage, since `update` dereferences it.
    counting->updates = &updates;
    counting->scheduleUpdate();
    node->schedule([&](float) { ++calls; }, "t", 0.1f);
    advance(1.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(updates, 0);

    scene->addChild(node);
    scene->addChild(counting);
    advance(1.0f);
    EXPECT_EQ(calls, 10);
    EXPECT_EQ(updates, 60);

    node->removeFromParent(false); // kept: paused, not forgotten
    advance(1.0f);
    EXPECT_EQ(calls, 10);
    // Back on the stage without scheduling again: the same timer makes five more calls in 0.5 s.
    scene->addChild(node);
    advance(0.5f);
    EXPECT_EQ(calls, 15);

    node->removeFromParent(true); // cleaned up: gone for good
    // Being on the stage again does not bring back timers that clean-up dropped, so the count
    // stays at 15.
    scene->addChild(node);
    advance(1.0f);
    EXPECT_EQ(calls, 15);
}

TEST_F(SchedulerTest, DestroyingANodeFromItsOwnTimerIsSafe) {
    auto owner = addNode();
    int calls = 0;
    {
        auto victim = Node::create();
        owner->addChild(victim);
        victim->schedule(
            [&, v = victim.get()](float) {
                ++calls;
                v->removeFromParent(); // the parent held the last reference
            },
            "die", 0.1f);
    }
    advance(1.0f);
    // Ten intervals pass, but the timer goes with its node after the first.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(owner->getChildrenCount(), 0u);
}

} // namespace
