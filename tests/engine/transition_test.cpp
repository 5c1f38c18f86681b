// Scene transitions: when the incoming scene takes over, what either scene hears meanwhile,
// what is drawn on the way, and that no touch gets through while one runs.
#include "AppHarness.h"
#include "scene_fixture.h"

#include "engine/ColorLayer.h"
#include "engine/FrameDriver.h"
#include "engine/Layer.h"
#include "engine/TouchDispatcher.h"
#include "engine/TransitionCrossFade.h"
#include "engine/TransitionFade.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

namespace {

// A scene that counts what the director and the touch dispatcher tell it.
class ProbeScene : public Scene {
public:
    static RefPtr<ProbeScene> create() { return createAndInit<ProbeScene>(); }
    bool init() override {
        if (!Scene::init()) {
            return false;
        }
        // The scene keeps the layer alive through addChild, while the layer points back with a
        // plain pointer. A counted reference back would form a cycle and neither would be freed.
        auto layer = makeRef<TouchCounter>(this);
        layer->init();
        layer->setTouchEnabled(true);
        addChild(layer);
        // Runs once a frame while the scene is on stage, so the tests can tell a scene that is
        // running from one that is paused or cleaned up.
        schedule([this](float) { ++ticks; }, "tick");
        return true;
    }
    void onEnter() override {
        Scene::onEnter();
        ++entered;
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        ++transitionFinished;
    }
    void onExit() override {
        Scene::onExit();
        ++exited;
    }
    // touches counts only the start of a touch, so one tap adds one.
    int entered = 0, transitionFinished = 0, exited = 0, touches = 0, ticks = 0;

private:
    class TouchCounter : public Layer {
    public:
        explicit TouchCounter(ProbeScene* owner) : m_owner(owner) {}
        // Claims the touch, as a real layer under the finger would.
        bool onTouchBegan(Touch*) override {
            ++m_owner->touches;
            return true;
        }

    private:
        ProbeScene* m_owner;
    };
};

// Runs the first scene and keeps the second ready but off stage. The director is reset after the
// base set-up, so the frame and design sizes must be given again; being equal, they make one pixel
// a point.
class TransitionTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        director->reset();
        director->setFrameSize({480, 320});
        director->setDesignResolutionSize(480, 320);
        first = ProbeScene::create();
        director->runWithScene(first);
        second = ProbeScene::create();
    }
    void tap() { driver.tap({240, 160}); } // two frames

    // The tests hold both scenes themselves, so the counters can still be read after a scene has
    // left the stage.
    RefPtr<ProbeScene> first, second;
    FrameDriver driver;
};

TEST_F(TransitionTest, CrossFadeHandsOverAtHalfASecondAndDropsTouchesMeanwhile) {
    // Shows that a tap does reach the first scene, so the silence during the fade means something.
    tap();
    ASSERT_EQ(first->touches, 1);
    auto fade = TransitionCrossFade::create(0.5f, second);
    ASSERT_TRUE(fade);
    director->replaceScene(fade);
    frames(1); // the transition comes on at the end of this frame
    EXPECT_EQ(director->getRunningScene(), fade.get());
    // The incoming scene is on the stage from the start; the outgoing one until the end.
    EXPECT_TRUE(second->isRunning());
    EXPECT_TRUE(first->isRunning());
    EXPECT_EQ(second->entered, 1);
    // Entering and being told that the transition is over are separate events; the second waits
    // for the handover.
    EXPECT_EQ(second->transitionFinished, 0);
    EXPECT_EQ(first->exited, 0);

    // One tap comes early in the fade and one late. With two frames for each and 25 between, that
    // makes 29.
    tap();
    frames(25);
    tap();
    // 29 frames of the 30: still running.
    EXPECT_EQ(director->getRunningScene(), fade.get());
    EXPECT_NEAR(fade->getProgress(), 29.0f / 30, 1e-4);
    // The one touch is the tap from before the fade; neither scene heard the other two.
    EXPECT_EQ(first->touches + second->touches, 1);
    frames(1);
    EXPECT_EQ(director->getRunningScene(), second.get());
    EXPECT_FALSE(first->isRunning());
    EXPECT_EQ(first->exited, 1);
    // Still one: the handover must not enter the incoming scene again, since it has been on stage
    // all along.
    EXPECT_EQ(second->entered, 1);
    EXPECT_EQ(second->transitionFinished, 1);
    EXPECT_TRUE(director->getTouchDispatcher()->isDispatchEnabled());
    // The outgoing scene was cleaned up: its timer is gone for good.
    const int ticks = first->ticks;
    frames(3);
    EXPECT_EQ(first->ticks, ticks);
    // The incoming scene's timer ran through the 30 frames of the fade as well as after it.
    EXPECT_GT(second->ticks, 30);

    tap();
    EXPECT_EQ(second->touches, 1);
    EXPECT_EQ(first->touches, 1);
}

TEST_F(TransitionTest, FadeGoesThroughItsColourAndShowsOneSceneAtATime) {
    auto fade = TransitionFade::create(0.5f, second);
    ASSERT_TRUE(fade);
    director->replaceScene(fade);
    frames(1);
    // Frames since it came on: cover opacity, and which scene shows (-1: either, at the turn).
    struct Step {
        // Counted from the row before, so the checks fall 0, 6, 15, 18 and 24 frames into the
        // fade.
        int frames;
        // The cover rises to 255 over the first half and falls over the second. At frame 6
        // progress is 0.2, giving 0.2 * 2 * 255 = 102; at frame 18 it is 0.6, giving 0.4 * 2 * 255
        // = 204.
        int cover;
        int showsIncoming;
    } steps[] = {{0, 0, 0}, {6, 102, 0}, {9, 255, -1}, {3, 204, 1}, {6, 102, 1}};
    for (const Step& s : steps) {
        frames(s.frames);
        SCOPED_TRACE(director->getTotalFrames());
        EXPECT_EQ(director->getRunningScene(), fade.get());
        EXPECT_NEAR(fade->coverOpacity(), s.cover, 1);
        // At the turn, rounding in the summed frame times may put progress on either side of one
        // half, so that row is not checked.
        if (s.showsIncoming >= 0) {
            EXPECT_EQ(fade->getProgress() >= 0.5f, s.showsIncoming == 1);
        }
    }
    // These bring the total to 30 frames, the full half second.
    frames(6);
    EXPECT_EQ(director->getRunningScene(), second.get());
}

TEST_F(TransitionTest, PushedThroughATransitionTheCoveredSceneComesBackWhole) {
    director->pushScene(TransitionFade::create(0.5f, second));
    // One frame for the transition to come on and 30 for it to run.
    frames(31);
    ASSERT_EQ(director->getRunningScene(), second.get());
    EXPECT_FALSE(first->isRunning());
    director->popScene();
    frames(1);
    ASSERT_EQ(director->getRunningScene(), first.get());
    const int ticks = first->ticks;
    frames(3);
    // A pushed-over scene is only paused, so its timer goes on after the pop. A replaced scene
    // loses its timer, as the cross-fade test shows.
    EXPECT_EQ(first->ticks, ticks + 3);
}

TEST_F(TransitionTest, EndingTheDirectorDuringATransitionLeavesNothingRunning) {
    director->replaceScene(TransitionCrossFade::create(0.5f, second));
    frames(5);
    // Both scenes are on stage at this point and both have to leave. Touches were switched off for
    // the transition, which will not reach its own end, so ending the director must switch them on
    // again.
    director->end();
    EXPECT_FALSE(first->isRunning());
    EXPECT_FALSE(second->isRunning());
    EXPECT_TRUE(director->getTouchDispatcher()->isDispatchEnabled());
    const int ticks = second->ticks;
    frames(3);
    EXPECT_EQ(second->ticks, ticks);
}

TEST_F(TransitionTest, ATransitionStartedDuringAnotherWinsAndTheFirstsScenesLeave) {
    director->replaceScene(TransitionCrossFade::create(0.5f, second));
    // One frame to come on and nine of the fade, so the first transition is cut off well before
    // its end.
    frames(10);
    RefPtr<ProbeScene> third = ProbeScene::create();
    director->replaceScene(TransitionFade::create(0.5f, third));
    frames(1);
    EXPECT_TRUE(third->isRunning());
    frames(30);
    EXPECT_EQ(director->getRunningScene(), third.get());
    EXPECT_FALSE(first->isRunning());
    EXPECT_FALSE(second->isRunning());
    EXPECT_EQ(third->transitionFinished, 1);
    // It entered the stage but was never the scene handed over to, so it must not hear that a
    // transition finished.
    EXPECT_EQ(second->transitionFinished, 0);
    const int ticks = second->ticks;
    // Longer than a whole fade: if the abandoned transition were still counting, it would finish
    // in this time and bring its own scene on.
    frames(40);
    EXPECT_EQ(director->getRunningScene(), third.get());
    EXPECT_EQ(second->ticks, ticks);
    // Two transitions overlapped, yet touches must be back on after the one that won.
    tap();
    EXPECT_EQ(third->touches, 1);
}

// create gives back null for no incoming scene, for the scene already running, and for an incoming
// scene that is itself a transition.
TEST_F(TransitionTest, RefusesNoSceneOrTheRunningOne) {
    EXPECT_FALSE(TransitionFade::create(0.5f, nullptr));
    EXPECT_FALSE(TransitionCrossFade::create(0.5f, first));
    auto inner = TransitionFade::create(0.5f, second);
    EXPECT_FALSE(TransitionCrossFade::create(0.5f, inner));
}

// Real pixels: a red scene giving way to a blue one on the 960 x 640 headless frame.
class ColourApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        Director* d = Director::getInstance();
        d->setDesignResolutionSize(480, 320);
        // Two pixels a point, matching the 480 x 320 design to the 960 x 640 frame.
        d->setContentScaleFactor(2);
        d->runWithScene(colourScene({255, 0, 0, 255}));
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    // Builds a new scene on each call, since every transition below needs an incoming scene that
    // is not already running.
    static RefPtr<Scene> colourScene(Color4B c) {
        RefPtr<Scene> s = Scene::create();
        s->addChild(ColorLayer::create(c));
        return s;
    }
};

TEST(TransitionPixels, CrossFadeBlendsTheScenesAndFadePassesThroughBlack) {
    auto h = harness::boot<ColourApp>();
    // Checked before the skip, so a failed launch is not passed over as a missing GL context.
    ASSERT_TRUE(h->launched());
    if (!h->hasGL()) {
        GTEST_SKIP() << "no GL context";
    }
    Director* d = Director::getInstance();
    h->step(1);
    EXPECT_EQ(h->pixelAt({240, 160}), (Color4B{255, 0, 0, 255}));

    d->replaceScene(TransitionCrossFade::create(0.5f, ColourApp::colourScene({0, 0, 255, 255})));
    h->step(16); // on at the end of the first frame, then 15 frames: half way
    Color4B mid = h->pixelAt({240, 160});
    // Half of 255 is 127.5 for both colours, and the tolerance takes up rounding in the blend.
    // Green is in neither scene, so it must be exactly 0.
    EXPECT_NEAR(mid.r, 128, 4);
    EXPECT_NEAR(mid.b, 128, 4);
    EXPECT_EQ(mid.g, 0);
    // 31 steps in all, which completes the fade and leaves the blue scene alone.
    h->step(15);
    EXPECT_EQ(h->pixelAt({240, 160}), (Color4B{0, 0, 255, 255}));

    d->replaceScene(TransitionFade::create(0.5f, ColourApp::colourScene({0, 255, 0, 255})));
    h->step(9); // 8 frames in: blue under a cover of 136
    Color4B dark = h->pixelAt({240, 160});
    // Progress is 8 / 30, so the cover stands at 2 * 8 / 30 * 255 = 136 and lets 255 - 136 = 119
    // of the blue through.
    EXPECT_NEAR(dark.b, 119, 4);
    EXPECT_EQ(dark.g, 0);
    h->step(7); // half way: all black
    // Read away from the centre, to see that the cover reaches the outer parts of the frame too.
    EXPECT_EQ(h->pixelAt({400, 40}), (Color4B{0, 0, 0, 255}));
    h->step(8); // green under the cover going away (119)
    Color4B rising = h->pixelAt({240, 160});
    // 23 frames in, the cover is down to 2 * 7 / 30 * 255 = 119, leaving 136 of the green; no blue
    // may remain after the turn.
    EXPECT_NEAR(rising.g, 136, 4);
    EXPECT_EQ(rising.b, 0);
}

} // namespace
