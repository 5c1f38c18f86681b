#pragma once

#include "engine/Geometry.h"

#include <cstdint>

namespace engine {

// A current OpenGL ES 2.0 context and the frame it draws into. Two kinds exist: a
// headless one (EGL surfaceless, the frame is an offscreen framebuffer) and an SDL window.
class GLContext {
public:
    GLContext();
    virtual ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    // Frame size in pixels.
    [[nodiscard]] virtual Size framePixels() const = 0;
    // The framebuffer the frame is drawn into: 0 for a window.
    [[nodiscard]] virtual unsigned frameFramebuffer() const = 0;
    virtual void swapBuffers() = 0;
    // Whether the frame still holds its pixels after swapBuffers(), so a frame may be drawn
    // over the last one where it changed. A window's back buffer holds nothing we may rely
    // on unless the window system promised to keep it.
    [[nodiscard]] virtual bool keepsFrameAcrossSwaps() const { return false; }

    // The context current on this thread, if one of ours is.
    static GLContext* current();
    // Bumped whenever a context goes away: GL names made under an older generation are
    // dead and must not be deleted or used.
    static uint64_t generation();

protected:
    void becomeCurrent();
    // On this thread, if it was.
    void stopBeingCurrent();

private:
    uint64_t m_generation = 0;
};

// What the software rasterizer needs of the process, set before the first context is made:
//   - llvmpipe starts one thread per core unless told otherwise; the machines we run on
//     share their cores between many processes, so a small default is kinder (a value set
//     by the user is left alone);
//   - it allocates a block for every change of draw state and frees it when the frame is
//     drawn; glibc would hand the top of its heap back to the system each time and fault the
//     pages in again at the next change, about 25 us a change, so freed memory is kept.
void setRendererDefaults();

} // namespace engine
