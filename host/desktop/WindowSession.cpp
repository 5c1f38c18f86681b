#include "WindowSession.h"

#include "DesktopIcon.h"
#include "bridge/Modeljni.h"

#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/RenderBackend.h"

#include <cmath>
#include <cstdlib>

using engine::Director;
using engine::log;

namespace {

constexpr double kFrameInterval = 1.0 / 60;
// How long a turn in the background waits for an event before looking again.
constexpr int kBackgroundWaitMs = 250;

} // namespace

WindowSession::WindowSession() : m_lifecycle({[this] { toBackground(); }, [this] { toForeground(); }}) {}

WindowSession::~WindowSession() {
    if (m_window) {
        m_window->remember();
    }
    if (Director::getInstance()->getRenderBackend() == m_backend.get()) {
        Director::getInstance()->detachOpenGLView();
    }
}

std::unique_ptr<WindowSession> WindowSession::open(const Options& options) {
    std::unique_ptr<WindowSession> s(new WindowSession());
    s->m_window = DesktopWindow::open(options.settings, options.settingsPath);
    if (!s->m_window) {
        return nullptr;
    }
    if (auto icon = desktop_icon::fromAssets(options.assetsRoot)) {
        s->m_window->setIcon(*icon);
    } else {
        log("window: no icon (the portrait %s is not in %s)", desktop_icon::kPortrait, options.assetsRoot.c_str());
    }
    s->m_backend = std::make_unique<DesktopBackend>(s->m_window->context());
    if (!s->m_backend->isValid()) {
        log("window: the drawing shaders did not build");
        return nullptr;
    }
    // GLAMDRIFT_FULL_REDRAW=1 draws every pixel of every frame, to compare.
    const char* full = std::getenv("GLAMDRIFT_FULL_REDRAW");
    s->m_backend->setPartialRedraw(!(full && std::string(full) == "1"));
    s->m_input = std::make_unique<WindowInput>(s->m_window->window());

    // 60 frames a second: on a display refreshing faster, vsync holds every second (or
    // third) refresh instead.
    double refresh = s->m_window->refreshSeconds();
    int swapInterval = std::max(1, int(std::lround(kFrameInterval / refresh)));
    if (SDL_GL_SetSwapInterval(swapInterval) != 0) {
        log("window: the driver offers no vsync (%s); frames are paced by the clock", SDL_GetError());
    }
    s->m_pacer = std::make_unique<FramePacer>(kFrameInterval, refresh * swapInterval);

    Director* director = Director::getInstance();
    director->setOpenGLView(s->m_backend.get(), s->m_window->context().framePixels());
    return s;
}

void WindowSession::toBackground() {
    log("window: in the background; the game pauses and its sound is muted");
    hostPause();
    engine::AudioEngine::getInstance()->setMuted(true);
}

void WindowSession::toForeground() {
    log("window: back in front; the game goes on");
    engine::AudioEngine::getInstance()->setMuted(false);
    hostResume();
    m_pacer->restart();
}

void WindowSession::handle(const SDL_Event& e) {
    if (e.type == SDL_QUIT) {
        m_quit = true;
        return;
    }
    if (e.type == SDL_WINDOWEVENT) {
        if (e.window.windowID != SDL_GetWindowID(m_window->window())) {
            return; // a dialog of ours
        }
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
            m_quit = true;
            return;
        }
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
            m_redraw = true;
            m_backend->showNextFrame();
        }
    }
    // The lifecycle first: a click that brings the game back is also a touch of the game.
    m_lifecycle.handle(e);
    if (!m_window->handle(e)) {
        m_input->handle(e);
    }
}

void WindowSession::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        handle(e);
    }
    // Size changes come in several events (and a move to a denser screen in none we would
    // notice); the drawable itself says what the frame is now.
    Director* director = Director::getInstance();
    engine::Size pixels = m_window->context().framePixels();
    if (pixels.width > 0 && pixels.height > 0 &&
        (pixels.width != director->getFrameSize().width || pixels.height != director->getFrameSize().height)) {
        director->setFrameSize(pixels);
        m_redraw = true;
    }
    if (director->isEnded()) {
        m_quit = true;
    }
}

void WindowSession::turn() {
    pollEvents();
    if (m_quit) {
        return;
    }
    Director* director = Director::getInstance();
    if (m_lifecycle.inBackground()) {
        if (m_redraw) {
            // Paused: the same picture again, for the window system that lost it.
            director->mainLoop(0);
            m_redraw = false;
        }
        SDL_WaitEventTimeout(nullptr, kBackgroundWaitMs);
        return;
    }
    m_redraw = false;
    director->mainLoop(float(m_pacer->beginFrame()));
    paceFrame();
}

void WindowSession::paceFrame() {
    if (m_backend->lastFrameShown()) {
        m_pacer->frameShown();
    } else {
        m_pacer->frameNotShown();
    }
}

void WindowSession::afterSteppedFrame() {
    pollEvents();
    paceFrame();
}
