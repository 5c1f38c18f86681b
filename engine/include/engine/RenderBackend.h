#pragma once

#include "engine/Color.h"
#include "engine/Geometry.h"

namespace engine {

class RenderQueue;

// Consumes render queues. The GLES2 backend draws them; a test may install none and read
// the queue instead.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // Draws `queue` into the current target: world points inside `worldRect` map onto
    // `viewportPixels` of the target (bottom-left origin).
    virtual void drawQueue(const RenderQueue& queue, const Rect& worldRect, const Rect& viewportPixels) = 0;
    // Clears the whole current target.
    virtual void clearTarget(const Color4F& color) = 0;
    // Shows the finished frame (swap buffers in a window; nothing headless).
    virtual void present() = 0;
};

} // namespace engine
