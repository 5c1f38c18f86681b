/*
 * Checks the game from process start to the title, and the black scene that waits for the camera
 * or album, by running the real application in a harness. Each test launches the game, moves
 * simulated time on in steps, and reads the running scene, the store, the audio recorder and the
 * host's call log. The singletons outlive a single test, so the launch helper resets the store
 * first, and tests that care about host calls set up a recording host before launching. Scenes are
 * swapped through the director, and a swap shows only after the next step, which is why a step
 * follows each replacement made here.
 */
#include <gtest/gtest.h>

#include "OpenedTarget.h"
#include "engine/ProgramName.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <stdlib.h>

#include "AppHarness.h"
#include "bridge/Modeljni.h"
#include "bridge/TimeTest.h"
#include "office/Office.h"
#include "shell/BlackScene.h"
#include "shell/GameApplication.h"
#include "shell/LogoScene.h"
#include "shell/MainScene.h"
#include "shell/SceneFactory.h"
#include "store/DataManager.h"

#include "HostCallLog.h"
#include "engine/AudioEngine.h"
#include "engine/Bridge.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/TouchDispatcher.h"

using namespace engine;

namespace {

using Calls = std::vector<std::string>;

// The host as far as these scenes use it: the quit box, the camera and album openers and the
// waiting dialog, each writing down what it was asked.
class RecordingHost {
public:
    // The handlers registered here hold this object's address and write to its log, so it must
    // stay where it was built. Earlier registrations are dropped first, so a test starts with just
    // these handlers.
    RecordingHost() {
        BridgeRegistry& reg = Bridge::registry();
        reg.unregisterAll();
        object = reg.newObject(kHostClass);
        reg.registerStatic(kHostClass, "cppCall", "()Ljava/lang/Object;", [this](BridgeObject, const auto&) {
            // The hook runs before the host object is returned, so a test can look at the program
            // at the moment the bridge asks. An unset hook is skipped.
            if (onCppCall) {
                onCppCall();
            }
            return BridgeValue{object};
        });
        logYesNoBox(reg, calls);
        for (const char* name : {"cameraStartInternal", "callPhotoAlbum", "startDialog", "endDialog"}) {
            // The name is captured as a pointer; it points to a string literal, so it stays valid
            // for as long as the handler does.
            reg.registerMethod(kHostClass, name, "()V", [this, name](BridgeObject, const auto&) {
                calls.push_back(name);
                return BridgeValue{};
            });
        }
    }
    // The handlers are removed before the log they write to is destroyed.
    ~RecordingHost() { Bridge::registry().unregisterAll(); }

    // Hands over the log and leaves an empty one, so the next check sees only the calls made since
    // this one.
    Calls take() { return std::exchange(calls, {}); }

    BridgeObject object = nullptr;
    Calls calls;
    std::function<void()> onCppCall;
};

// The store is reset before the harness is built, because building it already runs the launch
// step. Values to test with must therefore be set after this returns.
std::unique_ptr<harness::AppHarness> launch(harness::HarnessOptions options = {}) {
    DataManager::resetForTests();
    return std::make_unique<harness::AppHarness>(std::make_unique<GameApplication>(), options);
}

// Takes the first child of the running scene as its layer. Null means no scene, an empty scene or
// a layer of another type, so tests also use it to show that a scene has gone. The pointer does
// not keep the layer alive.
template <typename T> T* runningLayer() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildren().empty()) {
        return nullptr;
    }
    return dynamic_cast<T*>(scene->getChildren().front().get());
}

// Gives the file names of one kind of call, in the order the calls were made, counted from the
// recorder's last clearing.
std::vector<std::string> audioCalls(AudioCall::Kind kind) {
    std::vector<std::string> out;
    for (const AudioCall& call : AudioEngine::getInstance()->getRecorder()->calls()) {
        if (call.kind == kind) {
            out.push_back(call.file);
        }
    }
    return out;
}

// Must stay the first launch of the process: the host bridge is made once per process, and
// only the first launch shows when that happens.
TEST(Startup, LaunchRunsItsStepsInOrder) {
    // Must exist before the launch, which asks it for the host object.
    RecordingHost host;
    // The recorder goes in before the launch because the preloads checked below happen during it.
    AudioEngine::getInstance()->useRecorder();
    // Both flags start at the opposite of what is expected, so the test fails if the hook never
    // runs.
    bool storeReadyAtBridge = false;
    bool sceneRunningAtBridge = true;
    int cppCalls = 0;
    host.onCppCall = [&] {
        ++cppCalls;
        DataManager* store = DataManager::getInstance();
        storeReadyAtBridge = store->hairIndex == -1 && store->dressIndex == -1;
        sceneRunningAtBridge = Director::getInstance()->getRunningScene() != nullptr;
    };
    testing::internal::CaptureStderr();
    auto h = launch();
    std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(h->launched());

    EXPECT_EQ(cppCalls, 1) << "the bridge asks for the host object once, at launch";
    EXPECT_TRUE(storeReadyAtBridge) << "the store exists and the outfit is cleared before the bridge";
    EXPECT_FALSE(sceneRunningAtBridge) << "the logo scene starts after the bridge";
    EXPECT_NE(Modeljni::getInstance()->jobj, nullptr);

    Director* director = Director::getInstance();
    EXPECT_FLOAT_EQ(director->getContentScaleFactor(), 2.0f);
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_EQ(FileUtils::getInstance()->getSearchPaths(), std::vector<std::string>{"hd"});
    EXPECT_NE(runningLayer<LogoScene>(), nullptr);

    // The second label is not checked by name, but the loop below still expects its line in the
    // log.
    TimeTest* timing = TimeTest::getInstance();
    ASSERT_EQ(timing->count, 4);
    EXPECT_STREQ(timing->labels[0], "start");
    EXPECT_STREQ(timing->labels[2], "Office::create");
    EXPECT_STREQ(timing->labels[3], "end");
    // Each search starts where the previous line was found, so the lines must appear in label
    // order. A missing line leaves the position alone, and the later ones are still looked for.
    size_t at = 0;
    for (int i = 1; i < 4; ++i) {
        std::string line = engine::programName() + ": " + timing->labels[i] + ":";
        size_t found = log.find(line, at);
        EXPECT_NE(found, std::string::npos) << line << " in\n" << log;
        at = found == std::string::npos ? at : found;
    }

    EXPECT_EQ(audioCalls(AudioCall::Kind::PreloadEffect),
              (std::vector<std::string>{"applause.mp3", "button.ogg", "button_2.ogg", "button_end.ogg",
                                        "coincharge.ogg", "effect_light.ogg", "levelup.ogg", "modelunlock.ogg",
                                        "makeup.mp3", "alert.mp3", "camera.ogg"}));
    EXPECT_EQ(audioCalls(AudioCall::Kind::PreloadMusic),
              (std::vector<std::string>{"title.mp3", "main.mp3", "dressroom.mp3", "runway.mp3"}));
    for (const AudioCall& call : AudioEngine::getInstance()->getRecorder()->calls()) {
        EXPECT_TRUE(call.ok) << call.file;
    }
}

TEST(Startup, DesignSizeFollowsTheScreen) {
    struct Case {
        Size frame;
        Size design;
    };
    // From 3:2 upwards the height stays 320 and the width follows: 800 x 480 gives 800 * 320 / 480
    // = 533.3. Below 3:2 the width stays 480 and the height follows: 1024 x 768 gives 480 * 768 /
    // 1024 = 360.
    const Case cases[] = {
        {{960, 640}, {480, 320}},  // exactly 3:2 takes the height rule
        {{1024, 768}, {480, 360}}, // 4:3 pins the width
        {{800, 480}, {1600.0f / 3, 320}}, {{2560, 1600}, {512, 320}}, {{640, 640}, {480, 480}},
    };
    for (const Case& c : cases) {
        std::optional<Size> design = designSizeFor(c.frame, c.frame);
        ASSERT_TRUE(design) << c.frame.width << "x" << c.frame.height;
        EXPECT_FLOAT_EQ(design->width, c.design.width) << c.frame.width << "x" << c.frame.height;
        EXPECT_FLOAT_EQ(design->height, c.design.height) << c.frame.width << "x" << c.frame.height;
    }
    // A zero on either side yields no size at all, so a caller has to check the result before
    // using it.
    EXPECT_FALSE(designSizeFor({0, 640}, {0, 640}));
    EXPECT_FALSE(designSizeFor({640, 0}, {640, 0}));

    // The launch step applies it to the real window.
    harness::HarnessOptions tablet;
    // A 4:3 window is chosen because its design height, 360, differs from the usual 320; a launch
    // that ignored the window would show.
    tablet.width = 1024;
    tablet.height = 768;
    auto h = launch(tablet);
    EXPECT_EQ(Director::getInstance()->getDesignResolutionSize(), Size(480, 360));
    EXPECT_EQ(Director::getInstance()->getResolutionPolicy(), ResolutionPolicy::ShowAll);
}

TEST(Startup, TheOutfitIsNotCarriedIntoANewLaunch) {
    std::string dir;
    {
        auto h = launch();
        DataManager* store = DataManager::getInstance();
        store->dressIndex = 3;
        store->hairIndex = 2;
        store->lipsIndex = 4;
        store->tutorialActive = 0; // an unfinished tutorial would reset everything anyway
        store->saveAppData();
        dir = h->writablePath();
        // Dropping the store in memory makes the next one load from the file, so the 3 read below
        // proves that the outfit was saved. The second launch is then called directly, since the
        // launch helper would reset the store again.
        DataManager::resetForTests();
        store = DataManager::getInstance();
        ASSERT_EQ(store->dressIndex, 3) << "the outfit is part of the saved block";
        // A second launch in the same place, as the next start of the process.
        ASSERT_TRUE(GameApplication().applicationDidFinishLaunching());
        EXPECT_EQ(store->dressIndex, -1);
        EXPECT_EQ(store->hairIndex, -1);
        // Cleared lips are 0, unlike dress and hair, which are cleared to -1.
        EXPECT_EQ(store->lipsIndex, 0);
    }
}

TEST(Startup, LogosThenTitle) {
    auto h = launch();
    LogoScene* logoLayer = runningLayer<LogoScene>();
    ASSERT_NE(logoLayer, nullptr);
    // The director lets go of the logo scene when the title takes over. This reference keeps the
    // layer alive for the checks on its flag and touch registration after that.
    RefPtr<LogoScene> keepForTheLastCheck(logoLayer);
    ASSERT_EQ(logoLayer->getChildrenCount(), 2u);
    Node* first = logoLayer->getChildren()[0].get();
    Node* second = logoLayer->getChildren()[1].get();
    Size win = Director::getInstance()->getWinSize();
    EXPECT_EQ(first->getPosition(), Vec2(win.width / 2, win.height / 2));
    EXPECT_FLOAT_EQ(second->getScale(), 0.5f);
    // Every touch is taken (and ignored) without keeping it from anyone else.
    TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
    EXPECT_TRUE(touches->hasDelegate(logoLayer));
    EXPECT_EQ(logoLayer->getTouchPriority(), -129);
    EXPECT_FALSE(logoLayer->isSwallowsTouches());
    EXPECT_TRUE(logoLayer->onTouchBegan(nullptr));

    // The advances add up to 0.5, 0.75, 3.0, 3.25, 5.45 and 5.55 s, then 6.0 s. The first logo is
    // still invisible at 0.5 s and fully shown a quarter of a second later; the second takes the
    // same quarter second from 3.0 s.
    h->advance(0.5f);
    EXPECT_EQ(first->getOpacity(), 0);
    h->advance(0.25f);
    EXPECT_EQ(first->getOpacity(), 255);
    EXPECT_EQ(second->getOpacity(), 0);
    h->advance(2.25f); // 3.0 s: the first logo is gone, the second starts
    EXPECT_EQ(logoLayer->getChildrenCount(), 1u);
    h->advance(0.25f);
    EXPECT_EQ(second->getOpacity(), 255);
    EXPECT_FALSE(logoLayer->flag);
    h->advance(2.2f); // 5.45 s
    EXPECT_NE(runningLayer<LogoScene>(), nullptr) << "still the logos just before 5.5 s";
    h->advance(0.1f);
    Scene* fade = Director::getInstance()->getRunningScene();
    ASSERT_TRUE(fade && fade->isTransition()) << "the title fades in";
    EXPECT_TRUE(logoLayer->flag);
    h->advance(0.45f); // 0.5 s into the fade
    ASSERT_NE(runningLayer<MainScene>(), nullptr) << "the title after 5.5 s and its 0.5 s fade";
    EXPECT_FALSE(touches->hasDelegate(logoLayer)) << "the logo scene stops taking touches when it leaves";
    EXPECT_EQ(Director::getInstance()->getRunningScene()->getChildrenCount(), 1u);
}

TEST(Startup, EnterMainChangesTheSceneOnce) {
    auto h = launch();
    LogoScene* logoLayer = runningLayer<LogoScene>();
    ASSERT_NE(logoLayer, nullptr);
    h->advance(1.0f);
    // The first call sets the flag and starts the change; the second, made before any time passes,
    // must not start another.
    logoLayer->EnterMain();
    logoLayer->EnterMain();
    EXPECT_TRUE(logoLayer->flag);
    h->advance(1.0f);
    Scene* title = Director::getInstance()->getRunningScene();
    ASSERT_NE(runningLayer<MainScene>(), nullptr);
    // The clock reaches 8 s here, well past the 5.5 s at which the logos end by themselves. A
    // second change would have put a different scene object in place, so comparing pointers is
    // enough.
    h->advance(6.0f); // past the moment the second logo would have asked again
    EXPECT_EQ(Director::getInstance()->getRunningScene(), title);
}

// Runs the title as the only scene, the store as given.
std::unique_ptr<harness::AppHarness> titleOnly(bool musicOn, bool effectsOn) {
    auto h = launch();
    DataManager* store = DataManager::getInstance();
    // The switches are set before the title is made, so that its music follows them. Clearing the
    // recorder drops the launch preloads, which leaves the title's own calls at the front.
    store->musicOn = musicOn;
    store->effectsOn = effectsOn;
    AudioEngine::getInstance()->getRecorder()->clearCalls();
    Director::getInstance()->replaceScene(MainScene::scene());
    h->step();
    return h;
}

TEST(Startup, TitleLogoFlickersBetweenTwoOverlays) {
    auto h = titleOnly(true, true);
    MainScene* title = runningLayer<MainScene>();
    ASSERT_NE(title, nullptr);
    ASSERT_NE(title->logo, nullptr);
    EXPECT_EQ(title->logoOverlay, nullptr);
    Size win = Director::getInstance()->getWinSize();
    EXPECT_EQ(title->logo->getPosition(), Vec2(win.width / 2, win.height / 2 - 29.5f));

    TextureCache* cache = TextureCache::getInstance();
    h->step(); // 0.0167 s after the scene started: past the 0.01 s delay
    // The index names the overlay to show next: in round 0 image 1 is up and the index is already
    // 2, in round 1 image 2 is up and it is back to 1. Each round lasts 0.5 s.
    for (int round = 0; round < 5; ++round) {
        ASSERT_NE(title->logoOverlay, nullptr) << "round " << round;
        const char* expected = round % 2 == 0 ? "title_1_logo_1.png" : "title_1_logo_2.png";
        EXPECT_EQ(title->logoOverlay->getTexture(), cache->textureForKey(expected)) << "round " << round;
        EXPECT_EQ(title->logoOverlay->getParent(), title->logo);
        EXPECT_EQ(title->logoOverlay->getZOrder(), 10);
        EXPECT_EQ(title->logoOverlay->getAnchorPoint(), Vec2(0, 0));
        EXPECT_EQ(title->logo->getChildrenCount(), 1u) << "the previous overlay is removed";
        EXPECT_EQ(title->logoIndex, round % 2 == 0 ? 2 : 1);
        h->advance(0.5f);
    }
}

// Without its logo image the title still flickers on: every overlay is dropped, none is kept
// pointing at a freed sprite (the sanitizer build sees any use of one).
TEST(Startup, TitleWithoutItsLogoImageRunsOn) {
    namespace fs = std::filesystem;
    // mkdtemp writes the final name over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/glamdrift-nologo-XXXXXX";
    const fs::path root = ::mkdtemp(pattern);
    // The path is made absolute because a relative link target would be looked up from the link's
    // own folder.
    const fs::path assets = fs::absolute(GLAMDRIFT_TEST_ASSETS_DIR);
    // The generated assets, linked file by file so that one of them can be left out.
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(assets)) {
        // The walk reaches a folder before its contents, so the folder exists by the time links
        // are made in it.
        const fs::path there = root / fs::relative(e.path(), assets);
        if (e.is_directory()) {
            fs::create_directories(there);
        } else {
            fs::create_symlink(e.path(), there);
        }
    }
    // Removes only the link; the generated asset stays. The assertion also catches a renamed
    // image, which would leave the test checking nothing.
    ASSERT_TRUE(fs::remove(root / "hd" / "title_1_logo_0.png"));

    harness::HarnessOptions options;
    options.assetsRoot = root.string();
    // The missing image is intended here, so the harness must tolerate it and merely list it.
    options.strictAssets = false;
    {
        // The inner block ends the harness before its asset folder is deleted.
        auto h = launch(options);
        Director::getInstance()->replaceScene(MainScene::scene());
        h->step();
        MainScene* title = runningLayer<MainScene>();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->logo, nullptr);
        for (int round = 0; round < 4; ++round) {
            h->advance(0.5f);
            EXPECT_EQ(title->logoOverlay, nullptr) << "round " << round;
        }
        EXPECT_EQ(title->logoIndex, 1);
        const auto& missing = h->missingAssets();
        EXPECT_NE(std::find(missing.begin(), missing.end(), "title_1_logo_0.png"), missing.end());
    }
    fs::remove_all(root);
}

TEST(Startup, TitleMusicAndClickFollowTheSoundSwitches) {
    // The four combinations show that music and effects follow their own switches independently.
    for (bool music : {false, true}) {
        for (bool effects : {false, true}) {
            SCOPED_TRACE(testing::Message() << "music " << music << ", effects " << effects);
            auto h = titleOnly(music, effects);
            AudioRecorder* recorder = AudioEngine::getInstance()->getRecorder();
            EXPECT_EQ(audioCalls(AudioCall::Kind::PlayMusic), music ? Calls{"title.mp3"} : Calls{});
            if (music) {
                EXPECT_TRUE(recorder->calls().front().loop);
            }
            Size win = Director::getInstance()->getWinSize();
            // The start button sits 80 below the logo's centre: in a 480 x 320 design that is a
            // tap at (240, 50.5).
            h->tap({win.width / 2, win.height / 2 - 29.5f - 80});
            std::vector<std::string> effectsPlayed = recorder->playedEffects();
            // With effects on, something must have played; with them off, an empty list is
            // compared as an empty name. Only the first effect is looked at, which is the click.
            ASSERT_FALSE(effectsPlayed.empty() && effects);
            EXPECT_EQ(effectsPlayed.empty() ? "" : effectsPlayed.front(), effects ? "button_2.ogg" : "");
            EXPECT_NE(runningLayer<Office>(), nullptr) << "the start button opens the office at once";
        }
    }
}

TEST(Startup, TitleLayout) {
    auto h = titleOnly(false, false);
    MainScene* title = runningLayer<MainScene>();
    ASSERT_NE(title, nullptr);
    Size win = Director::getInstance()->getWinSize();
    ASSERT_NE(title->background, nullptr);
    EXPECT_EQ(title->background->getPosition(), Vec2(win.width / 2, win.height / 2));
    EXPECT_EQ(title->background->getZOrder(), 0);
    EXPECT_EQ(title->logo->getZOrder(), 1);
    int stars = 0;
    // The stars are found by type among the title's children, and the count makes sure the checks
    // inside the loop ran exactly once.
    for (const auto& child : title->getChildren()) {
        if (auto* particles = dynamic_cast<ParticleSystem*>(child.get())) {
            ++stars;
            EXPECT_EQ(particles->getZOrder(), 1);
            EXPECT_EQ(particles->getTotalParticles(), 6);
        }
    }
    EXPECT_EQ(stars, 1) << "the title's falling stars";
}

TEST(Startup, StartButtonPulses) {
    auto h = titleOnly(false, false);
    MainScene* title = runningLayer<MainScene>();
    ASSERT_NE(title, nullptr);
    Node* menu = nullptr;
    for (const auto& child : title->getChildren()) {
        // The menu is recognised by its z-order of 4, so changing that order in the title breaks
        // this search.
        if (child->getZOrder() == 4) {
            menu = child.get();
        }
    }
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->getChildrenCount(), 1u);
    Node* button = menu->getChildren()[0].get();
    // The button shrinks to 0.95 in 0.7 s and grows back in another 0.7 s, so 0.35 s into the next
    // round it is halfway, at 0.975. The tolerance covers one frame of drift: 0.05 / 0.7 / 60 is
    // about 0.0012.
    h->advance(0.7f);
    EXPECT_NEAR(button->getScale(), 0.95f, 0.002f);
    h->advance(0.7f);
    EXPECT_NEAR(button->getScale(), 1.0f, 0.002f);
    h->advance(0.35f);
    EXPECT_NEAR(button->getScale(), 0.975f, 0.002f);
}

TEST(Startup, BackKeyAsksToQuit) {
    RecordingHost host;
    auto h = titleOnly(false, false);
    h->back();
    // The log holds the call as one string, the method name and its arguments joined by bars.
    // Exactly one entry is expected.
    EXPECT_EQ(host.take(), Calls{"showYesNoBox|Game End|Are you want to quit the game?|Yes|No"});
    EXPECT_NE(runningLayer<MainScene>(), nullptr) << "the game itself does nothing else";
}

TEST(Startup, BackgroundAndForeground) {
    auto h = launch();
    AudioEngine* audio = AudioEngine::getInstance();
    // Music is started by hand so that going to the background has something to pause.
    audio->playBackgroundMusic("title.mp3", true);
    h->app()->applicationDidEnterBackground();
    EXPECT_TRUE(Director::getInstance()->isPaused());
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    h->app()->applicationWillEnterForeground();
    EXPECT_FALSE(Director::getInstance()->isPaused());
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

TEST(Startup, BlackSceneOpensTheAlbumOrCameraAndWaits) {
    RecordingHost host;
    auto h = launch();
    DataManager* store = DataManager::getInstance();
    struct Case {
        int cameraType;
        const char* opener;
    };
    // Types 2 and 3 open the album, 1 and 0 the camera. The waiting dialog has to be asked for
    // before the opener.
    for (Case c : {Case{2, "callPhotoAlbum"}, Case{3, "callPhotoAlbum"}, Case{1, "cameraStartInternal"},
                   Case{0, "cameraStartInternal"}}) {
        store->cameraType = c.cameraType;
        store->deviceType = 3;
        // Drops what the launch or the previous round logged, so the comparison sees this visit
        // alone.
        host.take();
        Director::getInstance()->replaceScene(BlackScene::scene());
        h->step();
        EXPECT_EQ(host.take(), (Calls{"startDialog", c.opener})) << "cameraType " << c.cameraType;
    }

    BlackScene* black = runningLayer<BlackScene>();
    ASSERT_NE(black, nullptr);
    EXPECT_EQ(black->getColor(), Color3B(0, 0, 0));
    EXPECT_EQ(black->getOpacity(), 255);
    // None of these answers ends the wait. Three steps for each give the poll time to act on it if
    // it were going to.
    for (int waiting : {0, 1, 2, 3, 6}) {
        store->cameraResponse = waiting;
        h->step(3);
        EXPECT_TRUE(black->isScheduled("androidCheckRoot")) << "response " << waiting;
        EXPECT_EQ(runningLayer<BlackScene>(), black);
    }
    h->back();
    EXPECT_EQ(host.take(), Calls{"showYesNoBox|Game End|Are you want to quit the game?|Yes|No"});

    // A picture chosen opens the frame editor; an album closed goes back to the frames.
    Image chosen;
    // 40 x 30 pixels at four bytes each make 4800 bytes. The picture is saved before answer 4 is
    // given.
    ASSERT_TRUE(chosen.initWithPixels(std::vector<uint8_t>(40 * 30 * 4, 200), 40, 30, false));
    ASSERT_TRUE(chosen.saveToFile(store->getFilePath("keshTempSavePic2.png")));
    // Each answer needs a fresh black scene, because the previous answer has already left the old
    // one.
    for (auto [answer, next] : {std::pair{4, SceneId::FrameEdit}, std::pair{5, SceneId::PhotoFrames}}) {
        Director::getInstance()->replaceScene(BlackScene::scene());
        h->step();
        black = runningLayer<BlackScene>();
        ASSERT_NE(black, nullptr);
        harness::forgetOpened();
        // The answer is set after the scene has been entered, since entering discards an older
        // one.
        store->cameraResponse = answer;
        h->step();
        // The waiting scene has gone (and its poll with it).
        EXPECT_EQ(runningLayer<BlackScene>(), nullptr) << "response " << answer;
        EXPECT_EQ(harness::takeOpened(), SceneFactory::destinationOf(next)) << "response " << answer;
    }
}

TEST(Startup, BlackSceneIgnoresTheAnswerOfAnEarlierVisit) {
    RecordingHost host;
    auto h = launch();
    DataManager* store = DataManager::getInstance();
    store->cameraType = 2;
    store->deviceType = 3;
    // Set before the scene is entered, this 5 would lead straight to the photo frames if it
    // survived. The poll still running after three steps shows that it was discarded.
    store->cameraResponse = 5; // the album was closed on the previous visit
    Director::getInstance()->replaceScene(BlackScene::scene());
    h->step(3);
    BlackScene* black = runningLayer<BlackScene>();
    ASSERT_NE(black, nullptr);
    EXPECT_TRUE(black->isScheduled("androidCheckRoot"));
}

TEST(Startup, BlackSceneWithoutTheDeviceTypeDoesNotPoll) {
    RecordingHost host;
    auto h = launch();
    DataManager* store = DataManager::getInstance();
    store->cameraType = 2;
    // With device type 0 the album still opens, but no waiting dialog is shown and no poll is
    // scheduled; the tests above use 3 to get both.
    store->deviceType = 0;
    Director::getInstance()->replaceScene(BlackScene::scene());
    h->step();
    EXPECT_EQ(host.take(), Calls{"callPhotoAlbum"});
    ASSERT_NE(runningLayer<BlackScene>(), nullptr);
    EXPECT_FALSE(runningLayer<BlackScene>()->isScheduled("androidCheckRoot"));
}

} // namespace
