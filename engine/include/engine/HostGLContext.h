#pragma once

#include "engine/GLContext.h"

#include <memory>

namespace engine {

// A GL context that somebody else made and made current, such as the one an Android
// GLSurfaceView hands its renderer: we neither create, switch nor swap it. The frame is the
// framebuffer that was bound when the context was handed over (the window's, 0, on a
// device), so a host that draws into a framebuffer object of its own works as well.
class HostGLContext : public GLContext {
public:
    // Takes over the context current on this thread; null when none is current.
    static std::unique_ptr<HostGLContext> adoptCurrent(int widthPixels, int heightPixels);

    // The host's surface changed size.
    void resize(int widthPixels, int heightPixels);

    [[nodiscard]] Size framePixels() const override { return m_frame; }
    [[nodiscard]] unsigned frameFramebuffer() const override { return m_framebuffer; }
    // The host shows the frame once our drawing call returns.
    void swapBuffers() override {}

private:
    HostGLContext() = default;
    Size m_frame;
    unsigned m_framebuffer = 0;
};

} // namespace engine
