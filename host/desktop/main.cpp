// The desktop program: the game in a window with the mouse (or a touch screen) as fingers,
// or headless with scripted input and screenshots.
#include "AppSelection.h"
#include "DesktopBackend.h"
#include "DesktopOptions.h"
#include "InstallLayout.h"
#include "JavaHost.h"
#include "SaveReset.h"
#include "Script.h"
#include "WindowSession.h"
#include "XdgPlaces.h"
#include "tutorial/TutorialAutoplay.h"

#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/FrameDriver.h"
#include "engine/HeadlessGLContext.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/ProgramName.h"
#include "engine/TextureCache.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

using namespace engine;

namespace {

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

long long nanoseconds(Clock::time_point t) {
    return static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count());
}

// When each step of the start began and ended, for --startup-report. Headless, the context
// is made after the launch step, while the driver has been loading since before it.
struct StartupTimes {
    Clock::time_point main = Clock::now();
    Clock::time_point options, context, contextReady, drawing, launchStart, launch;
    bool reported = false;

    // After the first frame: its pixels are waited for, so "drawn" means drawn.
    void report() {
        glFinish();
        const Clock::time_point drawn = Clock::now();
        reported = true;
        std::printf("startup: main at %lld ns, options %.2f ms, context %.2f ms, drawing %.2f ms, launch %.2f ms, "
                    "first frame %.2f ms, drawn at %lld ns\n",
                    nanoseconds(main), msBetween(main, options), msBetween(context, contextReady),
                    msBetween(contextReady, drawing), msBetween(launchStart, launch),
                    msBetween(std::max(launch, drawing), drawn), nanoseconds(drawn));
        std::fflush(stdout);
    }
};

struct Run {
    DesktopOptions options;
    StartupTimes startup;
    std::unique_ptr<WindowSession> window;
    std::unique_ptr<HeadlessGLContext> headless;
    std::unique_ptr<DesktopBackend> headlessBackend;
    FrameDriver driver;
    std::string shotsDir;
    bool quit = false;

    DesktopBackend& backend() const { return window ? window->backend() : *headlessBackend; }

    // Scripted frames step a fixed 1/60 s; a window still takes its events and keeps the
    // pace between them, headless runs go as fast as they can.
    void afterFrame() {
        if (options.startupReport && !startup.reported) {
            startup.report();
        }
        if (Director::getInstance()->isEnded()) {
            quit = true;
        }
        if (options.tutorialHints) {
            printTutorialHint();
        }
        if (window) {
            window->afterSteppedFrame();
            quit = quit || window->quitRequested();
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
            backend().captureNextFrame(&image);
            driver.step();
            backend().captureNextFrame(nullptr);
        } else {
            backend().bindTarget(nullptr);
            backend().readPixels(image);
        }
        if (image.empty() || !image.saveToFile(path)) {
            log("could not write screenshot %s", path.c_str());
            return false;
        }
        std::printf("screenshot: %s\n", path.c_str());
        std::fflush(stdout);
        return true;
    }

    // A new game from the title: the start button, then every move the tutorial asks for,
    // with a screenshot whenever its scene or step changes, until it is over and the office
    // has nothing left to press. False when it did not get there in time.
    bool playTutorial() {
        constexpr float kTitleAt = 6.5f;
        constexpr Vec2 kStartButton{240, 50.5f};
        constexpr float kLongest = 240.0f;
        runFrames(FrameDriver::framesFor(kTitleAt));
        screenshot("00-title");
        driver.tap(kStartButton);
        int shot = 1;
        std::string last;
        const int end = FrameDriver::framesFor(kLongest);
        while (!quit && int(Director::getInstance()->getTotalFrames()) < end) {
            TutorialMove move = nextTutorialMove();
            const std::string where = tutorialWhere();
            if (where != last && move.kind != TutorialMove::Kind::Wait) {
                // A new step: its picture once the scene has come in (the office fades in
                // from black) and the finger has settled.
                last = where;
                runFrames(60);
                char name[96];
                std::snprintf(name, sizeof name, "%02d-%s", shot++, where.c_str());
                screenshot(name);
                move = nextTutorialMove();
            }
            switch (move.kind) {
            case TutorialMove::Kind::Done: return true;
            case TutorialMove::Kind::Wait: runFrames(3); break;
            case TutorialMove::Kind::Tap:
                log("demo-tutorial: tap %s at (%.1f, %.1f)", move.what, move.from.x, move.from.y);
                driver.tap(move.from);
                runFrames(2);
                break;
            case TutorialMove::Kind::Drag:
                log("demo-tutorial: drag %s from (%.1f, %.1f) to (%.1f, %.1f)", move.what, move.from.x, move.from.y,
                    move.to.x, move.to.y);
                driver.drag(move.from, move.to, 0.6f);
                runFrames(2);
                break;
            }
        }
        return false;
    }

    // Prints the move the tutorial waits for, once each time it changes, as window pixels
    // (top-left origin) for a driver of the real mouse.
    void printTutorialHint() {
        const TutorialMove move = nextTutorialMove();
        const Director* d = Director::getInstance();
        const Vec2 a = d->convertToUI(move.from);
        const Vec2 b = d->convertToUI(move.to);
        char line[160];
        switch (move.kind) {
        case TutorialMove::Kind::Wait: std::snprintf(line, sizeof line, "wait"); break;
        case TutorialMove::Kind::Done: std::snprintf(line, sizeof line, "done"); break;
        case TutorialMove::Kind::Tap:
            std::snprintf(line, sizeof line, "tap %d %d %s", int(a.x), int(a.y), tutorialWhere().c_str());
            break;
        case TutorialMove::Kind::Drag:
            std::snprintf(line, sizeof line, "drag %d %d %d %d %s", int(a.x), int(a.y), int(b.x), int(b.y),
                          tutorialWhere().c_str());
            break;
        }
        if (m_lastHint != line) {
            m_lastHint = line;
            std::printf("tutorial-hint: %s\n", line);
            std::fflush(stdout);
        }
    }
    std::string m_lastHint;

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

// --reset before anything loads the saved game. 0 to go on, else the exit status.
int resetSavedGame(const DesktopOptions& opt, bool windowed) {
    std::string dir = FileUtils::getInstance()->getWritablePath();
    if (!save_reset::hasSavedGame(dir)) {
        std::printf("glamdrift: there is no saved game in %s; a new game starts\n", dir.c_str());
        return 0;
    }
    if (!opt.yes) {
        std::optional<bool> answer = windowed ? save_reset::askInDialog(dir) : std::nullopt;
        if (!answer) {
            std::fprintf(stderr, "glamdrift: --reset %s; --yes starts the new game without asking\n",
                         windowed ? "could not ask its question (no dialog could be shown)"
                                  : "cannot ask its question without a window");
            return windowed ? 1 : 2;
        }
        if (!*answer) {
            std::printf("glamdrift: nothing was reset; the saved game in %s is as it was\n", dir.c_str());
            return 1;
        }
    }
    std::string error;
    std::optional<std::string> backup = save_reset::backUp(dir, error);
    if (!backup) {
        std::fprintf(stderr, "glamdrift: the game could not be reset: %s\n", error.c_str());
        return 1;
    }
    std::printf("glamdrift: a new game starts; the old one is kept in %s\n", backup->c_str());
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    engine::setProgramName(xdg::kProgramName);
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
    std::string assets = opt.assets.empty()
                             ? install_layout::assetsRoot(install_layout::programDir(), GLAMDRIFT_DEFAULT_ASSETS_DIR)
                             : opt.assets;
    fu->setAssetsRoot(assets);
    log("assets: %s", assets.c_str());
    if (!opt.data.empty()) {
        fu->setWritablePath(opt.data);
    }
    if (!opt.lang.empty()) {
        Device::setLanguageCode(opt.lang);
    }

    bool wantWindow = !opt.headless && hasDisplay();
    if (opt.reset) {
        if (int status = resetSavedGame(opt, wantWindow)) {
            return status;
        }
    }

    run.startup.options = run.startup.context = Clock::now();
    if (wantWindow) {
        WindowSession::Options w;
        w.settingsPath = WindowSettings::defaultPath();
        w.settings = WindowSettings::load(w.settingsPath);
        if (opt.width && opt.height) {
            w.settings.width = *opt.width;
            w.settings.height = *opt.height;
        }
        w.settings.fullscreen = w.settings.fullscreen || opt.fullscreen;
        w.assetsRoot = assets;
        run.window = WindowSession::open(w);
        if (!run.window) {
            log("no window could be opened; running headless");
        }
    }
    Director* director = Director::getInstance();
    const int headlessWidth = opt.width.value_or(WindowSettings::kDefaultWidth);
    const int headlessHeight = opt.height.value_or(WindowSettings::kDefaultHeight);
    std::thread display;
    if (run.window) {
        run.startup.contextReady = run.startup.drawing = Clock::now();
    } else {
        // Loading the GL driver, making the context and building the shaders are most of a
        // headless start, and the launch step needs none of them (its textures go up at the
        // first frame): a thread does them beside it and lets the context go for this one.
        // The renderer's defaults are settled here, before the driver reads them.
        setRendererDefaults();
        display = std::thread([&run, headlessWidth, headlessHeight] {
            run.headless = HeadlessGLContext::create(headlessWidth, headlessHeight);
            if (run.headless) {
                run.headlessBackend = std::make_unique<DesktopBackend>(*run.headless);
                run.headless->release();
            }
        });
        director->setOpenGLView(nullptr, Size(float(headlessWidth), float(headlessHeight)));
        // SDL still serves the audio and timers headless.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    }
    auto stop = [&](int code) {
        if (display.joinable()) {
            display.join();
        }
        director->reset();
        return code;
    };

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
            return stop(1);
        }
    }
    run.startup.launchStart = Clock::now();
    std::unique_ptr<Application> app = createApplication(AppChoice{opt.demo, opt.javaHost.has_value()});
    if (!app || !app->applicationDidFinishLaunching()) {
        std::fprintf(stderr, "glamdrift: the application did not start\n");
        return stop(1);
    }
    run.startup.launch = Clock::now();
    if (display.joinable()) {
        // What is left of the thread's work counts to the context, taking it up here to the
        // drawing set-up.
        run.startup.context = Clock::now();
        display.join();
        run.startup.contextReady = Clock::now();
        if (!run.headless) {
            std::fprintf(stderr, "glamdrift: no OpenGL ES context, not even a headless one\n");
            return stop(1);
        }
        if (!run.headlessBackend->isValid()) {
            std::fprintf(stderr, "glamdrift: the drawing shaders did not build\n");
            return stop(1);
        }
        if (!run.headless->makeCurrent()) {
            std::fprintf(stderr, "glamdrift: the OpenGL ES context cannot be taken up\n");
            return stop(1);
        }
        run.startup.drawing = Clock::now();
        director->setOpenGLView(run.headlessBackend.get(), run.headless->framePixels());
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

    int status = 0;
    run.play(script);
    if (opt.demoTutorial) {
        const bool finished = run.playTutorial();
        std::printf("demo-tutorial: %s\n", finished ? "the tutorial is over, back in the office" : "did not finish");
        std::fflush(stdout);
        if (!finished) status = 1;
    }
    const bool played = !script.empty() || opt.demoTutorial;
    float target = opt.seconds.value_or(run.window ? -1.0f : (played ? 0.0f : kHeadlessDemoSeconds));
    if (!run.window && !played && !opt.seconds) {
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
    } else if (run.window) {
        // Played by hand: real time, at the display's pace, until the window closes.
        uint64_t start = SDL_GetTicks64();
        while (!run.window->quitRequested()) {
            run.window->turn();
            if (opt.tutorialHints) {
                run.printTutorialHint();
            }
        }
        double seconds = double(SDL_GetTicks64() - start) / 1000.0;
        log("window: %llu frames drawn in %.1f s", static_cast<unsigned long long>(run.window->framesDrawn()), seconds);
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
    run.headlessBackend.reset();
    run.window.reset();
    run.headless.reset();
    SDL_Quit();
    return status;
}
