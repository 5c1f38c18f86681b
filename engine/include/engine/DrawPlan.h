#pragma once

#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/RenderQueue.h"

#include <cstdint>
#include <vector>

namespace engine {

class Texture;

// What a render queue costs the rasterizer least to draw, decided before any GL call. In a
// software rasterizer a frame's time is its pixels, so the plan draws only pixels that can
// show, and each as cheaply as the picture allows:
//   - a quad that opaque quads drawn after it (or a clear) cover whole is left out, and so is
//     a clear that such a quad covers;
//   - a draw whose quads are all opaque (an opaque texture, full opacity, a blend function
//     that then replaces the pixel) is marked to be drawn without blending;
//   - a draw whose quads all map texels one to one onto whole pixels (axis-aligned, unscaled
//     at the content scale, on the pixel grid) is marked for nearest sampling, which there
//     reads exactly the texel linear sampling would;
//   - a draw whose corners are all opaque white is marked untinted: the texel is the colour,
//     with no multiply per pixel;
//   - a quad that cannot change a pixel (fully transparent under a blend that then keeps
//     what is there) is left out.
// Every such choice leaves the picture as it was. The plan needs no GL context, so tests can
// read it.
class DrawPlan {
public:
    // Pixels of the target, bottom-left origin; w or h 0 is empty.
    struct PixelRect {
        int x = 0, y = 0, w = 0, h = 0;
        constexpr bool operator==(const PixelRect&) const = default;
    };
    struct Step {
        enum class Kind : uint8_t {
            Draw,    // `quadCount` quads of quads() from `firstQuad`, one draw call
            Scissor, // clip to `scissor` from here on, or nothing when `clip` is false
            Clear,   // the whole target to `clearColor`, whatever the clip
        };
        Kind kind = Kind::Draw;
        const Texture* texture = nullptr; // null draws untextured (colour only)
        BlendFunc blend;
        bool blended = true;        // false: blending off, the quads replace what is under them
        bool texelForPixel = false; // nearest sampling gives the same picture
        bool tinted = true;         // false: every corner is opaque white
        uint32_t firstQuad = 0;
        uint32_t quadCount = 0;
        bool clip = false;
        PixelRect scissor;
        Color4F clearColor;
    };

    // Plans `queue` drawn with the world points inside `worldRect` mapped onto `viewport`
    // (pixels) of a target `targetPixels` in size. With `clearFirst` the target is cleared
    // to that colour before the queue.
    void build(const RenderQueue& queue, const Rect& worldRect, const Rect& viewport, Size targetPixels,
               const Color4F* clearFirst = nullptr);

    [[nodiscard]] const std::vector<Step>& steps() const { return m_steps; }
    // The quads the draw steps index: the queue's own when nothing was left out, else a copy
    // without the hidden ones. Valid while the queue and this plan are.
    [[nodiscard]] const std::vector<Quad>& quads() const { return *m_quads; }
    [[nodiscard]] size_t hiddenQuads() const { return m_hiddenQuads; }
    [[nodiscard]] size_t hiddenClears() const { return m_hiddenClears; }
    [[nodiscard]] size_t drawCount() const;

private:
    struct QuadInfo {
        float minX, minY, maxX, maxY; // its box in target pixels
        bool opaque;                  // replaces what is under it wherever it draws
        bool occluder;                // opaque and an axis-aligned rectangle
        bool invisible;               // changes no pixel
        bool tinted;
        bool texelForPixel;
    };
    bool hiddenByOccluders(const PixelRect& r) const;
    void addOccluder(const PixelRect& r);

    std::vector<Step> m_steps;
    std::vector<Quad> m_visible;
    const std::vector<Quad>* m_quads = &m_visible;
    std::vector<QuadInfo> m_info;
    std::vector<uint8_t> m_hidden;
    std::vector<uint8_t> m_clearHidden;
    std::vector<int> m_stack;
    std::vector<int> m_commandScissor; // per command, an index into m_scissors or -1
    std::vector<PixelRect> m_scissors;
    std::vector<PixelRect> m_occluders;
    PixelRect m_target;
    size_t m_hiddenQuads = 0;
    size_t m_hiddenClears = 0;
};

} // namespace engine
