// The game's own scenes against the frame budget: the launch step up to the first drawn
// frame, and a frame (time phase, drawing, and a one-pixel read-back that waits for the
// GPU) on the title and on the office, at 960 x 640 headless. The host bridge has no
// desktop host behind it here, so host calls go unanswered, as they cost nothing in play.
#include "BenchContext.h"

#include "shell/GameApplication.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/FrameDriver.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

using namespace engine;

namespace {

// Past the two company logos, the title is up and settled.
constexpr float kTitleAt = 8.0f;
// The title's start button, in design points of a 480 x 320 screen.
constexpr Vec2 kStartButton{240, 50.5f};

void freshGame() {
    Director* director = Director::getInstance();
    director->reset();
    TextureCache::getInstance()->removeAllTextures();
    FileUtils* files = FileUtils::getInstance();
    files->setAssetsRoot(GLAMDRIFT_BENCH_ASSETS_DIR);
    std::string dir = (std::filesystem::temp_directory_path() / "glamdrift_scenes_bench/").string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    files->setWritablePath(dir);
    bench::HeadlessGL& gl = bench::headlessGL();
    director->setOpenGLView(gl.backend.get(), Size(bench::kFrameWidth, bench::kFrameHeight));
}

void drawnFrame() {
    Director::getInstance()->mainLoop(FrameDriver::kFrameSeconds);
    uint8_t pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

// Decoding and uploading the first scene's art is part of it: the texture cache starts
// empty every time, as in a new process.
void BM_LaunchToFirstFrame(benchmark::State& state) {
    if (!bench::headlessGL().ok()) {
        state.SkipWithError("no headless GLES2 context");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        freshGame();
        state.ResumeTiming();
        auto app = std::make_unique<GameApplication>();
        app->applicationDidFinishLaunching();
        drawnFrame();
        state.PauseTiming();
        Director::getInstance()->reset();
        app.reset();
        state.ResumeTiming();
    }
}

void measureFrames(benchmark::State& state, const std::function<void(FrameDriver&)>& reach) {
    bench::HeadlessGL& gl = bench::headlessGL();
    if (!gl.ok()) {
        state.SkipWithError("no headless GLES2 context");
        return;
    }
    freshGame();
    auto app = std::make_unique<GameApplication>();
    app->applicationDidFinishLaunching();
    FrameDriver driver;
    reach(driver);
    Scene* reached = Director::getInstance()->getRunningScene();
    for (auto _ : state) {
        drawnFrame();
    }
    if (Director::getInstance()->getRunningScene() != reached) {
        state.SkipWithError("the scene changed while it was measured");
    }
    state.counters["draw_calls"] = double(gl.backend->lastFrameDrawCalls());
    state.counters["quads"] = double(Director::getInstance()->getRenderQueue().quads().size());
    Director::getInstance()->reset();
}

void BM_TitleFrame(benchmark::State& state) {
    measureFrames(state, [](FrameDriver& driver) { driver.advance(kTitleAt); });
}

void BM_OfficeFrame(benchmark::State& state) {
    measureFrames(state, [](FrameDriver& driver) {
        driver.advance(kTitleAt);
        driver.tap(kStartButton);
        driver.advance(3);
    });
}

} // namespace

BENCHMARK(BM_LaunchToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OfficeFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
