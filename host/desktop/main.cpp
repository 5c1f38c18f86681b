// The desktop program: the game in a window with the mouse as a finger, or headless with
// scripted input and screenshots.
#include "AppSelection.h"
#include "DesktopHost.h"
#include "DesktopOptions.h"
#include "JavaHost.h"
#include "Script.h"

#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/FrameDriver.h"
#include "engine/GLES2Backend.h"
#include "engine/HeadlessGLContext.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/ProgramName.h"
#include "engine/TextureCache.h"
#include "engine/WindowGLContext.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace engine;

namespace {

// Reads the frame just before it is shown: after a swap a window's back buffer holds
// nothing we may rely on. The host's live camera, when it is on, goes into the frame right
// after its clear, under everything the game draws: the window composes the two, as the
// phone shows its camera behind the game's see-through surface.
class DesktopBackend : public GLES2Backend {
public:
    using GLES2Backend::GLES2Backend;
    void captureNextFrame(Image* into) { m_capture = into; }
    void clearTarget(const Color4F& color) override {
        GLES2Backend::clearTarget(color);
        DesktopHost* host = desktopHost();
        if (host && !boundTarget()) {
            Director* director = Director::getInstance();
            host->camera().drawUnder(*this, director->getWinSize(), director->getViewportRect());
        }
    }
    void present() override {
        if (m_capture) {
            bindTarget(nullptr);
            readPixels(*m_capture);
            m_capture = nullptr;
        }
        GLES2Backend::present();
    }

private:
    Image* m_capture = nullptr;
};

// The mouse is finger 0. Holding Ctrl adds finger 1 mirrored about the window centre, so
// dragging towards or away from the centre pinches and dragging around it turns.
class MouseFingers {
public:
    explicit MouseFingers(WindowGLContext& window) : m_window(window) {}

    void handle(const SDL_Event& e) {
        switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && !m_down) {
                m_down = true;
                m_pos = toPixels(e.button.x, e.button.y);
                m_second = (SDL_GetModState() & KMOD_CTRL) != 0;
                send(&Director::handleTouchesBegin, true);
            }
            break;
        case SDL_MOUSEMOTION:
            if (m_down) {
                m_pos = toPixels(e.motion.x, e.motion.y);
                send(&Director::handleTouchesMove, true);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && m_down) {
                m_pos = toPixels(e.button.x, e.button.y);
                send(&Director::handleTouchesEnd, true);
                m_down = false;
                m_second = false;
            }
            break;
        case SDL_KEYDOWN:
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_LCTRL || e.key.keysym.sym == SDLK_RCTRL) && m_down &&
                !m_second) {
                m_second = true;
                sendSecond(&Director::handleTouchesBegin);
            }
            break;
        case SDL_KEYUP:
            if ((e.key.keysym.sym == SDLK_LCTRL || e.key.keysym.sym == SDLK_RCTRL) && m_second) {
                sendSecond(&Director::handleTouchesEnd);
                m_second = false;
            }
            break;
        default: break;
        }
    }

private:
    using Handler = void (Director::*)(const std::vector<int>&, const std::vector<float>&, const std::vector<float>&);

    Vec2 toPixels(int x, int y) const {
        // Window coordinates differ from drawable pixels on high-density screens.
        int ww = 1, wh = 1;
        SDL_GetWindowSize(m_window.window(), &ww, &wh);
        Size px = m_window.framePixels();
        return {x * px.width / float(std::max(ww, 1)), y * px.height / float(std::max(wh, 1))};
    }
    Vec2 mirrored() const {
        Size px = m_window.framePixels();
        return {px.width - m_pos.x, px.height - m_pos.y};
    }
    void send(Handler h, bool withSecond) {
        std::vector<int> ids{0};
        std::vector<float> xs{m_pos.x}, ys{m_pos.y};
        if (withSecond && m_second) {
            Vec2 m = mirrored();
            ids.push_back(1);
            xs.push_back(m.x);
            ys.push_back(m.y);
        }
        (Director::getInstance()->*h)(ids, xs, ys);
    }
    void sendSecond(Handler h) {
        Vec2 m = mirrored();
        (Director::getInstance()->*h)({1}, {m.x}, {m.y});
    }

    WindowGLContext& m_window;
    bool m_down = false;
    bool m_second = false;
    Vec2 m_pos;
};

struct Run {
    DesktopOptions options;
    std::unique_ptr<WindowGLContext> window;
    std::unique_ptr<HeadlessGLContext> headless;
    std::unique_ptr<DesktopBackend> backend;
    std::unique_ptr<MouseFingers> mouse;
    FrameDriver driver;
    std::string shotsDir;
    bool quit = false;
    // Sent to the background by minimising, so only that restore brings it back.
    bool minimised = false;
    uint64_t nextFrameAt = 0;

    GLContext& context() const {
        return window ? static_cast<GLContext&>(*window) : static_cast<GLContext&>(*headless);
    }

    void pollEvents() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
                quit = true;
            } else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat) {
                Director::getInstance()->handleKeyBackClicked();
            } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                Director::getInstance()->setFrameSize(window->framePixels());
            } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                // A minimised window is the desktop's app in the background, as on a phone.
                Application* app = Application::getInstance();
                if (app && !minimised) {
                    minimised = true;
                    app->applicationDidEnterBackground();
                }
            } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_RESTORED) {
                Application* app = Application::getInstance();
                if (app && minimised) {
                    minimised = false;
                    app->applicationWillEnterForeground();
                }
            } else {
                mouse->handle(e);
            }
        }
    }

    // A window runs at 60 frames a second of real time; headless as fast as it can.
    void afterFrame() {
        if (Director::getInstance()->isEnded()) {
            quit = true;
        }
        if (!window) {
            return;
        }
        pollEvents();
        uint64_t freq = SDL_GetPerformanceFrequency();
        uint64_t now = SDL_GetPerformanceCounter();
        uint64_t period = freq / 60;
        if (nextFrameAt == 0 || now > nextFrameAt + period * 4) {
            nextFrameAt = now;
        }
        nextFrameAt += period;
        if (nextFrameAt > now) {
            SDL_Delay(uint32_t((nextFrameAt - now) * 1000 / freq));
        }
    }

    void runFrames(int frames) {
        for (int i = 0; i < frames && !quit; ++i) {
            driver.step();
        }
    }

    bool screenshot(const std::string& name) {
        if (shotsDir.empty()) {
            return false;
        }
        std::string file = name.size() > 4 && name.substr(name.size() - 4) == ".png" ? name : name + ".png";
        std::string path = shotsDir + file;
        Image image;
        if (window) {
            backend->captureNextFrame(&image);
            driver.step();
            backend->captureNextFrame(nullptr);
        } else {
            backend->bindTarget(nullptr);
            backend->readPixels(image);
        }
        if (image.empty() || !image.saveToFile(path)) {
            log("could not write screenshot %s", path.c_str());
            return false;
        }
        std::printf("screenshot: %s\n", path.c_str());
        std::fflush(stdout);
        return true;
    }

    void play(const std::vector<ScriptCommand>& script) {
        for (const ScriptCommand& c : script) {
            if (quit) {
                return;
            }
            switch (c.kind) {
            case ScriptCommand::Kind::Tap: driver.tap(c.a); break;
            case ScriptCommand::Kind::Drag: driver.drag(c.a, c.b, c.seconds); break;
            case ScriptCommand::Kind::Pinch: driver.pinch(c.a, c.from, c.to, c.seconds); break;
            case ScriptCommand::Kind::Turn: driver.turn(c.a, c.from, c.to, c.seconds); break;
            case ScriptCommand::Kind::Back: driver.back(); break;
            case ScriptCommand::Kind::Wait: runFrames(FrameDriver::framesFor(c.seconds)); break;
            case ScriptCommand::Kind::Screenshot: screenshot(c.name); break;
            }
        }
    }
};

// Length of a headless run with neither a script nor --seconds, and how often it takes a
// screenshot: long enough to get past the start-up scenes.
constexpr float kHeadlessDemoSeconds = 8.0f;
constexpr float kHeadlessDemoShotEvery = 2.0f;

bool hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

} // namespace

int main(int argc, char** argv) {
    engine::setProgramName("glamdrift");
    Run run;
    if (auto error = parseOptions(argc, argv, run.options)) {
        std::fprintf(stderr, "glamdrift: %s\n%s", error->c_str(), usageText());
        return 2;
    }
    const DesktopOptions& opt = run.options;
    if (opt.help) {
        std::fputs(usageText(), stdout);
        return 0;
    }

    std::vector<ScriptCommand> script;
    if (!opt.script.empty()) {
        std::string error;
        auto loaded = loadScript(opt.script, error);
        if (!loaded) {
            std::fprintf(stderr, "glamdrift: %s: %s\n", opt.script.c_str(), error.c_str());
            return 2;
        }
        script = std::move(*loaded);
    }

    FileUtils* fu = FileUtils::getInstance();
    fu->setAssetsRoot(opt.assets.empty() ? std::string(GLAMDRIFT_DEFAULT_ASSETS_DIR) : opt.assets);
    if (!opt.data.empty()) {
        fu->setWritablePath(opt.data);
    }
    if (!opt.lang.empty()) {
        Device::setLanguageCode(opt.lang);
    }

    if (!opt.headless && hasDisplay()) {
        run.window = WindowGLContext::create("Glamdrift", opt.width, opt.height);
        if (!run.window) {
            log("no window could be opened; running headless");
        }
    }
    if (!run.window) {
        run.headless = HeadlessGLContext::create(opt.width, opt.height);
        if (!run.headless) {
            std::fprintf(stderr, "glamdrift: no OpenGL ES context, not even a headless one\n");
            return 1;
        }
        // SDL still serves the audio and timers headless.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    }
    run.backend = std::make_unique<DesktopBackend>(run.context());
    if (!run.backend->isValid()) {
        std::fprintf(stderr, "glamdrift: the drawing shaders did not build\n");
        return 1;
    }
    if (run.window) {
        run.mouse = std::make_unique<MouseFingers>(*run.window);
    }

    Director* director = Director::getInstance();
    director->setOpenGLView(run.backend.get(), run.context().framePixels());

    run.shotsDir = opt.shots;
    if (run.shotsDir.empty() && !run.window) {
        run.shotsDir = fu->getWritablePath() + "screenshots";
    }
    if (!run.shotsDir.empty()) {
        if (run.shotsDir.back() != '/') {
            run.shotsDir += '/';
        }
        std::error_code ec;
        std::filesystem::create_directories(run.shotsDir, ec);
    }

    if (opt.javaHost) {
        std::string classPath = opt.javaHost->empty() ? std::string(GLAMDRIFT_DEFAULT_JAVA_CLASSES) : *opt.javaHost;
        if (auto error = JavaHost::start(classPath, fu->getWritablePath())) {
            std::fprintf(stderr, "glamdrift: %s\n", error->c_str());
            JavaHost::stop();
            return 1;
        }
    }
    std::unique_ptr<Application> app = createApplication(AppChoice{opt.demo, opt.javaHost.has_value()});
    if (!app || !app->applicationDidFinishLaunching()) {
        std::fprintf(stderr, "glamdrift: the application did not start\n");
        return 1;
    }
    if (!opt.startScene.empty() && !goToStartScene(opt.startScene)) {
        std::fprintf(stderr, "glamdrift: no scene %s\n", opt.startScene.c_str());
        return 2;
    }
    // After the launch step, which may have switched the readout off.
    if (opt.fps) {
        director->setDisplayStats(true);
    }
    run.driver.setAfterFrame([&run] { run.afterFrame(); });

    run.play(script);
    float target = opt.seconds.value_or(run.window ? -1.0f : (script.empty() ? kHeadlessDemoSeconds : 0.0f));
    if (!run.window && script.empty() && !opt.seconds) {
        // A bare headless run is what `make run` gives without a display: a few pictures
        // along the way show the start-up scenes, not just wherever the end falls.
        for (float at = kHeadlessDemoShotEvery; at < target; at += kHeadlessDemoShotEvery) {
            run.runFrames(FrameDriver::framesFor(at) - int(director->getTotalFrames()));
            run.screenshot("at-" + std::to_string(int(at)) + "s");
        }
    }
    if (target >= 0) {
        int left = FrameDriver::framesFor(target) - int(director->getTotalFrames());
        run.runFrames(left);
    } else {
        while (!run.quit) {
            run.driver.step();
        }
    }

    if (!run.shotsDir.empty()) {
        run.quit = false;
        run.screenshot("final");
        std::printf("screenshots are in %s\n", run.shotsDir.c_str());
        std::fflush(stdout);
    }

    // Closing the window ends the game: its scenes leave the stage before we go.
    director->end();
    director->mainLoop(0);
    director->reset();
    TextureCache::getInstance()->removeAllTextures();
    app.reset();
    if (opt.javaHost) {
        JavaHost::stop();
    }
    director->detachOpenGLView();
    run.backend.reset();
    run.window.reset();
    run.headless.reset();
    SDL_Quit();
    return 0;
}
