// Real pixels from the GLES2 backend on a headless context: what the queue says is what
// lands in the frame.
#include "engine/GLES2Backend.h"
#include "engine/HeadlessGLContext.h"
#include "engine/Image.h"
#include "engine/RenderQueue.h"
#include "engine/RenderTarget.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

using namespace engine;

namespace {

constexpr int kW = 64;
constexpr int kH = 32;

Quad rectQuad(Rect r, Color4B c, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
    Quad q;
    q.bl = {{r.minX(), r.minY()}, c, u0, v1};
    q.br = {{r.maxX(), r.minY()}, c, u1, v1};
    q.tl = {{r.minX(), r.maxY()}, c, u0, v0};
    q.tr = {{r.maxX(), r.maxY()}, c, u1, v0};
    return q;
}

// A 2 x 2 picture, top row red and green, bottom row blue and half-transparent white.
RefPtr<Texture> checkerTexture() {
    const uint8_t px[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    Image img;
    img.initWithRawData(px, 2, 2, false);
    RefPtr<Texture> t = Texture::createWithImage(img);
    t->setAliasTexParameters();
    return t;
}

// One opaque white texel: a quad of it in a colour draws that colour, as a textured draw.
RefPtr<Texture> whiteTexture() {
    Image img;
    img.initWithPixelFunction(1, 1, true, [](int, int) { return Color4B{255, 255, 255, 255}; });
    return Texture::createWithImage(img);
}

class GLES2BackendTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_context = HeadlessGLContext::create(kW, kH); }
    static void TearDownTestSuite() { s_context.reset(); }

    void SetUp() override {
        ASSERT_NE(s_context, nullptr) << "no headless EGL context";
        s_context->makeCurrent();
        s_context->resize(kW, kH);
        m_backend = std::make_unique<GLES2Backend>(*s_context);
        ASSERT_TRUE(m_backend->isValid());
        m_backend->clearTarget({0, 0, 0, 1});
    }

    // World = frame pixels, so positions in a test read as pixels.
    Image draw(const RenderQueue& q) {
        m_backend->drawQueue(q, Rect(0, 0, kW, kH), Rect(0, 0, kW, kH));
        Image out;
        EXPECT_TRUE(m_backend->readPixels(out));
        return out;
    }

    // The target cleared to `ground`, then `q` on a world of w x h pixels.
    Image drawOn(const RenderQueue& q, int w, int h, const Color4F& ground) {
        m_backend->clearTarget(ground);
        m_backend->drawQueue(q, Rect(0, 0, float(w), float(h)), Rect(0, 0, float(w), float(h)));
        Image out;
        EXPECT_TRUE(m_backend->readPixels(out));
        return out;
    }

    static inline std::unique_ptr<HeadlessGLContext> s_context;
    std::unique_ptr<GLES2Backend> m_backend;
};

::testing::AssertionResult near(Color4B got, Color4B want, int tol = 2) {
    auto d = [](int a, int b) { return a > b ? a - b : b - a; };
    if (d(got.r, want.r) <= tol && d(got.g, want.g) <= tol && d(got.b, want.b) <= tol && d(got.a, want.a) <= tol) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ","
                                         << int(got.a) << ") want (" << int(want.r) << "," << int(want.g) << ","
                                         << int(want.b) << "," << int(want.a) << ")";
}

} // namespace

TEST_F(GLES2BackendTest, UntexturedQuadLandsWhereTheWorldRectSaysAndImagesAreUpright) {
    RenderQueue q;
    // Bottom-left 16 x 8 block in world coordinates (y up).
    q.addQuad(nullptr, BlendFunc::alphaPremultiplied(), rectQuad({0, 0, 16, 8}, {255, 0, 0, 255}));
    Image img = draw(q);
    ASSERT_EQ(img.getWidth(), kW);
    ASSERT_EQ(img.getHeight(), kH);
    // Image rows count from the top, so world y in [0, 8) is image rows [24, 32).
    EXPECT_TRUE(near(img.pixelAt(2, kH - 2), {255, 0, 0, 255}));
    EXPECT_TRUE(near(img.pixelAt(15, kH - 8), {255, 0, 0, 255}));
    EXPECT_TRUE(near(img.pixelAt(16, kH - 2), {0, 0, 0, 255}));
    EXPECT_TRUE(near(img.pixelAt(2, kH - 9), {0, 0, 0, 255}));
    EXPECT_TRUE(near(img.pixelAt(2, 2), {0, 0, 0, 255}));
}

TEST_F(GLES2BackendTest, WorldRectScalesOntoTheViewport) {
    RenderQueue q;
    q.addQuad(nullptr, BlendFunc::alphaPremultiplied(), rectQuad({8, 4, 8, 4}, {0, 255, 0, 255}));
    // World 32 x 16 points shown on 64 x 32 pixels: the quad covers pixels x [16, 32), y [8, 16).
    m_backend->drawQueue(q, Rect(0, 0, 32, 16), Rect(0, 0, kW, kH));
    Image img;
    ASSERT_TRUE(m_backend->readPixels(img));
    EXPECT_TRUE(near(img.pixelAt(16, kH - 9), {0, 255, 0, 255}));
    EXPECT_TRUE(near(img.pixelAt(31, kH - 16), {0, 255, 0, 255}));
    EXPECT_TRUE(near(img.pixelAt(15, kH - 9), {0, 0, 0, 255}));
    EXPECT_TRUE(near(img.pixelAt(32, kH - 9), {0, 0, 0, 255}));
}

TEST_F(GLES2BackendTest, TextureTexelsAndPremultipliedAlphaBlendOverTheBackground) {
    m_backend->clearTarget({0, 0, 1, 1});
    RefPtr<Texture> tex = checkerTexture();
    RenderQueue q;
    q.addQuad(tex.get(), BlendFunc::alphaPremultiplied(), rectQuad({0, 0, 32, 32}, {255, 255, 255, 255}));
    Image img = draw(q);
    EXPECT_TRUE(near(img.pixelAt(8, 8), {255, 0, 0, 255}));  // top-left texel
    EXPECT_TRUE(near(img.pixelAt(24, 8), {0, 255, 0, 255})); // top-right
    EXPECT_TRUE(near(img.pixelAt(8, 24), {0, 0, 255, 255})); // bottom-left
    // Half-transparent white over blue: 128 + (1 - 128/255) * 0 for red, blue stays high.
    EXPECT_TRUE(near(img.pixelAt(24, 24), {128, 128, 255, 255}, 3));
}

TEST_F(GLES2BackendTest, VertexColourTintsAndFadesAndBlendModesDiffer) {
    m_backend->clearTarget({0.5f, 0.5f, 0.5f, 1});
    RenderQueue q;
    // Opacity 50% white, premultiplied: (128,128,128,128) over grey stays about grey-plus-half.
    q.addQuad(nullptr, BlendFunc::alphaPremultiplied(), rectQuad({0, 0, 16, 32}, {128, 0, 0, 128}));
    // Additive red on the next strip brightens red only.
    q.addQuad(nullptr, BlendFunc::additive(), rectQuad({16, 0, 16, 32}, {255, 0, 0, 255}));
    // Blending off replaces the pixel, alpha and all.
    q.addQuad(nullptr, BlendFunc::disable(), rectQuad({32, 0, 16, 32}, {10, 20, 30, 40}));
    EXPECT_EQ(q.drawCallCount(), 3u);
    Image img = draw(q);
    EXPECT_TRUE(near(img.pixelAt(8, 16), {192, 64, 64, 255}, 3));
    EXPECT_TRUE(near(img.pixelAt(24, 16), {255, 128, 128, 255}, 3));
    EXPECT_TRUE(near(img.pixelAt(40, 16), {10, 20, 30, 40}));
    EXPECT_TRUE(near(img.pixelAt(56, 16), {128, 128, 128, 255}, 1));
}

TEST_F(GLES2BackendTest, NestedScissorsIntersectAndPopRestores) {
    RenderQueue q;
    q.pushScissor({0, 0, 32, 32});
    q.pushScissor({16, 0, 32, 16});
    // Only x [16, 32), y [0, 16) of this full-frame quad may show.
    q.addQuad(nullptr, BlendFunc::disable(), rectQuad({0, 0, kW, kH}, {255, 0, 0, 255}));
    q.popScissor();
    // Back to the outer clip: x [0, 32) of the top strip.
    q.addQuad(nullptr, BlendFunc::disable(), rectQuad({0, 24, kW, 8}, {0, 255, 0, 255}));
    q.popScissor();
    Image img = draw(q);
    EXPECT_TRUE(near(img.pixelAt(20, kH - 4), {255, 0, 0, 255}));
    EXPECT_TRUE(near(img.pixelAt(10, kH - 4), {0, 0, 0, 255}));
    EXPECT_TRUE(near(img.pixelAt(40, kH - 4), {0, 0, 0, 255}));
    EXPECT_TRUE(near(img.pixelAt(20, kH - 20), {0, 0, 0, 255}));
    EXPECT_TRUE(near(img.pixelAt(4, 2), {0, 255, 0, 255}));
    EXPECT_TRUE(near(img.pixelAt(40, 2), {0, 0, 0, 255}));
}

// A long run with a quad reaching past the frame is drawn in pieces (so the quads inside the
// frame need no clipping in the driver): every quad still lands, in the queue's order.
TEST_F(GLES2BackendTest, ALongRunWithAQuadPastTheFrameDrawsEveryQuadInOrder) {
    const Color4B blue{0, 0, 255, 255}, red{255, 0, 0, 255}, green{0, 255, 0, 255}, white{255, 255, 255, 255};
    // Tinted white texels, not flat colours: the plan would cut a flat stripe to the frame.
    RefPtr<Texture> tex = whiteTexture();
    RenderQueue q;
    // 40 quads inside: a blue bar the stripe will cross, then white cells along the bottom row.
    q.addQuad(tex.get(), BlendFunc::disable(), rectQuad({6, 9, 1, 4}, blue));
    for (int i = 1; i < 40; ++i) {
        q.addQuad(tex.get(), BlendFunc::disable(), rectQuad({float(i), 0, 1, 1}, white));
    }
    // A red stripe reaching past both sides of the frame.
    q.addQuad(tex.get(), BlendFunc::disable(), rectQuad({-10, 10, 84, 2}, red));
    // 59 quads inside again: a green cell on the stripe, then white cells along the top row.
    q.addQuad(tex.get(), BlendFunc::disable(), rectQuad({5, 10, 1, 1}, green));
    for (int i = 1; i < 59; ++i) {
        q.addQuad(tex.get(), BlendFunc::disable(), rectQuad({float(i), kH - 1, 1, 1}, white));
    }
    ASSERT_EQ(q.drawCallCount(), 1u);
    Image img = draw(q);
    auto at = [&](int x, int y) { return img.pixelAt(x, kH - 1 - y); };
    EXPECT_EQ(m_backend->currentFrameDrawCalls(), 3u);
    EXPECT_TRUE(near(at(6, 9), blue, 0));
    EXPECT_TRUE(near(at(6, 10), red, 0));   // the stripe over the earlier bar
    EXPECT_TRUE(near(at(5, 10), green, 0)); // the later cell over the stripe
    EXPECT_TRUE(near(at(0, 11), red, 0));
    EXPECT_TRUE(near(at(kW - 1, 11), red, 0));
    EXPECT_TRUE(near(at(1, 0), white, 0));
    EXPECT_TRUE(near(at(39, 0), white, 0));
    EXPECT_TRUE(near(at(40, 0), {0, 0, 0, 255}, 0));
    EXPECT_TRUE(near(at(1, kH - 1), white, 0));
    EXPECT_TRUE(near(at(58, kH - 1), white, 0));
    EXPECT_TRUE(near(at(59, kH - 1), {0, 0, 0, 255}, 0));
}

TEST_F(GLES2BackendTest, ClearCommandIgnoresTheClipAndFillsTheTarget) {
    RenderQueue q;
    q.pushScissor({0, 0, 4, 4});
    q.clear({0, 1, 0, 1});
    q.popScissor();
    Image img = draw(q);
    EXPECT_TRUE(near(img.pixelAt(60, 2), {0, 255, 0, 255}));
}

TEST_F(GLES2BackendTest, RenderTargetDrawsOffscreenAndItsTextureShowsUpright) {
    RefPtr<RenderTarget> target = RenderTarget::create(8, 8);
    ASSERT_NE(target, nullptr);
    m_backend->bindTarget(target.get());
    EXPECT_EQ(m_backend->targetPixels(), Size(8, 8));
    m_backend->clearTarget({0, 0, 0, 0});
    RenderQueue inner;
    // Top half red in the target's own world (y up).
    inner.addQuad(nullptr, BlendFunc::disable(), rectQuad({0, 4, 8, 4}, {255, 0, 0, 255}));
    m_backend->drawQueue(inner, Rect(0, 0, 8, 8), Rect(0, 0, 8, 8));
    Image offscreen;
    ASSERT_TRUE(m_backend->readPixels(offscreen));
    EXPECT_TRUE(near(offscreen.pixelAt(4, 1), {255, 0, 0, 255}));
    EXPECT_TRUE(near(offscreen.pixelAt(4, 6), {0, 0, 0, 0}));

    m_backend->bindTarget(nullptr);
    EXPECT_EQ(m_backend->targetPixels(), Size(kW, kH));
    // A render-target texture's v = 0 is its bottom row.
    Texture* tex = target->getTexture();
    ASSERT_TRUE(tex->isOriginBottomLeft());
    RenderQueue outer;
    outer.addQuad(tex, BlendFunc::alphaPremultiplied(), rectQuad({0, 0, 32, 32}, {255, 255, 255, 255}, 0, 1, 1, 0));
    Image img = draw(outer);
    EXPECT_TRUE(near(img.pixelAt(16, 4), {255, 0, 0, 255}));
    EXPECT_TRUE(near(img.pixelAt(16, 28), {0, 0, 0, 255}));
}

TEST_F(GLES2BackendTest, OneDrawCallPerCommandCountedPerFrame) {
    RefPtr<Texture> a = checkerTexture();
    RefPtr<Texture> b = checkerTexture();
    RenderQueue q;
    for (int i = 0; i < 5; ++i) {
        q.addQuad(a.get(), BlendFunc::alphaPremultiplied(), rectQuad({float(i), 0, 1, 1}, {255, 255, 255, 255}));
    }
    // The last `a` goes over `b`, so it cannot join the first run.
    q.addQuad(b.get(), BlendFunc::alphaPremultiplied(), rectQuad({0, 2, 2, 2}, {255, 255, 255, 255}));
    q.addQuad(a.get(), BlendFunc::alphaPremultiplied(), rectQuad({1, 3, 2, 2}, {255, 255, 255, 255}));
    ASSERT_EQ(q.drawCallCount(), 3u);
    m_backend->drawQueue(q, Rect(0, 0, kW, kH), Rect(0, 0, kW, kH));
    EXPECT_EQ(m_backend->currentFrameDrawCalls(), 3u);
    m_backend->present();
    EXPECT_EQ(m_backend->lastFrameDrawCalls(), 3u);
    EXPECT_EQ(m_backend->currentFrameDrawCalls(), 0u);
}

TEST_F(GLES2BackendTest, RunsLongerThanOneIndexBufferStillDrawEveryQuad) {
    // 20000 quads cross the 16-bit index limit: the first 16384 paint every cell blue, the
    // rest paint only the bottom row red, so a second draw that reads the wrong vertices
    // (or none) leaves that row blue.
    RenderQueue q;
    constexpr int kQuads = 20000;
    constexpr int kFirstDraw = 16384;
    for (int i = 0; i < kQuads; ++i) {
        bool late = i >= kFirstDraw;
        int cell = late ? i - kFirstDraw : i;
        float x = float(cell % kW);
        float y = late ? 0.0f : float(cell / kW % kH);
        Color4B c = late ? Color4B{255, 0, 0, 255} : Color4B{0, 0, 255, 255};
        q.addQuad(nullptr, BlendFunc::disable(), rectQuad({x, y, 1, 1}, c));
    }
    ASSERT_EQ(q.drawCallCount(), 1u);
    Image img = draw(q);
    EXPECT_TRUE(near(img.pixelAt(0, kH - 1), {255, 0, 0, 255}));
    EXPECT_TRUE(near(img.pixelAt(kW - 1, kH - 1), {255, 0, 0, 255}));
    EXPECT_TRUE(near(img.pixelAt(5, kH - 2), {0, 0, 255, 255}));
    EXPECT_TRUE(near(img.pixelAt(kW - 1, 0), {0, 0, 255, 255}));
    EXPECT_EQ(m_backend->currentFrameDrawCalls(), 2u);
}

namespace {

// w x h texels of varied colours (a fixed pseudo-random pattern), every alpha `alpha`.
Image patternImage(int w, int h, uint8_t alpha) {
    std::vector<uint8_t> px(size_t(w) * h * 4);
    uint32_t seed = 12345;
    for (size_t i = 0; i < px.size(); i += 4) {
        for (int c = 0; c < 3; ++c) {
            seed = seed * 1103515245u + 12345u;
            px[i + size_t(c)] = uint8_t(seed >> 24);
        }
        px[i + 3] = alpha;
    }
    Image img;
    img.initWithPixels(std::move(px), w, h, false);
    return img;
}

// How many pixels differ, and by how much at most in any channel.
struct Difference {
    size_t pixels = 0;
    int most = 0;
};
Difference compare(const Image& a, const Image& b) {
    Difference d;
    for (size_t i = 0; i < a.getData().size(); i += 4) {
        int worst = 0;
        for (size_t c = 0; c < 4; ++c) {
            worst = std::max(worst, std::abs(int(a.getData()[i + c]) - int(b.getData()[i + c])));
        }
        d.pixels += worst > 0 ? 1 : 0;
        d.most = std::max(d.most, worst);
    }
    return d;
}

// The pattern with each texel's alpha from `alpha` (0 to 255).
RefPtr<Texture> maskedPattern(int w, int h, const std::function<uint8_t(int, int)>& alpha) {
    Image img = patternImage(w, h, 255);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            img.getData()[(size_t(y) * w + size_t(x)) * 4 + 3] = alpha(x, y);
        }
    }
    return Texture::createWithImage(img);
}

// A render target holding `t`'s texels as they are (a texel-for-pixel draw onto nothing), row
// 0 at the bottom; the plan cannot see into it, so a quad of it is never split or cut.
RefPtr<RenderTarget> copyIntoTarget(GLES2Backend& backend, Texture* t) {
    const float w = float(t->getPixelsWide()), h = float(t->getPixelsHigh());
    RefPtr<RenderTarget> target = RenderTarget::create(int(w), int(h));
    backend.bindTarget(target.get());
    backend.clearTarget({0, 0, 0, 0});
    RenderQueue copying;
    copying.addQuad(t, BlendFunc::alphaPremultiplied(), rectQuad({0, 0, w, h}, {255, 255, 255, 255}));
    backend.drawQueue(copying, Rect(0, 0, w, h), Rect(0, 0, w, h));
    backend.bindTarget(nullptr);
    return target;
}

} // namespace

TEST_F(GLES2BackendTest, TexelForPixelDrawsAreSampledNearestAndShowEachTexelExactly) {
    const Image picture = patternImage(16, 16, 255);
    RefPtr<Texture> tex = Texture::createWithImage(picture);
    ASSERT_TRUE(tex->isOpaque());
    // Over a red ground: an opaque texture drawn unblended must still replace it exactly.
    m_backend->clearTarget({1, 0, 0, 1});
    RenderQueue q;
    q.addQuad(tex.get(), BlendFunc::alphaPremultiplied(), rectQuad({8, 8, 16, 16}, {255, 255, 255, 255}));
    Image img = draw(q);
    ASSERT_EQ(m_backend->lastPlan().drawCount(), 1u);
    const DrawPlan::Step& step = m_backend->lastPlan().steps().back();
    EXPECT_TRUE(step.texelForPixel);
    EXPECT_FALSE(step.blended);
    EXPECT_FALSE(step.tinted);
    int wrong = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Texture row 0 is the picture's top; the quad's top is image row kH - 24.
            wrong += img.pixelAt(8 + x, kH - 24 + y) == picture.pixelAt(x, y) ? 0 : 1;
        }
    }
    EXPECT_EQ(wrong, 0);

    // Twice the size, the same texture is filtered: between two texel centres a pixel is a
    // mix of both, as linear sampling makes it.
    RenderQueue big;
    big.addQuad(tex.get(), BlendFunc::alphaPremultiplied(), rectQuad({0, 0, 32, 32}, {255, 255, 255, 255}));
    Image twice = draw(big);
    EXPECT_FALSE(m_backend->lastPlan().steps().back().texelForPixel);
    int mixed = 0;
    for (int x = 1; x < 15; ++x) {
        // Pixel 2x + 1 samples a quarter of the way from texel x's centre to texel x + 1's.
        const Color4B got = twice.pixelAt(2 * x + 1, 9);
        mixed += got != picture.pixelAt(x, 4) && got != picture.pixelAt(x + 1, 4) ? 1 : 0;
    }
    EXPECT_GT(mixed, 7);
}

TEST_F(GLES2BackendTest, ACoveredClearAndHiddenQuadsAreLeftOutAndThePictureStaysTheSame) {
    const Color4F green{0, 1, 0, 1};
    const Image picture = patternImage(kW, kH, 255);
    RefPtr<Texture> ground = Texture::createWithImage(picture);
    ASSERT_TRUE(ground->isOpaque());
    // Red under the ground, blue half under it: the blue that sticks out must show.
    RenderQueue q;
    q.addQuad(nullptr, BlendFunc::alphaPremultiplied(), rectQuad({0, 0, 8, 8}, {255, 0, 0, 255}));
    q.addQuad(nullptr, BlendFunc::alphaPremultiplied(), rectQuad({0, 24, 8, 8}, {0, 0, 255, 255}));
    q.pushScissor({0, 0, kW, 28});
    q.addQuad(ground.get(), BlendFunc::alphaPremultiplied(), rectQuad({0, 0, kW, kH}, {255, 255, 255, 255}));
    q.popScissor();
    m_backend->clearTarget(green);
    m_backend->drawQueue(q, Rect(0, 0, kW, kH), Rect(0, 0, kW, kH));
    Image img;
    ASSERT_TRUE(m_backend->readPixels(img));
    EXPECT_EQ(m_backend->lastPlan().hiddenQuads(), 1u);
    EXPECT_EQ(m_backend->lastPlan().hiddenClears(), 0u) << "the clip leaves the top rows to the clear";
    EXPECT_TRUE(near(img.pixelAt(2, 1), {0, 0, 255, 255}));
    EXPECT_TRUE(near(img.pixelAt(20, 1), {0, 255, 0, 255}));
    EXPECT_EQ(img.pixelAt(2, kH - 2), picture.pixelAt(2, kH - 2));

    // Without the clip the ground covers the frame: no clear, and not a pixel of green.
    RenderQueue whole;
    whole.addQuad(nullptr, BlendFunc::alphaPremultiplied(), rectQuad({0, 0, 8, 8}, {255, 0, 0, 255}));
    whole.addQuad(ground.get(), BlendFunc::alphaPremultiplied(), rectQuad({0, 0, kW, kH}, {255, 255, 255, 255}));
    m_backend->clearTarget({0, 1, 0, 1});
    ASSERT_TRUE(m_backend->readPixels(img)) << "a read makes the clear happen";
    EXPECT_EQ(img.pixelAt(0, 0), (Color4B{0, 255, 0, 255}));
    m_backend->clearTarget({1, 1, 1, 1});
    m_backend->drawQueue(whole, Rect(0, 0, kW, kH), Rect(0, 0, kW, kH));
    ASSERT_TRUE(m_backend->readPixels(img));
    EXPECT_EQ(m_backend->lastPlan().hiddenClears(), 1u);
    EXPECT_EQ(compare(img, picture).pixels, 0u);
}

TEST_F(GLES2BackendTest, ASpriteDrawsOnlyItsContentAndThePixelsMatchItsWholeQuad) {
    // 24 x 24 texels with something only in a 10 x 6 patch off the centre; turned and
    // enlarged so every pixel is filtered, mirrored every way. Drawing only the content must
    // leave every pixel as the whole quad leaves it, give or take the last bit of a weight.
    std::vector<uint8_t> px(24 * 24 * 4, 0);
    for (int y = 4; y < 10; ++y) {
        for (int x = 3; x < 13; ++x) {
            uint8_t* p = &px[(size_t(y) * 24 + x) * 4];
            p[0] = uint8_t(20 * x);
            p[1] = uint8_t(30 * y);
            p[2] = 200;
            p[3] = uint8_t(x == 3 ? 100 : 255);
        }
    }
    Image img;
    img.initWithPixels(std::move(px), 24, 24, false);
    RefPtr<Texture> tex = Texture::createWithImage(img);
    EXPECT_EQ(tex->getContentRectInPixels(), Rect(3, 4, 10, 6));
    for (int flips = 0; flips < 4; ++flips) {
        const bool flipX = flips & 1;
        const bool flipY = flips & 2;
        SCOPED_TRACE(testing::Message() << "flip x " << flipX << ", flip y " << flipY);
        RefPtr<Sprite> sprite = Sprite::createWithTexture(tex.get());
        sprite->setPosition(30, 16);
        sprite->setRotation(30);
        sprite->setScale(1.3f);
        sprite->setFlipX(flipX);
        sprite->setFlipY(flipY);
        RenderQueue trimmed;
        sprite->visit(trimmed, AffineTransform::identity());
        ASSERT_EQ(trimmed.quads().size(), 1u);
        // The whole texture on the sprite's box; v = 0 is the picture's top.
        const AffineTransform world = sprite->nodeToWorldTransform();
        const float l = flipX ? 1.0f : 0.0f, r = 1 - l;
        const float b = flipY ? 0.0f : 1.0f, t = 1 - b;
        Quad full;
        full.bl = {world.apply({0, 0}), {255, 255, 255, 255}, l, b};
        full.br = {world.apply({24, 0}), {255, 255, 255, 255}, r, b};
        full.tl = {world.apply({0, 24}), {255, 255, 255, 255}, l, t};
        full.tr = {world.apply({24, 24}), {255, 255, 255, 255}, r, t};
        RenderQueue whole;
        whole.addQuad(tex.get(), BlendFunc::alphaPremultiplied(), full);

        m_backend->clearTarget({0.2f, 0.3f, 0.4f, 1});
        const Image ground = draw(RenderQueue());
        const Image a = draw(trimmed);
        m_backend->clearTarget({0.2f, 0.3f, 0.4f, 1});
        const Image w = draw(whole);
        const Difference d = compare(a, w);
        EXPECT_LE(d.most, 1);
        EXPECT_LT(d.pixels, 8u);
        EXPECT_GT(compare(a, ground).pixels, 80u) << "the sprite shows";
    }
}

TEST_F(GLES2BackendTest, AClearHeldBackLandsOnItsOwnTargetWhateverIsBoundMeanwhile) {
    // The frame is cleared red and, before anything draws, a render target is made (which
    // binds its own framebuffer) and bound: the red goes to the frame, not to the target.
    m_backend->clearTarget({1, 0, 0, 1});
    RefPtr<RenderTarget> target = RenderTarget::create(4, 4);
    ASSERT_NE(target, nullptr);
    target->framebuffer();
    m_backend->bindTarget(target.get());
    m_backend->clearTarget({0, 0, 1, 1});
    Image offscreen;
    ASSERT_TRUE(m_backend->readPixels(offscreen));
    EXPECT_EQ(offscreen.pixelAt(1, 1), (Color4B{0, 0, 255, 255}));
    m_backend->bindTarget(nullptr);
    Image frame;
    ASSERT_TRUE(m_backend->readPixels(frame));
    EXPECT_EQ(frame.pixelAt(10, 10), (Color4B{255, 0, 0, 255}));
}

TEST_F(GLES2BackendTest, RunsJoinedAcrossOthersDrawWhatTheQueueDrawsInOrder) {
    // Red, green and blue squares, half see-through, alternating: overlapping in a row, whose
    // order must hold, and each on a spot of its own, where runs may join.
    const uint8_t red[] = {255, 0, 0, 160}, green[] = {0, 255, 0, 160}, blue[] = {0, 0, 255, 160};
    const uint8_t* colours[3] = {red, green, blue};
    RefPtr<Texture> textures[3];
    for (int i = 0; i < 3; ++i) {
        Image img;
        img.initWithRawData(colours[i], 1, 1, false);
        textures[i] = Texture::createWithImage(img);
    }
    const Color4B white{255, 255, 255, 255};
    RenderQueue q;
    for (int i = 0; i < 9; ++i) {
        q.addQuad(textures[i % 3].get(), BlendFunc::alphaPremultiplied(), rectQuad({float(i * 3), 2, 5, 5}, white));
    }
    for (int i = 0; i < 9; ++i) {
        q.addQuad(textures[i % 3].get(), BlendFunc::alphaPremultiplied(),
                  rectQuad({float(40 + (i % 3) * 8), float(2 + (i / 3) * 8), 6, 6}, white));
    }
    ASSERT_EQ(q.drawCallCount(), 18u);
    const Image got = draw(q);
    EXPECT_LT(m_backend->lastPlan().drawCount(), q.drawCallCount()) << "the spots joined their runs";

    // Each command drawn as a queue of its own, which nothing can join: the picture wanted.
    m_backend->clearTarget({0, 0, 0, 1});
    for (const RenderCommand& cmd : q.commands()) {
        RenderQueue single;
        for (uint32_t k = cmd.firstQuad; k < cmd.firstQuad + cmd.quadCount; ++k) {
            single.addQuad(cmd.texture, cmd.blend, q.quads()[k]);
        }
        m_backend->drawQueue(single, Rect(0, 0, kW, kH), Rect(0, 0, kW, kH));
    }
    Image wanted;
    ASSERT_TRUE(m_backend->readPixels(wanted));
    EXPECT_EQ(compare(got, wanted).pixels, 0u);
}

TEST_F(GLES2BackendTest, ASpritesOpaqueBodyDrawsUnblendedAndWhatItHidesIsCutAwayWithThePictureUnchanged) {
    // A panel with soft rounded corners, then a tall figure, over an opaque ground, with a
    // see-through quad half under them and a small one under the panel's body: scaled,
    // mirrored and turned by quarter turns on a fractional position. The reference draws the
    // same picture from a render target's copy of it, which the plan cannot see into, so
    // nothing is split or cut there.
    constexpr int kFrameW = 256, kFrameH = 192, kRadius = 14;
    s_context->resize(kFrameW, kFrameH);
    m_backend = std::make_unique<GLES2Backend>(*s_context);
    RefPtr<Texture> panel = maskedPattern(160, 120, [](int x, int y) {
        const int dx = std::max({kRadius - x, x - (160 - 1 - kRadius), 0});
        const int dy = std::max({kRadius - y, y - (120 - 1 - kRadius), 0});
        const int d2 = dx * dx + dy * dy;
        return uint8_t(d2 > kRadius * kRadius ? 0 : d2 > (kRadius - 3) * (kRadius - 3) ? 100 : 255);
    });
    // A head, a body, two legs, each with a soft edge.
    RefPtr<Texture> figure = maskedPattern(96, 240, [](int x, int y) {
        const int hx = x - 48, hy = y - 30;
        const int head = hx * hx + hy * hy;
        if (head < 28 * 28) {
            return uint8_t(head < 26 * 26 ? 255 : 90);
        }
        if (x >= 12 && x < 84 && y >= 56 && y < 160) {
            return uint8_t(x == 12 || x == 83 ? 90 : 255);
        }
        if (y >= 160 && y < 236 && ((x >= 15 && x < 43) || (x >= 54 && x < 82))) {
            return uint8_t(x == 15 || x == 42 || x == 54 || x == 81 ? 90 : 255);
        }
        return uint8_t(0);
    });
    ASSERT_EQ(panel->getOpaquePartsInPixels().size(), 1u);
    ASSERT_GT(figure->getOpaquePartsInPixels().size(), 1u);
    RefPtr<Texture> ground = Texture::createWithImage(patternImage(kFrameW, kFrameH, 255));

    struct Picture {
        Texture* texture;
        float scale;
    };
    struct Case {
        bool flipX;
        int quarterTurns;
    };
    for (const Picture picture : {Picture{panel.get(), 1.25f}, Picture{figure.get(), 1.0f}}) {
        RefPtr<RenderTarget> copy = copyIntoTarget(*m_backend, picture.texture);
        ASSERT_NE(copy, nullptr);
        for (const Case c : {Case{false, 0}, Case{true, 0}, Case{false, 1}, Case{true, 3}}) {
            SCOPED_TRACE(testing::Message() << picture.texture->getPixelsWide() << " wide, flip " << c.flipX
                                            << ", quarter turns " << c.quarterTurns);
            // About (128.3, 96.6); v = 0 is the picture's top, and the bottom row in the copy.
            auto pictureQuad = [&](bool fromCopy) {
                const float hw = picture.texture->getPixelsWide() * picture.scale / 2;
                const float hh = picture.texture->getPixelsHigh() * picture.scale / 2;
                const Vec2 corner[4] = {{-hw, -hh}, {hw, -hh}, {-hw, hh}, {hw, hh}}; // bl br tl tr
                const float us[4] = {0, 1, 0, 1};
                const float vs[4] = {1, 1, 0, 0};
                Vertex v[4];
                for (int i = 0; i < 4; ++i) {
                    Vec2 p = corner[i];
                    for (int t = 0; t < c.quarterTurns; ++t) {
                        p = {-p.y, p.x};
                    }
                    const float u = c.flipX ? 1 - us[i] : us[i];
                    v[i] = {{128.3f + p.x, 96.6f + p.y}, {255, 255, 255, 255}, u, fromCopy ? 1 - vs[i] : vs[i]};
                }
                return Quad{v[0], v[1], v[2], v[3]};
            };
            auto scene = [&](bool fromCopy) {
                RenderQueue q;
                q.addQuad(ground.get(), BlendFunc::alphaPremultiplied(),
                          rectQuad({0, 0, float(kFrameW), float(kFrameH)}, {255, 255, 255, 255}));
                q.addQuad(nullptr, BlendFunc::alphaPremultiplied(), rectQuad({20.5f, 30, 120, 50}, {0, 0, 120, 120}));
                q.addQuad(nullptr, BlendFunc::alphaPremultiplied(), rectQuad({118, 86, 20, 20}, {0, 200, 0, 255}));
                q.addQuad(fromCopy ? copy->getTexture() : picture.texture, BlendFunc::alphaPremultiplied(),
                          pictureQuad(fromCopy));
                return drawOn(q, kFrameW, kFrameH, {0, 0, 0, 1});
            };
            const Image wanted = scene(true);
            EXPECT_EQ(m_backend->lastPlan().splitQuads(), 0u);
            EXPECT_EQ(m_backend->lastPlan().cutQuads(), 0u);
            const Image got = scene(false);
            const DrawPlan& plan = m_backend->lastPlan();
            EXPECT_EQ(plan.splitQuads(), 1u);
            EXPECT_GE(plan.cutQuads(), 1u) << "the ground at least";
            if (picture.texture == panel.get()) {
                EXPECT_EQ(plan.cutQuads(), 2u) << "the ground and the see-through quad";
                EXPECT_EQ(plan.hiddenQuads(), 1u) << "the small quad under the body";
            }
            const auto body = std::find_if(plan.steps().begin(), plan.steps().end(), [&](const DrawPlan::Step& s) {
                return s.kind == DrawPlan::Step::Kind::Draw && s.texture == picture.texture && !s.blended;
            });
            ASSERT_NE(body, plan.steps().end());
            EXPECT_EQ(body->quadCount, picture.texture->getOpaquePartsInPixels().size());
            const Difference d = compare(got, wanted);
            EXPECT_LE(d.most, 1);
            EXPECT_LT(d.pixels, 200u);
        }
    }
}

TEST_F(GLES2BackendTest, RandomScenesOfSplitAndCutQuadsDrawWhatTheWholeQuadsDraw) {
    // Scenes of panels, figures, soft sprites, an opaque ground and flat colours, anywhere,
    // mirrored and turned, faded or not, under clips. Each is drawn as it is and again with
    // every texture swapped for a render target's copy of it, which the plan cannot see into
    // (nothing is opaque there, so nothing is split, cut or hidden): the pictures must agree.
    constexpr int kFrameW = 200, kFrameH = 150;
    s_context->resize(kFrameW, kFrameH);
    m_backend = std::make_unique<GLES2Backend>(*s_context);
    std::vector<RefPtr<Texture>> textures;
    textures.push_back(Texture::createWithImage(patternImage(kFrameW, kFrameH, 255)));
    textures.push_back(maskedPattern(120, 90, [](int x, int y) {
        const int dx = std::max({12 - x, x - 107, 0}), dy = std::max({12 - y, y - 77, 0});
        const int d2 = dx * dx + dy * dy;
        return uint8_t(d2 > 144 ? 0 : d2 > 81 ? 100 : 255);
    }));
    textures.push_back(maskedPattern(64, 200, [](int x, int y) {
        const int half = y < 133 ? 28 : 16; // a wide top, a narrow bottom band, soft sides
        const int d = std::abs(x - 32);
        return uint8_t(d > half ? 0 : d > half - 2 ? 80 : 255);
    }));
    textures.push_back(maskedPattern(64, 64, [](int x, int y) { return uint8_t((x * 7 + y * 3) % 200); }));
    std::vector<RefPtr<RenderTarget>> copies;
    for (const RefPtr<Texture>& t : textures) {
        copies.push_back(copyIntoTarget(*m_backend, t.get()));
    }
    copies.push_back(RenderTarget::create(1, 1));
    m_backend->bindTarget(copies.back().get());
    m_backend->clearTarget({1, 1, 1, 1});
    m_backend->bindTarget(nullptr);

    size_t splits = 0, cuts = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        uint32_t state = seed * 2654435761u;
        auto next = [&state](uint32_t n) {
            state = state * 1664525u + 1013904223u;
            return (state >> 8) % n;
        };
        auto frac = [&next](float lo, float hi) { return lo + (hi - lo) * float(next(1000)) / 1000.0f; };
        RenderQueue real, reference;
        // Mostly on the ground, so there is something to hide.
        if (next(4) != 0) {
            for (RenderQueue* q : {&real, &reference}) {
                Texture* t = q == &real ? textures[0].get() : copies[0]->getTexture();
                q->addQuad(t, BlendFunc::alphaPremultiplied(),
                           rectQuad({0, 0, kFrameW, kFrameH}, {255, 255, 255, 255}, 0, q == &real ? 0 : 1, 1,
                                    q == &real ? 1 : 0));
            }
        }
        const int items = 4 + int(next(7));
        for (int i = 0; i < items; ++i) {
            const int kind = int(next(5)); // 0..3 a texture, 4 a flat colour
            const bool clip = next(6) == 0;
            const Rect clipRect(frac(0, 80), frac(0, 60), frac(40, 120), frac(30, 90));
            const BlendFunc blend = next(10) == 0 ? BlendFunc::additive() : BlendFunc::alphaPremultiplied();
            const uint8_t a = next(4) == 0 ? uint8_t(next(255)) : 255;
            const Color4B colour = kind == 4 ? Color4B{uint8_t(next(256) * a / 255), uint8_t(next(256) * a / 255),
                                                       uint8_t(next(256) * a / 255), a}
                                             : Color4B{a, a, a, a};
            const float w =
                kind == 4 ? frac(10, 120) : float(textures[size_t(kind)]->getPixelsWide()) * frac(0.5f, 1.6f);
            const float h =
                kind == 4 ? frac(10, 90) : float(textures[size_t(kind)]->getPixelsHigh()) * frac(0.5f, 1.6f);
            const Vec2 centre{frac(-20, kFrameW + 20), frac(-20, kFrameH + 20)};
            const int turns = int(next(4));
            const bool flipX = next(2) == 0;
            for (RenderQueue* q : {&real, &reference}) {
                const bool fromCopy = q == &reference;
                Texture* t = kind == 4 ? (fromCopy ? copies.back()->getTexture() : nullptr)
                                       : (fromCopy ? copies[size_t(kind)]->getTexture() : textures[size_t(kind)].get());
                const Vec2 corner[4] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {-w / 2, h / 2}, {w / 2, h / 2}};
                const float us[4] = {0, 1, 0, 1};
                const float vs[4] = {1, 1, 0, 0};
                Vertex v[4];
                for (int k = 0; k < 4; ++k) {
                    Vec2 p = corner[k];
                    for (int r = 0; r < turns; ++r) {
                        p = {-p.y, p.x};
                    }
                    const float u = flipX ? 1 - us[k] : us[k];
                    v[k] = {centre + p, colour, u, fromCopy ? 1 - vs[k] : vs[k]};
                }
                if (clip) {
                    q->pushScissor(clipRect);
                }
                q->addQuad(t, blend, Quad{v[0], v[1], v[2], v[3]});
                if (clip) {
                    q->popScissor();
                }
            }
        }
        const Image wanted = drawOn(reference, kFrameW, kFrameH, {0.1f, 0.2f, 0.3f, 1});
        const Image got = drawOn(real, kFrameW, kFrameH, {0.1f, 0.2f, 0.3f, 1});
        splits += m_backend->lastPlan().splitQuads();
        cuts += m_backend->lastPlan().cutQuads();
        const Difference d = compare(got, wanted);
        EXPECT_LE(d.most, 1) << "seed " << seed;
        EXPECT_LT(d.pixels, size_t(kFrameW * kFrameH / 100)) << "seed " << seed;
    }
    EXPECT_GT(splits, 10u) << "the scenes split sprites";
    EXPECT_GT(cuts, 10u) << "and cut what their bodies hide";
}
