/*
 * Gives the process an OpenGL ES 2 context without a window, on EGL's Mesa surfaceless platform,
 * and a render target to draw frames into. create() goes in stages: display, API, config, context,
 * surface. Only then is the context made current and the frame allocated, since GL objects can be
 * made only under a current context. The display is shared by the whole process, while each object
 * owns its context, surface and frame. To move a context to another thread, call release() on the
 * old thread, then makeCurrent() on the new one.
 */
#include "engine/HeadlessGLContext.h"

#include "engine/Log.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

namespace engine {

namespace {

#ifndef EGL_PLATFORM_SURFACELESS_MESA
#define EGL_PLATFORM_SURFACELESS_MESA 0x31DD
#endif

// One display for the whole process: terminating it would take every context with it.
EGLDisplay surfacelessDisplay() {
    // The lambda runs once, on the first call. A failure is kept as well: later calls get
    // EGL_NO_DISPLAY again without another try.
    static EGLDisplay display = [] {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) {
            log("EGL has no eglGetPlatformDisplayEXT");
            return EGL_NO_DISPLAY;
        }
        EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (d == EGL_NO_DISPLAY) {
            log("no surfaceless EGL display");
            return EGL_NO_DISPLAY;
        }
        EGLint major = 0, minor = 0;
        if (!eglInitialize(d, &major, &minor)) {
            log("eglInitialize failed (0x%x)", eglGetError());
            return EGL_NO_DISPLAY;
        }
        return d;
    }();
    return display;
}

} // namespace

std::unique_ptr<HeadlessGLContext> HeadlessGLContext::create(int widthPixels, int heightPixels) {
    setRendererDefaults();
    EGLDisplay display = surfacelessDisplay();
    if (display == EGL_NO_DISPLAY) {
        return nullptr;
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        log("EGL cannot bind OpenGL ES");
        return nullptr;
    }
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE,
                                    EGL_PBUFFER_BIT,
                                    EGL_RENDERABLE_TYPE,
                                    EGL_OPENGL_ES2_BIT,
                                    EGL_RED_SIZE,
                                    8,
                                    EGL_GREEN_SIZE,
                                    8,
                                    EGL_BLUE_SIZE,
                                    8,
                                    EGL_ALPHA_SIZE,
                                    8,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig succeeds even when no config matches, so the count has to be checked too.
    if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count == 0) {
        log("no EGL config for a GLES2 pbuffer");
        return nullptr;
    }
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) {
        log("eglCreateContext failed (0x%x)", eglGetError());
        return nullptr;
    }
    // The frame lives in a framebuffer object; the pbuffer only gives the context a surface.
    const EGLint pbufferAttribs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, pbufferAttribs);
    if (surface == EGL_NO_SURFACE) {
        log("eglCreatePbufferSurface failed (0x%x)", eglGetError());
        // No object owns the context yet, so it is destroyed by hand.
        eglDestroyContext(display, context);
        return nullptr;
    }
    // From here the object owns context and surface: if makeCurrent() fails, the return destroys
    // ctx and its destructor frees both.
    std::unique_ptr<HeadlessGLContext> ctx(new HeadlessGLContext());
    ctx->m_display = display;
    ctx->m_context = context;
    ctx->m_surface = surface;
    if (!ctx->makeCurrent()) {
        return nullptr;
    }
    ctx->resize(widthPixels, heightPixels);
    return ctx;
}

HeadlessGLContext::~HeadlessGLContext() {
    if (m_context) {
        // The frame's texture and framebuffer are deleted with GL calls, which act on the current
        // context, so this context must be current before m_frame is dropped.
        makeCurrent();
        m_frame = nullptr;
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroySurface(m_display, m_surface);
        eglDestroyContext(m_display, m_context);
    }
}

bool HeadlessGLContext::makeCurrent() {
    // The API is chosen per thread.
    eglBindAPI(EGL_OPENGL_ES_API);
    if (!eglMakeCurrent(m_display, m_surface, m_surface, m_context)) {
        log("eglMakeCurrent failed (0x%x)", eglGetError());
        return false;
    }
    becomeCurrent();
    return true;
}

void HeadlessGLContext::release() {
    // Whatever was asked of GL so far is done before another thread takes over.
    glFinish();
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    stopBeingCurrent();
}

void HeadlessGLContext::resize(int widthPixels, int heightPixels) {
    // The old frame's contents are not carried over. A zero or negative size leaves m_frame null.
    m_frame = RenderTarget::create(widthPixels, heightPixels);
    if (m_frame) {
        // Called for its side effect: a new target's framebuffer is created and left bound, so the
        // drawing that follows goes into it.
        m_frame->framebuffer();
    }
}

// The frame is in a framebuffer object, so there are no buffers to exchange.
void HeadlessGLContext::swapBuffers() { glFlush(); }

Size HeadlessGLContext::framePixels() const {
    return m_frame ? Size(float(m_frame->getPixelsWide()), float(m_frame->getPixelsHigh())) : Size{};
}

// Without a frame the result is 0, GL's name for the default framebuffer, which here is the 1 x 1
// pbuffer.
unsigned HeadlessGLContext::frameFramebuffer() const { return m_frame ? m_frame->framebuffer() : 0; }

} // namespace engine
