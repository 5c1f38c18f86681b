#pragma once

#include "engine/DrawPlan.h"
#include "engine/RenderBackend.h"
#include "engine/RenderTarget.h"
#include "engine/Texture.h"

#include <vector>

namespace engine {

class GLContext;

// Draws render queues with OpenGL ES 2.0 as a DrawPlan lays them out (hidden quads and
// covered clears left out, opaque runs unblended, texel-for-pixel runs sampled nearest): a
// textured shader, one for untinted textures and a colour-only one, the quads streamed into one vertex buffer per
// queue, one draw call per run, the scissor test for clipping.
class GLES2Backend : public RenderBackend {
public:
    // `context` must be current and outlive the backend.
    explicit GLES2Backend(GLContext& context);
    ~GLES2Backend() override;

    // False when the shaders did not build; the backend then draws nothing.
    [[nodiscard]] bool isValid() const {
        return m_textured.name != 0 && m_untinted.name != 0 && m_colourOnly.name != 0;
    }

    void drawQueue(const RenderQueue& queue, const Rect& worldRect, const Rect& viewportPixels) override;
    // Held back until the next draw, read, present or change of target (see RenderBackend).
    void clearTarget(const Color4F& color) override;
    void present() override;

    void bindTarget(RenderTarget* target) override;
    [[nodiscard]] RenderTarget* boundTarget() const override { return m_target.get(); }
    [[nodiscard]] Size targetPixels() const override;
    bool readPixels(Image& out) override;
    [[nodiscard]] size_t lastFrameDrawCalls() const override { return m_lastFrameDrawCalls; }
    // Draw calls since the last present().
    [[nodiscard]] size_t currentFrameDrawCalls() const { return m_drawCalls; }
    // The plan of the queue drawn last.
    [[nodiscard]] const DrawPlan& lastPlan() const { return m_plan; }

protected:
    // The end of a frame, handed to the screen only when `show`: a frame that changed
    // nothing the screen shows need not be.
    void endFrame(bool show);

private:
    struct Program {
        unsigned name = 0;
        int projection = -1;
    };
    void execute(const Rect& worldRect, const Rect& viewportPixels);
    void clearNow(const Color4F& color);
    void flushClear();
    void applyScissor();
    void applyBlend(bool blended, BlendFunc blend);
    void useProgram(const Program& program);
    // Cuts the draw of quads [first, first + count) into m_pieces, in order. A quad with a
    // corner past the viewport sends every triangle of the driver's vertex batch it falls in
    // through a software rasterizer's clipper, at two to three times the cost of the others;
    // long stretches of quads inside the viewport go in draws of their own, which spares them
    // that. The order stays, so the picture does too.
    void splitAtViewportEdge(const Rect& worldRect, uint32_t first, uint32_t count);

    GLContext& m_context;
    RefPtr<RenderTarget> m_target;
    DrawPlan m_plan;
    Program m_textured;
    Program m_untinted;
    Program m_colourOnly;
    unsigned m_program = 0; // the program in use, 0 when unknown
    unsigned m_vertexBuffer = 0;
    unsigned m_indexBuffer = 0;
    struct Piece {
        uint32_t first = 0;
        uint32_t count = 0;
    };
    std::vector<Piece> m_pieces;
    bool m_clip = false;
    DrawPlan::PixelRect m_scissor;
    BlendFunc m_blend;
    bool m_blendKnown = false;
    bool m_blendOn = true;
    bool m_blendOnKnown = false;
    size_t m_drawCalls = 0;
    size_t m_lastFrameDrawCalls = 0;
    bool m_clearPending = false;
    Color4F m_pendingClear;
};

} // namespace engine
