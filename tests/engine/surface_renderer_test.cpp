// The engine on a surface a host owns (an Android GLSurfaceView): the host's current context
// and framebuffer are drawn into, the launch step runs once however often the surface is
// made again, and frames take the host's clock without leaping over pauses or stalls.
#include "engine/Application.h"
#include "engine/ColorLayer.h"
#include "engine/Director.h"
#include "engine/HeadlessGLContext.h"
#include "engine/RenderBackend.h"
#include "engine/Scene.h"
#include "engine/SurfaceRenderer.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <memory>

using namespace engine;

namespace {

// Also the size of the host's frame, so the centre pixel the tests read is at (24, 16), well
// inside the drawn area.
constexpr int kW = 48;
constexpr int kH = 32;

// Counts the lifecycle calls that reach the game. The tests only construct it and never hand it to
// the renderer, so it has to be alive before surfaceCreated or pause is called.
class CountingApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        ++launches;
        // The count goes up before this check, so a refused launch is counted too. No scene is
        // built in that case.
        if (!startOk) {
            return false;
        }
        RefPtr<Scene> scene = Scene::create();
        // Opaque green of 200, which is 0xc8; hostPixel therefore reports 0x00c800 when the scene
        // has been drawn.
        scene->addChild(ColorLayer::create(Color4B{0, 200, 0, 255}).get());
        Director::getInstance()->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { ++backgrounds; }
    void applicationWillEnterForeground() override { ++foregrounds; }

    bool startOk = true;
    int launches = 0, backgrounds = 0, foregrounds = 0;
};

class SurfaceRendererTest : public ::testing::Test {
protected:
    // One context serves the whole suite. If it could not be made, SetUp stops each test with a
    // message.
    static void SetUpTestSuite() { s_context = HeadlessGLContext::create(kW, kH); }
    static void TearDownTestSuite() { s_context.reset(); }

    void SetUp() override {
        ASSERT_NE(s_context, nullptr) << "no headless EGL context";
        Director::getInstance()->reset();
        hostSurface();
    }
    void TearDown() override {
        // A test's CountingApp is a local and already gone by now. The renderer goes next and the
        // director is cleared last, while the suite's GL context still exists.
        m_renderer.reset();
        Director::getInstance()->reset();
    }

    // What the host does before telling us about a surface: its context current, its
    // frame's framebuffer bound.
    void hostSurface() {
        ASSERT_TRUE(s_context->makeCurrent());
        m_hostFramebuffer = s_context->frameFramebuffer();
        glBindFramebuffer(GL_FRAMEBUFFER, m_hostFramebuffer);
    }

    // Binds the host's framebuffer again before reading, so the answer does not depend on what
    // drawFrame left bound. The result is packed as 0xRRGGBB without alpha, and y counts from the
    // bottom as GL does.
    uint32_t hostPixel(int x, int y) {
        uint8_t px[4] = {};
        glBindFramebuffer(GL_FRAMEBUFFER, m_hostFramebuffer);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        return uint32_t(px[0]) << 16 | uint32_t(px[1]) << 8 | px[2];
    }

    static inline std::unique_ptr<HeadlessGLContext> s_context;
    unsigned m_hostFramebuffer = 0;
    // The host's clock in seconds. The renderer reads it through the lambda below, so a test
    // passes time by adding to this field.
    double m_now = 100;
    std::unique_ptr<SurfaceRenderer> m_renderer = std::make_unique<SurfaceRenderer>([this] { return m_now; });
};

TEST_F(SurfaceRendererTest, DrawsIntoTheHostsFramebufferAndLaunchesOnceAcrossNewSurfaces) {
    CountingApp app;
    EXPECT_FALSE(m_renderer->drawFrame()) << "nothing runs before a surface";

    ASSERT_TRUE(m_renderer->surfaceCreated(kW, kH));
    EXPECT_EQ(app.launches, 1);
    EXPECT_EQ(Director::getInstance()->getFrameSize(), Size(kW, kH));
    RenderBackend* first = Director::getInstance()->getRenderBackend();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(RenderBackend::current(), first);
    EXPECT_TRUE(m_renderer->drawFrame());
    EXPECT_EQ(hostPixel(kW / 2, kH / 2), 0x00c800u);

    // The host lost its context and made a new one: a new backend, the same game.
    hostSurface();
    // The framebuffer still holds green from the first surface. Clearing it to black means the
    // green read below must come from the new backend.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(m_renderer->surfaceCreated(kW, kH));
    EXPECT_EQ(app.launches, 1);
    EXPECT_NE(Director::getInstance()->getRenderBackend(), first);
    EXPECT_TRUE(m_renderer->drawFrame());
    EXPECT_EQ(hostPixel(kW / 2, kH / 2), 0x00c800u);

    // A change of size alone: the director takes the new 96 x 96 frame.
    m_renderer->surfaceChanged(kW * 2, kH * 3);
    EXPECT_EQ(Director::getInstance()->getFrameSize(), Size(kW * 2, kH * 3));

    Director::getInstance()->end();
    EXPECT_FALSE(m_renderer->drawFrame()) << "an ended game tells the host to close";
}

TEST_F(SurfaceRendererTest, FramesTakeTheHostsClockWithoutLeapingOverPausesOrStalls) {
    CountingApp app;
    ASSERT_TRUE(m_renderer->surfaceCreated(kW, kH));
    Director* director = Director::getInstance();
    const float interval = float(director->getAnimationInterval());

    struct Step {
        const char* what;
        double advance;
        bool pauseFirst;
        float expected;
    };
    // The rows share one clock and depend on their order: it reads 100.5, 100.52, 105.52, 104.52
    // and 134.52 at the five frames.
    const Step steps[] = {
        {"the first frame is one interval long", 0.5, false, interval},
        {"then the time since the last frame", 0.02, false, 0.02f},
        {"a stall counts as the longest frame", 5.0, false, float(SurfaceRenderer::kMaxFrameSeconds)},
        {"a clock that went back counts nothing", -1.0, false, 0.0f},
        {"time in the background is not game time", 30.0, true, interval},
    };
    for (const Step& s : steps) {
        // Pausing and resuming come before the clock moves, so the 30 seconds pass after the
        // resume. The next frame still counts as a first frame, one interval long, and not as a
        // capped stall.
        if (s.pauseFirst) {
            m_renderer->pause();
            m_renderer->resume();
        }
        m_now += s.advance;
        m_renderer->drawFrame();
        EXPECT_NEAR(director->getDeltaTime(), s.expected, 1e-5) << s.what;
    }
    EXPECT_EQ(app.backgrounds, 1);
    EXPECT_EQ(app.foregrounds, 1);
}

TEST_F(SurfaceRendererTest, ResumeBeforeTheViewExistsAndAFailedLaunch) {
    CountingApp app;
    app.startOk = false;
    // The background call reaches the game even without a surface, while the resume is held back.
    m_renderer->pause();
    m_renderer->resume();
    EXPECT_EQ(app.backgrounds, 1);
    EXPECT_EQ(app.foregrounds, 0) << "nothing to come back to before the first surface";

    EXPECT_FALSE(m_renderer->surfaceCreated(kW, kH));
    EXPECT_FALSE(m_renderer->drawFrame());
    // The host offers a surface a second time; the renderer has to remember the failure and refuse
    // without asking the game again.
    hostSurface();
    EXPECT_FALSE(m_renderer->surfaceCreated(kW, kH));
    EXPECT_EQ(app.launches, 1) << "a launch step that failed is not run again";
}

} // namespace
