/*
 * Owns the game's window through its GL context and keeps the size and full-screen state that the
 * next start should use. Key and resize events come in through handle(), which switches full
 * screen or notes a new size. The windowed size is held apart from the live one, so it survives
 * time spent in full screen. Noting a size changes memory only; remember() is the step that writes
 * the settings file, and only when something differs from what was last stored.
 */
#include "DesktopWindow.h"

#include "engine/Image.h"
#include "engine/Log.h"

using engine::log;

std::unique_ptr<DesktopWindow> DesktopWindow::open(const WindowSettings& settings, std::string settingsPath) {
    // A full-screen start opens at the screen's size, so the first frame the launch step
    // sees is the one the game plays in.
    auto context = engine::WindowGLContext::create(kTitle, settings.width, settings.height,
                                                   settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!context) {
        return nullptr;
    }
    std::unique_ptr<DesktopWindow> w(new DesktopWindow());
    w->m_context = std::move(context);
    w->m_settingsPath = std::move(settingsPath);
    // The settings passed in count as already stored, so nothing is written until the state
    // differs from them. The windowed size also starts from them, which gives a full-screen start
    // a size to go back to in settings().
    w->m_remembered = settings;
    w->m_windowedWidth = settings.width;
    w->m_windowedHeight = settings.height;
    return w;
}

DesktopWindow::~DesktopWindow() = default;

bool DesktopWindow::setIcon(const engine::Image& icon) {
    if (icon.empty()) {
        return false;
    }
    // The surface made below borrows these pixels instead of copying them, so this image has to
    // outlive it.
    engine::Image straight = icon;
    if (straight.isPremultiplied()) {
        straight.unpremultiply();
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(straight.getData().data(), straight.getWidth(), straight.getHeight(), 32,
                                           straight.getWidth() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log("window icon: %s", SDL_GetError());
        return false;
    }
    // SDL copies the pixels into the window system's own icon.
    SDL_SetWindowIcon(window(), surface);
    SDL_FreeSurface(surface);
    return true;
}

bool DesktopWindow::isFullscreen() const {
    return (SDL_GetWindowFlags(window()) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void DesktopWindow::setFullscreen(bool fullscreen) {
    if (fullscreen == isFullscreen()) {
        return;
    }
    if (fullscreen) {
        // Has to run before the switch: once the window is full screen, noteWindowedSize() returns
        // without reading anything.
        noteWindowedSize();
    }
    // The desktop's own mode: no mode switch, the frame simply becomes the screen's size.
    if (SDL_SetWindowFullscreen(window(), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log("window: full screen could not be %s: %s", fullscreen ? "entered" : "left", SDL_GetError());
        return;
    }
    log("window: %s", fullscreen ? "full screen" : "back to a window");
    remember();
}

bool DesktopWindow::handle(const SDL_Event& e) {
    // Key repeats are left out, or holding F11 down would flip the window back and forth.
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
        SDL_Keycode key = e.key.keysym.sym;
        Uint16 mod = e.key.keysym.mod;
        bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
        // F11 counts only without modifiers, though Caps Lock and Num Lock are not in the mask and
        // do not block it. Enter needs either Alt key.
        if ((key == SDLK_F11 && !(mod & (KMOD_CTRL | KMOD_SHIFT | KMOD_ALT | KMOD_GUI))) ||
            (enter && (mod & KMOD_ALT))) {
            setFullscreen(!isFullscreen());
            return true;
        }
        return false;
    }
    if (e.type == SDL_WINDOWEVENT && e.window.windowID == SDL_GetWindowID(window()) &&
        (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)) {
        noteWindowedSize();
        return true;
    }
    return false;
}

void DesktopWindow::noteWindowedSize() {
    // Full-screen and maximised sizes are the screen's, not the player's choice.
    if (SDL_GetWindowFlags(window()) &
        (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) {
        return;
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(window(), &w, &h);
    // A size out of range is dropped whole, so width and height always come from the same reading.
    if (w >= WindowSettings::kMinSide && h >= WindowSettings::kMinSide && w <= WindowSettings::kMaxSide &&
        h <= WindowSettings::kMaxSide) {
        m_windowedWidth = w;
        m_windowedHeight = h;
    }
}

WindowSettings DesktopWindow::settings() const {
    WindowSettings s;
    s.width = m_windowedWidth;
    s.height = m_windowedHeight;
    s.fullscreen = isFullscreen();
    return s;
}

void DesktopWindow::remember() {
    WindowSettings now = settings();
    // An empty path turns saving off. After a failed save m_remembered keeps its old value, so the
    // next call tries again.
    if (m_settingsPath.empty() || now == m_remembered) {
        return;
    }
    if (now.save(m_settingsPath)) {
        m_remembered = now;
    }
}

// Length of one frame on the display the window is on now, e.g. 1/144 s at 144 Hz. SDL gives a
// rate of 0 when it does not know it; that and any failed query fall back to 60 Hz, which also
// avoids dividing by zero.
double DesktopWindow::refreshSeconds() const {
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(window());
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        return 1.0 / mode.refresh_rate;
    }
    return 1.0 / 60;
}
