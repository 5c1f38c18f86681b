#pragma once

#include "engine/RenderBackend.h"
#include "engine/RenderTarget.h"
#include "engine/Texture.h"

#include <vector>

namespace engine {

class GLContext;

// Draws render queues with OpenGL ES 2.0: one shader for textured and untextured quads
// (untextured ones sample a white texel), the queue's quads streamed into one vertex
// buffer per queue, one draw call per command, the scissor test for clipping.
class GLES2Backend : public RenderBackend {
public:
    // `context` must be current and outlive the backend.
    explicit GLES2Backend(GLContext& context);
    ~GLES2Backend() override;

    // False when the shaders did not build; the backend then draws nothing.
    [[nodiscard]] bool isValid() const { return m_program != 0; }

    void drawQueue(const RenderQueue& queue, const Rect& worldRect, const Rect& viewportPixels) override;
    void clearTarget(const Color4F& color) override;
    void present() override;

    void bindTarget(RenderTarget* target) override;
    [[nodiscard]] RenderTarget* boundTarget() const override { return m_target.get(); }
    [[nodiscard]] Size targetPixels() const override;
    bool readPixels(Image& out) override;
    [[nodiscard]] size_t lastFrameDrawCalls() const override { return m_lastFrameDrawCalls; }
    // Draw calls since the last present().
    [[nodiscard]] size_t currentFrameDrawCalls() const { return m_drawCalls; }

private:
    struct PixelRect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    void applyScissor();
    void applyBlend(BlendFunc blend);

    GLContext& m_context;
    RefPtr<RenderTarget> m_target;
    RefPtr<Texture> m_white;
    unsigned m_program = 0;
    int m_projLocation = -1;
    unsigned m_vertexBuffer = 0;
    unsigned m_indexBuffer = 0;
    size_t m_vertexBufferBytes = 0;
    std::vector<PixelRect> m_scissors;
    BlendFunc m_blend;
    bool m_blendKnown = false;
    size_t m_drawCalls = 0;
    size_t m_lastFrameDrawCalls = 0;
};

} // namespace engine
