// What window events mean for the game: when it goes to the background and comes back, and
// how the mouse, touch screens, touchpads and keys become its fingers and back key. Events
// are handed to the window's handlers as SDL would deliver them (the real window system is
// in window_xvfb_test); a small SDL window of the dummy driver gives them their sizes.

#include <gtest/gtest.h>

#include "AppHarness.h"
#include "WindowInput.h"
#include "WindowLifecycle.h"

#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Touch.h"

#include <SDL.h>

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

SDL_Event windowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = Uint8(id);
    return e;
}

SDL_Event mouseDown(int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

TEST(WindowLifecycle, TheGameIsInTheBackgroundWhileHiddenOrOutOfFocus) {
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        const char* steps; // b = to the background, f = to the foreground
    };
    const Case cases[] = {
        {"focus lost and back",
         {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         "bf"},
        {"minimised and restored (focus goes and comes with it)",
         {windowEvent(SDL_WINDOWEVENT_HIDDEN), windowEvent(SDL_WINDOWEVENT_MINIMIZED),
          windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_RESTORED),
          windowEvent(SDL_WINDOWEVENT_SHOWN), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         "bf"},
        {"restored but still without focus stays behind",
         {windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
          windowEvent(SDL_WINDOWEVENT_RESTORED)},
         "b"},
        {"a click in the window brings it back without a window manager",
         {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), mouseDown(10, 10)},
         "bf"},
        {"a click does nothing for a hidden window", {windowEvent(SDL_WINDOWEVENT_HIDDEN), mouseDown(10, 10)}, "b"},
        {"the first focus and a restore without a minimise change nothing",
         {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), windowEvent(SDL_WINDOWEVENT_RESTORED),
          windowEvent(SDL_WINDOWEVENT_SHOWN), windowEvent(SDL_WINDOWEVENT_EXPOSED)},
         ""},
        {"a second loss is no second pause",
         {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_HIDDEN),
          windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_SHOWN),
          windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         "bf"},
    };
    for (const Case& c : cases) {
        std::string steps;
        WindowLifecycle lifecycle({[&] { steps += 'b'; }, [&] { steps += 'f'; }});
        for (const SDL_Event& e : c.events) {
            lifecycle.handle(e);
        }
        EXPECT_EQ(steps, c.steps) << c.what;
        EXPECT_EQ(lifecycle.inBackground(), !steps.empty() && steps.back() == 'b') << c.what;
    }
}

TEST(WindowInput, WindowPointsBecomeDrawablePixels) {
    // A high-density screen has two (or one and a half) pixels to a window point.
    EXPECT_EQ(WindowInput::toPixels(100, 50, {960, 640}, {1920, 1280}), Vec2(200, 100));
    EXPECT_EQ(WindowInput::toPixels(100, 50, {960, 640}, {1440, 960}), Vec2(150, 75));
    EXPECT_EQ(WindowInput::toPixels(100, 50, {960, 640}, {960, 640}), Vec2(100, 50));
    EXPECT_EQ(WindowInput::toPixels(100, 50, {0, 0}, {960, 640}), Vec2(100, 50));
}

// Records what reaches the game: every touch phase with its finger and place, and back keys.
class RecordingLayer : public Layer {
public:
    struct Seen {
        char phase; // b m e c
        int id;
        Vec2 at;
    };
    std::vector<Seen> seen;
    int backs = 0;

    bool init() override {
        if (!Layer::init()) {
            return false;
        }
        setTouchMode(TouchMode::AllAtOnce);
        setTouchEnabled(true);
        setKeypadEnabled(true);
        return true;
    }
    void onTouchesBegan(const std::vector<Touch*>& t) override { note('b', t); }
    void onTouchesMoved(const std::vector<Touch*>& t) override { note('m', t); }
    void onTouchesEnded(const std::vector<Touch*>& t) override { note('e', t); }
    void onTouchesCancelled(const std::vector<Touch*>& t) override { note('c', t); }
    void keyBackClicked() override { ++backs; }

    [[nodiscard]] std::vector<Seen> of(int id) const {
        std::vector<Seen> out;
        for (const Seen& s : seen) {
            if (s.id == id) {
                out.push_back(s);
            }
        }
        return out;
    }

private:
    void note(char phase, const std::vector<Touch*>& touches) {
        for (Touch* t : touches) {
            seen.push_back({phase, t->getID(), t->getLocation()});
        }
    }
};

class RecordingApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        Director* d = Director::getInstance();
        d->setDesignResolutionSize(480, 320, ResolutionPolicy::ShowAll);
        RefPtr<Scene> scene = Scene::create();
        scene->addChild(createAndInit<RecordingLayer>().get(), 0, 1);
        d->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// Device 77 is a touchpad here; every other device is a screen, as for a real touch screen.
constexpr SDL_TouchID kPad = 77;
constexpr SDL_TouchID kScreen = 5;
bool screenUnlessPad(SDL_TouchID id) { return id != kPad; }

class WindowInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness = harness::boot<RecordingApp>();
        ASSERT_TRUE(harness->launched());
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("Glamdrift", 0, 0, 960, 640, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        input = std::make_unique<WindowInput>(window, screenUnlessPad);
        layer = harness->find<RecordingLayer>(1);
        ASSERT_NE(layer, nullptr);
    }
    void TearDown() override {
        input.reset();
        if (window) {
            SDL_DestroyWindow(window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        harness.reset();
    }

    void fingerEvent(Uint32 type, SDL_TouchID device, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        EXPECT_TRUE(input->handle(e));
    }
    void send(const SDL_Event& e) { input->handle(e); }

    std::unique_ptr<harness::AppHarness> harness;
    SDL_Window* window = nullptr;
    std::unique_ptr<WindowInput> input;
    RecordingLayer* layer = nullptr;
};

TEST_F(WindowInputTest, TouchScreenFingersAreFingersOfTheirOwnAtTheirPlaces) {
    // Three fingers down in one frame; the middle one lifts, a new one takes the free id.
    fingerEvent(SDL_FINGERDOWN, kScreen, 101, 0.25f, 0.5f);
    fingerEvent(SDL_FINGERDOWN, kScreen, 102, 0.75f, 0.5f);
    fingerEvent(SDL_FINGERDOWN, kScreen, 103, 0.5f, 0.25f);
    harness->step();
    EXPECT_EQ(input->touchFingersDown(), 3u);
    ASSERT_EQ(layer->seen.size(), 3u);
    // 960 x 640 pixels show the 480 x 320 design points: y flips, halves.
    EXPECT_EQ(layer->seen[0].at, Vec2(120, 160));
    EXPECT_EQ(layer->seen[1].at, Vec2(360, 160));
    EXPECT_EQ(layer->seen[2].at, Vec2(240, 240));
    int a = layer->seen[0].id, b = layer->seen[1].id, c = layer->seen[2].id;
    EXPECT_TRUE(a != b && b != c && a != c);
    EXPECT_NE(a, WindowInput::kMouseFinger);
    EXPECT_NE(a, WindowInput::kMirroredFinger);

    fingerEvent(SDL_FINGERMOTION, kScreen, 102, 1.0f, 1.0f);
    fingerEvent(SDL_FINGERUP, kScreen, 102, 1.0f, 1.0f);
    fingerEvent(SDL_FINGERDOWN, kScreen, 104, 0.0f, 0.0f);
    harness->step();
    auto second = layer->of(b);
    ASSERT_EQ(second.size(), 4u) << "down, move, up, and the new finger's down";
    EXPECT_EQ(second[1].phase, 'm');
    EXPECT_EQ(second[1].at, Vec2(480, 0));
    EXPECT_EQ(second[2].phase, 'e');
    ASSERT_EQ(layer->seen.back().phase, 'b');
    EXPECT_EQ(layer->seen.back().id, b) << "the freed id is taken again";
    EXPECT_EQ(layer->seen.back().at, Vec2(0, 320));

    // SDL's own mouse copies of touches are not a second finger.
    SDL_Event copy = mouseDown(100, 100);
    copy.button.which = SDL_TOUCH_MOUSEID;
    size_t before = layer->seen.size();
    send(copy);
    harness->step();
    EXPECT_EQ(layer->seen.size(), before);
}

TEST_F(WindowInputTest, TheMouseIsOneFingerAndCtrlAddsItsMirror) {
    send(mouseDown(200, 160));
    SDL_Event ctrl{};
    ctrl.type = SDL_KEYDOWN;
    ctrl.key.keysym.sym = SDLK_LCTRL;
    send(ctrl);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 100;
    move.motion.y = 160;
    send(move);
    ctrl.type = SDL_KEYUP;
    send(ctrl);
    SDL_Event up = mouseDown(100, 160);
    up.type = SDL_MOUSEBUTTONUP;
    send(up);
    harness->step();

    auto mouse = layer->of(WindowInput::kMouseFinger);
    auto mirror = layer->of(WindowInput::kMirroredFinger);
    ASSERT_EQ(mouse.size(), 3u);
    ASSERT_EQ(mirror.size(), 3u);
    EXPECT_EQ(mouse[0].at, Vec2(100, 240));
    EXPECT_EQ(mirror[0].phase, 'b');
    EXPECT_EQ(mirror[0].at, Vec2(380, 80)) << "mirrored about the centre";
    EXPECT_EQ(mirror[1].at, Vec2(430, 80));
    EXPECT_EQ(mirror[2].phase, 'e');
    EXPECT_EQ(mouse[2].phase, 'e');
}

TEST_F(WindowInputTest, EscapeAndTheMouseBackButtonAreTheBackKey) {
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    send(escape);
    escape.key.repeat = 1; // held down: still one press
    send(escape);
    send(mouseDown(10, 10, SDL_BUTTON_X1));
    SDL_Event release = mouseDown(10, 10, SDL_BUTTON_X1);
    release.type = SDL_MOUSEBUTTONUP;
    send(release);
    send(mouseDown(10, 10, SDL_BUTTON_X2));
    harness->step();
    EXPECT_EQ(layer->backs, 2);
    EXPECT_TRUE(layer->seen.empty()) << "the side buttons are no finger";
}

TEST_F(WindowInputTest, ATouchpadPinchAndTurnAreTwoFingersAboutThePointer) {
    SDL_WarpMouseInWindow(window, 480, 320);
    fingerEvent(SDL_FINGERDOWN, kPad, 1, 0.4f, 0.5f);
    fingerEvent(SDL_FINGERDOWN, kPad, 2, 0.6f, 0.5f);
    harness->step();
    EXPECT_TRUE(layer->seen.empty()) << "a pad's fingers have no place on the screen";

    SDL_Event g{};
    g.type = SDL_MULTIGESTURE;
    g.mgesture.touchId = kPad;
    g.mgesture.numFingers = 2;
    g.mgesture.dDist = 0.05f;
    send(g);
    g.mgesture.dDist = 0;
    g.mgesture.dTheta = float(M_PI / 2);
    send(g);
    fingerEvent(SDL_FINGERUP, kPad, 1, 0.4f, 0.5f);
    harness->step();

    auto a = layer->of(WindowInput::kTouchpadFingers[0]);
    auto b = layer->of(WindowInput::kTouchpadFingers[1]);
    ASSERT_EQ(a.size(), 4u);
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(a.front().phase, 'b');
    EXPECT_EQ(a.back().phase, 'e') << "lifting a finger ends the gesture";
    auto distance = [](Vec2 p, Vec2 q) { return std::hypot(p.x - q.x, p.y - q.y); };
    auto angle = [](Vec2 p, Vec2 q) { return std::atan2(q.y - p.y, q.x - p.x); };
    // About the pointer, the middle of the window (240, 160 in design points).
    EXPECT_NEAR((a[0].at.x + b[0].at.x) / 2, 240, 0.01);
    EXPECT_NEAR((a[0].at.y + b[0].at.y) / 2, 160, 0.01);
    float start = distance(a[0].at, b[0].at);
    EXPECT_GT(start, 20);
    // Spread by 0.05 of the short side (640 pixels, 320 points) on each side: 32 points wider.
    EXPECT_NEAR(distance(a[1].at, b[1].at), start + 32, 0.01);
    // A quarter turn, clockwise on the screen as on the pad (y up here, so the angle falls).
    EXPECT_NEAR(angle(a[2].at, b[2].at) - angle(a[1].at, b[1].at), -M_PI / 2, 1e-3);
    EXPECT_NEAR(distance(a[2].at, b[2].at), start + 32, 0.01);

    // A screen's gesture is played by its own fingers already.
    size_t before = layer->seen.size();
    g.mgesture.touchId = kScreen;
    send(g);
    harness->step();
    EXPECT_EQ(layer->seen.size(), before);
}

} // namespace
