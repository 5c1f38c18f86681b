// The frame-rate readout: averages over half-second windows of the frame clock, its place in
// the corner of the visible area over the running scene, and real pixels there only while the
// switch is on.
#include "AppHarness.h"
#include "DesignSceneApp.h"
#include "GLSceneTest.h"
#include "TestPictures.h"
#include "scene_fixture.h"

#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/StatsDisplay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace engine;

namespace {

// The number after `key` in the readout; NaN when the line is missing or shows "--".
double valueOf(const std::string& text, const std::string& key) {
    const size_t at = text.find(key + " ");
    if (at == std::string::npos) {
        return std::nan("");
    }
    const char* start = text.c_str() + at + key.size() + 1;
    char* end = nullptr;
    const double v = std::strtod(start, &end);
    return end == start ? std::nan("") : v;
}

RefPtr<Sprite> solid(const std::string& key, Color4B c, Vec2 at, float size) {
    RefPtr<Sprite> s = harness::solidSprite(key, 4, 4, c);
    s->setScale(size / s->getContentSize().width);
    s->setPosition(at);
    return s;
}

Rect boundsOf(const RenderQueue& queue, size_t firstQuad) {
    const auto& quads = queue.quads();
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (size_t i = firstQuad; i < quads.size(); ++i) {
        minX = std::min(minX, quads[i].bl.pos.x);
        minY = std::min(minY, quads[i].bl.pos.y);
        maxX = std::max(maxX, quads[i].tr.pos.x);
        maxY = std::max(maxY, quads[i].tr.pos.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

using StatsDisplayTest = SceneFixture;

TEST_F(StatsDisplayTest, ReadsTheFrameRateOfTheClockAveragedOverHalfSecondWindows) {
    struct Case {
        float dt;
        double fps;
    } cases[] = {{1.0f / 60, 60}, {1.0f / 30, 30}, {1.0f / 24, 24}, {0.1f, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dt " << c.dt);
        director->setDisplayStats(false);
        director->setDisplayStats(true);
        director->mainLoop(c.dt);
        StatsDisplay* stats = director->getStatsDisplay();
        ASSERT_NE(stats, nullptr);
        EXPECT_FALSE(stats->hasMeasurement());
        EXPECT_NE(stats->getText().find("fps --"), std::string::npos) << stats->getText();

        // The first window closes once half a second has passed, not before.
        const int perWindow = int(std::lround(StatsDisplay::kWindowSeconds / c.dt));
        for (int i = 1; i < perWindow - 1; ++i) {
            director->mainLoop(c.dt);
        }
        EXPECT_FALSE(stats->hasMeasurement());
        director->mainLoop(c.dt);
        ASSERT_TRUE(stats->hasMeasurement());
        EXPECT_NEAR(valueOf(stats->getText(), "fps"), c.fps, 0.05) << stats->getText();
        EXPECT_NEAR(stats->getFramesPerSecond(), c.fps, 0.05);

        // Between window ends the text stands still.
        const std::string shown = stats->getText();
        for (int i = 1; i < perWindow; ++i) {
            director->mainLoop(c.dt);
            ASSERT_EQ(stats->getText(), shown) << "frame " << i << " of the second window";
        }
        const double spf = valueOf(shown, "spf");
        EXPECT_GE(spf, 0);
        EXPECT_LT(spf, 1);
        EXPECT_EQ(valueOf(shown, "draws"), 0); // the empty scene draws nothing of its own
    }
}

TEST_F(StatsDisplayTest, FollowsARateChangeWithinAWindowAndCountsTheScenesDrawCalls) {
    scene->addChild(solid("stats:red", {255, 0, 0, 255}, {240, 160}, 100));
    scene->addChild(solid("stats:blue", {0, 0, 255, 255}, {300, 200}, 50));
    director->setDisplayStats(true);
    advance(1);
    StatsDisplay* stats = director->getStatsDisplay();
    ASSERT_NE(stats, nullptr);
    EXPECT_NEAR(valueOf(stats->getText(), "fps"), 60, 0.05);
    EXPECT_EQ(valueOf(stats->getText(), "draws"), 2) << stats->getText();

    // A slow patch: 20 frames a second for a whole window reads 20.
    for (int i = 0; i < 10; ++i) {
        director->mainLoop(0.05f);
    }
    EXPECT_NEAR(valueOf(stats->getText(), "fps"), 20, 0.05) << stats->getText();
    // Half of a window fast, half slow: the average of the frames counted, not of the rates.
    for (int i = 0; i < 15; ++i) {
        director->mainLoop(kStep);
    }
    for (int i = 0; i < 5; ++i) {
        director->mainLoop(0.05f);
    }
    EXPECT_NEAR(valueOf(stats->getText(), "fps"), 20 / 0.5, 0.05) << stats->getText();
}

TEST_F(StatsDisplayTest, DrawnLastInTheBottomLeftCornerOfTheVisibleAreaAndOnlyWhileSwitchedOn) {
    scene->addChild(solid("stats:red", {255, 0, 0, 255}, {240, 160}, 100));
    EXPECT_FALSE(director->isDisplayStats());
    frames(1);
    const size_t sceneCommands = director->getRenderQueue().commands().size();
    const size_t sceneQuads = director->getRenderQueue().quads().size();
    const Texture* sceneTexture = director->getRenderQueue().commands().at(0).texture;
    EXPECT_EQ(director->getStatsDisplay(), nullptr);

    // A frame wider than the design area under no-border policy crops the sides: the
    // readout moves in to stay on screen.
    director->setFrameSize({480, 400});
    director->setDesignResolutionSize(480, 320, ResolutionPolicy::NoBorder);
    const Vec2 origin = director->getVisibleOrigin();
    ASSERT_GT(origin.x, 0);
    director->setDisplayStats(true);
    advance(0.5f);
    const RenderQueue& queue = director->getRenderQueue();
    ASSERT_GT(queue.commands().size(), sceneCommands);
    // The scene first, untouched; then the backing and the glyphs.
    EXPECT_EQ(queue.commands()[0].texture, sceneTexture);
    EXPECT_EQ(queue.commands()[sceneCommands].texture, nullptr);
    const Rect readout = boundsOf(queue, sceneQuads);
    EXPECT_FLOAT_EQ(readout.origin.x, origin.x);
    EXPECT_FLOAT_EQ(readout.origin.y, origin.y);
    EXPECT_GT(readout.size.width, 20);
    EXPECT_GT(readout.size.height, 20);
    EXPECT_LT(readout.size.width, 120); // a small readout, not a banner
    EXPECT_LT(readout.size.height, 60);

    director->setDisplayStats(false);
    frames(1);
    EXPECT_EQ(director->getStatsDisplay(), nullptr);
    EXPECT_EQ(director->getRenderQueue().commands().size(), sceneCommands);
    EXPECT_EQ(director->getRenderQueue().quads().size(), sceneQuads);

    // Back on: a fresh measurement, not the old window's numbers.
    director->setDisplayStats(true);
    frames(1);
    ASSERT_NE(director->getStatsDisplay(), nullptr);
    EXPECT_FALSE(director->getStatsDisplay()->hasMeasurement());
}

class RedApp : public harness::DesignSceneApp {
protected:
    void build(Scene* scene) override { scene->addChild(solid("stats:screen", {255, 0, 0, 255}, {240, 160}, 480)); }
};

struct CornerPixels {
    int white = 0;  // glyph pixels
    int shaded = 0; // the scene darkened by the backing
    int red = 0;    // the scene as it is
    int total = 0;
};

// The 80 x 50 point bottom-left corner of a 960 x 640 frame (2 pixels a point).
CornerPixels corner(const Image& shot) {
    CornerPixels n;
    for (int y = shot.getHeight() - 100; y < shot.getHeight(); ++y) {
        for (int x = 0; x < 160; ++x) {
            const Color4B p = shot.pixelAt(x, y);
            ++n.total;
            if (p.r > 200 && p.g > 200 && p.b > 200) {
                ++n.white;
            } else if (p == Color4B{255, 0, 0, 255}) {
                ++n.red;
            } else if (p.r < 160 && p.g < 60 && p.b < 60) {
                ++n.shaded;
            }
        }
    }
    return n;
}

using StatsDisplayPixels = harness::GLSceneTest<RedApp>;

TEST_F(StatsDisplayPixels, TextOverTheSceneInTheCornerWhenOnAndTheSceneAloneWhenOff) {
    const CornerPixels off = corner(h->screenshot());
    EXPECT_EQ(off.red, off.total);

    Director::getInstance()->setDisplayStats(true);
    h->advance(1);
    const Image shot = h->screenshot();
    const CornerPixels on = corner(shot);
    EXPECT_GT(on.white, 100) << "no legible text";
    EXPECT_GT(on.shaded, 500) << "no backing";
    EXPECT_GT(on.red, 0) << "the readout covers the whole corner";
    // Only the corner: the rest of the frame is the scene.
    EXPECT_EQ(h->pixelAt({240, 160}), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(h->pixelAt({470, 310}), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(h->pixelAt({200, 10}), (Color4B{255, 0, 0, 255}));

    Director::getInstance()->setDisplayStats(false);
    h->step(1);
    const CornerPixels offAgain = corner(h->screenshot());
    EXPECT_EQ(offAgain.red, offAgain.total);
}

} // namespace
