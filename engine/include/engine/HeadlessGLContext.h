#pragma once

#include "engine/GLContext.h"
#include "engine/RenderTarget.h"

#include <memory>

namespace engine {

// OpenGL ES 2.0 with no display at all: Mesa's surfaceless EGL platform (software
// rendering), the frame drawn into an offscreen framebuffer of the frame size.
class HeadlessGLContext : public GLContext {
public:
    // Null (and one log line saying why) when EGL cannot give us a context.
    static std::unique_ptr<HeadlessGLContext> create(int widthPixels, int heightPixels);
    ~HeadlessGLContext() override;

    bool makeCurrent();
    // No longer current on this thread, so another thread may make it current: a program
    // may have the context made (and its shaders built) beside other work.
    void release();
    // A new frame buffer of the new size; what was drawn is dropped.
    void resize(int widthPixels, int heightPixels);

    [[nodiscard]] Size framePixels() const override;
    [[nodiscard]] unsigned frameFramebuffer() const override;
    // Nothing is shown, but the frame must still be handed to the rasterizer: without a
    // flush llvmpipe keeps binning frame after frame into one scene until something reads
    // pixels, and memory grows with the length of the run.
    void swapBuffers() override;
    // The frame is a framebuffer of ours, which a swap does not touch.
    [[nodiscard]] bool keepsFrameAcrossSwaps() const override { return true; }

private:
    HeadlessGLContext() = default;
    void* m_display = nullptr;
    void* m_context = nullptr;
    void* m_surface = nullptr;
    RefPtr<RenderTarget> m_frame;
};

} // namespace engine
