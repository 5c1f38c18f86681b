#pragma once

#include "engine/Color.h"
#include "engine/Geometry.h"

#include <cstddef>

namespace engine {

class Image;
class RenderQueue;
class RenderTarget;

// Consumes render queues. The GLES2 backend draws them; a test may install none and read
// the queue instead.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // Draws `queue` into the current target: world points inside `worldRect` map onto
    // `viewportPixels` of the target (bottom-left origin).
    virtual void drawQueue(const RenderQueue& queue, const Rect& worldRect, const Rect& viewportPixels) = 0;
    // Clears the whole current target. A backend may hold the clear back until the next
    // draw, which leaves it out where opaque pixels would cover it all anyway; anything that
    // reads or shows the target, or binds another, sees it done.
    virtual void clearTarget(const Color4F& color) = 0;
    // Shows the finished frame (swap buffers in a window; nothing headless).
    virtual void present() = 0;

    // Makes `target` the current target; null is the frame itself. The backend keeps the
    // bound target alive until another is bound.
    virtual void bindTarget(RenderTarget* target) {}
    [[nodiscard]] virtual RenderTarget* boundTarget() const { return nullptr; }
    // Size of the current target in pixels.
    [[nodiscard]] virtual Size targetPixels() const { return {}; }
    // The whole current target as an upright (top row first), premultiplied image.
    virtual bool readPixels(Image& out) { return false; }
    // Draw calls issued between the last two present() calls.
    [[nodiscard]] virtual size_t lastFrameDrawCalls() const { return 0; }

    // The backend the running program draws with (null when nothing draws, as in tests
    // that only read queues). Render textures and screenshots use it. It is the director's:
    // the host hands it over with Director::setOpenGLView, the one call that installs it.
    static RenderBackend* current() { return s_current; }

private:
    friend class Director;
    friend class GLES2Backend;
    static inline RenderBackend* s_current = nullptr;
};

} // namespace engine
