// Render textures on the headless GL frame: what is drawn stays, reads back upright, shows
// upright as a node, and the three blend cases the game masks, recolours and erases with.
#include "DesignSceneApp.h"
#include "GLSceneTest.h"
#include "TestPictures.h"

#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/RenderTexture.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

#include <gtest/gtest.h>

#include <functional>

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
