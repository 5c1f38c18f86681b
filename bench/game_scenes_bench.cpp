// The game's own scenes against the frame budget (the logo, the title, the office of a new
// game and of an agency further on, the office with each popup kind over it, the makeup room
// idle and while a stroke is painted, the hair room, the dress room's busiest tab zoomed in
// and out, the runway and the photo studio's four scenes), at 960 x 640 headless:
// each scene's frame
// (time phase, drawing, and a one-pixel read-back that waits for the rasterizer) and, in the
// same iteration right after it, two references for the same pixels, so a slower or faster
// machine moves all three and the ratios hold:
//   replay: the frame's render queue drawn again by the backend alone (no time phase, no
//     scene walk): what the frame costs the rasterizer as the engine chose to draw it;
//   fill-only: the floor, the quads that frame queued as bare flat fill (see FillOnly.h).
// And the launch: the desktop program started cold, up to its first drawn frame.
//
// The host bridge has no desktop host behind it here, so host calls go unanswered, as they
// cost nothing in play.
#include "BenchContext.h"
#include "FillOnly.h"

#include "SaveWriter.h"
#include "common/GameTags.h"
#include "dress/DressRoom.h"
#include "makeup/MakeupRoom.h"
#include "office/PopupLayer.h"
#include "shell/GameApplication.h"
#include "shell/SceneFactory.h"
#include "store/DataManager.h"

#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/FrameDriver.h"
#include "engine/GLES2Backend.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

using namespace engine;

namespace {

// Past the two company logos, the title is up and settled.
constexpr float kTitleAt = 8.0f;
// The first company logo is fully shown from 0.75 s to 2.75 s.
constexpr float kLogoAt = 0.8f;
// Frames measured per scene: a fixed count, so the scene is reached once (reaching it takes
// seconds of game time) and stays what it was, which a logo does for two seconds.
constexpr int kFrames = 100;
// The title's start button, in design points of a 480 x 320 screen.
constexpr Vec2 kStartButton{240, 50.5f};
// The office's fitting button, the makeup room's eyebrow colour and next button.
constexpr Vec2 kFittingButton{379, 25};
constexpr Vec2 kEyebrowColour{333, 155.5f};
constexpr Vec2 kMakeupNext{417, 36.5f};
// The stick as it is handed out, and two points that put its tip on the left eyebrow.
constexpr Vec2 kStick{150, 130};
constexpr Vec2 kBrowStart{78, 118};
constexpr Vec2 kBrowEnd{118, 118};

std::string scratchDir(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string("glamdrift_scenes_bench_") + name + "/")).string();
}

// A new process's state: no scene, no textures, an empty store, the recorder's fresh state,
// and a writable directory holding only the save `save` asks for (none when null).
bool freshGame(const SaveRequest* save) {
    Director* director = Director::getInstance();
    director->reset();
    TextureCache::getInstance()->removeAllTextures();
    AudioEngine::getInstance()->useRecorder();
    FileUtils* files = FileUtils::getInstance();
    files->setAssetsRoot(GLAMDRIFT_BENCH_ASSETS_DIR);
    std::string dir = scratchDir("data");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    files->setWritablePath(dir);
    DataManager::resetForTests();
    if (save) {
        SaveRequest request = *save;
        request.dataDir = dir;
        std::string error;
        if (!writeSave(request, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return false;
        }
        DataManager::resetForTests();
    }
    bench::HeadlessGL& gl = bench::headlessGL();
    director->setOpenGLView(gl.backend.get(), Size(bench::kFrameWidth, bench::kFrameHeight));
    return true;
}

void drawnFrame() {
    Director::getInstance()->mainLoop(FrameDriver::kFrameSeconds);
    uint8_t pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Frames of the scene `reach` leads to, each followed by its fill-only floor. The reported
// time is the frame's; fill_ms and the ratio come from the same iterations.
// `eachFrame`, when given, runs before each measured frame (a finger that keeps moving).
void measureScene(benchmark::State& state, const SaveRequest* save, const std::function<void(FrameDriver&)>& reach,
                  const std::function<void(FrameDriver&, int)>& eachFrame = {}) {
    bench::HeadlessGL& gl = bench::headlessGL();
    if (!gl.ok()) {
        state.SkipWithError("no headless GLES2 context");
        return;
    }
    if (!freshGame(save)) {
        state.SkipWithError("the save file could not be written");
        return;
    }
    auto app = std::make_unique<GameApplication>();
    app->applicationDidFinishLaunching();
    FrameDriver driver;
    reach(driver);
    Director* director = Director::getInstance();
    Scene* reached = director->getRunningScene();
    const Size win = director->getWinSize();
    const Rect world(0, 0, win.width, win.height);
    const Rect viewport = director->getViewportRect();
    bench::FillOnly fill;
    RenderBackend* backend = gl.backend.get();
    const Color4F clear = director->getClearColor();
    double frameSeconds = 0;
    double replaySeconds = 0;
    double fillSeconds = 0;
    double covered = 0;
    uint8_t pixel[4];
    int frameIndex = 0;
    for (auto _ : state) {
        if (eachFrame) {
            eachFrame(driver, frameIndex++);
        }
        auto start = std::chrono::steady_clock::now();
        drawnFrame();
        const double frame = secondsSince(start);
        state.SetIterationTime(frame);
        frameSeconds += frame;

        start = std::chrono::steady_clock::now();
        backend->clearTarget(clear);
        backend->drawQueue(director->getRenderQueue(), world, viewport);
        backend->present();
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        replaySeconds += secondsSince(start);

        fill.capture(director->getRenderQueue(), world, viewport);
        covered += fill.coveredPixels();
        start = std::chrono::steady_clock::now();
        fill.draw();
        fillSeconds += secondsSince(start);
    }
    if (director->getRunningScene() != reached) {
        state.SkipWithError("the scene changed while it was measured");
    }
    const double n = double(state.iterations());
    state.counters["replay_ms"] = replaySeconds * 1000 / n;
    state.counters["fill_ms"] = fillSeconds * 1000 / n;
    state.counters["vs_fill"] = fillSeconds > 0 ? frameSeconds / fillSeconds : 0;
    state.counters["draw_calls"] = double(gl.backend->lastFrameDrawCalls());
    state.counters["quads"] = double(director->getRenderQueue().quads().size());
    // Pixels the queued quads cover, in frames' worth: 1.0 is the frame covered once.
    state.counters["overdraw"] = covered / n / (viewport.size.width * viewport.size.height);
    director->reset();
    app.reset();
}

SaveRequest agencySave() {
    // The agency tour's game: model 3 hired, coins and diamonds, fame level 7.
    SaveRequest r;
    r.model = 3;
    r.coins = 1250;
    r.diamonds = 15;
    r.level = 7;
    r.progress = 40;
    return r;
}

void BM_LogoFrame(benchmark::State& state) {
    measureScene(state, nullptr, [](FrameDriver& driver) { driver.advance(kLogoAt); });
}

void BM_TitleFrame(benchmark::State& state) {
    measureScene(state, nullptr, [](FrameDriver& driver) { driver.advance(kTitleAt); });
}

void BM_OfficeNewGameFrame(benchmark::State& state) {
    measureScene(state, nullptr, [](FrameDriver& driver) {
        driver.advance(kTitleAt);
        driver.tap(kStartButton);
        driver.advance(3);
    });
}

void BM_OfficeAgencyFrame(benchmark::State& state) {
    const SaveRequest save = agencySave();
    measureScene(state, &save, [](FrameDriver& driver) {
        driver.advance(kTitleAt);
        driver.tap(kStartButton);
        driver.advance(3);
    });
}

// A new game's office as it is once the tutorial is over: the flag is down before the office
// is built, so no tutorial layer takes the touches or adds its captions to the picture.
void enterOfficePastTutorial(FrameDriver& driver) {
    driver.advance(kTitleAt);
    DataManager::getInstance()->tutorialActive = 0;
    driver.tap(kStartButton);
    driver.advance(3);
}

// A game past its tutorial with model 3, in the office, then its fitting button; the model
// select is skipped as on the way back from the hair room, so the room itself is measured.
void reachMakeupRoom(FrameDriver& driver) {
    enterOfficePastTutorial(driver);
    DataManager* dm = DataManager::getInstance();
    dm->currentModel = 3;
    dm->models[3].hired = 1;
    dm->hairRoomVisited = 1;
    driver.tap(kFittingButton);
    driver.advance(1);
}

void BM_MakeupRoomFrame(benchmark::State& state) { measureScene(state, nullptr, reachMakeupRoom); }

// While a stroke is painted: the finger moves every frame, the brush erases the snapshot and
// sparkles pile up as they do under a real finger.
void BM_MakeupRoomPaintingFrame(benchmark::State& state) {
    measureScene(
        state, nullptr,
        [](FrameDriver& driver) {
            reachMakeupRoom(driver);
            driver.tap(kEyebrowColour);
            driver.step();
            driver.touchDown(0, kStick);
            driver.step();
            driver.touchMove(0, kBrowStart);
            driver.step();
            // The stroke must be under way, or the painting is not what gets measured.
            Scene* scene = Director::getInstance()->getRunningScene();
            auto* room = scene ? dynamic_cast<MakeupRoom*>(scene->getChildByTag(kMakeupRoomTag)) : nullptr;
            if (!room || !room->revealTexture || !room->revealTexture->isVisible()) std::abort();
        },
        [](FrameDriver& driver, int frame) {
            // Back and forth along the brow, 2 points a frame.
            const float t = float(frame % 40) / 20.0f;
            const float k = t <= 1 ? t : 2 - t;
            driver.touchMove(0, kBrowStart + (kBrowEnd - kBrowStart) * k);
        });
}

void BM_HairRoomFrame(benchmark::State& state) {
    measureScene(state, nullptr, [](FrameDriver& driver) {
        reachMakeupRoom(driver);
        driver.tap(kMakeupNext);
        driver.advance(1);
    });
}

// The office of a new game, then the dress room of a hip-hop styling run with a full street
// outfit on and the jewel tab open (the picker with the most thumbnails; the tab zooms onto
// the face).
void reachDressRoomJewels(FrameDriver& driver, bool zoomed) {
    enterOfficePastTutorial(driver);
    DataManager* dm = DataManager::getInstance();
    dm->currentModel = 3;
    dm->standardLook = 0;
    dm->currentTheme = 2;
    dm->hairIndex = 2;
    dm->dressIndex = 1;
    dm->uppercloIndex = 2;
    dm->downcloIndex = 3;
    dm->shoesIndex = 4;
    dm->socksIndex = 1;
    dm->earringIndex = 1;
    dm->necklaceIndex = 2;
    dm->braceletIndex = 0;
    dm->maskIndex = 3;
    dm->glassesIndex = 2;
    dm->bagIndex = 1;
    SceneFactory::replace(SceneId::DressRoom);
    driver.advance(1);
    // The jewel tab: the second tab, tapped where the room takes it.
    driver.tap({268.5f, 270});
    driver.advance(1);
    // The zoom button, for the whole model with the jewel picker open.
    if (!zoomed) {
        driver.tap({168, 268});
        driver.advance(1);
    }
}

// What the frames are measured on: the jewel picker open, the model zoomed as asked.
bool showsDressRoomJewels(bool zoomed) {
    Scene* scene = Director::getInstance()->getRunningScene();
    auto* room = scene ? dynamic_cast<DressRoom*>(scene->getChildByTag(kDressRoomTag)) : nullptr;
    return room && room->picker && room->picker->getTag() == kJewelPickerTag && room->zoomed == zoomed;
}

void dressRoomJewels(benchmark::State& state, bool zoomed) {
    bool reached = true;
    measureScene(state, nullptr, [&](FrameDriver& driver) {
        reachDressRoomJewels(driver, zoomed);
        reached = showsDressRoomJewels(zoomed);
    });
    if (!reached) {
        state.SkipWithError("the dress room's jewel tab was not reached");
    }
}

void BM_DressRoomJewelsZoomedFrame(benchmark::State& state) { dressRoomJewels(state, true); }

void BM_DressRoomJewelsWholeFrame(benchmark::State& state) { dressRoomJewels(state, false); }

// A dressed model on the runway with the sparkles falling, once the black cover has gone.
void BM_FashionShowFrame(benchmark::State& state) {
    measureScene(state, nullptr, [](FrameDriver& driver) {
        DataManager* dm = DataManager::getInstance();
        for (ItemRecord& item : dm->items) {
            item.state = kItemOwned;
        }
        dm->tutorialActive = 0;
        dm->currentModel = 4;
        dm->currentTheme = 0;
        dm->hairIndex = 9;
        dm->dressIndex = 10;
        dm->shoesIndex = 9;
        dm->necklaceIndex = 9;
        dm->earringIndex = 9;
        dm->crownIndex = 2;
        SceneFactory::replace(SceneId::FashionShow);
        driver.advance(3);
    });
}

// The office with popup kind `state.range(0)` open over it, settled after its slide. The
// level-up celebration (13) runs its unlock effect while it is measured.
void BM_OfficePopupFrame(benchmark::State& state) {
    const int kind = int(state.range(0));
    measureScene(state, nullptr, [kind](FrameDriver& driver) {
        enterOfficePastTutorial(driver);
        DataManager* dm = DataManager::getInstance();
        dm->fameLevel = 8;
        dm->pendingPurchaseItem = 2;
        Scene* scene = Director::getInstance()->getRunningScene();
        Node* office = scene ? scene->getChildByTag(kOfficeTag) : nullptr;
        if (RefPtr<PopupLayer> popup = PopupLayer::create(kind); popup && office) {
            office->addChild(popup, 10);
        }
        driver.advance(kind == 13 ? 3 : 1);
    });
}

// A phone-sized picture where the host would write it: a camera shot or an album pick.
void hostPicture(const char* name) {
    const int w = 1280, h = 960;
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(size_t(y) * w + x) * 4];
            p[0] = uint8_t(x * 255 / w);
            p[1] = uint8_t(y * 255 / h);
            p[2] = uint8_t((x ^ y) & 0xFF);
            p[3] = 255;
        }
    }
    Image image;
    image.initWithPixels(std::move(px), w, h, false);
    image.saveToFile(DataManager::getInstance()->getFilePath(name));
}

// The photo studio's scenes, entered through the scene factory once the game has launched
// (the show and the fitting that lead there in play are other rooms' work).
void photoScene(FrameDriver& driver, SceneId id) {
    driver.advance(1);
    hostPicture("keshTempSavePic.png");
    hostPicture("keshTempSavePic2.png");
    DataManager::getInstance()->cameraType = 2;
    SceneFactory::replace(id);
    driver.advance(1);
}

void BM_CameraFrame(benchmark::State& state) {
    measureScene(state, nullptr, [](FrameDriver& driver) { photoScene(driver, SceneId::CameraUI); });
}

void BM_PhotoResultFrame(benchmark::State& state) {
    measureScene(state, nullptr, [](FrameDriver& driver) { photoScene(driver, SceneId::CameraSave); });
}

void BM_PhotoFramesFrame(benchmark::State& state) {
    measureScene(state, nullptr, [](FrameDriver& driver) { photoScene(driver, SceneId::PhotoFrames); });
}

void BM_FrameEditorFrame(benchmark::State& state) {
    measureScene(state, nullptr, [](FrameDriver& driver) { photoScene(driver, SceneId::FrameEdit); });
}

// The desktop program, started afresh for every iteration (nothing carried over: libraries,
// EGL, shaders, decoded art and sounds all start cold), from the spawn to the moment it says
// its first frame is drawn. It then runs on to its exit, which is not counted.
void BM_LaunchToFirstFrame(benchmark::State& state) {
    const std::string data = scratchDir("launch");
    const std::string shots = scratchDir("launch_shots");
    std::filesystem::create_directories(data);
    std::vector<std::string> args = {GLAMDRIFT_BENCH_PROGRAM,
                                     "--headless",
                                     "--startup-report",
                                     "--seconds",
                                     "0.0167",
                                     "--data",
                                     data,
                                     "--shots",
                                     shots,
                                     "--assets",
                                     GLAMDRIFT_BENCH_ASSETS_DIR};
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    double total = 0, beforeMain = 0, options = 0, context = 0, setup = 0, launch = 0, frame = 0;
    for (auto _ : state) {
        int out[2];
        if (pipe(out) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const auto spawned = std::chrono::steady_clock::now();
        pid_t pid = 0;
        const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (rc != 0) {
            close(out[0]);
            state.SkipWithError("the desktop program does not start");
            return;
        }
        std::string text;
        char buffer[512];
        ssize_t got = 0;
        while ((got = read(out[0], buffer, sizeof buffer)) > 0) {
            text.append(buffer, size_t(got));
        }
        close(out[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        long long mainNs = 0, drawnNs = 0;
        double o = 0, c = 0, s = 0, l = 0, f = 0;
        const size_t at = text.find("startup:");
        if (at == std::string::npos ||
            std::sscanf(text.c_str() + at,
                        "startup: main at %lld ns, options %lf ms, context %lf ms, drawing %lf ms, launch %lf ms, "
                        "first frame %lf ms, drawn at %lld ns",
                        &mainNs, &o, &c, &s, &l, &f, &drawnNs) != 7) {
            state.SkipWithError("the desktop program reported no start-up");
            return;
        }
        const long long spawnedNs =
            std::chrono::duration_cast<std::chrono::nanoseconds>(spawned.time_since_epoch()).count();
        const double seconds = double(drawnNs - spawnedNs) / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
        beforeMain += double(mainNs - spawnedNs) / 1e6;
        options += o;
        context += c;
        setup += s;
        launch += l;
        frame += f;
    }
    const double n = double(state.iterations());
    state.counters["options_ms"] = options / n;
    state.counters["context_ms"] = context / n;
    state.counters["drawing_ms"] = setup / n;
    state.counters["launch_ms"] = launch / n;
    state.counters["frame_ms"] = frame / n;
    // Spawn, loading the program and its libraries, up to main. Headless, the driver loads
    // during the launch step: the steps overlap and do not add up to the total.
    state.counters["before_main_ms"] = beforeMain / n;
}

} // namespace

BENCHMARK(BM_LaunchToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_LogoFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kFrames);
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kFrames);
BENCHMARK(BM_OfficeNewGameFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kFrames);
BENCHMARK(BM_OfficeAgencyFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kFrames);
BENCHMARK(BM_MakeupRoomFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kFrames);
BENCHMARK(BM_MakeupRoomPaintingFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kFrames);
BENCHMARK(BM_HairRoomFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kFrames);
BENCHMARK(BM_DressRoomJewelsZoomedFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kFrames);
BENCHMARK(BM_DressRoomJewelsWholeFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kFrames);
BENCHMARK(BM_FashionShowFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kFrames);
BENCHMARK(BM_CameraFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kFrames);
BENCHMARK(BM_PhotoResultFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kFrames);
BENCHMARK(BM_PhotoFramesFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kFrames);
BENCHMARK(BM_FrameEditorFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kFrames);
BENCHMARK(BM_OfficePopupFrame)
    ->ArgName("kind")
    ->Args({1})
    ->Args({2})
    ->Args({4})
    ->Args({5})
    ->Args({6})
    ->Args({12})
    ->Args({13})
    ->Args({14})
    ->Args({21})
    ->Args({22})
    ->Args({23})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kFrames);

BENCHMARK_MAIN();
