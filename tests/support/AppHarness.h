#pragma once

#include "engine/Application.h"
#include "engine/Color.h"
#include "engine/FrameDriver.h"
#include "engine/Geometry.h"
#include "engine/Image.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Node;
class Scene;
class GLES2Backend;
} // namespace engine

namespace harness {

struct HarnessOptions {
    // Frame size in pixels; the application sets its own design resolution on launch.
    int width = 960;
    int height = 640;
    std::string assetsRoot = GLAMDRIFT_TEST_ASSETS_DIR;
    std::string language = "en";
    // A missing asset fails the running test unless a test switches this off.
    bool strictAssets = true;
};

// Boots an application headless the way the desktop program does (an EGL context of the
// frame size, a fresh temporary writable directory, the generated assets), calls its
// launch step, and then drives it frame by frame on a virtual clock of 1/60 s frames.
// One harness at a time per process; the GL context is shared by all of them, the
// director, scenes, textures and files are fresh for each.
class AppHarness {
public:
    explicit AppHarness(std::unique_ptr<engine::Application> app, HarnessOptions options = {});
    ~AppHarness();
    AppHarness(const AppHarness&) = delete;
    AppHarness& operator=(const AppHarness&) = delete;

    // Whether applicationDidFinishLaunching returned true.
    [[nodiscard]] bool launched() const { return m_launched; }
    // Whether frames draw real pixels (false only when EGL gave no context).
    [[nodiscard]] bool hasGL() const { return m_backend != nullptr; }
    [[nodiscard]] engine::Application* app() const { return m_app.get(); }
    [[nodiscard]] const std::string& writablePath() const { return m_writable; }

    // Time.
    void advance(float seconds) { m_driver.advance(seconds); }
    void step(int frames = 1) { m_driver.step(frames); }
    [[nodiscard]] double time() const;

    // Input, in design points (origin bottom-left).
    void tap(engine::Vec2 point) { m_driver.tap(point); }
    void drag(engine::Vec2 from, engine::Vec2 to, float seconds = 0.3f) { m_driver.drag(from, to, seconds); }
    void pinch(engine::Vec2 centre, float fromDistance, float toDistance, float seconds = 0.5f) {
        m_driver.pinch(centre, fromDistance, toDistance, seconds);
    }
    void turn(engine::Vec2 centre, float radius, float degrees, float seconds = 0.5f) {
        m_driver.turn(centre, radius, degrees, seconds);
    }
    void twoFingers(engine::Vec2 a0, engine::Vec2 b0, engine::Vec2 a1, engine::Vec2 b1, float seconds = 0.5f) {
        m_driver.twoFingers(a0, b0, a1, b1, seconds);
    }
    void back() { m_driver.back(); }
    [[nodiscard]] engine::FrameDriver& driver() { return m_driver; }

    // The running scene and its descendants by tag, depth first in draw order.
    [[nodiscard]] engine::Scene* scene() const;
    [[nodiscard]] engine::Node* find(int tag) const;
    [[nodiscard]] std::vector<engine::Node*> findAll(int tag) const;
    template <typename T> [[nodiscard]] T* find(int tag) const { return dynamic_cast<T*>(find(tag)); }

    // The last drawn frame, upright; empty without GL.
    [[nodiscard]] engine::Image screenshot() const;
    bool saveScreenshot(const std::string& path) const;
    // The colour of the last frame at a design point.
    [[nodiscard]] engine::Color4B pixelAt(engine::Vec2 point) const;
    // Draw calls the last frame issued to GL, and what its render queue asked for (the
    // same number when GL is there and nothing is hidden, which the backend leaves out; the
    // queue's count works without GL too).
    [[nodiscard]] size_t lastFrameDrawCalls() const;
    [[nodiscard]] size_t lastQueueDrawCalls() const;

    // Missing assets reported while the harness ran (strict or not).
    [[nodiscard]] const std::vector<std::string>& missingAssets() const { return m_missing; }

private:
    std::unique_ptr<engine::Application> m_app;
    engine::GLES2Backend* m_backend = nullptr; // owned by the shared GL state
    engine::FrameDriver m_driver;
    std::string m_writable;
    std::vector<std::string> m_missing;
    bool m_strict = true;
    bool m_launched = false;
};

// Boots `App` (default-constructed) in a harness.
template <typename App> std::unique_ptr<AppHarness> boot(HarnessOptions options = {}) {
    return std::make_unique<AppHarness>(std::make_unique<App>(), std::move(options));
}

} // namespace harness
