#include "engine/WindowGLContext.h"

#include "engine/Log.h"

#include <EGL/egl.h>
#include <SDL.h>

namespace engine {

std::unique_ptr<WindowGLContext> WindowGLContext::create(const std::string& title, int widthPoints, int heightPoints,
                                                         uint32_t extraWindowFlags) {
    setRendererDefaults();
    // Under X11 SDL would ask GLX for an ES context, which Mesa refuses; EGL works.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    // A click is a touch, also the one that gives the window focus. SDL would drop a click
    // handled within 10 ms of the focus event, which is every early click when the first
    // events wait for a slow start-up.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("SDL video: %s", SDL_GetError());
        return nullptr;
    }
    // When no display answers (a stale DISPLAY, say) SDL falls back to drivers whose windows
    // nobody sees and nobody can close; that is no window at all, unless asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
        !(wanted && SDL_strcasecmp(wanted, driver) == 0)) {
        log("no display answers (SDL chose its %s video driver)", driver);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, widthPoints, heightPoints,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | extraWindowFlags);
    if (!window) {
        log("cannot open a window: %s", SDL_GetError());
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        log("cannot create a GLES2 context: %s", SDL_GetError());
        SDL_DestroyWindow(window);
        return nullptr;
    }
    std::unique_ptr<WindowGLContext> ctx(new WindowGLContext());
    ctx->m_window = window;
    ctx->m_context = context;
    if (!ctx->makeCurrent()) {
        return nullptr;
    }
    SDL_GL_SetSwapInterval(1);
    ctx->m_keepsFrame = ctx->askToKeepFrame();
    return ctx;
}

bool WindowGLContext::askToKeepFrame() {
    // SDL makes its windows' contexts through EGL (also under X11, see above), so the
    // current EGL surface is this window's. A surface whose config cannot keep its pixels
    // refuses, and the window is then redrawn from a copy of our own.
    EGLDisplay display = eglGetCurrentDisplay();
    EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE ||
        !eglSurfaceAttrib(display, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED)) {
        return false;
    }
    EGLint behaviour = 0;
    return eglQuerySurface(display, surface, EGL_SWAP_BEHAVIOR, &behaviour) && behaviour == EGL_BUFFER_PRESERVED;
}

WindowGLContext::~WindowGLContext() {
    if (m_context) {
        SDL_GL_DeleteContext(m_context);
    }
    if (m_window) {
        SDL_DestroyWindow(m_window);
    }
}

bool WindowGLContext::makeCurrent() {
    if (SDL_GL_MakeCurrent(m_window, m_context) != 0) {
        log("SDL_GL_MakeCurrent: %s", SDL_GetError());
        return false;
    }
    becomeCurrent();
    return true;
}

Size WindowGLContext::framePixels() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    return {float(w), float(h)};
}

void WindowGLContext::swapBuffers() { SDL_GL_SwapWindow(m_window); }

} // namespace engine
