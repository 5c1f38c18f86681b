// The game's own scenes against the frame budget: the launch step up to the first drawn
// frame, and a frame (time phase, drawing, and a one-pixel read-back that waits for the
// GPU) on the title, the office, the office with each popup kind open over it, the makeup
// room (idle, and while a stroke is painted: the finger moves every frame, the brush erases
// the snapshot and sparkles pile up as they do under a real finger), the hair room, the
// dress room with its busiest tab (the jewel picker's nine thumbnails and six arrows over a
// dressed model) zoomed in and out, the runway and the photo studio's four scenes, at 960 x 640
// headless. The host bridge has no desktop host behind it here, so host calls go
// unanswered, as they cost nothing in play.
#include "BenchContext.h"

#include "common/GameTags.h"
#include "dress/DressRoom.h"
#include "makeup/MakeupRoom.h"
#include "office/PopupLayer.h"
#include "shell/GameApplication.h"
#include "shell/SceneFactory.h"
#include "store/DataManager.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/FrameDriver.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

using namespace engine;

namespace {

// Past the two company logos, the title is up and settled.
constexpr float kTitleAt = 8.0f;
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

void measureFrames(benchmark::State& state, const std::function<void(FrameDriver&)>& reach,
                   const std::function<void(FrameDriver&, int)>& eachFrame = {}) {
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
    int frame = 0;
    for (auto _ : state) {
        if (eachFrame) eachFrame(driver, frame++);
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

// A game past its tutorial with model 3, in the office, then its fitting button; the model
// select is skipped as on the way back from the hair room, so the room itself is measured.
void reachMakeupRoom(FrameDriver& driver) {
    driver.advance(kTitleAt);
    driver.tap(kStartButton);
    driver.advance(3);
    DataManager* dm = DataManager::getInstance();
    dm->tutorialActive = 0;
    dm->currentModel = 3;
    dm->models[3].hired = 1;
    dm->hairRoomVisited = 1;
    driver.tap(kFittingButton);
    driver.advance(1);
}

void BM_MakeupRoomFrame(benchmark::State& state) { measureFrames(state, reachMakeupRoom); }

void BM_MakeupRoomPaintingFrame(benchmark::State& state) {
    measureFrames(
        state,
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
    measureFrames(state, [](FrameDriver& driver) {
        reachMakeupRoom(driver);
        driver.tap(kMakeupNext);
        driver.advance(1);
    });
}

// The office of a new game, then the dress room of a hip-hop styling run with a full street outfit on and
// the jewel tab open (the picker with the most thumbnails; the tab zooms onto the face).
void reachDressRoomJewels(FrameDriver& driver, bool zoomed) {
    driver.advance(kTitleAt);
    driver.tap(kStartButton);
    driver.advance(3);
    DataManager* dm = DataManager::getInstance();
    // A game past its tutorial, whose room takes the player's touches.
    dm->tutorialActive = 0;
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
    measureFrames(state, [&](FrameDriver& driver) {
        reachDressRoomJewels(driver, zoomed);
        reached = showsDressRoomJewels(zoomed);
    });
    if (!reached) state.SkipWithError("the dress room's jewel tab was not reached");
}

void BM_DressRoomJewelsZoomedFrame(benchmark::State& state) { dressRoomJewels(state, true); }

void BM_DressRoomJewelsWholeFrame(benchmark::State& state) { dressRoomJewels(state, false); }

// A dressed model on the runway with the sparkles falling, once the black cover has gone.
void BM_FashionShowFrame(benchmark::State& state) {
    measureFrames(state, [](FrameDriver& driver) {
        DataManager* dm = DataManager::getInstance();
        for (ItemRecord& item : dm->items) item.state = kItemOwned;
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
    measureFrames(state, [](FrameDriver& driver) { photoScene(driver, SceneId::CameraUI); });
}

void BM_PhotoResultFrame(benchmark::State& state) {
    measureFrames(state, [](FrameDriver& driver) { photoScene(driver, SceneId::CameraSave); });
}

void BM_PhotoFramesFrame(benchmark::State& state) {
    measureFrames(state, [](FrameDriver& driver) { photoScene(driver, SceneId::PhotoFrames); });
}

void BM_FrameEditorFrame(benchmark::State& state) {
    measureFrames(state, [](FrameDriver& driver) { photoScene(driver, SceneId::FrameEdit); });
}

// The office with popup kind `state.range(0)` open over it, settled after its slide. The
// level-up celebration (13) runs its unlock effect while it is measured.
void BM_OfficePopupFrame(benchmark::State& state) {
    const int kind = int(state.range(0));
    measureFrames(state, [kind](FrameDriver& driver) {
        driver.advance(kTitleAt);
        driver.tap(kStartButton);
        driver.advance(3);
        DataManager* dm = DataManager::getInstance();
        dm->fameLevel = 8;
        dm->pendingPurchaseItem = 2;
        Scene* scene = Director::getInstance()->getRunningScene();
        Node* office = scene ? scene->getChildByTag(kOfficeTag) : nullptr;
        if (RefPtr<PopupLayer> popup = PopupLayer::create(kind); popup && office) office->addChild(popup, 10);
        driver.advance(kind == 13 ? 3 : 1);
    });
}

} // namespace

BENCHMARK(BM_LaunchToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OfficeFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MakeupRoomFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MakeupRoomPaintingFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HairRoomFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DressRoomJewelsZoomedFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DressRoomJewelsWholeFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FashionShowFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CameraFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PhotoResultFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PhotoFramesFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameEditorFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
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
    ->UseRealTime();

BENCHMARK_MAIN();
