#pragma once

#include "engine/Color.h"
#include "engine/GLContext.h"
#include "engine/GLES2Backend.h"
#include "engine/Ref.h"
#include "engine/RenderQueue.h"
#include "engine/RenderTarget.h"

#include <cstdint>
#include <vector>

namespace engine {
class Image;
}

// The GLES2 backend of the desktop program. It can read the frame just before it is shown
// (after a swap a window's back buffer may hold nothing we can rely on); the host's live
// camera, when it is on, goes into the frame right after its clear, under everything the
// game draws (the window composes the two, as the phone shows its camera behind the game's
// see-through surface); and in a window it draws only what changed.
//
// Software GL fills every pixel of every frame by hand, so a window that shows a scene
// where little moves (the office: a steaming cup and a few sparkles) would spend most of a
// core redrawing what is already there. With partial redraw on, the frame keeps its pixels
// from frame to frame; each frame's render queue is compared with the last one's, and only
// the rectangle where they differ (quads moved, recoloured or with other pixels, a texture
// whose content changed) is cleared and drawn again, the whole queue clipped to it.
// Anything the comparison cannot vouch for (a new size, another clear colour or viewport, a
// change of structure, a render texture drawn into, the live camera showing) redraws
// everything. The frame kept is the window's own when its context keeps the back buffer
// across swaps; otherwise it lives in a texture of ours, and showing it costs one opaque
// copy of the whole texture a frame.
class DesktopBackend : public engine::GLES2Backend {
public:
    // `context` must be current and outlive the backend.
    explicit DesktopBackend(engine::GLContext& context) : GLES2Backend(context), m_context(context) {}

    // The next presented frame is read into `into` (null: none); kept until then.
    void captureNextFrame(engine::Image* into) { m_capture = into; }
    // Off by default (headless frames are read, not shown); the window turns it on.
    void setPartialRedraw(bool on);
    [[nodiscard]] bool partialRedraw() const { return m_partial; }
    // The share of the frame's pixels the last frame drew (1 for a full redraw, 0 when
    // nothing had changed).
    [[nodiscard]] float lastDrawnShare() const { return m_lastShare; }
    // Whether the last present handed the frame to the window. With partial redraw on, a
    // frame that changed nothing is not: the window shows it already.
    [[nodiscard]] bool lastFrameShown() const { return m_shown; }
    // The window system lost what the window showed (it was uncovered, say): the next frame
    // is handed over even if it changed nothing.
    void showNextFrame() { m_showNext = true; }

    void bindTarget(engine::RenderTarget* target) override;
    [[nodiscard]] engine::RenderTarget* boundTarget() const override;
    void clearTarget(const engine::Color4F& color) override;
    void drawQueue(const engine::RenderQueue& queue, const engine::Rect& worldRect,
                   const engine::Rect& viewportPixels) override;
    void present() override;

private:
    // What the kept frame was drawn from.
    struct Drawn {
        std::vector<engine::RenderCommand> commands;
        std::vector<uint64_t> serials; // each command's texture content
        std::vector<engine::Quad> quads;
        engine::Rect world, viewport;
        engine::Color4F clear;
        bool valid = false;
    };

    [[nodiscard]] bool frameBound() const { return m_partial && m_frameBound; }
    // The frame kept between frames is ready: the context's own, or our copy (m_cache).
    bool ensureKeptFrame();
    // The world rectangle to draw again; nothing when nothing changed. `full` when all must.
    bool damage(const engine::RenderQueue& queue, const engine::Rect& world, const engine::Rect& viewport,
                engine::Rect& out, bool& full) const;
    void remember(const engine::RenderQueue& queue, const engine::Rect& world, const engine::Rect& viewport);
    void showCache();
    [[nodiscard]] bool cameraShowing() const;
    void drawCameraUnder();

    engine::GLContext& m_context;
    engine::Image* m_capture = nullptr;
    bool m_partial = false;
    // The frame (our cache while partial) is what draws go to.
    bool m_frameBound = true;
    engine::RefPtr<engine::RenderTarget> m_cache;
    // The size of the frame last kept in the context's own frame.
    int m_keptWidth = 0;
    int m_keptHeight = 0;
    engine::Color4F m_clear{0, 0, 0, 1};
    bool m_offscreenDrawn = false;
    bool m_passThrough = false;
    bool m_cameraShown = false;
    Drawn m_drawn;
    float m_lastShare = 1;
    bool m_shown = true;
    bool m_showNext = false;
};
