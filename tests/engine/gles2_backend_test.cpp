// Real pixels from the GLES2 backend on a headless context: what the queue says is what
// lands in the frame.
#include "engine/GLES2Backend.h"
#include "engine/HeadlessGLContext.h"
#include "engine/Image.h"
#include "engine/RenderQueue.h"
#include "engine/RenderTarget.h"
#include "engine/Texture.h"

#include <gtest/gtest.h>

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
    q.addQuad(b.get(), BlendFunc::alphaPremultiplied(), rectQuad({0, 2, 1, 1}, {255, 255, 255, 255}));
    q.addQuad(a.get(), BlendFunc::alphaPremultiplied(), rectQuad({0, 4, 1, 1}, {255, 255, 255, 255}));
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
