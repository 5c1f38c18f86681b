// Render textures on the headless GL frame: what is drawn stays, reads back upright, shows
// upright as a node, and the three blend cases the game masks, recolours and erases with.
#include "DesignSceneApp.h"
#include "GLSceneTest.h"
#include "TestPictures.h"

#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/RenderTexture.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr auto* picture = &harness::pictureSprite;

::testing::AssertionResult near(Color4B got, Color4B want, int tol = 2) {
    auto d = [](int a, int b) { return std::abs(a - b); };
    if (d(got.r, want.r) <= tol && d(got.g, want.g) <= tol && d(got.b, want.b) <= tol && d(got.a, want.a) <= tol) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ","
                                         << int(got.a) << ") want (" << int(want.r) << "," << int(want.g) << ","
                                         << int(want.b) << "," << int(want.a) << ")";
}

constexpr Color4B kRed{255, 0, 0, 255}, kWhite{255, 255, 255, 255}, kBlue{0, 0, 255, 255}, kClear{0, 0, 0, 0};

class RenderTextureTest : public harness::GLSceneTest<harness::DesignSceneApp> {
protected:
    // Draws `node` (placed in the texture's space) into a fresh 20 x 20 point texture.
    RefPtr<RenderTexture> drawn(Node* node) {
        RefPtr<RenderTexture> rt = RenderTexture::create(20, 20);
        rt->beginWithClear(0, 0, 0, 0);
        rt->visitNode(node);
        rt->end();
        return rt;
    }
};

TEST_F(RenderTextureTest, KeepsItsPictureAcrossFramesUprightInReadBackAndOnScreen) {
    // 40 x 40 pixels (20 x 20 points), the top-left quarter red.
    RefPtr<Sprite> marked =
        picture("test:marked", 40, 40, [](int x, int y) { return x < 20 && y < 20 ? kRed : kWhite; });
    marked->setPosition(10, 10);
    RefPtr<RenderTexture> rt = drawn(marked);
    ASSERT_TRUE(rt);
    rt->setPosition(240, 160);
    h->scene()->addChild(rt);
    for (int frame = 0; frame < 2; ++frame) {
        h->step(3);
        std::unique_ptr<Image> img = rt->newImage();
        ASSERT_TRUE(img);
        EXPECT_EQ(img->getWidth(), 40);
        EXPECT_EQ(img->getHeight(), 40);
        EXPECT_TRUE(near(img->pixelAt(5, 5), kRed));
        EXPECT_TRUE(near(img->pixelAt(35, 5), kWhite));
        EXPECT_TRUE(near(img->pixelAt(5, 35), kWhite));
        // The node shows it the same way up: the red quarter at the top left of 230..250 x 150..170.
        EXPECT_TRUE(near(h->pixelAt({233, 167}), kRed));
        EXPECT_TRUE(near(h->pixelAt({247, 167}), kWhite));
        EXPECT_TRUE(near(h->pixelAt({233, 153}), kWhite));
    }
    // Drawing more over it keeps what is there.
    RefPtr<Sprite> dot = picture("test:dot", 4, 4, [](int, int) { return kBlue; });
    dot->setPosition(19, 1); // bottom-right corner
    rt->begin();
    rt->visitNode(dot);
    rt->end();
    std::unique_ptr<Image> img = rt->newImage();
    EXPECT_TRUE(near(img->pixelAt(39, 39), kBlue));
    EXPECT_TRUE(near(img->pixelAt(5, 5), kRed));
}

// The node draws only where something was put into the picture (blended, every pixel of it
// costs on screen): each case draws into an empty 20 x 20 point (40 x 40 pixel) texture and
// names the pixels that may hold anything; the node then queues one quad over them and a
// pixel of margin, or nothing at all.
TEST_F(RenderTextureTest, ShowsOnlyThePartAnythingWasDrawnInto) {
    using Box = RenderTexture::PixelBox;
    auto dot = [](float x, float y) {
        RefPtr<Sprite> s = picture("test:dot", 4, 4, [](int, int) { return kBlue; });
        s->setPosition(x, y);
        return s;
    };
    auto eraser = [&](float x, float y) {
        RefPtr<Sprite> s = dot(x, y);
        s->setBlendFunc({BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha});
        return s;
    };
    auto draw = [](RenderTexture& rt, std::vector<RefPtr<Node>> nodes) {
        rt.begin();
        for (const RefPtr<Node>& n : nodes) rt.visitNode(n.get());
        rt.end();
    };
    struct Case {
        const char* what;
        std::function<void(RenderTexture&)> paint;
        Box drawn;
    };
    const std::vector<Case> cases = {
        {"nothing yet", [](RenderTexture&) {}, {}},
        {"a dot in the bottom-right corner", [&](RenderTexture& rt) { draw(rt, {dot(19, 1)}); }, {36, 0, 40, 4}},
        {"a dot off the pixel grid covers every pixel it touches",
         [&](RenderTexture& rt) { draw(rt, {dot(5.3f, 7.8f)}); },
         {8, 13, 13, 18}},
        {"two dots apart, in two passes",
         [&](RenderTexture& rt) {
             draw(rt, {dot(2, 2)});
             draw(rt, {dot(15, 10)});
         },
         {2, 2, 32, 22}},
        {"an eraser puts nothing where nothing was", [&](RenderTexture& rt) { draw(rt, {eraser(10, 10)}); }, {}},
        {"an eraser over a dot",
         [&](RenderTexture& rt) {
             draw(rt, {dot(2, 2)});
             draw(rt, {eraser(15, 15)});
         },
         {2, 2, 6, 6}},
        {"a dot under a clip: only what the clip lets through",
         [&](RenderTexture& rt) {
             RefPtr<ClippingNode> clip = ClippingNode::create(Rect(0, 0, 10, 20));
             clip->addChild(dot(10, 10));
             draw(rt, {clip});
         },
         {18, 18, 20, 22}},
        {"cleared to a colour: all of it", [](RenderTexture& rt) { rt.clear(0, 0, 0, 0.5f); }, {0, 0, 40, 40}},
        {"a dot, then cleared to nothing",
         [&](RenderTexture& rt) {
             draw(rt, {dot(2, 2)});
             rt.clear(0, 0, 0, 0);
         },
         {}},
        {"a dot, then a pass that starts cleared and draws another",
         [&](RenderTexture& rt) {
             draw(rt, {dot(2, 2)});
             rt.beginWithClear(0, 0, 0, 0);
             RefPtr<Sprite> other = dot(10, 10);
             rt.visitNode(other.get());
             rt.end();
         },
         {18, 18, 22, 22}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<RenderTexture> rt = RenderTexture::create(20, 20);
        ASSERT_TRUE(rt);
        c.paint(*rt);
        EXPECT_EQ(rt->drawnPixels(), c.drawn) << rt->drawnPixels().x0 << "," << rt->drawnPixels().y0 << " "
                                              << rt->drawnPixels().x1 << "," << rt->drawnPixels().y1;
        // The node at the origin: its queued quads in pixels of the texture.
        rt->setPosition(10, 10);
        RenderQueue queue;
        rt->visit(queue, AffineTransform::identity());
        if (c.drawn.empty()) {
            EXPECT_TRUE(queue.quads().empty());
            continue;
        }
        ASSERT_EQ(queue.quads().size(), 1u);
        const Quad& q = queue.quads()[0];
        const Box want{std::max(0, c.drawn.x0 - 1), std::max(0, c.drawn.y0 - 1), std::min(40, c.drawn.x1 + 1),
                       std::min(40, c.drawn.y1 + 1)};
        const Box got{int(std::lround(q.bl.pos.x * 2)), int(std::lround(q.bl.pos.y * 2)),
                      int(std::lround(q.tr.pos.x * 2)), int(std::lround(q.tr.pos.y * 2))};
        EXPECT_EQ(got, want) << got.x0 << "," << got.y0 << " " << got.x1 << "," << got.y1;
    }
}

TEST_F(RenderTextureTest, APartlyDrawnPictureShowsInItsPlaceOnScreen) {
    // A blue dot up on the left and a red one down on the right, nothing around them.
    RefPtr<RenderTexture> rt = RenderTexture::create(20, 20);
    ASSERT_TRUE(rt);
    RefPtr<Sprite> blue = picture("test:blue", 4, 4, [](int, int) { return kBlue; });
    RefPtr<Sprite> red = picture("test:red", 4, 4, [](int, int) { return kRed; });
    blue->setPosition(7, 13);
    red->setPosition(13, 7);
    rt->beginWithClear(0, 0, 0, 0);
    rt->visitNode(blue.get());
    rt->visitNode(red.get());
    rt->end();
    h->step(1);
    const Color4B background = h->pixelAt({240, 160});
    rt->setPosition(240, 160);
    h->scene()->addChild(rt);
    h->step(1);
    // The node spans 230..250 x 150..170.
    EXPECT_TRUE(near(h->pixelAt({237, 163}), kBlue));
    EXPECT_TRUE(near(h->pixelAt({243, 157}), kRed));
    for (Vec2 empty : {Vec2{240, 160}, Vec2{243, 163}, Vec2{237, 157}, Vec2{231, 151}, Vec2{249, 169}}) {
        EXPECT_TRUE(near(h->pixelAt(empty), background)) << empty.x << "," << empty.y;
    }
}

TEST_F(RenderTextureTest, ALimitOnTheShownAreaCropsTheNodeNotThePicture) {
    RefPtr<RenderTexture> rt = RenderTexture::create(20, 20);
    ASSERT_TRUE(rt);
    // Pixels 18..22 both ways.
    RefPtr<Sprite> dot = picture("test:dot", 4, 4, [](int, int) { return kBlue; });
    dot->setPosition(10, 10);
    auto shownPixels = [&] {
        rt->setPosition(10, 10);
        RenderQueue queue;
        rt->visit(queue, AffineTransform::identity());
        if (queue.quads().size() != 1) return RenderTexture::PixelBox{};
        const Quad& q = queue.quads()[0];
        return RenderTexture::PixelBox{int(std::lround(q.bl.pos.x * 2)), int(std::lround(q.bl.pos.y * 2)),
                                       int(std::lround(q.tr.pos.x * 2)), int(std::lround(q.tr.pos.y * 2))};
    };
    // Rounded out to whole pixels: 0..20.4 points shows pixels up to 21.
    rt->limitShownArea(Rect(0, 0, 10.2f, 20));
    rt->beginWithClear(0, 0, 0, 0);
    rt->visitNode(dot.get());
    rt->end();
    EXPECT_EQ(shownPixels(), (RenderTexture::PixelBox{17, 17, 21, 23}));
    // The picture itself is whole.
    std::unique_ptr<Image> img = rt->newImage();
    ASSERT_TRUE(img);
    EXPECT_TRUE(near(img->pixelAt(21, 20), kBlue));
    // Outside the limit altogether: nothing is queued.
    rt->limitShownArea(Rect(15, 15, 5, 5));
    EXPECT_EQ(shownPixels(), (RenderTexture::PixelBox{}));
    rt->showWholePicture();
    EXPECT_EQ(shownPixels(), (RenderTexture::PixelBox{17, 17, 23, 23}));
}

TEST_F(RenderTextureTest, MaskingKeepsTheMasksAlpha) {
    // The mask: opaque on the left third, half-transparent in the middle, clear on the right.
    RefPtr<Sprite> mask = picture("test:mask", 40, 40, [](int x, int) {
        return x < 13 ? kWhite : x < 26 ? Color4B{255, 255, 255, 128} : kClear;
    });
    RefPtr<Sprite> content = picture("test:content", 40, 40, [](int, int) { return kBlue; });
    mask->setBlendFunc({BlendFactor::One, BlendFactor::Zero});
    content->setBlendFunc({BlendFactor::DstAlpha, BlendFactor::Zero});
    RefPtr<Node> both = Node::create();
    for (Sprite* s : {mask.get(), content.get()}) {
        s->setPosition(10, 10);
        both->addChild(s);
    }
    std::unique_ptr<Image> img = drawn(both)->newImage();
    ASSERT_TRUE(img);
    EXPECT_TRUE(near(img->pixelAt(5, 20), kBlue));
    EXPECT_TRUE(near(img->pixelAt(20, 20), {0, 0, 128, 128})); // premultiplied
    EXPECT_TRUE(near(img->pixelAt(35, 20), kClear));
}

TEST_F(RenderTextureTest, ErasingClearsOnlyWhereTheBrushDraws) {
    RefPtr<RenderTexture> rt = RenderTexture::create(20, 20);
    rt->clear(1, 0, 0, 1);
    // A 10 x 10 point brush, opaque in its middle, over the bottom-left quarter.
    RefPtr<Sprite> brush = picture("test:brush", 20, 20,
                                   [](int x, int y) { return x >= 4 && x < 16 && y >= 4 && y < 16 ? kWhite : kClear; });
    brush->setBlendFunc({BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha});
    brush->setPosition(5, 5);
    rt->begin();
    rt->visitNode(brush);
    rt->end();
    std::unique_ptr<Image> img = rt->newImage();
    ASSERT_TRUE(img);
    EXPECT_TRUE(near(img->pixelAt(10, 30), kClear));
    EXPECT_TRUE(near(img->pixelAt(2, 38), kRed)); // the brush's clear rim leaves it alone
    EXPECT_TRUE(near(img->pixelAt(30, 10), kRed));
    EXPECT_TRUE(near(img->pixelAt(30, 30), kRed));
}

TEST_F(RenderTextureTest, RecolouringThroughReadBackKeepsAlpha) {
    RefPtr<Sprite> ghost = picture("test:ghost", 40, 40, [](int x, int) {
        return x < 20 ? Color4B{200, 50, 50, 128} : kClear;
    });
    ghost->setPosition(10, 10);
    std::unique_ptr<Image> img = drawn(ghost)->newImage();
    ASSERT_TRUE(img);
    EXPECT_TRUE(img->isPremultiplied());
    EXPECT_NEAR(img->pixelAt(10, 10).a, 128, 1);
    // Every pixel with some alpha gets the new colour: a silhouette.
    img->unpremultiply();
    std::vector<uint8_t>& px = img->getData();
    for (size_t i = 0; i < px.size(); i += 4) {
        if (px[i + 3] != 0) {
            px[i] = 0;
            px[i + 1] = 255;
            px[i + 2] = 0;
        }
    }
    Image raw;
    ASSERT_TRUE(raw.initWithRawData(px.data(), img->getWidth(), img->getHeight()));
    RefPtr<Texture> tex = Texture::createWithImage(raw);
    RefPtr<Sprite> silhouette = Sprite::createWithTexture(tex);
    ASSERT_TRUE(silhouette);
    silhouette->setPosition(10, 10);
    std::unique_ptr<Image> back = drawn(silhouette)->newImage();
    EXPECT_TRUE(near(back->pixelAt(10, 10), {0, 128, 0, 128}));
    EXPECT_TRUE(near(back->pixelAt(30, 10), kClear));
}

} // namespace
