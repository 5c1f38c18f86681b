// Bar progress timers: which part of the sprite shows for a percentage, the progress
// actions over time, and the pixels of a bar that fills from the left.
#include "DesignSceneApp.h"
#include "GLSceneTest.h"
#include "TestPictures.h"
#include "scene_fixture.h"

#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/ProgressTimer.h"
#include "engine/TextureCache.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

using harness::solidSprite;

// The game's level bar: midpoint (0, 0), change rate (1, 0).
RefPtr<ProgressTimer> levelBar(Sprite* sprite) {
    RefPtr<ProgressTimer> bar = ProgressTimer::create(sprite);
    bar->setType(ProgressTimerType::Bar);
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate({1, 0});
    return bar;
}

class ProgressTest : public SceneFixture {
protected:
    void TearDown() override {
        TextureCache::getInstance()->removeAllTextures();
        SceneFixture::TearDown();
    }
};

TEST_F(ProgressTest, VisiblePartFollowsMidpointRateAndPercentage) {
    RefPtr<ProgressTimer> bar = levelBar(solidSprite("test:bar", 100, 20, {255, 0, 0, 255}));
    ASSERT_TRUE(bar);
    struct Case {
        Vec2 midpoint, rate;
        float percentage;
        Rect visible;
    } cases[] = {
        {{0, 0}, {1, 0}, 30, {0, 0, 0.3f, 1}}, // fills from the left
        {{0, 0}, {1, 0}, 0, {0, 0, 0, 1}},
        {{0, 0}, {1, 0}, 100, {0, 0, 1, 1}},
        {{1, 0}, {1, 0}, 25, {0.75f, 0, 0.25f, 1}},             // from the right
        {{0, 0}, {0, 1}, 40, {0, 0, 1, 0.4f}},                  // from the bottom
        {{0.5f, 0.5f}, {1, 1}, 50, {0.25f, 0.25f, 0.5f, 0.5f}}, // from the centre
        {{0.9f, 0}, {1, 0}, 40, {0.6f, 0, 0.4f, 1}},            // pushed back inside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percentage);
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percentage);
        const Rect f = bar->visibleFraction();
        EXPECT_NEAR(f.minX(), c.visible.minX(), 1e-5);
        EXPECT_NEAR(f.minY(), c.visible.minY(), 1e-5);
        EXPECT_NEAR(f.size.width, c.visible.size.width, 1e-5);
        EXPECT_NEAR(f.size.height, c.visible.size.height, 1e-5);
    }
    bar->setPercentage(140);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
    bar->setPercentage(-3);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 0);
}

TEST_F(ProgressTest, BarFromTheLeftDrawsTheLeftPartOfThePicture) {
    RefPtr<ProgressTimer> bar = levelBar(solidSprite("test:bar", 100, 20, {255, 0, 0, 255}));
    bar->setPosition(200, 100);
    bar->setPercentage(30);
    scene->addChild(bar);
    frames(1);
    const RenderQueue& q = director->getRenderQueue();
    ASSERT_EQ(q.quads().size(), 1u);
    const Quad& quad = q.quads().front();
    // A 100 x 20 point bar centred on (200, 100): x from 150 to 180, full height.
    EXPECT_FLOAT_EQ(quad.bl.pos.x, 150);
    EXPECT_FLOAT_EQ(quad.br.pos.x, 180);
    EXPECT_FLOAT_EQ(quad.bl.pos.y, 90);
    EXPECT_FLOAT_EQ(quad.tl.pos.y, 110);
    EXPECT_FLOAT_EQ(quad.bl.u, 0);
    EXPECT_NEAR(quad.br.u, 0.3f, 1e-6);
    bar->setPercentage(0);
    frames(1);
    EXPECT_TRUE(director->getRenderQueue().quads().empty());
}

TEST_F(ProgressTest, ProgressActionsRunThePercentageOverTime) {
    RefPtr<ProgressTimer> bar = levelBar(solidSprite("test:bar", 100, 20, {255, 0, 0, 255}));
    scene->addChild(bar);
    bar->setPercentage(100);
    // The level bar after a reward: 1.5 s from 20 to 80.
    bar->runAction(ProgressFromTo::create(1.5f, 20, 80));
    struct Step {
        float seconds;
        float percentage;
    } steps[] = {{0.25f, 30}, {0.5f, 50}, {0.75f, 80}, {0.5f, 80}};
    for (const Step& s : steps) {
        advance(s.seconds);
        EXPECT_NEAR(bar->getPercentage(), s.percentage, 1e-3);
    }
    EXPECT_EQ(bar->numberOfRunningActions(), 0u);

    // To: from wherever the bar is.
    bar->runAction(ProgressTo::create(1, 30));
    advance(0.5f);
    EXPECT_NEAR(bar->getPercentage(), 55, 1e-3);
    advance(0.5f);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 30);

    // Reversed from-to runs back; a level-up runs to 100, calls, waits and starts from 0.
    bar->runAction(ProgressFromTo::create(1, 10, 60)->reverse());
    advance(1);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 10);
    int levelUps = 0;
    bar->runAction(Sequence::create({ProgressFromTo::create(1.5f, 70, 100), CallFunc::create([&] { ++levelUps; }),
                                     DelayTime::create(1), ProgressFromTo::create(1.5f, 0, 40)}));
    advance(1.5f);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
    EXPECT_EQ(levelUps, 1);
    advance(1);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 0);
    advance(1.5f);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 40);
}

class BarApp : public harness::DesignSceneApp {
public:
    RefPtr<ProgressTimer> bar;

protected:
    void build(Scene* scene) override {
        // 200 x 40 pixels: a 100 x 20 point bar.
        bar = levelBar(solidSprite("test:levelbar", 200, 40, {0, 255, 0, 255}));
        bar->setPosition(240, 160);
        bar->setPercentage(25);
        scene->addChild(bar);
    }
};

using ProgressPixels = harness::GLSceneTest<BarApp>;

TEST_F(ProgressPixels, QuarterFullBarShowsItsLeftQuarter) {
    // The bar spans x 190..290; a quarter is 190..215.
    constexpr Color4B green{0, 255, 0, 255}, black{0, 0, 0, 255};
    EXPECT_EQ(h->pixelAt({192, 160}), green);
    EXPECT_EQ(h->pixelAt({213, 160}), green);
    EXPECT_EQ(h->pixelAt({217, 160}), black);
    EXPECT_EQ(h->pixelAt({288, 160}), black);
    app()->bar->setPercentage(100);
    h->step(1);
    EXPECT_EQ(h->pixelAt({288, 160}), green);
}

} // namespace
