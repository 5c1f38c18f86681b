#pragma once

#include "DesktopBackend.h"
#include "DesktopWindow.h"
#include "FramePacer.h"
#include "WindowInput.h"
#include "WindowLifecycle.h"

#include <memory>
#include <string>

// The game in its window: the window, its drawing backend handed to the director, the
// player's input, the background and foreground steps, and the frame pace. The program
// runs it turn by turn until the window closes or the game ends; tests drive the same
// turns while real window-system events arrive.
class WindowSession {
public:
    struct Options {
        WindowSettings settings;
        // Where the window is remembered; empty remembers nothing.
        std::string settingsPath;
        // The generated assets, for the icon.
        std::string assetsRoot;
    };

    // Null when no window (or no drawing on it) can be had; the reason is logged.
    static std::unique_ptr<WindowSession> open(const Options& options);
    ~WindowSession();
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    [[nodiscard]] DesktopWindow& window() const { return *m_window; }
    [[nodiscard]] DesktopBackend& backend() const { return *m_backend; }
    [[nodiscard]] const WindowLifecycle& lifecycle() const { return m_lifecycle; }
    [[nodiscard]] const WindowInput& input() const { return *m_input; }
    [[nodiscard]] const FramePacer& pacer() const { return *m_pacer; }

    // One turn: every waiting event, then one frame at the pace; in the background no frame
    // moves, and the turn sleeps until an event comes (drawing again only what the window
    // system lost).
    void turn();
    // The events alone, for runs that step frames themselves (scripts); then the pace.
    void afterSteppedFrame();
    [[nodiscard]] bool quitRequested() const { return m_quit; }

    // Frames drawn and the seconds of real time they took, while not in the background.
    [[nodiscard]] uint64_t framesDrawn() const { return m_pacer->frames(); }

private:
    WindowSession();
    void pollEvents();
    // After a frame: the pacer's wait, which a frame not handed to the window makes itself.
    void paceFrame();
    void handle(const SDL_Event& e);
    void toBackground();
    void toForeground();

    std::unique_ptr<DesktopWindow> m_window;
    std::unique_ptr<DesktopBackend> m_backend;
    std::unique_ptr<WindowInput> m_input;
    std::unique_ptr<FramePacer> m_pacer;
    WindowLifecycle m_lifecycle;
    bool m_quit = false;
    bool m_redraw = false;
};
