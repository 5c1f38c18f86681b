/*
 * Brings the engine up at launch and pauses or resumes it around the background. Launch runs in a
 * fixed order: the screen's shape gives the design size, the store is reset and the bridge
 * created, and the first scene starts after them because later scenes use both. Sounds are loaded
 * last.
 */
#include "shell/GameApplication.h"

#include "bridge/Modeljni.h"
#include "bridge/TimeTest.h"
#include "shell/LogoScene.h"
#include "store/DataManager.h"

#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"

using engine::AudioEngine;
using engine::Director;
using engine::Size;

namespace {

constexpr const char* kPreloadedEffects[] = {
    "applause.mp3", "button.ogg",      "button_2.ogg", "button_end.ogg", "coincharge.ogg", "effect_light.ogg",
    "levelup.ogg",  "modelunlock.ogg", "makeup.mp3",   "alert.mp3",      "camera.ogg",
};
constexpr const char* kPreloadedTunes[] = {"title.mp3", "main.mp3", "dressroom.mp3", "runway.mp3"};

} // namespace

std::optional<Size> designSizeFor(Size winSize, Size frameSize) {
    // Keeps the ratio below from dividing by zero.
    if (winSize.height == 0) {
        return std::nullopt;
    }
    // In double precision so that common screens land on whole points (768 / (1024 / 480)
    // is 360, not 359.99997).
    double ratio = double(winSize.width) / winSize.height;
    // A 1920 by 1080 window and frame give a ratio of 1.78: 1080 / 320 is 3.375, and 1920 / 3.375
    // makes the design about 569 by 320.
    if (ratio >= 1.5) {
        return Size(float(frameSize.width / (frameSize.height / 320.0)), 320.0f);
    }
    // For 1024 by 768 the ratio is 1.33, so 768 / (1024 / 480) gives 480 by 360. A zero width
    // falls through to no size.
    if (ratio != 0) {
        return Size(480.0f, float(frameSize.height / (frameSize.width / 480.0)));
    }
    return std::nullopt;
}

bool GameApplication::applicationDidFinishLaunching() {
    // The platform has already handed the director its view; our engine draws in 2D only.
    Director* director = Director::getInstance();

    // Without a design size the director keeps the resolution it already has.
    if (auto design = designSizeFor(director->getWinSize(), director->getFrameSize())) {
        director->setDesignResolutionSize(design->width, design->height, engine::ResolutionPolicy::ShowAll);
    }

    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
    director->setContentScaleFactor(2);

    engine::FileUtils::getInstance()->setSearchPaths({"hd"});

    TimeTest* timing = TimeTest::getInstance();
    timing->initTest();
    timing->addTime("start");
    timing->addTime("Scene::create");

    // The worn outfit is saved but never carried into a new launch.
    DataManager::getInstance()->itemInit();

    // The returned instance is not needed; the call creates the bridge before a scene can use it.
    Modeljni::getInstance();

    director->runWithScene(LogoScene::scene());

    timing->addTime("Office::create");
    timing->addTime("end");
    timing->endTest();

    AudioEngine* audio = AudioEngine::getInstance();
    for (const char* effect : kPreloadedEffects) {
        audio->preloadEffect(effect);
    }
    for (const char* tune : kPreloadedTunes) {
        audio->preloadBackgroundMusic(tune);
    }
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    Director::getInstance()->pause();
    AudioEngine::getInstance()->pauseBackgroundMusic();
}

void GameApplication::applicationWillEnterForeground() {
    Director::getInstance()->resume();
    AudioEngine::getInstance()->resumeBackgroundMusic();
}
