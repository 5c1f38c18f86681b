/*
 * Wraps the GL context that the host has already made current on the calling thread, recording its
 * framebuffer and size rather than creating either.
 */
#include "engine/HostGLContext.h"

#include "engine/Log.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>

namespace engine {

std::unique_ptr<HostGLContext> HostGLContext::adoptCurrent(int widthPixels, int heightPixels) {
    if (eglGetCurrentContext() == EGL_NO_CONTEXT) {
        log("HostGLContext: no GL context is current on this thread");
        return nullptr;
    }
    std::unique_ptr<HostGLContext> ctx(new HostGLContext());
    GLint bound = 0;
    // The host may have bound a framebuffer other than 0, so the binding is read, not assumed.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    ctx->m_framebuffer = unsigned(bound);
    ctx->resize(widthPixels, heightPixels);
    ctx->becomeCurrent();
    return ctx;
}

void HostGLContext::resize(int widthPixels, int heightPixels) {
    m_frame = Size(float(widthPixels > 0 ? widthPixels : 0), float(heightPixels > 0 ? heightPixels : 0));
}

} // namespace engine
