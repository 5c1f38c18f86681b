// The desktop's answers to the game's host calls, driven through the game's own bridge
// functions the way its scenes call them, and checked for what a desktop user gets: the
// files written, the answers on the frames the game polls, the log, and the programs started.

#include <gtest/gtest.h>

#include "OpenedTarget.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <sys/stat.h>

#include "AppHarness.h"
#include "DesktopHost.h"
#include "bridge/Modeljni.h"
#include "shell/BlackScene.h"
#include "shell/SceneFactory.h"
#include "store/DataManager.h"

#include "engine/Application.h"
#include "engine/ColorLayer.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/RenderBackend.h"
#include "engine/Scene.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The launch step's display set-up and an empty running scene.
class BareApp : public Application {
public:
    // The tests place their layers and pick their pixels by this 480 x 320 point area, so changing
    // it shifts the expected sizes and positions further down.
    bool applicationDidFinishLaunching() override {
        Director* d = Director::getInstance();
        d->setDesignResolutionSize(480, 320, ResolutionPolicy::ShowAll);
        d->setContentScaleFactor(2);
        FileUtils::getInstance()->setSearchPaths({"hd"});
        // A running scene has to exist before any test body starts: duringFrame schedules its call
        // on it, and several tests add their layers to it.
        d->runWithScene(Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// Environment variables for one test, put back as they were afterwards.
class Environment {
public:
    // The fixture holds this object as its first member, so the clearing is done before SetUp
    // boots the game and before any host reads its settings.
    Environment() {
        // Nothing from the developer's own environment leaks into the host's settings.
        for (const char* name : {"GLAMDRIFT_PICTURES_DIR", "GLAMDRIFT_OUTBOX_DIR", "GLAMDRIFT_CAMERA_PICTURE",
                                 "GLAMDRIFT_ALBUM_PICTURE", "GLAMDRIFT_RATING_URL", "GLAMDRIFT_WEBVIEW_URL",
                                 "GLAMDRIFT_CONTEST_ADDRESS", "XDG_PICTURES_DIR", "XDG_CONFIG_HOME"}) {
            // Goes through unset rather than straight to ::unsetenv, so that the developer's value
            // is recorded and comes back in the destructor.
            unset(name);
        }
        // A webcam on the developer's machine would answer instead of the pictures tested.
        set("GLAMDRIFT_WEBCAMS", "none");
    }
    // A name recorded without a value was absent before the test. It is removed again, because
    // setting it to an empty string would leave a variable that was not there.
    ~Environment() {
        for (const auto& [name, value] : m_saved) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }
    // Recording comes before writing, otherwise the test's own value would be saved as the
    // original. It also covers names the constructor does not touch, such as HOME and PATH, which
    // are saved at their first change.
    void set(const std::string& name, const std::string& value) {
        remember(name);
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    void unset(const std::string& name) {
        remember(name);
        ::unsetenv(name.c_str());
    }

private:
    void remember(const std::string& name) {
        // Only the first change of a name is recorded. GLAMDRIFT_CAMERA_PICTURE, for instance, is
        // saved by the constructor's unset; when a test sets it later, the entry stands and still
        // holds the developer's value.
        if (m_saved.count(name)) {
            return;
        }
        // The value is copied into a string at once, because the pointer getenv returns may go
        // stale with the next setenv or unsetenv. A null pointer becomes nullopt, which keeps
        // "absent" apart from "empty".
        const char* value = std::getenv(name.c_str());
        m_saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
    }
    std::map<std::string, std::optional<std::string>> m_saved;
};

// Opened as binary and read byte for byte, as the callers compare or patch picture data. A file
// that cannot be opened gives an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A failed ASSERT leaves only this helper, not the test that called it. The test is marked as
// failed but runs on, possibly without the picture.
void writePicture(const fs::path& path, Color4B colour, int width, int height) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < width * height; ++i) {
        // Four bytes a pixel in the order r, g, b, a, so a 64 x 48 picture takes 64 * 48 * 4 =
        // 12288 bytes.
        pixels.insert(pixels.end(), {colour.r, colour.g, colour.b, colour.a});
    }
    Image image;
    ASSERT_TRUE(image.initWithPixels(std::move(pixels), width, height, false));
    ASSERT_TRUE(image.saveToFile(path.string()));
}

// An executable stand-in for a desktop program: writes the number of its arguments and then
// each argument on its own line to `record`, prints `prints` and exits with `status`.
void writeFakeProgram(const fs::path& path, const fs::path& record, const std::string& prints = "", int status = 0) {
    std::ofstream out(path);
    // The game's PATH holds only the stand-ins; the script's own tools are found here.
    out << "#!/bin/sh\nPATH=/usr/bin:/bin\n"
        << "printf '%s\\n' \"$#\" \"$@\" > '" << record.string() << ".part'\n"
        << "mv '" << record.string() << ".part' '" << record.string() << "'\n";
    if (!prints.empty()) {
        // The single quotes keep the shell from touching characters such as & and $ in the text,
        // which a folder name in one test relies on. The text itself must therefore contain no
        // single quote.
        out << "printf '%s\\n' '" << prints << "'\n";
    }
    out << "exit " << status << "\n";
    // Closed before anything can start it: buffered text would still be missing from the script,
    // and Linux refuses to run a file that is open for writing.
    out.close();
    fs::permissions(path, fs::perms::owner_all);
}

// What a fake program was started with, waiting for it (it may run detached).
std::optional<std::vector<std::string>> argumentsOf(const fs::path& record) {
    // The 20 seconds are only an upper limit, as the loop ends when the record appears. The steady
    // clock keeps a change of the system time from shortening or stretching the wait.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(record) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!fs::exists(record)) {
        // nullopt means the program was never started, which callers can tell from an empty list,
        // a program started without arguments.
        return std::nullopt;
    }
    std::ifstream in(record);
    std::string line;
    std::getline(in, line);
    // The first line is the script's "$#". Reading by this count keeps empty arguments, which show
    // as empty lines. One line is one entry, so an argument with a line break in it would be
    // split.
    int count = std::atoi(line.c_str());
    std::vector<std::string> args;
    while (int(args.size()) < count && std::getline(in, line)) {
        args.push_back(line);
    }
    return args;
}

// A folder that does not exist gives an empty list, because the error code overload does not
// throw. The extension is compared with its dot and in exact case, and the order of the result is
// whatever the file system delivers.
std::vector<fs::path> filesIn(const fs::path& dir, const std::string& extension) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.path().extension() == extension) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// Collects six bits per character and emits a byte whenever eight are there. "TWFu" has the values
// 19, 22, 5, 46: after two characters 12 bits are held, the upper eight are 77, 'M', and four stay
// for the next byte; the rest gives 'a' and 'n'.
std::string base64Decode(const std::string& text) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::string out;
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        int v = value(c);
        if (v < 0) {
            continue; // line breaks and the '=' padding
        }
        // Old bits run off the top of the unsigned value without harm. At most 6 bits are left
        // over from the step before, so no more than the lowest 12 ever matter.
        bits = (bits << 6) | uint32_t(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += char((bits >> count) & 0xFF);
        }
    }
    // Fewer than eight bits left at the end are the filler of the last group and are dropped.
    return out;
}

// Allows each colour channel to be off by up to 7. The bytes are promoted to int before the
// subtraction, so a negative difference does not wrap. Alpha is not compared; tests that care
// about transparency read it themselves.
bool near(Color4B a, Color4B b) {
    return std::abs(a.r - b.r) < 8 && std::abs(a.g - b.g) < 8 && std::abs(a.b - b.b) < 8;
}

// Any two of these colours differ by at least 140 on two channels, far beyond the tolerance of
// near, so one can never pass for another. Red and blue, for example, are 170 apart in r and 140
// in b.
constexpr Color4B kRed{200, 30, 60, 255};
constexpr Color4B kBlue{30, 60, 200, 255};
constexpr Color4B kGreen{40, 220, 40, 255};

// A headless game run with the desktop host in place, or one with a window (SDL's dummy
// video driver: a real SDL window nobody sees), for what only happens with a window.
class DesktopHostTest : public ::testing::Test {
protected:
    // No host is started here. A test first writes its pictures and sets its variables, and only
    // then calls startHost, which reads the environment at that moment.
    void SetUp() override {
        harness = harness::boot<BareApp>(options());
        ASSERT_TRUE(harness->launched());
        DataManager::resetForTests();
        store = DataManager::getInstance();
        dir = harness->writablePath();
    }
    // The order matters: the host goes first, while the window it was given and the running game
    // still exist, then the window, then SDL's video, and the game last.
    void TearDown() override {
        host.reset();
        if (window) {
            SDL_DestroyWindow(window);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        DataManager::resetForTests();
        harness.reset();
    }
    // Called from SetUp, when the object is fully built, so a derived fixture's override takes
    // effect. From a base class constructor it would not.
    virtual harness::HarnessOptions options() { return {}; }

    void startHost(bool withWindow = false) {
        if (withWindow) {
            // SDL picks its video driver during initialisation, so the hint must come before
            // SDL_InitSubSystem.
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
            ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
            window = SDL_CreateWindow("Glamdrift", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
            ASSERT_NE(window, nullptr) << SDL_GetError();
        }
        // Without a window the pointer is still null, and that is what makes the host act as
        // headless. The settings are a snapshot: a variable set after this line reaches only a
        // host made later.
        host = std::make_unique<DesktopHost>(DesktopHost::settingsFromEnvironment(window));
        host->registerMethods();
    }

    // Runs `fn` inside the next frame's update, where the game's touch handlers and timers
    // make their host calls, and finishes that frame.
    void duringFrame(std::function<void()> fn) {
        // The callback is copied into the scheduled lambda, and the frame stepped right after runs
        // it. When this returns that frame is complete, so callers can check the store and the
        // saved files at once.
        harness->scene()->scheduleOnce([fn](float) { fn(); }, "host call", 0);
        harness->step(1);
    }
    uint64_t frame() const { return Director::getInstance()->getTotalFrames(); }

    // Declared first, hence destroyed last: the variables get their old values back only after all
    // the other members are gone.
    Environment env;
    std::unique_ptr<harness::AppHarness> harness;
    std::unique_ptr<DesktopHost> host;
    SDL_Window* window = nullptr;
    DataManager* store = nullptr;
    fs::path dir;
};

// Settings are read afresh on every call, so one test can compare the defaults with a fully set
// environment. Folders come back with a closing slash, "/srv/shots" as "/srv/shots/", while files,
// addresses and links stay as given.
TEST_F(DesktopHostTest, SettingsComeFromTheEnvironmentWithTheWritableDirectoryForPictures) {
    DesktopHost::Settings plain = DesktopHost::settingsFromEnvironment(nullptr);
    EXPECT_EQ(plain.picturesDir, dir.string() + "pictures/");
    EXPECT_EQ(plain.outboxDir, dir.string() + "outbox/");
    EXPECT_EQ(plain.cameraPicture, "");
    EXPECT_EQ(plain.albumPicture, "");
    EXPECT_EQ(plain.ratingUrl, "");
    EXPECT_EQ(plain.webViewUrl, "");
    EXPECT_EQ(plain.contestAddress, "");

    env.set("GLAMDRIFT_PICTURES_DIR", "/srv/shots");
    env.set("GLAMDRIFT_OUTBOX_DIR", "/srv/outbox");
    env.set("GLAMDRIFT_CAMERA_PICTURE", "/srv/cam.png");
    env.set("GLAMDRIFT_ALBUM_PICTURE", "/srv/album.png");
    env.set("GLAMDRIFT_RATING_URL", "https://example.org/rate");
    env.set("GLAMDRIFT_WEBVIEW_URL", "https://example.org/news");
    env.set("GLAMDRIFT_CONTEST_ADDRESS", "entries@example.org");
    DesktopHost::Settings set = DesktopHost::settingsFromEnvironment(nullptr);
    EXPECT_EQ(set.picturesDir, "/srv/shots/");
    EXPECT_EQ(set.outboxDir, "/srv/outbox/");
    EXPECT_EQ(set.cameraPicture, "/srv/cam.png");
    EXPECT_EQ(set.albumPicture, "/srv/album.png");
    EXPECT_EQ(set.ratingUrl, "https://example.org/rate");
    EXPECT_EQ(set.webViewUrl, "https://example.org/news");
    EXPECT_EQ(set.contestAddress, "entries@example.org");
}

TEST_F(DesktopHostTest, AWindowsPicturesGoToTheUsersXdgPicturesFolder) {
    fs::path home = dir / "home";
    fs::create_directories(home / ".config");
    // Points the lookup at a home inside the test's own directory. XDG_CONFIG_HOME was cleared by
    // the fixture, so the configuration is looked for under this home's .config and the
    // developer's folders are not used.
    env.set("HOME", home.string());
    std::ofstream(home / ".config" / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                       << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    startHost(true);
    EXPECT_EQ(host->settings().picturesDir, home.string() + "/Bilder/Glamdrift/");
    // Only the pictures move to the user's folder when there is a window; the outbox stays in the
    // writable directory.
    EXPECT_EQ(host->settings().outboxDir, dir.string() + "outbox/");

    harness->scene()->addChild(ColorLayer::create(kGreen).get());
    harness->step(1);
    // Nothing in the test creates "Bilder" or the folder in it, so saving has to work with a
    // destination that does not exist yet.
    duringFrame([] { savePhotoAlbum(nullptr, 1); });
    ASSERT_FALSE(host->lastSavedPicture().empty());
    EXPECT_EQ(fs::path(host->lastSavedPicture()).parent_path(), home / "Bilder" / "Glamdrift");
}

TEST_F(DesktopHostTest, CameraPictureIsAnsweredOnTheNextFrameAndTheWaitingIndicatorGoes) {
    fs::path picture = dir / "studio.png";
    writePicture(picture, kBlue, 64, 48);
    env.set("GLAMDRIFT_CAMERA_PICTURE", picture.string());
    startHost(true);

    // The game's per-frame poll, as the waiting and camera scenes run it.
    uint64_t answeredAt = 0;
    harness->scene()->schedule(
        [&](float) {
            // Keeps only the first frame on which the answer is seen; later frames see the same
            // value and must not overwrite it.
            if (answeredAt == 0 && store->cameraResponse == 1) answeredAt = frame();
        },
        "poll");
    uint64_t calledAt = 0;
    // Starts at a value the host does not answer with, so a callback that never ran fails the
    // check for 0 below.
    int answerDuringCall = -1;
    std::string titleWhileWaiting;
    duringFrame([&] {
        calledAt = frame();
        startDialog();
        // Read inside the call, because the indicator is gone again by the time the frames after
        // it have run.
        titleWhileWaiting = SDL_GetWindowTitle(window);
        camera_Call(1);
        camera_Take_Picture();
        answerDuringCall = store->cameraResponse;
    });
    // The answer must not be visible in the calling frame, so the poll needs at least one more
    // frame to pick it up.
    harness->step(2);

    EXPECT_EQ(answerDuringCall, 0) << "the phone never answers inside the call";
    EXPECT_EQ(answeredAt, calledAt + 1);
    EXPECT_EQ(titleWhileWaiting, "Glamdrift (please wait...)");
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Glamdrift");
    // The part of the picture the turned live view shows: all of its height, the middle of
    // its width (the 48 x 64 turned picture covers the 480 x 320 area at ten times).
    Image taken;
    ASSERT_TRUE(taken.initWithFile((dir / "keshTempSavePic.png").string()));
    // Turned, the 64 x 48 picture is 48 x 64, and ten times that is 480 x 640. The screen shows
    // 320 / 10 = 32 of its 64 rows. Those rows are columns of the stored picture, which leaves 32
    // x 48.
    EXPECT_EQ(taken.getWidth(), 32);
    EXPECT_EQ(taken.getHeight(), 48);
    EXPECT_TRUE(near(taken.pixelAt(10, 10), kBlue));
}

TEST_F(DesktopHostTest, CameraCallsAnswerWithTheCodesThePhoneSends) {
    startHost();
    struct Case {
        const char* what;
        std::function<void()> call;
        int result;
    };
    const Case cases[] = {
        {"picture taken", [] { camera_Take_Picture(); }, 1},
        {"camera closed",
         [] {
             // The camera has to be opened first, since closing one that is not open gives no
             // answer at all.
             camera_Call(1);
             camera_Remove();
         },
         2},
        {"no other camera", [] { camera_rotation(); }, 6},
    };
    for (const Case& c : cases) {
        // Cleared before each case, so that a code left by the previous one cannot pass as this
        // one's answer.
        store->cameraResponse = 0;
        duringFrame(c.call);
        EXPECT_EQ(store->cameraResponse, c.result) << c.what;
    }
    // Without a webcam or a picture the camera films its moving test scene (320 x 240, of
    // which the turned view shows the middle half of the width).
    Image taken;
    ASSERT_TRUE(taken.initWithFile((dir / "keshTempSavePic.png").string()));
    // The 320 x 240 scene turned is 240 x 320 and covers the screen at twice its size, 480 x 640.
    // Half of the 640 is visible, so 160 of the 320 columns remain and the full height of 240.
    EXPECT_EQ(taken.getWidth(), 160);
    EXPECT_EQ(taken.getHeight(), 240);
}

TEST_F(DesktopHostTest, AlbumHandsTheWaitingSceneThePictureFromTheEnvironment) {
    fs::path picture = dir / "holiday.png";
    writePicture(picture, kGreen, 30, 40);
    env.set("GLAMDRIFT_ALBUM_PICTURE", picture.string());
    startHost();

    // Set before the scene is created, because the test makes no album call itself: BlackScene
    // does so according to this value.
    store->cameraType = 2;
    // Forgets what was opened earlier, so that takeOpened below reports only the scene this answer
    // leads to.
    harness::forgetOpened();
    testing::internal::CaptureStderr();
    Director::getInstance()->replaceScene(BlackScene::scene());
    harness->step(3);
    std::string log = testing::internal::GetCapturedStderr();

    EXPECT_EQ(store->cameraResponse, 4);
    Image copied;
    ASSERT_TRUE(copied.initWithFile((dir / "keshTempSavePic2.png").string()));
    EXPECT_EQ(copied.getWidth(), 30);
    EXPECT_EQ(copied.getHeight(), 40);
    EXPECT_TRUE(near(copied.pixelAt(5, 5), kGreen));
    // The scene's poll took the answer, and the indicator it switched on went off again.
    EXPECT_EQ(harness::takeOpened(), SceneFactory::destinationOf(SceneId::FrameEdit));
    size_t on = log.find("host: waiting indicator on");
    size_t off = log.find("host: waiting indicator off");
    ASSERT_NE(on, std::string::npos) << log;
    // Both positions are checked before they are compared. npos is the largest size_t, so a
    // missing "off" line would otherwise count as coming after "on".
    ASSERT_NE(off, std::string::npos) << log;
    EXPECT_LT(on, off);
}

class DesktopHostFallbackTest : public DesktopHostTest {
protected:
    // A picture file that is not there is reported as a missing asset; here that is the point.
    harness::HarnessOptions options() override {
        harness::HarnessOptions o;
        o.strictAssets = false;
        return o;
    }
};

// All the calls run in one frame and the log is read afterwards. The album file exists but holds
// no picture, which tests the fallback for unreadable content, not just for a missing name.
TEST_F(DesktopHostFallbackTest, WhatTheEnvironmentLacksIsLoggedAndStandsIn) {
    fs::path broken = dir / "broken.png";
    std::ofstream(broken) << "not a picture";
    env.set("GLAMDRIFT_ALBUM_PICTURE", broken.string());
    startHost();

    testing::internal::CaptureStderr();
    duringFrame([] {
        camera_Call(1);
        camera_Take_Picture();
        camera_Call(2);
        open_url();
        call_webview();
        createAdMob();
    });
    std::string log = testing::internal::GetCapturedStderr();

    EXPECT_NE(log.find("host: camera on (built-in moving test scene)"), std::string::npos) << log;
    EXPECT_NE(log.find("host: " + broken.string() + " is not a readable PNG or JPEG picture"), std::string::npos)
        << log;
    EXPECT_NE(log.find("using the built-in one"), std::string::npos) << log;
    EXPECT_NE(log.find("host: rating page asked for; no address is set for the desktop"), std::string::npos) << log;
    EXPECT_NE(log.find("host: web view asked for; no address is set for the desktop"), std::string::npos) << log;
    EXPECT_NE(log.find("host: advertisement asked for; the desktop shows none"), std::string::npos) << log;
    // The album still answers, with the built-in picture.
    EXPECT_EQ(store->cameraResponse, 4);
    Image album;
    ASSERT_TRUE(album.initWithFile((dir / "keshTempSavePic2.png").string()));
    // The broken file has no size of its own, so this width can only come from the built-in
    // picture.
    EXPECT_EQ(album.getWidth(), 960);
}

TEST_F(DesktopHostTest, SavedPictureIsTheScreenAfterTheCallAsAPngInThePicturesDirectory) {
    // The folder has a space in its name and does not exist beforehand, so the host must create it
    // and use the path whole.
    fs::path pictures = dir / "My Pictures";
    env.set("GLAMDRIFT_PICTURES_DIR", pictures.string());
    startHost();
    Scene* scene = harness->scene();
    RefPtr<ColorLayer> left = ColorLayer::create(kRed, 240, 320);
    RefPtr<ColorLayer> right = ColorLayer::create(kBlue, 240, 320);
    right->setPosition(Vec2(240, 0));
    // The game hides its buttons in the same call; they must not be in the picture.
    RefPtr<ColorLayer> button = ColorLayer::create(kGreen, 60, 60);
    button->setPosition(Vec2(60, 60));
    scene->addChild(left.get());
    scene->addChild(right.get());
    scene->addChild(button.get(), 5);
    harness->step(1);

    duringFrame([&] {
        // The button is still visible when the host is called and hidden only afterwards. The
        // picture is right only if it is taken from the frame drawn after this update, not from
        // the one already on the screen.
        savePhotoAlbum(nullptr, 1);
        button->setVisible(false);
    });

    std::vector<fs::path> saved = filesIn(pictures, ".png");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(host->lastSavedPicture(), saved[0].string());
    Image picture;
    ASSERT_TRUE(picture.initWithFile(saved[0].string()));
    ASSERT_GT(picture.getWidth(), 0);
    int w = picture.getWidth(), h = picture.getHeight();
    // Checks the 3:2 shape of the screen by cross-multiplying, which avoids rounding and leaves
    // the scale open: 960 x 640 gives 1920 on both sides.
    EXPECT_EQ(w * 2, h * 3);
    EXPECT_TRUE(near(picture.pixelAt(w / 4, h / 2), kRed));
    // Pixel rows count from the top while design points count from the bottom. The button's centre
    // at (90, 90) is therefore looked up below at x 180 and y 640 - 180 = 460 in a 960 x 640
    // picture, where the red layer must show.
    EXPECT_TRUE(near(picture.pixelAt(w * 3 / 4, h / 2), kBlue));
    // Where the button stood (design (60..120, 60..120), origin bottom left).
    EXPECT_TRUE(near(picture.pixelAt(w * 90 / 480, h - h * 90 / 320), kRed));
}

TEST_F(DesktopHostTest, ContestMailIsAnEmlInTheOutboxWithTheSavedPictureAttached) {
    fs::path pictures = dir / "pictures";
    fs::path outbox = dir / "outbox";
    env.set("GLAMDRIFT_PICTURES_DIR", pictures.string());
    env.set("GLAMDRIFT_CONTEST_ADDRESS", "entries@example.org");
    startHost();
    harness->scene()->addChild(ColorLayer::create(kRed).get());
    harness->step(1);

    // The photo scene saves and then mails in one touch.
    duringFrame([] {
        // The picture exists only once the frame is drawn, yet the mail is asked for in the same
        // update. The mail must therefore be put together after the picture is saved, or it would
        // go out without it.
        savePhotoAlbum(nullptr, 2);
        open_Email(nullptr, 2);
    });

    EXPECT_TRUE(filesIn(pictures, ".eml").empty()) << "the mail is no picture";
    std::vector<fs::path> mails = filesIn(outbox, ".eml");
    ASSERT_EQ(mails.size(), 1u);
    std::string mail = readFile(mails[0]);
    // rfind with position 0 can only match at the very start, so this checks that the mail begins
    // with the recipient.
    EXPECT_EQ(mail.rfind("To: entries@example.org\r\n", 0), 0u) << mail.substr(0, 200);
    EXPECT_NE(mail.find("Subject: Glamdrift photo contest\r\n"), std::string::npos);
    EXPECT_NE(mail.find("Content-Disposition: attachment; filename=\"glamdrift-photo.png\""), std::string::npos);
    const std::string start = "Content-Transfer-Encoding: base64\r\n";
    size_t at = mail.find(start);
    ASSERT_NE(at, std::string::npos);
    // An empty line ends the headers of a mail part; the 4 skips its two line ends, so that the
    // data starts exactly here.
    at = mail.find("\r\n\r\n", at) + 4;
    // The two dashes after the boundary mark the end of the whole mail. The line break before it
    // falls into the extracted text, where the decoder skips it.
    size_t end = mail.find("--glamdrift-contest--", at);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(base64Decode(mail.substr(at, end - at)), readFile(host->lastSavedPicture()));
}

TEST_F(DesktopHostTest, ContestMailWithoutAnyPictureSaysSoAndHasNoAttachment) {
    fs::path outbox = dir / "elsewhere";
    env.set("GLAMDRIFT_OUTBOX_DIR", outbox.string());
    startHost();
    testing::internal::CaptureStderr();
    duringFrame([] { open_Email(nullptr, 2); });
    std::string log = testing::internal::GetCapturedStderr();
    std::vector<fs::path> mails = filesIn(outbox, ".eml");
    ASSERT_EQ(mails.size(), 1u);
    std::string mail = readFile(mails[0]);
    EXPECT_EQ(mail.find("To:"), std::string::npos) << "no recipient was set";
    EXPECT_EQ(mail.find("Content-Disposition: attachment"), std::string::npos);
    EXPECT_NE(log.find("(no picture to attach)"), std::string::npos) << log;
}

TEST_F(DesktopHostTest, YesNoBoxIsLoggedAndDeclinedHeadless) {
    startHost();
    testing::internal::CaptureStderr();
    duringFrame([] { YesNoBox("Quit", "Do you want to quit?", "Yes", "No"); });
    // Gives a late answer two more frames to arrive, so that the check below would notice a game
    // that ends after the box.
    harness->step(2);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("host: yes/no box \"Quit\": \"Do you want to quit?\" [Yes / No]"), std::string::npos) << log;
    EXPECT_NE(log.find("the box counts as declined"), std::string::npos) << log;
    EXPECT_FALSE(Director::getInstance()->isEnded());
}

// The real photographs beside the project (read-only), or none when they are not there.
fs::path sharedPhotos() {
    // From this source file three steps up lead to the project's root and the fourth to the folder
    // that contains it, where "shared" is expected beside the project.
    fs::path photos = fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "shared/photos";
    std::error_code ec;
    return fs::is_directory(photos, ec) ? photos : fs::path();
}

// A copy of `jpeg` whose Exif orientation says `orientation`.
void writeWithOrientation(const fs::path& jpeg, const fs::path& copy, uint8_t orientation) {
    std::string data = readFile(jpeg);
    // The orientation entry of a little-endian Exif block: tag 0x0112, SHORT, one value.
    const std::string entry("\x12\x01\x03\x00\x01\x00\x00\x00", 8);
    // The entry is two bytes of tag, two of type and four of count, so its value starts at offset
    // 8, low byte first. Overwriting the two bytes in place keeps the file's length, and all
    // offsets inside it stay valid.
    size_t at = data.find(entry);
    ASSERT_NE(at, std::string::npos) << "no orientation entry in " << jpeg;
    data[at + 8] = char(orientation);
    data[at + 9] = 0;
    std::ofstream(copy, std::ios::binary) << data;
}

TEST_F(DesktopHostTest, AlbumJpegIsTurnedUprightByItsExifOrientationAndCopiedAsPng) {
    const fs::path photos = sharedPhotos();
    if (photos.empty()) GTEST_SKIP() << "the shared photographs are not beside the project";
    const fs::path jpeg = photos / "hubble_deep_field.jpg";
    startHost();

    struct Case {
        uint8_t orientation;
        int width, height;
        // Where pixel (X, Y) of the upright picture comes from in the stored one (w x h).
        std::function<std::pair<int, int>(int, int, int, int)> from;
    };
    // Orientation 1 must stay first: its result is kept as the stored picture the others are
    // compared with. For 6, upright pixel (0, 0) comes from (y, h - 1 - x) = (0, 871), the lower
    // left corner of the 1000 x 872 original.
    const Case cases[] = {
        {1, 1000, 872,
         [](int x, int y, int, int) {
             return std::pair{x, y};
         }},
        {6, 872, 1000,
         [](int x, int y, int, int h) {
             return std::pair{y, h - 1 - x};
         }},
        {8, 872, 1000,
         [](int x, int y, int w, int) {
             return std::pair{w - 1 - y, x};
         }},
        {3, 1000, 872,
         [](int x, int y, int w, int h) {
             return std::pair{w - 1 - x, h - 1 - y};
         }},
    };
    Image stored;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.orientation));
        const fs::path copy = dir / ("photo" + std::to_string(c.orientation) + ".jpg");
        writeWithOrientation(jpeg, copy, c.orientation);
        env.set("GLAMDRIFT_ALBUM_PICTURE", copy.string());
        // Each case needs a new host, as the picture's path is read when the settings are made.
        // The assignment destroys the old host before the new one registers its methods.
        host = std::make_unique<DesktopHost>(DesktopHost::settingsFromEnvironment(nullptr));
        host->registerMethods();
        duringFrame([] { camera_Call(2); });
        EXPECT_EQ(store->cameraResponse, 4);
        Image copied;
        ASSERT_TRUE(copied.initWithFile((dir / "keshTempSavePic2.png").string())) << "a PNG";
        EXPECT_EQ(copied.getWidth(), c.width);
        EXPECT_EQ(copied.getHeight(), c.height);
        if (c.orientation == 1) {
            stored = copied;
            continue;
        }
        for (auto [x, y] : {std::pair{0, 0}, std::pair{100, 700}, std::pair{800, 20}, std::pair{871, 999}}) {
            // The last point is the far corner of the 872 x 1000 results and lies outside the 1000
            // x 872 one, where it is skipped.
            if (x >= c.width || y >= c.height) continue;
            auto [sx, sy] = c.from(x, y, stored.getWidth(), stored.getHeight());
            // Compared exactly, without near: both copies come from the same JPEG data and are
            // stored as PNG, which loses nothing.
            EXPECT_EQ(copied.pixelAt(x, y), stored.pixelAt(sx, sy)) << x << "," << y;
        }
    }
}

TEST_F(DesktopHostTest, AlbumFolderHandsOverItsPicturesOneAfterAnother) {
    fs::path folder = dir / "album";
    fs::create_directories(folder);
    writePicture(folder / "a.png", kRed, 20, 10);
    // The upper-case extension must count as a picture too, while the text file beside it must be
    // passed over. The third call, expected to be red again, shows that the album starts over
    // after its last picture.
    writePicture(folder / "b.PNG", kBlue, 30, 10);
    std::ofstream(folder / "notes.txt") << "not a picture";
    env.set("GLAMDRIFT_ALBUM_PICTURE", folder.string());
    startHost();
    for (Color4B expected : {kRed, kBlue, kRed}) {
        duringFrame([] { camera_Call(3); });
        Image copied;
        ASSERT_TRUE(copied.initWithFile((dir / "keshTempSavePic2.png").string()));
        EXPECT_TRUE(near(copied.pixelAt(2, 2), expected));
    }
}

// A picture in four bands from its top down: red, green, blue, white.
void writeBands(const fs::path& path, int width, int height) {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < height; ++y) {
        const Color4B bands[] = {kRed, kGreen, kBlue, Color4B{250, 250, 250, 255}};
        // With a height of 120 each band is 30 rows: row 29 gives 29 * 4 / 120 = 0, red, and row
        // 30 gives 1, green.
        const Color4B c = bands[std::min(3, y * 4 / height)];
        for (int x = 0; x < width; ++x) pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
    }
    Image image;
    ASSERT_TRUE(image.initWithPixels(std::move(pixels), width, height, false));
    ASSERT_TRUE(image.saveToFile(path.string()));
}

TEST_F(DesktopHostTest, LivePictureIsDrawnTurnedUnderTheGameAndOnlyWhileTheCameraIsOn) {
    ASSERT_TRUE(harness->hasGL());
    fs::path picture = dir / "bands.png";
    // Turned, 80 x 120 becomes 120 x 80 and fills 480 x 320 at exactly four times, so nothing is
    // cut off. In the 960 pixel wide frame each band is 240 pixels wide, and the points read below
    // lie well inside 0..239, 240..479, 480..719 and 720..959.
    writeBands(picture, 80, 120);
    env.set("GLAMDRIFT_CAMERA_PICTURE", picture.string());
    startHost();
    RenderBackend* backend = RenderBackend::current();
    ASSERT_NE(backend, nullptr);
    Director* d = Director::getInstance();
    auto drawn = [&] {
        backend->bindTarget(nullptr);
        // Cleared to full transparency, so that the alpha of a pixel alone tells whether the
        // camera has drawn there. The scene itself is not drawn by this lambda.
        backend->clearTarget(Color4F{0, 0, 0, 0});
        host->camera().drawUnder(*backend, d->getWinSize(), d->getViewportRect());
        Image frame;
        backend->readPixels(frame);
        return frame;
    };
    Image off = drawn();
    EXPECT_EQ(off.pixelAt(480, 320).a, 0) << "nothing while the camera is off";

    duringFrame([] { camera_Call(1); });
    Image on = drawn();
    ASSERT_EQ(on.getWidth(), 960);
    // The picture's top runs up the left of the screen: its bands go from left to right.
    EXPECT_TRUE(near(on.pixelAt(60, 320), kRed)) << int(on.pixelAt(60, 320).r);
    EXPECT_TRUE(near(on.pixelAt(360, 320), kGreen));
    EXPECT_TRUE(near(on.pixelAt(600, 320), kBlue));
    EXPECT_EQ(on.pixelAt(900, 320).r, 250);
    EXPECT_EQ(on.pixelAt(480, 20).a, 255);

    duringFrame([] { camera_Remove(); });
    EXPECT_EQ(drawn().pixelAt(480, 320).a, 0);
}

TEST_F(DesktopHostTest, TheMovingTestSceneMoves) {
    startHost();
    duringFrame([] { camera_Call(1); });
    // Held by value, so the picture stays as it was while the game moves on by a second.
    const Image first = host->camera().currentFrame();
    harness->advance(1.0f);
    const Image later = host->camera().currentFrame();
    // The loop reads both pictures at the same coordinates, so it makes sense only when they have
    // the same size.
    ASSERT_EQ(first.getWidth(), later.getWidth());
    int differing = 0;
    for (int y = 0; y < first.getHeight(); y += 4)
        for (int x = 0; x < first.getWidth(); x += 4) differing += !near(first.pixelAt(x, y), later.pixelAt(x, y));
    EXPECT_GT(differing, 100);
}

TEST_F(DesktopHostTest, EachPictureOfACameraFolderIsACameraToSwitchTo) {
    fs::path folder = dir / "cameras";
    fs::create_directories(folder);
    writePicture(folder / "1.png", kRed, 60, 90);
    // The second camera shows bands and not one plain colour, because only a picture with a
    // visible top and bottom can tell the two directions of mirroring apart.
    writeBands(folder / "2.png", 60, 90);
    env.set("GLAMDRIFT_CAMERA_PICTURE", folder.string());
    startHost();
    duringFrame([] { camera_Call(1); });
    const fs::path taken = dir / "keshTempSavePic.png";
    auto take = [&] {
        duringFrame([] { camera_Take_Picture(); });
        Image picture;
        EXPECT_TRUE(picture.initWithFile(taken.string()));
        return picture;
    };
    EXPECT_TRUE(near(take().pixelAt(5, 5), kRed));

    // Reset so that the 3 checked next is the answer to this switch and not the code left by the
    // picture taken before.
    store->cameraResponse = 0;
    duringFrame([] { camera_rotation(); });
    EXPECT_EQ(store->cameraResponse, 3) << "switched";
    // After one switch the game mirrors the picture left to right, so it comes mirrored the
    // same way: across, not along the bands, so they keep their order.
    Image second = take();
    EXPECT_TRUE(near(second.pixelAt(5, 2), kRed));
    // White is the lowest band. Finding it at the bottom and red at the top shows that the picture
    // was not mirrored top to bottom.
    EXPECT_TRUE(near(second.pixelAt(5, second.getHeight() - 3), Color4B{250, 250, 250, 255}));

    duringFrame([] { camera_rotation(); });
    EXPECT_EQ(store->cameraResponse, 3);
    EXPECT_TRUE(near(take().pixelAt(5, 5), kRed)) << "round to the first again";
}

TEST_F(DesktopHostTest, WithOneCameraSwitchingSaysThereIsNoOtherAndThePictureComesMirroredForIt) {
    fs::path picture = dir / "bands.png";
    writeBands(picture, 60, 90);
    env.set("GLAMDRIFT_CAMERA_PICTURE", picture.string());
    startHost();
    duringFrame([] { camera_Call(1); });
    duringFrame([] { camera_Take_Picture(); });
    Image straight;
    ASSERT_TRUE(straight.initWithFile((dir / "keshTempSavePic.png").string()));
    EXPECT_TRUE(near(straight.pixelAt(5, 2), kRed));

    duringFrame([] { camera_rotation(); });
    // Although there is no second camera, the call still changes the next picture: the one taken
    // below has its white band on top, where the straight one had red.
    EXPECT_EQ(store->cameraResponse, 6);
    // The game then mirrors the picture top to bottom: it comes mirrored so beforehand.
    duringFrame([] { camera_Take_Picture(); });
    Image mirroredShot;
    ASSERT_TRUE(mirroredShot.initWithFile((dir / "keshTempSavePic.png").string()));
    EXPECT_TRUE(near(mirroredShot.pixelAt(5, 2), Color4B{250, 250, 250, 255}));

    // A camera opened again starts straight, and closing a closed camera answers nothing.
    duringFrame([] { camera_Remove(); });
    // Closing the open camera has just left an answer in the store. Cleared here, the 0 after the
    // second close proves that nothing was sent.
    store->cameraResponse = 0;
    duringFrame([] { camera_Remove(); });
    EXPECT_EQ(store->cameraResponse, 0);
    duringFrame([] {
        camera_Call(1);
        camera_Take_Picture();
    });
    Image again;
    ASSERT_TRUE(again.initWithFile((dir / "keshTempSavePic.png").string()));
    // Red on top again: the mirroring belongs to one opening of the camera and does not survive
    // closing it.
    EXPECT_TRUE(near(again.pixelAt(5, 2), kRed));
}

TEST_F(DesktopHostTest, ThePhotoStudiosSavedPictureStandsUpright) {
    fs::path pictures = dir / "pictures";
    env.set("GLAMDRIFT_PICTURES_DIR", pictures.string());
    startHost();
    Scene* scene = harness->scene();
    RefPtr<ColorLayer> left = ColorLayer::create(kRed, 240, 320);
    RefPtr<ColorLayer> right = ColorLayer::create(kBlue, 240, 320);
    right->setPosition(Vec2(240, 0));
    scene->addChild(left.get());
    scene->addChild(right.get());
    harness->step(1);
    // The last argument chooses the form: 0 here gives an upright picture, while the earlier tests
    // pass 1 and get one lying across like the screen.
    duringFrame([] { savePhotoAlbum(nullptr, 0); });
    Image saved;
    ASSERT_TRUE(saved.initWithFile(host->lastSavedPicture()));
    // Turned a quarter clockwise: the screen's left is the picture's top.
    EXPECT_EQ(saved.getWidth() * 3, saved.getHeight() * 2);
    EXPECT_TRUE(near(saved.pixelAt(saved.getWidth() / 2, saved.getHeight() / 4), kRed));
    // The screen's right half, blue, ends up as the lower half, so three quarters of the way down
    // must be blue.
    EXPECT_TRUE(near(saved.pixelAt(saved.getWidth() / 2, saved.getHeight() * 3 / 4), kBlue));
}

// With a window, pages, the contest mail and the album's file choice open in the user's
// programs. Whatever the environment says reaches them as one argument each, never through
// a shell that would read it as commands.
class DesktopHostProgramsTest : public DesktopHostTest {
protected:
    // The base SetUp must run first, as it boots the game and supplies the directory everything
    // here is built in.
    void SetUp() override {
        DesktopHostTest::SetUp();
        bin = dir / "bin";
        fs::create_directories(bin);
        env.set("PATH", bin.string());
        record = dir / "arguments.txt";
        // Each piece would leave a file behind if a shell ever read it.
        injection = "; touch '" + (dir / "pwned1").string() + "' $(touch '" + (dir / "pwned2").string() +
                    "') `touch '" + (dir / "pwned3").string() + "'` | touch '" + (dir / "pwned4").string() + "'";
    }
    void expectNothingInjected() {
        for (const char* name : {"pwned1", "pwned2", "pwned3", "pwned4"}) {
            EXPECT_FALSE(fs::exists(dir / name)) << name;
        }
    }
    fs::path bin;
    fs::path record;
    std::string injection;
};

TEST_F(DesktopHostProgramsTest, PagesOpenInTheBrowserWithTheAddressAsItStands) {
    writeFakeProgram(bin / "xdg-open", record);
    const std::string rating = "https://example.org/rate?a=1&b=2" + injection;
    const std::string news = "https://example.org/news#top" + injection;
    env.set("GLAMDRIFT_RATING_URL", rating);
    env.set("GLAMDRIFT_WEBVIEW_URL", news);
    startHost(true);
    struct Case {
        void (*call)();
        std::string url;
    };
    for (const Case& c : {Case{open_url, rating}, Case{call_webview, news}}) {
        // The record of the previous page would satisfy argumentsOf at once, so it is removed
        // before each call.
        fs::remove(record);
        duringFrame(c.call);
        auto args = argumentsOf(record);
        ASSERT_TRUE(args) << c.url << ": xdg-open was not started";
        // Comparing the whole list shows that the address arrived in one piece: split at its
        // spaces, it would give more than one entry.
        EXPECT_EQ(*args, std::vector<std::string>{c.url});
    }
    expectNothingInjected();
}

TEST_F(DesktopHostProgramsTest, ContestMailOpensInTheMailProgramFromAnyOutbox) {
    writeFakeProgram(bin / "xdg-open", record);
    // The paths inside the added text contain slashes, so this names several folders nested in
    // each other. None of them exists yet, and the host has to create them all.
    fs::path outbox = dir / ("mail" + injection);
    env.set("GLAMDRIFT_OUTBOX_DIR", outbox.string());
    startHost(true);
    duringFrame([] { open_Email(nullptr, 2); });
    std::vector<fs::path> mails = filesIn(outbox, ".eml");
    ASSERT_EQ(mails.size(), 1u);
    auto args = argumentsOf(record);
    ASSERT_TRUE(args) << "xdg-open was not started";
    EXPECT_EQ(*args, std::vector<std::string>{mails[0].string()});
    expectNothingInjected();
}

TEST_F(DesktopHostProgramsTest, AlbumIsAFileChoiceInTheFileChooser) {
    fs::path picture = dir / "chosen.png";
    writePicture(picture, kRed, 20, 10);
    writeFakeProgram(bin / "zenity", record, picture.string());
    startHost(true);
    duringFrame([] { camera_Call(3); });
    auto args = argumentsOf(record);
    ASSERT_TRUE(args) << "zenity was not started";
    ASSERT_FALSE(args->empty());
    EXPECT_EQ((*args)[0], "--file-selection");
    EXPECT_EQ(store->cameraResponse, 4);
    Image copied;
    ASSERT_TRUE(copied.initWithFile((dir / "keshTempSavePic2.png").string()));
    EXPECT_EQ(copied.getWidth(), 20);
    EXPECT_TRUE(near(copied.pixelAt(3, 3), kRed));

    // Cancelling the choice closes the album.
    writeFakeProgram(bin / "zenity", record, "", 1);
    fs::remove(record);
    duringFrame([] { camera_Call(2); });
    EXPECT_EQ(store->cameraResponse, 5);
}

TEST_F(DesktopHostProgramsTest, TheOtherFileChooserGetsTheHomeFolderAsItStands) {
    fs::path picture = dir / "chosen.png";
    writePicture(picture, kBlue, 12, 12);
    // There is no zenity in PATH here, so the host has to fall back to kdialog.
    writeFakeProgram(bin / "kdialog", record, picture.string());
    std::string home = (dir / "home").string() + injection;
    env.set("HOME", home);
    startHost(true);
    duringFrame([] { camera_Call(2); });
    auto args = argumentsOf(record);
    ASSERT_TRUE(args) << "kdialog was not started";
    // The size is checked before the entries are read. The start folder is one of exactly three
    // arguments even though it contains spaces and quotes.
    ASSERT_EQ(args->size(), 3u);
    EXPECT_EQ((*args)[0], "--getopenfilename");
    EXPECT_EQ((*args)[1], home);
    EXPECT_EQ(store->cameraResponse, 4);
    expectNothingInjected();
}

TEST_F(DesktopHostProgramsTest, PicturesGoToTheGamesFolderInTheUsersPicturesFolder) {
    // Taken as it stands, whatever it holds.
    const fs::path mine = dir / "Bilder & Fotos $HOME";
    fs::create_directories(mine);
    writeFakeProgram(bin / "xdg-user-dir", record, mine.string());
    startHost(true);
    EXPECT_EQ(host->settings().picturesDir, (mine / "Glamdrift").string() + "/");
    // The chooser starts in the user's own pictures folder, not in the game's subfolder, which is
    // only for what the game saves.
    EXPECT_EQ(host->settings().albumStartDir, mine.string());
    auto args = argumentsOf(record);
    ASSERT_TRUE(args);
    EXPECT_EQ(*args, std::vector<std::string>{"PICTURES"});

    // A desktop without a pictures folder set answers the home folder: ~/Pictures then.
    const std::string home = (dir / "home").string();
    env.set("HOME", home);
    writeFakeProgram(bin / "xdg-user-dir", record, home);
    // Reading the settings again is enough here, as they ask xdg-user-dir anew; no second host is
    // needed.
    EXPECT_EQ(DesktopHost::settingsFromEnvironment(window).picturesDir, home + "/Pictures/Glamdrift/");
}

TEST_F(DesktopHostProgramsTest, TheFileChoiceOffersJpegAndStartsInThePicturesFolder) {
    // The writable directory is expected to end in a slash. Trailing slashes are cut off so that
    // the path built from it matches the argument checked below character for character.
    std::string home = dir.string();
    while (home.back() == '/') home.pop_back();
    const fs::path mine = home + "/Pictures";
    // The folder must exist before the host starts. No xdg-user-dir is in PATH here, so the host
    // has to find Pictures in the home folder by itself.
    fs::create_directories(mine);
    env.set("HOME", home);
    fs::path picture = dir / "chosen.png";
    writePicture(picture, kGreen, 10, 10);
    writeFakeProgram(bin / "zenity", record, picture.string());
    startHost(true);
    duringFrame([] { camera_Call(2); });
    auto args = argumentsOf(record);
    ASSERT_TRUE(args);
    ASSERT_EQ(args->size(), 4u);
    EXPECT_NE((*args)[2].find("*.jpg"), std::string::npos) << (*args)[2];
    EXPECT_NE((*args)[2].find("*.jpeg"), std::string::npos);
    // The closing slash is part of what is checked: it makes the chooser open the folder instead
    // of preselecting an entry of that name.
    EXPECT_EQ((*args)[3], "--filename=" + mine.string() + "/");
    EXPECT_EQ(store->cameraResponse, 4);
}

} // namespace
