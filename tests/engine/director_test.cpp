/*
 * Checks the director's frame loop, scene stack and screen mapping without a window, by stepping
 * frames by hand. Probe scenes append each lifecycle call to one shared log, so a test clears the
 * log, makes a request, steps the driver and compares the exact order of entries. Expected frame
 * counts rest on a fixed 60 frames a second. The director is a single shared instance, which the
 * fixture resets before and after each of its tests.
 */
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/FrameDriver.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Touch.h"

#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// A scene that logs entering, leaving, clean-up and drawing under its name, and ticks a
// counter every frame while its timers run.
class ProbeScene : public Scene {
public:
    ProbeScene(std::string name, Log* log) : m_name(std::move(name)), m_log(log) {}
    // The timer captures a plain pointer: it belongs to the scene itself, so a counted reference
    // there would let the scene hold itself alive. The pointer stays good when the RefPtr is
    // returned, since the object does not move.
    static RefPtr<ProbeScene> make(std::string name, Log* log) {
        auto s = makeRef<ProbeScene>(std::move(name), log);
        s->init();
        s->schedule([p = s.get()](float) { ++p->ticks; }, "tick");
        return s;
    }
    void onEnter() override {
        // Logged before the base call, so the entry comes ahead of anything the base class sets
        // off. The exit and cleanup hooks keep the same order.
        m_log->push_back("enter " + m_name);
        Scene::onEnter();
    }
    void onExit() override {
        m_log->push_back("exit " + m_name);
        Scene::onExit();
    }
    void cleanup() override {
        m_log->push_back("cleanup " + m_name);
        Scene::cleanup();
    }
    void draw(RenderQueue&, const AffineTransform&) override { m_log->push_back("draw " + m_name); }

    int ticks = 0;

private:
    std::string m_name;
    Log* m_log;
};

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        director = Director::getInstance();
        director->reset();
        director->setFrameSize({960, 640});
        director->setDesignResolutionSize(480, 320);
    }
    // Runs while the fixture's log still exists. Scenes write through a raw pointer to it, so they
    // must be let go before the fixture is destroyed.
    void TearDown() override { director->reset(); }

    RefPtr<ProbeScene> scene(const std::string& name) { return ProbeScene::make(name, &log); }

    Log log;
    Director* director = nullptr;
    FrameDriver driver;
};

TEST_F(DirectorTest, ReplacePushAndPopChangeScenesAtTheEndOfTheFrame) {
    auto a = scene("a");
    director->runWithScene(a);
    EXPECT_EQ(log, (Log{"enter a"})) << "the first scene enters at once";
    driver.step();
    EXPECT_EQ(a->ticks, 1);

    // Asked for from inside a frame (a timer): the frame still ends with the new scene drawn.
    auto b = scene("b");
    log.clear();
    // A delay of 0 fires in the very next step. The replaced scene gets no draw entry in that
    // frame, because the change comes after the timers and before drawing.
    a->scheduleOnce([&](float) { director->replaceScene(b); }, "go", 0);
    driver.step();
    EXPECT_EQ(log, (Log{"exit a", "cleanup a", "enter b", "draw b"}));
    EXPECT_EQ(director->getRunningScene(), b.get());
    EXPECT_FALSE(a->isScheduled("tick")) << "a replaced scene is cleaned up";

    // Push keeps the covered scene, paused; pop cleans up the pushed one and resumes it.
    auto c = scene("c");
    log.clear();
    director->pushScene(c);
    EXPECT_EQ(director->getRunningScene(), b.get()) << "not before the frame ends";
    driver.step();
    EXPECT_EQ(log, (Log{"exit b", "enter c", "draw c"}));
    // Taken once b is covered, so five more frames must leave it unchanged.
    const int bTicks = b->ticks;
    driver.step(5);
    EXPECT_EQ(b->ticks, bTicks);
    log.clear();
    director->popScene();
    driver.step();
    EXPECT_EQ(log, (Log{"exit c", "cleanup c", "enter b", "draw b"}));
    driver.step();
    // Two frames have passed since the pop, but only the second ticks b: in the first, timers had
    // already run when b came back at the frame's end.
    EXPECT_EQ(b->ticks, bTicks + 1);

    // Popping the last scene ends the director.
    log.clear();
    // Called between frames with nothing left beneath b, this takes effect at once: the checks
    // below pass without a step.
    director->popScene();
    EXPECT_TRUE(director->isEnded());
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(log, (Log{"exit b", "cleanup b"}));
    driver.step(3);
    EXPECT_EQ(log.size(), 2u) << "an ended director runs no more frames";
}

TEST_F(DirectorTest, EndFromInsideAFrameTakesEveryStackedSceneDown) {
    auto under = scene("under");
    auto top = scene("top");
    director->runWithScene(under);
    director->pushScene(top);
    driver.step();
    log.clear();
    top->scheduleOnce([&](float) { director->end(); }, "quit", 0);
    driver.step();
    EXPECT_TRUE(director->isEnded());
    // The covered scene has no exit entry because it already exited when top was pushed over it;
    // only its cleanup is still due. Nothing is drawn in the ending frame.
    EXPECT_EQ(log, (Log{"exit top", "cleanup top", "cleanup under"}));
    EXPECT_FALSE(under->isScheduled("tick"));
}

TEST_F(DirectorTest, WhatTheFirstScenesSetUpStartsCountsFromTimeZero) {
    auto logo = scene("logo");
    auto sprite = Node::create();
    logo->addChild(sprite);
    uint64_t shownAt = 0;
    // The action is started before the scene runs, and its half second must still count from the
    // first frame: 0.5 s at 60 frames a second is frame 30. If the callback never ran, shownAt
    // would stay 0.
    sprite->runAction(
        Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] { shownAt = director->getTotalFrames(); })}));
    director->runWithScene(logo);
    driver.advance(1);
    EXPECT_EQ(shownAt, 30u);
}

TEST_F(DirectorTest, OneFrameIsInputThenTimersThenActionsThenDrawing) {
    struct Catcher : Layer {
        // A local struct cannot reach the fixture's log by itself, so it is handed a pointer.
        Log* log = nullptr;
        bool onTouchBegan(Touch*) override {
            log->push_back("touch");
            return true;
        }
        void update(float) override { log->push_back("update"); }
    };
    auto s = scene("s");
    director->runWithScene(s);
    auto catcher = makeRef<Catcher>();
    catcher->log = &log;
    catcher->init();
    catcher->setTouchEnabled(true);
    s->addChild(catcher);
    catcher->scheduleUpdate();
    catcher->schedule([&](float) { log.push_back("timer"); }, "t");
    catcher->runAction(RepeatForever::create(CallFunc::create([&] { log.push_back("action"); })));
    driver.step(); // everything started above first runs in the next frame
    log.clear();
    driver.touchDown(0, {10, 10});
    driver.step();
    EXPECT_EQ(log, (Log{"touch", "update", "timer", "action", "draw s"}));
}

TEST_F(DirectorTest, PausedDirectorStillTakesInputAndDrawsButTimeStandsStill) {
    auto s = scene("s");
    auto mover = Node::create();
    s->addChild(mover);
    mover->runAction(MoveBy::create(1, {60, 0}));
    director->runWithScene(s);
    driver.step(30);
    director->pause();
    EXPECT_TRUE(director->isPaused());
    log.clear();
    // Pressed before the layer that listens for it is added, yet counted once below: the key waits
    // for the next frame's input step, and 30 frames do not repeat it.
    director->handleKeyBackClicked();
    struct BackLayer : Layer {
        int backs = 0;
        void keyBackClicked() override { ++backs; }
    };
    auto back = makeRef<BackLayer>();
    back->init();
    back->setKeypadEnabled(true);
    s->addChild(back);
    driver.step(30);
    EXPECT_EQ(back->backs, 1);
    EXPECT_EQ(log.size(), 30u) << "still drawing";
    EXPECT_EQ(s->ticks, 30);
    // Half of the one-second move: 30 of 60 frames cover 30 of 60 points, and the 30 paused frames
    // add nothing.
    EXPECT_NEAR(mover->getPositionX(), 30, 0.05);
    director->resume();
    driver.step(30);
    // Compared exactly, unlike the halfway point: a finished move must land on its end value
    // without rounding drift.
    EXPECT_EQ(mover->getPositionX(), 60);
    EXPECT_EQ(s->ticks, 60);
}

TEST_F(DirectorTest, HeadlessRunsStepAFixedSixtiethOnAVirtualClock) {
    director->runWithScene(scene("s"));
    driver.advance(2.5f);
    EXPECT_EQ(director->getTotalFrames(), 150u);
    EXPECT_NEAR(director->getTotalTime(), 2.5, 1e-4);
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 1.0f / 60);
    // 0.01 s is only 0.6 of a frame.
    EXPECT_EQ(FrameDriver::framesFor(0.01f), 1) << "any wait lasts at least a frame";
    EXPECT_EQ(FrameDriver::framesFor(0), 0);
}

// A length no run has must not wrap to a negative number of frames.
TEST(FrameDriverFrames, LengthsPastIntSaturateAndNonsenseIsNoFrames) {
    // At 60 frames a second this is 1.8e17 frames, far past int, and converting such a float
    // straight to int is undefined in C++.
    EXPECT_EQ(FrameDriver::framesFor(3.0e15f), std::numeric_limits<int>::max());
    EXPECT_EQ(FrameDriver::framesFor(std::numeric_limits<float>::infinity()), std::numeric_limits<int>::max());
    // NaN compares false with everything, so plain range checks alone can let it through.
    EXPECT_EQ(FrameDriver::framesFor(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(FrameDriver::framesFor(-1), 0);
    EXPECT_EQ(FrameDriver::framesFor(86400), 86400 * 60);
}

// One scale serves both axes. The viewport is in frame pixels with its origin at the bottom left.
struct ResolutionCase {
    Size frame;
    Size design;
    float scale;
    Rect viewport;
};

TEST_F(DirectorTest, ShowAllScalesEvenlyAndLetterboxesTheDesignArea) {
    // The smaller of the two frame-to-design ratios wins. For 480 x 320 on 1024 x 768 they are
    // 2.133 and 2.4, so the picture is 682.67 high with bars of 42.67 above and below. On 1280 x
    // 640 they are 2.667 and 2, leaving 160 at each side.
    const std::vector<ResolutionCase> cases = {
        // What the launch step picks: the design follows the screen, so nothing is cut or barred.
        {{960, 640}, {480, 320}, 2, {0, 0, 960, 640}},
        {{1024, 768}, {480, 360}, 1024.0f / 480, {0, 0, 1024, 768}},
        {{1280, 720}, {1280.0f / (720.0f / 320), 320}, 2.25f, {0, 0, 1280, 720}},
        // A fixed 480 x 320 design on other shapes: bars above and below, or at the sides.
        {{1024, 768}, {480, 320}, 1024.0f / 480, {0, (768 - 320 * 1024.0f / 480) / 2, 1024, 320 * 1024.0f / 480}},
        {{1280, 640}, {480, 320}, 2, {160, 0, 960, 640}},
    };
    for (const ResolutionCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.frame.width << "x" << c.frame.height << " showing " << c.design.width
                                          << "x" << c.design.height);
        director->setFrameSize(c.frame);
        director->setDesignResolutionSize(c.design.width, c.design.height, ResolutionPolicy::ShowAll);
        EXPECT_EQ(director->getWinSize(), c.design);
        EXPECT_EQ(director->getVisibleSize(), c.design);
        EXPECT_EQ(director->getVisibleOrigin(), Vec2(0, 0));
        EXPECT_NEAR(director->getScaleX(), c.scale, 1e-4);
        EXPECT_NEAR(director->getScaleY(), c.scale, 1e-4);
        const Rect vp = director->getViewportRect();
        EXPECT_NEAR(vp.origin.x, c.viewport.origin.x, 0.01);
        EXPECT_NEAR(vp.origin.y, c.viewport.origin.y, 0.01);
        EXPECT_NEAR(vp.size.width, c.viewport.size.width, 0.01);
        EXPECT_NEAR(vp.size.height, c.viewport.size.height, 0.01);
        // The design area's top-right corner is the viewport's top-right pixel (top-left origin).
        const Vec2 ui = director->convertToUI({c.design.width, c.design.height});
        EXPECT_NEAR(ui.x, vp.origin.x + vp.size.width, 0.01);
        // Turns the bottom-left viewport into a distance from the top: 768 - 42.67 - 682.67 gives
        // 42.67, the height of the upper bar.
        EXPECT_NEAR(ui.y, c.frame.height - vp.origin.y - vp.size.height, 0.01);
        // Going back must return the design corner, which holds only if both conversions use the
        // same scale and bar offsets.
        const Vec2 gl = director->convertToGL(ui);
        EXPECT_NEAR(gl.x, c.design.width, 0.01);
        EXPECT_NEAR(gl.y, c.design.height, 0.01);
    }
}

TEST_F(DirectorTest, ContentScaleFactorCountsTexturePixelsPerPoint) {
    director->setContentScaleFactor(2);
    EXPECT_EQ(director->getContentScaleFactor(), 2);
    // The factor leaves the size in points alone and only multiplies the size in pixels: 480 x 2
    // is 960.
    EXPECT_EQ(director->getWinSize(), (Size{480, 320}));
    EXPECT_EQ(director->getWinSizeInPixels(), (Size{960, 640}));
    director->setAnimationInterval(1.0 / 60);
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    // Nonsense sizes are refused rather than dividing by zero later.
    director->setDesignResolutionSize(0, 320);
    // Still the size from SetUp: a zero width leaves the previous design in force.
    EXPECT_EQ(director->getWinSize(), (Size{480, 320}));
}

} // namespace
