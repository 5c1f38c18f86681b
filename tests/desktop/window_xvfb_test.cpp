// The game's window on a real (virtual) X server with a window manager, driven by real
// window-system events: keys and focus changes from xdotool, the way a player's desktop sends
// them, arriving through SDL's own X11 event path. Touch fingers are the exception: Xvfb has
// no touch device (and this machine no uinput to make one), so they are put on SDL's event
// queue with SDL_PushEvent for the window, and reach the game through the window's own event
// handling like any finger.

#include <gtest/gtest.h>

#include "AppSelection.h"
#include "EngineDemo.h"
#include "Processes.h"
#include "WindowSession.h"
#include "XServer.h"
#include "store/DataManager.h"

#include "engine/AudioEngine.h"
#include "engine/Device.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLES2Backend.h"
#include "engine/Image.h"
#include "engine/RenderTarget.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <thread>

using namespace engine;
using namespace std::chrono_literals;

namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 800;

class WindowXvfbTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        x = harness::XServer::start(kScreenWidth, kScreenHeight, true, why);
        if (!x) {
            GTEST_SKIP() << why;
        }
        ::setenv("DISPLAY", x->display().c_str(), 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        settingsPath = dir.path + "config/glamdrift/window.ini";
        FileUtils* fu = FileUtils::getInstance();
        fu->setAssetsRoot(GLAMDRIFT_TEST_ASSETS_DIR);
        fu->setSearchPaths({});
        fu->setWritablePath(dir.path + "data");
        fu->setStrictAssets(true);
        fu->setMissingAssetHandler([](const std::string& name) { ADD_FAILURE() << "missing asset: " << name; });
        Device::setLanguageCode("en");
        DataManager::resetForTests();
    }

    void TearDown() override {
        closeGame();
        FileUtils::getInstance()->setMissingAssetHandler(nullptr);
        FileUtils::getInstance()->setStrictAssets(false);
        DataManager::resetForTests();
        SDL_Quit();
        ::unsetenv("DISPLAY");
    }

    // The program's own steps: the window, then the application the program would run.
    void openGame(const WindowSettings& settings, bool demo = false) {
        WindowSession::Options o;
        o.settings = settings;
        o.settingsPath = settingsPath;
        o.assetsRoot = GLAMDRIFT_TEST_ASSETS_DIR;
        session = WindowSession::open(o);
        ASSERT_NE(session, nullptr) << "no window on " << x->display();
        app = createApplication(AppChoice{demo, false});
        ASSERT_TRUE(app && app->applicationDidFinishLaunching());
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(session->window().window(), &info)) << SDL_GetError();
        windowId = std::to_string(info.info.x11.window);
        // Mapped, managed and with the keyboard: ready for the player.
        ASSERT_TRUE(turnUntil([&] { return hasFocus(); }, 10s)) << "the window never got the focus";
    }

    void closeGame() {
        if (!session) {
            return;
        }
        Director* director = Director::getInstance();
        director->end();
        director->mainLoop(0);
        director->reset();
        TextureCache::getInstance()->removeAllTextures();
        app.reset();
        AudioEngine::getInstance()->useRecorder();
        AudioEngine::getInstance()->setMuted(false);
        session.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool hasFocus() const { return (SDL_GetWindowFlags(session->window().window()) & SDL_WINDOW_INPUT_FOCUS) != 0; }

    // Turns of the program's loop until `done` holds or `timeout` passes.
    bool turnUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            session->turn();
            if (done()) {
                return true;
            }
        }
        return false;
    }
    void turnFor(std::chrono::milliseconds time) {
        turnUntil([] { return false; }, time);
    }

    // Position and size the X server gives the window.
    std::string geometry() const {
        std::string out = x->xdotoolOutput({"getwindowgeometry", windowId});
        std::string position = out.substr(out.find("Position: ") + 10);
        position = position.substr(0, position.find(' '));
        std::string size = out.substr(out.find("Geometry: ") + 10);
        return position + " " + size.substr(0, size.find('\n'));
    }

    Size frame() const { return Director::getInstance()->getFrameSize(); }

    harness::TempDir dir;
    std::unique_ptr<harness::XServer> x;
    std::string settingsPath;
    std::unique_ptr<WindowSession> session;
    std::unique_ptr<Application> app;
    std::string windowId;
};

// What the X server shows on its whole screen, as RGBA rows from the top.
Image screenOf(const std::string& display) {
    Image image;
    Display* d = XOpenDisplay(display.c_str());
    if (!d) {
        return image;
    }
    Window root = DefaultRootWindow(d);
    XWindowAttributes a;
    XGetWindowAttributes(d, root, &a);
    XImage* shot = XGetImage(d, root, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
    if (shot) {
        std::vector<uint8_t> pixels;
        pixels.reserve(size_t(a.width) * a.height * 4);
        for (int y = 0; y < a.height; ++y) {
            for (int xx = 0; xx < a.width; ++xx) {
                unsigned long p = XGetPixel(shot, xx, y);
                pixels.insert(pixels.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), 255});
            }
        }
        image.initWithPixels(std::move(pixels), a.width, a.height, false);
        XDestroyImage(shot);
    }
    XCloseDisplay(d);
    return image;
}

// Pixels of `a` and `b` (same size) that differ by more than a rounding step.
int differingPixels(const Image& a, const Image& b) {
    int n = 0;
    for (int y = 0; y < a.getHeight(); ++y) {
        for (int xx = 0; xx < a.getWidth(); ++xx) {
            Color4B p = a.pixelAt(xx, y), q = b.pixelAt(xx, y);
            if (std::abs(p.r - q.r) > 2 || std::abs(p.g - q.g) > 2 || std::abs(p.b - q.b) > 2) {
                ++n;
            }
        }
    }
    return n;
}

TEST_F(WindowXvfbTest, F11AndAltEnterSwitchFullScreenAndTheFrameFillsTheScreen) {
    openGame(WindowSettings{});
    EXPECT_EQ(frame(), Size(960, 640));
    EXPECT_FALSE(session->window().isFullscreen());
    // Into the logos, where the frame shows something.
    turnUntil([] { return Director::getInstance()->getTotalTime() > 1.2; }, 10s);

    ASSERT_EQ(x->xdotool({"key", "--window", windowId, "F11"}), 0);
    ASSERT_TRUE(turnUntil([&] { return frame() == Size(kScreenWidth, kScreenHeight); }, 10s))
        << "frame " << frame().width << " x " << frame().height;
    EXPECT_TRUE(session->window().isFullscreen());
    turnFor(300ms);
    EXPECT_EQ(geometry(), "0,0 1280x800");

    // The frame the game draws is what the screen shows, all of it.
    Image drawn;
    session->backend().captureNextFrame(&drawn);
    session->turn();
    session->backend().captureNextFrame(nullptr);
    ASSERT_EQ(drawn.getWidth(), kScreenWidth);
    ASSERT_EQ(drawn.getHeight(), kScreenHeight);
    Image screen = screenOf(x->display());
    ASSERT_EQ(screen.getWidth(), kScreenWidth);
    EXPECT_EQ(differingPixels(drawn, screen), 0);
    // And it is a picture: the logo in the middle of the (letterboxed) design area.
    Color4B middle = drawn.pixelAt(kScreenWidth / 2, kScreenHeight / 2);
    Color4B corner = drawn.pixelAt(2, 2);
    EXPECT_NE(std::make_tuple(middle.r, middle.g, middle.b), std::make_tuple(corner.r, corner.g, corner.b));

    ASSERT_EQ(x->xdotool({"key", "--window", windowId, "alt+Return"}), 0);
    ASSERT_TRUE(turnUntil([&] { return frame() == Size(960, 640); }, 10s));
    EXPECT_FALSE(session->window().isFullscreen());
    turnFor(300ms);
    EXPECT_EQ(geometry().substr(geometry().find(' ') + 1), "960x640");
    EXPECT_NE(geometry().substr(0, 4), "0,0 ");
}

TEST_F(WindowXvfbTest, FramesDrawnAgainOnlyWhereTheyChangedAreWhatAFullRedrawWouldDraw) {
    openGame(WindowSettings{});
    ASSERT_TRUE(session->backend().partialRedraw());
    // The office's steam and sparkles: most frames draw a small part of it again, over what
    // the window kept of the frame before.
    ASSERT_TRUE(goToStartScene("office"));
    turnFor(1500ms);
    RecordProperty("window_keeps_frame", session->window().context().keepsFrameAcrossSwaps() ? "yes" : "no");
    GLES2Backend reference(session->window().context());
    RefPtr<RenderTarget> whole = RenderTarget::create(960, 640);
    ASSERT_NE(whole, nullptr);
    Director* director = Director::getInstance();
    int frames = 0, partial = 0, mismatched = 0;
    for (int turn = 0; turn < 60; ++turn) {
        Image kept;
        session->backend().captureNextFrame(&kept);
        session->turn();
        session->backend().captureNextFrame(nullptr);
        if (kept.getWidth() == 0) {
            continue; // no frame this turn
        }
        ++frames;
        partial += session->backend().lastDrawnShare() < 1 ? 1 : 0;
        Size win = director->getWinSize();
        reference.bindTarget(whole.get());
        reference.clearTarget(director->getClearColor());
        reference.drawQueue(director->getRenderQueue(), {0, 0, win.width, win.height}, director->getViewportRect());
        Image full;
        ASSERT_TRUE(reference.readPixels(full));
        // The window's own surface runs the other way up: a pixel of a turned or scaled
        // see-through sprite may round a step apart from the same queue drawn offscreen.
        // Drawn over a back buffer the window did not keep, a frame differs far more.
        mismatched += differingPixels(full, kept) > 0 ? 1 : 0;
    }
    EXPECT_GT(frames, 20);
    EXPECT_GT(partial, frames / 2);
    EXPECT_EQ(mismatched, 0);
}

TEST_F(WindowXvfbTest, TheWindowOpensAsItWasClosed) {
    // Resized, then full screen when closed: the next run opens full screen, and its window
    // size is the resized one.
    openGame(WindowSettings{});
    ASSERT_EQ(x->xdotool({"windowsize", windowId, "1000", "700"}), 0);
    ASSERT_TRUE(turnUntil([&] { return frame() == Size(1000, 700); }, 10s));
    ASSERT_EQ(x->xdotool({"key", "--window", windowId, "F11"}), 0);
    ASSERT_TRUE(turnUntil([&] { return session->window().isFullscreen(); }, 10s));
    closeGame();
    WindowSettings saved = WindowSettings::load(settingsPath);
    EXPECT_TRUE(saved.fullscreen);
    EXPECT_EQ(saved.width, 1000);
    EXPECT_EQ(saved.height, 700);

    DataManager::resetForTests();
    openGame(saved);
    EXPECT_TRUE(session->window().isFullscreen());
    EXPECT_TRUE(turnUntil([&] { return frame() == Size(kScreenWidth, kScreenHeight); }, 5s));
    // The launch step saw the screen's own shape: a 16:10 design, not a letterboxed 3:2.
    EXPECT_FLOAT_EQ(Director::getInstance()->getDesignResolutionSize().width, 512);
    ASSERT_EQ(x->xdotool({"key", "--window", windowId, "F11"}), 0);
    EXPECT_TRUE(turnUntil([&] { return frame() == Size(1000, 700); }, 10s));
}

TEST_F(WindowXvfbTest, FocusLossPausesTheGameClockAndTheMusicAndFocusBackResumesThem) {
    openGame(WindowSettings{});
    AudioEngine* audio = AudioEngine::getInstance();
    ASSERT_EQ(audio->getRecorder(), nullptr) << "SDL2_mixer did not open SDL's dummy audio device";
    audio->playBackgroundMusic("title.mp3", true);
    int ticks = 0;
    Director::getInstance()->getRunningScene()->schedule([&](float) { ++ticks; }, "tick");
    turnFor(200ms);
    ASSERT_GT(ticks, 0);
    ASSERT_TRUE(audio->isBackgroundMusicPlaying());

    // Another program's window takes the focus.
    pid_t other = harness::spawn({"xmessage", "-name", "other", "another program"}, x->environment());
    ASSERT_GT(other, 0);
    std::string otherId;
    for (int i = 0; i < 100 && otherId.empty(); ++i) {
        std::this_thread::sleep_for(50ms);
        otherId = x->xdotoolOutput({"search", "--onlyvisible", "--classname", "other"});
    }
    ASSERT_FALSE(otherId.empty());
    ASSERT_EQ(x->xdotool({"windowactivate", otherId.substr(0, otherId.find('\n'))}), 0);
    ASSERT_TRUE(turnUntil([&] { return session->lifecycle().inBackground(); }, 10s));

    Director* director = Director::getInstance();
    EXPECT_TRUE(director->isPaused());
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio->isMuted());
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    EXPECT_EQ(Mix_Volume(-1, -1), 0);
    int frozen = ticks;
    uint64_t frames = session->framesDrawn();
    turnFor(500ms);
    EXPECT_EQ(ticks, frozen) << "the game clock stands still";
    EXPECT_EQ(session->framesDrawn(), frames) << "nothing moves, so nothing is drawn";

    ASSERT_EQ(x->xdotool({"windowactivate", windowId}), 0);
    ASSERT_TRUE(turnUntil([&] { return !session->lifecycle().inBackground(); }, 10s));
    EXPECT_FALSE(director->isPaused());
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_FALSE(audio->isMuted());
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
    turnFor(200ms);
    EXPECT_GT(ticks, frozen);

    // Minimised and back, the same.
    ASSERT_EQ(x->xdotool({"windowminimize", windowId}), 0);
    ASSERT_TRUE(turnUntil([&] { return session->lifecycle().inBackground(); }, 10s));
    EXPECT_TRUE(director->isPaused());
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    ASSERT_EQ(x->xdotool({"windowactivate", windowId}), 0);
    ASSERT_TRUE(turnUntil([&] { return !session->lifecycle().inBackground(); }, 10s));
    EXPECT_FALSE(director->isPaused());
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());

    kill(other, SIGTERM);
    harness::waitFor(other, 10s);
}

TEST_F(WindowXvfbTest, TwoTouchFingersPinchAndTurnTheDemosDisc) {
    openGame(WindowSettings{}, true);
    Node* disc = nullptr;
    ASSERT_TRUE(turnUntil(
        [&] {
            Scene* scene = Director::getInstance()->getRunningScene();
            Node* layer = scene ? scene->getChildByTag(EngineDemoLayer::kTagLayer) : nullptr;
            disc = layer ? layer->getChildByTag(EngineDemoLayer::kTagCursor) : nullptr;
            return disc != nullptr;
        },
        5s));
    ASSERT_FLOAT_EQ(disc->getScaleX(), 1.0f);

    // A touch screen's fingers as SDL delivers them for the window: places in shares of it.
    Uint32 windowID = SDL_GetWindowID(session->window().window());
    auto finger = [&](Uint32 type, SDL_FingerID id, float fx, float fy) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.timestamp = SDL_GetTicks();
        e.tfinger.touchId = 42;
        e.tfinger.fingerId = id;
        e.tfinger.x = fx;
        e.tfinger.y = fy;
        e.tfinger.pressure = 1;
        e.tfinger.windowID = windowID;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    };
    finger(SDL_FINGERDOWN, 1, 0.4f, 0.5f);
    finger(SDL_FINGERDOWN, 2, 0.6f, 0.5f);
    turnFor(50ms);
    // Apart to twice the distance, in steps, level; then a quarter turn clockwise.
    for (int i = 1; i <= 10; ++i) {
        float half = 0.1f + 0.01f * i;
        finger(SDL_FINGERMOTION, 1, 0.5f - half, 0.5f);
        finger(SDL_FINGERMOTION, 2, 0.5f + half, 0.5f);
        session->turn();
    }
    turnFor(50ms);
    EXPECT_NEAR(disc->getScaleX(), 2.0f, 0.01f);
    EXPECT_NEAR(disc->getRotation(), 0.0f, 0.01f);
    // 0.2 of 960 pixels across is 0.3 of 640 pixels down: a quarter turn, clockwise on screen.
    finger(SDL_FINGERMOTION, 1, 0.5f, 0.5f - 0.3f);
    finger(SDL_FINGERMOTION, 2, 0.5f, 0.5f + 0.3f);
    turnFor(50ms);
    EXPECT_NEAR(disc->getRotation(), 90.0f, 0.5f);
    EXPECT_NEAR(disc->getScaleX(), 2.0f, 0.01f);
    finger(SDL_FINGERUP, 1, 0.5f, 0.2f);
    finger(SDL_FINGERUP, 2, 0.5f, 0.8f);
    turnFor(50ms);
    EXPECT_EQ(session->input().touchFingersDown(), 0u);
}

} // namespace
