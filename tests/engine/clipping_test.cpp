// Scissor clipping: the rectangle a clipping node hands the renderer, nesting, and the
// pixels inside and outside on the headless GL frame.
#include "DesignSceneApp.h"
#include "GLSceneTest.h"
#include "TestPictures.h"
#include "scene_fixture.h"

#include "engine/ClippingNode.h"
#include "engine/Sprite.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A sprite covering the whole 480 x 320 design area in one colour.
RefPtr<Sprite> fullScreen(const std::string& key, Color4B c) {
    RefPtr<Sprite> s = harness::solidSprite(key, 4, 4, c);
    s->setScale(480.0f / s->getContentSize().width, 320.0f / s->getContentSize().height);
    s->setPosition(240, 160);
    return s;
}

using ClippingTest = SceneFixture;

TEST_F(ClippingTest, RectangleFollowsTheNodeOrStaysInTheWorldAndNests) {
    RefPtr<ClippingNode> outer = ClippingNode::create({0, 0, 100, 50});
    outer->setPosition(50, 40);
    outer->setScale(2);
    outer->setAnchorPoint({0, 0});
    RefPtr<ClippingNode> inner = ClippingNode::create();
    inner->setClipRectInWorld({120, 60, 30, 30});
    inner->setScale(3); // a world rectangle ignores the node's transform
    outer->addChild(fullScreen("test:a", {255, 0, 0, 255}));
    inner->addChild(fullScreen("test:b", {0, 0, 255, 255}));
    outer->addChild(inner);
    scene->addChild(outer);
    frames(1);
    const auto& cmds = director->getRenderQueue().commands();
    std::vector<CommandType> kinds;
    for (const RenderCommand& c : cmds) {
        kinds.push_back(c.type);
    }
    using T = CommandType;
    ASSERT_EQ(kinds,
              (std::vector<T>{T::PushScissor, T::Quads, T::PushScissor, T::Quads, T::PopScissor, T::PopScissor}));
    EXPECT_EQ(cmds[0].rect, Rect(50, 40, 200, 100));
    EXPECT_EQ(cmds[2].rect, Rect(120, 60, 30, 30));

    // Switched off, it draws like a plain node.
    outer->setClippingEnabled(false);
    inner->setVisible(false);
    frames(1);
    ASSERT_EQ(director->getRenderQueue().commands().size(), 1u);
    EXPECT_EQ(director->getRenderQueue().commands()[0].type, CommandType::Quads);
}

class ClipApp : public harness::DesignSceneApp {
protected:
    void build(Scene* scene) override {
        // White inside 100..300 x 100..200; red only where 250..350 x 150..250 overlaps it.
        RefPtr<ClippingNode> outer = ClippingNode::create();
        outer->setClipRectInWorld({100, 100, 200, 100});
        outer->addChild(fullScreen("test:white", {255, 255, 255, 255}));
        RefPtr<ClippingNode> inner = ClippingNode::create({0, 0, 100, 100});
        inner->setAnchorPoint({0, 0});
        inner->setPosition(250, 150);
        RefPtr<Sprite> red = fullScreen("test:red", {255, 0, 0, 255});
        red->setPosition(-10, 10); // in the inner node's space: still covering everything
        red->setScale(red->getScaleX() * 3, red->getScaleY() * 3);
        inner->addChild(red);
        outer->addChild(inner);
        scene->addChild(outer);
        // Drawn after the clipped nodes: clipping must be over by then.
        RefPtr<Sprite> after = fullScreen("test:green", {0, 255, 0, 255});
        after->setScale(20.0f / after->getContentSize().width);
        after->setPosition(20, 20);
        scene->addChild(after);
    }
};

using ClippingPixels = harness::GLSceneTest<ClipApp>;

TEST_F(ClippingPixels, NestedScissorsDrawOnlyInsideAndLeaveTheRestUntouched) {
    constexpr Color4B white{255, 255, 255, 255}, red{255, 0, 0, 255}, black{0, 0, 0, 255}, green{0, 255, 0, 255};
    struct Probe {
        Vec2 at;
        Color4B want;
    } probes[] = {
        {{150, 150}, white}, {{101, 101}, white}, {{299, 101}, white}, // the outer rectangle
        {{275, 175}, red},   {{251, 151}, red},   {{299, 199}, red},   // the overlap
        {{275, 120}, white},                                           // outer only
        {{320, 175}, black}, {{275, 220}, black},                      // inner only: clipped by outer
        {{99, 150}, black},  {{150, 201}, black}, {{400, 300}, black}, // outside both
        {{20, 20}, green},                                             // drawn after the clipping
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << p.at.x << "," << p.at.y);
        EXPECT_EQ(h->pixelAt(p.at), p.want);
    }
}

} // namespace
