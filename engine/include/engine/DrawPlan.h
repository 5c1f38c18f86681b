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
//     what is there) is left out;
//   - a see-through sprite is drawn only where its texels hold something (a figure's
//     outline, band by band), and its large opaque parts (the body of a panel, of a figure)
//     unblended, hiding what is under them, apart from the rim around them;
//   - of an axis-aligned quad that opaque quads drawn after it cover in part, only the
//     pieces that can show are drawn (cut along whole pixels, so no pixel changes hands),
//     and a flat colour reaching past its clip keeps only the part inside it;
//   - a run that draws as an earlier run does (texture, blend and the choices above) joins
//     it when no pixel it may touch was touched by anything drawn in between, so queues that
//     alternate textures over separate places take a draw call per texture, not per break.
// Every such choice leaves the picture as it was. The plan needs no GL context, so tests can
// read it.
class DrawPlan {
public:
    // Pixels of the target, bottom-left origin; w or h 0 is empty.
    struct PixelRect {
        int x = 0, y = 0, w = 0, h = 0;
        constexpr bool operator==(const PixelRect&) const = default;
    };
    // A box of target pixels, edges anywhere; pieces of quads are cut along such boxes.
    struct Box {
        float x0, y0, x1, y1;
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
        bool clip = false; // a Scissor step's, and the clip a Draw is drawn under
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
    // Sprites drawn in pieces (where they hold anything, their opaque parts apart), and quads
    // cut down to what shows.
    [[nodiscard]] size_t splitQuads() const { return m_splitQuads; }
    [[nodiscard]] size_t cutQuads() const { return m_cutQuads; }
    [[nodiscard]] size_t drawCount() const;

private:
    struct QuadInfo {
        float minX, minY, maxX, maxY; // its box in target pixels
        bool opaque;                  // replaces what is under it wherever it draws
        bool occluder;                // opaque and an axis-aligned rectangle
        bool invisible;               // changes no pixel
        bool tinted;
        bool texelForPixel;
        bool cuttable; // an axis-aligned rectangle of one colour, which can be drawn in pieces
    };
    // A draw (or a clear) as laid out, before it becomes steps.
    struct Run {
        bool clear = false;
        Color4F clearColor;
        const Texture* texture = nullptr;
        BlendFunc blend;
        bool blended = true;
        bool texelForPixel = false;
        bool tinted = true;
        bool clip = false;
        PixelRect scissor;
        uint32_t firstQuad = 0;
        uint32_t quadCount = 0;
        [[nodiscard]] bool sameDraw(const Run& o) const;
    };
    bool splitSprites(const std::vector<RenderCommand>& commands, const std::vector<Quad>& quads);
    bool piecesOf(const RenderCommand& cmd, const Quad& q);
    [[nodiscard]] Quad pieceOf(const Quad& q, const Box& box) const;
    // Quad `k` as the pieces of it that can show: inside its clip when `trimToClip`, and
    // around the occluders drawn after it when they cover enough of it.
    void cutToWhatShows(uint32_t k, const PixelRect& clip, bool trimToClip);
    [[nodiscard]] Vec2 toPixels(Vec2 world) const { return {m_ox + world.x * m_kx, m_oy + world.y * m_ky}; }
    bool hiddenByOccluders(const PixelRect& r) const;
    void addOccluder(const PixelRect& r);
    [[nodiscard]] PixelRect clipOf(const Run& run) const;
    [[nodiscard]] PixelRect cellsOf(size_t shown) const;
    void startGrid();
    void markCells(size_t from, size_t to);
    [[nodiscard]] bool untouchedSince(size_t firstShown, const PixelRect& clip, uint32_t run) const;

    std::vector<Step> m_steps;
    // The queue with see-through sprites split, and the pieces of cut quads after its own.
    std::vector<RenderCommand> m_workCommands;
    std::vector<Quad> m_workQuads;
    std::vector<uint8_t> m_opaquePart; // per work command: it holds opaque parts only
    const std::vector<Quad>* m_source = nullptr;
    std::vector<uint32_t> m_cutFirst; // per quad, its first piece (when m_cutCount says so)
    std::vector<uint8_t> m_cutCount;
    std::vector<Box> m_pieces;
    std::vector<Box> m_piecesNext;
    std::vector<Box> m_parts;
    float m_kx = 1, m_ky = 1, m_ox = 0, m_oy = 0;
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
    PixelRect m_drawable; // the target's pixels inside the viewport
    std::vector<Run> m_runs;
    std::vector<uint32_t> m_order;   // the quads that show, in queue order
    std::vector<uint32_t> m_quadRun; // the run each of them is drawn in
    std::vector<uint32_t> m_latest;  // runs that may still be joined, oldest first
    std::vector<uint32_t> m_cursor;
    // Per square of kCellPixels, 1 + the latest run that may touch it, once a join is asked for.
    std::vector<uint32_t> m_cells;
    int m_gridW = 0, m_gridH = 0;
    bool m_gridOn = false;
    size_t m_hiddenQuads = 0;
    size_t m_hiddenClears = 0;
    size_t m_splitQuads = 0;
    size_t m_cutQuads = 0;
};

} // namespace engine
