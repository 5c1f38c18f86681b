#pragma once

#include "WindowSettings.h"

#include "engine/WindowGLContext.h"

#include <SDL.h>

#include <memory>
#include <string>

namespace engine {
class Image;
}

// The game's window as a desktop player expects it: titled with the game's name, with the
// game's icon, resizable, full screen and back with F11 or Alt+Enter, and opening the next
// time as it was closed (size and full screen; see WindowSettings).
class DesktopWindow {
public:
    static constexpr const char* kTitle = "Glamdrift";

    // `settingsPath` is where the window is remembered; empty remembers nothing.
    static std::unique_ptr<DesktopWindow> open(const WindowSettings& settings, std::string settingsPath);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    [[nodiscard]] engine::WindowGLContext& context() const { return *m_context; }
    [[nodiscard]] SDL_Window* window() const { return m_context->window(); }

    // An upright straight- or premultiplied-alpha picture (it is converted as needed).
    bool setIcon(const engine::Image& icon);

    // The full-screen keys and the window's size; true when the event was one of them.
    bool handle(const SDL_Event& e);
    void setFullscreen(bool fullscreen);
    [[nodiscard]] bool isFullscreen() const;

    // What the window would open as next time: the last windowed size, and full screen.
    [[nodiscard]] WindowSettings settings() const;
    // Writes settings() where the window is remembered, when they changed.
    void remember();

    // The display's refresh period in seconds, 1/60 when it does not say.
    [[nodiscard]] double refreshSeconds() const;

private:
    DesktopWindow() = default;
    void noteWindowedSize();

    std::unique_ptr<engine::WindowGLContext> m_context;
    std::string m_settingsPath;
    WindowSettings m_remembered;
    int m_windowedWidth = WindowSettings::kDefaultWidth;
    int m_windowedHeight = WindowSettings::kDefaultHeight;
};
