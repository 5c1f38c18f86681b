#pragma once

#include "engine/GLContext.h"

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

// An SDL2 window with an OpenGL ES 2.0 context (through EGL, also under X11).
class WindowGLContext : public GLContext {
public:
    // Null (and one log line from SDL) when no window can be opened. The size is in window
    // points (pixels but on high-density screens); `extraWindowFlags` are SDL window flags
    // added to the usual ones (a full-screen start, say).
    static std::unique_ptr<WindowGLContext> create(const std::string& title, int widthPoints, int heightPoints,
                                                   uint32_t extraWindowFlags = 0);
    ~WindowGLContext() override;

    bool makeCurrent();
    [[nodiscard]] SDL_Window* window() const { return m_window; }

    // Drawable size, which follows the window when the user resizes it.
    [[nodiscard]] Size framePixels() const override;
    [[nodiscard]] unsigned frameFramebuffer() const override { return 0; }
    void swapBuffers() override;
    [[nodiscard]] bool keepsFrameAcrossSwaps() const override { return m_keepsFrame; }

private:
    WindowGLContext() = default;
    // Asks EGL to keep the back buffer's pixels across swaps; true when it agreed.
    bool askToKeepFrame();

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_keepsFrame = false;
};

} // namespace engine
