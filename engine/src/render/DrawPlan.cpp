#include "engine/DrawPlan.h"

#include "engine/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The rasterizer snaps corners to a 1/256-pixel grid, so coverage is decided this far out,
// on the safe side: a quad is taken to touch a pixel whose centre is this close outside it,
// and to cover only pixels whose centres are this far inside.
constexpr float kCoverSlack = 1.0f / 128;
// How close to whole pixels and texels corners must be for nearest sampling to read what
// linear sampling would: well under one step of the filter's weights.
constexpr float kGridSlack = 1.0f / 1024;
// Opaque quads remembered as occluders; a scene has a handful of opaque layers.
constexpr size_t kMaxOccluders = 8;
// Runs a command may join, the latest of each draw state, and the side of the squares in
// which the plan remembers the latest run drawn there (coarse, so on the safe side).
constexpr size_t kMaxRunsToJoin = 16;
constexpr int kCellPixels = 16;
// Splitting a sprite costs a draw and cutting a quad a few more quads: worth it only for this
// many pixels or more.
constexpr long kMinSplitPixels = 64 * 64;
constexpr long kMinPartPixels = 24 * 24;
constexpr long kMinCutPixels = 48 * 48;
constexpr long kMinTrimPixels = 48 * 48;
// ... and only when the opaque parts are at least a fifth of the sprite.
constexpr float kMinSplitShare = 5;
// At most this many pieces of one quad; past it the quad is drawn with fewer cuts.
constexpr size_t kMaxPieces = 12;
constexpr size_t kMaxRimPieces = 96;
// How far inside an opaque part of a texture a pixel's texel must be: half a texel for the
// filter's reach, and a little for the rasterizer's rounding of texture coordinates.
constexpr float kOpaqueMarginTexels = 0.5f + 1.0f / 32;

struct Corners {
    Vec2 p[4]; // bl, br, tl, tr in target pixels
};

bool near(float a, float b, float slack) { return std::fabs(a - b) <= slack; }

// Whole pixels below and above `v`, without a library call per corner; coordinates far off
// the target are clamped first (they matter only as "outside").
int floorToInt(float v) {
    v = std::clamp(v, -1.0e6f, 1.0e6f);
    const int i = int(v);
    return float(i) > v ? i - 1 : i;
}
int ceilToInt(float v) { return -floorToInt(-v); }

// 0 when `e` runs along x, 1 along y, -1 when it is slanted or empty.
int axisOf(Vec2 e) {
    const bool flatY = std::fabs(e.y) <= kGridSlack;
    const bool flatX = std::fabs(e.x) <= kGridSlack;
    if (flatY && !flatX) {
        return 0;
    }
    if (flatX && !flatY) {
        return 1;
    }
    return -1;
}

// A parallelogram whose edges from bl run along the two axes, one each: an axis-aligned
// rectangle (the picture may still be mirrored or turned by quarter turns).
bool isAxisAlignedRect(const Vec2 (&c)[4]) {
    const Vec2 e1 = c[1] - c[0];
    const Vec2 e2 = c[2] - c[0];
    const Vec2 far = c[1] + c[2] - c[0];
    const int a1 = axisOf(e1);
    const int a2 = axisOf(e2);
    return a1 >= 0 && a2 >= 0 && a1 != a2 && near(far.x, c[3].x, kGridSlack) && near(far.y, c[3].y, kGridSlack);
}

// Texels one to one onto pixels: the quad's map from pixels to texels moves by whole texels
// and at most mirrors or turns by quarter turns, so every pixel centre samples a texel centre.
// Any quad of a sprite drawn so passes (its rectangle, or the pieces of a cut-corner one).
bool mapsTexelForPixel(const Corners& px, const Quad& q, float texW, float texH) {
    const Vec2 e1 = px.p[1] - px.p[0];
    const Vec2 e2 = px.p[2] - px.p[0];
    // Turned by anything but quarter turns, the bottom edge is slanted: the quick way out.
    if (axisOf(e1) < 0) {
        return false;
    }
    const Vec2 t[4] = {{q.bl.u * texW, q.bl.v * texH},
                       {q.br.u * texW, q.br.v * texH},
                       {q.tl.u * texW, q.tl.v * texH},
                       {q.tr.u * texW, q.tr.v * texH}};
    const Vec2 t1 = t[1] - t[0];
    const Vec2 t2 = t[2] - t[0];
    const float det = e1.x * e2.y - e2.x * e1.y;
    if (std::fabs(det) < 1e-6f) {
        return false;
    }
    // The linear part, which must be a whole signed permutation.
    float m[4] = {(t1.x * e2.y - t2.x * e1.y) / det, (t2.x * e1.x - t1.x * e2.x) / det,
                  (t1.y * e2.y - t2.y * e1.y) / det, (t2.y * e1.x - t1.y * e2.x) / det};
    for (float& v : m) {
        const float r = std::round(v);
        if (std::fabs(v - r) > 1e-3f || std::fabs(r) > 1) {
            return false;
        }
        v = r;
    }
    if (std::fabs(m[0]) + std::fabs(m[1]) != 1 || std::fabs(m[2]) + std::fabs(m[3]) != 1 || m[0] * m[1] != 0 ||
        (m[0] != 0) == (m[2] != 0)) {
        return false;
    }
    // The shift must be whole texels, and every corner must follow the same map.
    auto apply = [&](Vec2 p) { return Vec2{m[0] * p.x + m[1] * p.y, m[2] * p.x + m[3] * p.y}; };
    const Vec2 shift = t[0] - apply(px.p[0]);
    const Vec2 whole{std::round(shift.x), std::round(shift.y)};
    for (int i = 0; i < 4; ++i) {
        const Vec2 mapped = apply(px.p[i]) + whole;
        if (!near(mapped.x, t[i].x, kGridSlack) || !near(mapped.y, t[i].y, kGridSlack)) {
            return false;
        }
    }
    return true;
}

DrawPlan::PixelRect intersect(const DrawPlan::PixelRect& a, const DrawPlan::PixelRect& b) {
    const int x0 = std::max(a.x, b.x);
    const int y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w);
    const int y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool contains(const DrawPlan::PixelRect& outer, const DrawPlan::PixelRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

bool empty(const DrawPlan::PixelRect& r) { return r.w <= 0 || r.h <= 0; }

// The pixels whose centres lie in a box of target pixels, with the snapping slack: every
// pixel a quad inside the box may draw.
DrawPlan::PixelRect touchedPixels(float minX, float minY, float maxX, float maxY) {
    const int x0 = ceilToInt(minX - 0.5f - kCoverSlack);
    const int y0 = ceilToInt(minY - 0.5f - kCoverSlack);
    return {x0, y0, floorToInt(maxX - 0.5f + kCoverSlack) + 1 - x0, floorToInt(maxY - 0.5f + kCoverSlack) + 1 - y0};
}

long area(const DrawPlan::PixelRect& r) { return empty(r) ? 0 : long(r.w) * r.h; }

// `a` at 0, `b` at 1, and exactly `a` all the way where they are the same, so the pieces of
// a quad keep its straight edges bit for bit.
float lerp(float a, float b, float s) { return a == b ? a : (1 - s) * a + s * b; }

// Pieces of `b` outside `hole`, which is whole pixels: full-width bands below and above it,
// then what lies left and right of it between them. Pieces without a pixel are dropped.
void subtract(const DrawPlan::Box& b, const DrawPlan::Box& hole, std::vector<DrawPlan::Box>& out) {
    if (hole.x1 <= b.x0 || hole.x0 >= b.x1 || hole.y1 <= b.y0 || hole.y0 >= b.y1) {
        out.push_back(b);
        return;
    }
    auto keep = [&](DrawPlan::Box p) {
        if (!empty(touchedPixels(p.x0, p.y0, p.x1, p.y1))) {
            out.push_back(p);
        }
    };
    const float y0 = std::max(b.y0, hole.y0);
    const float y1 = std::min(b.y1, hole.y1);
    if (b.y0 < hole.y0) {
        keep({b.x0, b.y0, b.x1, hole.y0});
    }
    if (b.y1 > hole.y1) {
        keep({b.x0, hole.y1, b.x1, b.y1});
    }
    if (b.x0 < hole.x0) {
        keep({b.x0, y0, hole.x0, y1});
    }
    if (b.x1 > hole.x1) {
        keep({hole.x1, y0, b.x1, y1});
    }
}

bool sameColour(const Quad& q) {
    return q.bl.color == q.br.color && q.bl.color == q.tl.color && q.bl.color == q.tr.color;
}

bool white(Color4B c) { return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255; }
bool clear(Color4B c) { return c.r == 0 && c.g == 0 && c.b == 0 && c.a == 0; }

// Adds nothing and keeps what is under it when the corners are all `clear` (or all of alpha
// zero where the blend weighs the source by its alpha).
bool changesNothing(BlendFunc blend, const Quad& q) {
    const bool keepsDestination =
        blend.dst == BlendFactor::One || (blend.dst == BlendFactor::OneMinusSrcAlpha && q.bl.color.a == 0 &&
                                          q.br.color.a == 0 && q.tl.color.a == 0 && q.tr.color.a == 0);
    if (!keepsDestination) {
        return false;
    }
    if (blend.src == BlendFactor::SrcAlpha) {
        return q.bl.color.a == 0 && q.br.color.a == 0 && q.tl.color.a == 0 && q.tr.color.a == 0;
    }
    return blend.src == BlendFactor::Zero || (blend.src == BlendFactor::One && clear(q.bl.color) && clear(q.br.color) &&
                                              clear(q.tl.color) && clear(q.tr.color));
}

// A source of all zeros (a texel with nothing in it, whatever the tint) leaves the pixel as
// it was.
bool keepsWhatZeroCovers(BlendFunc blend) {
    return blend.dst == BlendFactor::One || blend.dst == BlendFactor::OneMinusSrcAlpha;
}

// Replaces what is under it wherever it draws: blending off, or an "over" blend with a
// source alpha of one.
bool replacesWhenOpaque(BlendFunc blend) {
    return blend.dst == BlendFactor::OneMinusSrcAlpha &&
           (blend.src == BlendFactor::One || blend.src == BlendFactor::SrcAlpha);
}

} // namespace

bool DrawPlan::hiddenByOccluders(const PixelRect& r) const {
    for (const PixelRect& o : m_occluders) {
        if (contains(o, r)) {
            return true;
        }
    }
    return false;
}

void DrawPlan::addOccluder(const PixelRect& r) {
    if (hiddenByOccluders(r)) {
        return;
    }
    if (m_occluders.size() < kMaxOccluders) {
        m_occluders.push_back(r);
        return;
    }
    auto area = [](const PixelRect& p) { return long(p.w) * p.h; };
    auto smallest = std::min_element(m_occluders.begin(), m_occluders.end(),
                                     [&](const PixelRect& a, const PixelRect& b) { return area(a) < area(b); });
    if (area(*smallest) < area(r)) {
        *smallest = r;
    }
}

size_t DrawPlan::drawCount() const {
    return size_t(
        std::count_if(m_steps.begin(), m_steps.end(), [](const Step& s) { return s.kind == Step::Kind::Draw; }));
}

void DrawPlan::build(const RenderQueue& queue, const Rect& worldRect, const Rect& viewport, Size targetPixels,
                     const Color4F* clearFirst) {
    m_steps.clear();
    m_visible.clear();
    m_occluders.clear();
    m_quads = &m_visible;
    m_hiddenQuads = 0;
    m_hiddenClears = 0;
    m_splitQuads = 0;
    m_cutQuads = 0;
    m_target = {0, 0, int(std::lround(targetPixels.width)), int(std::lround(targetPixels.height))};
    // GL draws nothing outside the viewport (rounded as the backend hands it over), so a quad
    // reaching past it covers only the part inside: a letterboxed frame's bars stay the clear's.
    m_drawable = intersect(m_target, {int(std::lround(viewport.origin.x)), int(std::lround(viewport.origin.y)),
                                      int(std::lround(viewport.size.width)), int(std::lround(viewport.size.height))});
    const bool mapped = worldRect.size.width > 0 && worldRect.size.height > 0;
    if (!mapped) {
        if (clearFirst) {
            Step clear;
            clear.kind = Step::Kind::Clear;
            clear.clearColor = *clearFirst;
            m_steps.push_back(clear);
        }
        return;
    }

    m_kx = viewport.size.width / worldRect.size.width;
    m_ky = viewport.size.height / worldRect.size.height;
    m_ox = viewport.origin.x - worldRect.origin.x * m_kx;
    m_oy = viewport.origin.y - worldRect.origin.y * m_ky;
    auto map = [this](Vec2 p) { return toPixels(p); };

    // See-through sprites become the pieces that can show: trimmed to their bands, their
    // large opaque parts apart.
    const bool split = splitSprites(queue.commands(), queue.quads());
    const std::vector<RenderCommand>& commands = split ? m_workCommands : queue.commands();
    m_source = split ? &m_workQuads : &queue.quads();
    const size_t quadCount = m_source->size();

    // The clip rectangle in force at each command.
    m_commandScissor.assign(commands.size(), -1);
    m_scissors.clear();
    std::vector<int>& stack = m_stack;
    stack.clear();
    for (size_t i = 0; i < commands.size(); ++i) {
        const RenderCommand& cmd = commands[i];
        if (cmd.type == CommandType::PushScissor) {
            // Outward rounding: a clip rectangle never hides a pixel its edge touches.
            const Vec2 lo = map({cmd.rect.minX(), cmd.rect.minY()});
            const Vec2 hi = map({cmd.rect.maxX(), cmd.rect.maxY()});
            const int x0 = int(std::floor(lo.x + 0.001f));
            const int y0 = int(std::floor(lo.y + 0.001f));
            const int x1 = int(std::ceil(hi.x - 0.001f));
            const int y1 = int(std::ceil(hi.y - 0.001f));
            PixelRect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
            if (!stack.empty()) {
                r = intersect(r, m_scissors[size_t(stack.back())]);
            }
            m_scissors.push_back(r);
            stack.push_back(int(m_scissors.size()) - 1);
        } else if (cmd.type == CommandType::PopScissor && !stack.empty()) {
            stack.pop_back();
        }
        m_commandScissor[i] = stack.empty() ? -1 : stack.back();
    }

    // Where each quad lands, whether it is opaque, whether it maps texel for pixel.
    m_info.resize(quadCount);
    for (size_t i = 0; i < commands.size(); ++i) {
        const RenderCommand& cmd = commands[i];
        if (cmd.type != CommandType::Quads) {
            continue;
        }
        const Texture* texture = cmd.texture;
        const bool replaces = cmd.blend == BlendFunc::disable();
        const bool opaqueSource = !texture || texture->isOpaque() || (split && m_opaquePart[i]);
        const bool over = replacesWhenOpaque(cmd.blend);
        const bool checkTexels = texture && texture->isAntiAliased();
        const float texW = texture ? float(texture->getPixelsWide()) : 0;
        const float texH = texture ? float(texture->getPixelsHigh()) : 0;
        for (uint32_t k = cmd.firstQuad; k < cmd.firstQuad + cmd.quadCount; ++k) {
            const Quad& q = (*m_source)[k];
            Corners c{{map(q.bl.pos), map(q.br.pos), map(q.tl.pos), map(q.tr.pos)}};
            float minX = c.p[0].x, maxX = c.p[0].x, minY = c.p[0].y, maxY = c.p[0].y;
            for (const Vec2& p : c.p) {
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y);
                maxY = std::max(maxY, p.y);
            }
            QuadInfo& info = m_info[k];
            info.minX = minX;
            info.minY = minY;
            info.maxX = maxX;
            info.maxY = maxY;
            const bool opaque = replaces || (over && opaqueSource && q.bl.color.a == 255 && q.br.color.a == 255 &&
                                             q.tl.color.a == 255 && q.tr.color.a == 255);
            info.opaque = opaque;
            info.invisible = changesNothing(cmd.blend, q);
            info.tinted = !(white(q.bl.color) && white(q.br.color) && white(q.tl.color) && white(q.tr.color));
            const bool axisAligned = isAxisAlignedRect(c.p);
            info.occluder = opaque && axisAligned;
            info.cuttable = axisAligned && sameColour(q);
            info.texelForPixel = checkTexels && mapsTexelForPixel(c, q, texW, texH);
        }
    }

    // Back to front: what opaque quads and clears drawn later cover is hidden.
    m_hidden.assign(quadCount, 0);
    m_cutCount.assign(quadCount, 0);
    m_cutFirst.resize(quadCount);
    m_clearHidden.assign(commands.size(), 0);
    bool targetCovered = false;
    for (size_t i = commands.size(); i-- > 0;) {
        const RenderCommand& cmd = commands[i];
        if (cmd.type == CommandType::Clear) {
            // A clear ignores the clip: it wipes the whole target.
            m_clearHidden[i] = targetCovered;
            m_hiddenClears += targetCovered ? 1 : 0;
            targetCovered = true;
            continue;
        }
        if (cmd.type != CommandType::Quads) {
            continue;
        }
        const PixelRect clip =
            m_commandScissor[i] >= 0 ? intersect(m_scissors[size_t(m_commandScissor[i])], m_drawable) : m_drawable;
        // Pixel centres inside the clip, for the quick test of quads off it.
        const float clipX0 = float(clip.x) + 0.5f - kCoverSlack, clipX1 = float(clip.x + clip.w) - 0.5f + kCoverSlack;
        const float clipY0 = float(clip.y) + 0.5f - kCoverSlack, clipY1 = float(clip.y + clip.h) - 0.5f + kCoverSlack;
        for (uint32_t k = cmd.firstQuad + cmd.quadCount; k-- > cmd.firstQuad;) {
            // A copy: cutting the quad adds to m_info.
            const QuadInfo info = m_info[k];
            bool hidden = targetCovered || info.invisible || empty(clip) || info.maxX < clipX0 || info.minX > clipX1 ||
                          info.maxY < clipY0 || info.minY > clipY1;
            if (!hidden && !m_occluders.empty()) {
                hidden = hiddenByOccluders(intersect(touchedPixels(info.minX, info.minY, info.maxX, info.maxY), clip));
            }
            if (hidden) {
                m_hidden[k] = 1;
                ++m_hiddenQuads;
                continue;
            }
            // llvmpipe fills a flat colour about twice as slowly when its quad reaches far past
            // the frame (a popup's dimmer, three frames wide), so such a quad keeps only what
            // lies inside its clip; a texture's fill does not care, and its quads stay whole.
            const bool trimToClip =
                !cmd.texture && (info.minX < float(clip.x) || info.minY < float(clip.y) ||
                                 info.maxX > float(clip.x + clip.w) || info.maxY > float(clip.y + clip.h));
            if (info.cuttable && (trimToClip || !m_occluders.empty())) {
                cutToWhatShows(k, clip, trimToClip);
            }
            if (info.occluder) {
                // Pixels whose centres lie inside it, with the slack.
                const int x0 = floorToInt(info.minX + kCoverSlack - 0.5f) + 1;
                const int y0 = floorToInt(info.minY + kCoverSlack - 0.5f) + 1;
                const int x1 = ceilToInt(info.maxX - kCoverSlack - 0.5f);
                const int y1 = ceilToInt(info.maxY - kCoverSlack - 0.5f);
                const PixelRect covered = intersect({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)}, clip);
                if (covered == m_target) {
                    targetCovered = true;
                } else if (!empty(covered)) {
                    addOccluder(covered);
                }
            }
        }
    }

    if (clearFirst) {
        if (targetCovered) {
            ++m_hiddenClears;
        } else {
            Step clear;
            clear.kind = Step::Kind::Clear;
            clear.clearColor = *clearFirst;
            m_steps.push_back(clear);
        }
    }

    // Front to back again: the runs, with only the quads that show. A command whose draw
    // state matches an earlier run joins that run when none of its pixels is touched by what
    // was drawn since (the picture cannot tell the order of quads that share no pixel), which
    // spares a draw call per break in a queue that alternates textures.
    m_runs.clear();
    m_order.clear();
    m_quadRun.clear();
    m_latest.clear();
    m_gridOn = false;
    bool moved = false;
    for (size_t i = 0; i < commands.size(); ++i) {
        const RenderCommand& cmd = commands[i];
        if (cmd.type == CommandType::Clear) {
            if (!m_clearHidden[i]) {
                Run clear;
                clear.clear = true;
                clear.clearColor = cmd.clearColor;
                m_runs.push_back(clear);
                // Nothing joins a run across a clear.
                m_latest.clear();
            }
            continue;
        }
        if (cmd.type != CommandType::Quads) {
            continue;
        }
        // A run is drawn unblended, or sampled nearest, only when every quad of it that shows
        // allows it: splitting the run would cost a draw call.
        const size_t firstShown = m_order.size();
        bool opaque = true;
        bool texelForPixel = true;
        bool tinted = false;
        for (uint32_t k = cmd.firstQuad; k < cmd.firstQuad + cmd.quadCount; ++k) {
            if (m_hidden[k]) {
                continue;
            }
            const uint32_t pieces = m_cutCount[k];
            const uint32_t first = pieces ? m_cutFirst[k] : k;
            for (uint32_t p = first; p < first + std::max(pieces, 1u); ++p) {
                m_order.push_back(p);
            }
            opaque = opaque && m_info[k].opaque;
            texelForPixel = texelForPixel && m_info[k].texelForPixel;
            tinted = tinted || m_info[k].tinted;
        }
        if (m_order.size() == firstShown) {
            continue;
        }
        Run run;
        run.texture = cmd.texture;
        run.blend = cmd.blend;
        run.blended = !opaque;
        run.texelForPixel = texelForPixel;
        run.tinted = tinted;
        run.clip = m_commandScissor[i] >= 0;
        run.scissor = run.clip ? m_scissors[size_t(m_commandScissor[i])] : PixelRect{};
        const PixelRect clip = clipOf(run);

        uint32_t into = uint32_t(m_runs.size());
        const bool afterLast = !m_runs.empty() && m_runs.back().sameDraw(run);
        if (afterLast) {
            into = uint32_t(m_runs.size()) - 1;
        } else {
            auto found =
                std::find_if(m_latest.rbegin(), m_latest.rend(), [&](uint32_t r) { return m_runs[r].sameDraw(run); });
            if (found != m_latest.rend()) {
                if (!m_gridOn) {
                    startGrid();
                }
                if (untouchedSince(firstShown, clip, *found)) {
                    into = *found;
                    moved = true;
                }
            }
        }
        if (into == m_runs.size()) {
            m_runs.push_back(run);
            auto same =
                std::find_if(m_latest.begin(), m_latest.end(), [&](uint32_t r) { return m_runs[r].sameDraw(run); });
            if (same != m_latest.end()) {
                m_latest.erase(same);
            } else if (m_latest.size() >= kMaxRunsToJoin) {
                m_latest.erase(m_latest.begin());
            }
            m_latest.push_back(into);
        }
        m_runs[into].quadCount += uint32_t(m_order.size() - firstShown);
        m_quadRun.resize(m_order.size(), into);
        if (m_gridOn) {
            markCells(firstShown, m_order.size());
        }
    }

    // The quads laid out run by run: the queue's own when none was left out or moved.
    const bool copy = m_hiddenQuads > 0 || moved || split || m_cutQuads > 0;
    m_quads = copy ? &m_visible : m_source;
    uint32_t next = 0;
    for (Run& run : m_runs) {
        run.firstQuad = next;
        next += run.quadCount;
    }
    if (copy) {
        m_visible.resize(m_order.size());
        m_cursor.resize(m_runs.size());
        for (size_t r = 0; r < m_runs.size(); ++r) {
            m_cursor[r] = m_runs[r].firstQuad;
        }
        for (size_t n = 0; n < m_order.size(); ++n) {
            m_visible[m_cursor[m_quadRun[n]]++] = (*m_source)[m_order[n]];
        }
    }
    bool clipNow = false;
    PixelRect scissorNow;
    for (const Run& run : m_runs) {
        if (run.clear) {
            Step clear;
            clear.kind = Step::Kind::Clear;
            clear.clearColor = run.clearColor;
            m_steps.push_back(clear);
            continue;
        }
        if (run.clip != clipNow || (run.clip && !(run.scissor == scissorNow))) {
            clipNow = run.clip;
            scissorNow = run.scissor;
            Step clip;
            clip.kind = Step::Kind::Scissor;
            clip.clip = clipNow;
            clip.scissor = run.scissor;
            m_steps.push_back(clip);
        }
        Step draw;
        draw.kind = Step::Kind::Draw;
        draw.texture = run.texture;
        draw.blend = run.blend;
        draw.blended = run.blended;
        draw.texelForPixel = run.texelForPixel;
        draw.tinted = run.tinted;
        draw.firstQuad = run.firstQuad;
        draw.quadCount = run.quadCount;
        draw.clip = run.clip;
        draw.scissor = run.scissor;
        m_steps.push_back(draw);
    }
}

bool DrawPlan::piecesOf(const RenderCommand& cmd, const Quad& q) {
    const Texture* texture = cmd.texture;
    if (!sameColour(q)) {
        return false;
    }
    const Vec2 c[4] = {toPixels(q.bl.pos), toPixels(q.br.pos), toPixels(q.tl.pos), toPixels(q.tr.pos)};
    if (!isAxisAlignedRect(c)) {
        return false;
    }
    // The texture must run along the quad's edges: u along one, v along the other.
    const float duS = q.br.u - q.bl.u, dvS = q.br.v - q.bl.v;
    const float duT = q.tl.u - q.bl.u, dvT = q.tl.v - q.bl.v;
    constexpr float kFlat = 1e-6f;
    const bool uAlongS =
        std::fabs(dvS) < kFlat && std::fabs(duT) < kFlat && std::fabs(duS) > kFlat && std::fabs(dvT) > kFlat;
    const bool uAlongT =
        std::fabs(duS) < kFlat && std::fabs(dvT) < kFlat && std::fabs(dvS) > kFlat && std::fabs(duT) > kFlat;
    if (!uAlongS && !uAlongT) {
        return false;
    }
    const Box quadBox{std::min({c[0].x, c[1].x, c[2].x}), std::min({c[0].y, c[1].y, c[2].y}),
                      std::max({c[0].x, c[1].x, c[2].x}), std::max({c[0].y, c[1].y, c[2].y})};
    const float texW = float(texture->getPixelsWide());
    const float texH = float(texture->getPixelsHigh());
    const Vec2 o = c[0], eS = c[1] - c[0], eT = c[2] - c[0];
    // Where a point of the texture (in texels) lands in target pixels.
    auto land = [&](float tu, float tv) {
        const float u = tu / texW, v = tv / texH;
        const float s = uAlongS ? (u - q.bl.u) / duS : (v - q.bl.v) / dvS;
        const float t = uAlongS ? (v - q.bl.v) / dvT : (u - q.bl.u) / duT;
        return o + eS * s + eT * t;
    };
    // Texture rows run along target y unless the picture is turned a quarter.
    const bool vAlongY = uAlongS == (axisOf(eS) == 0);
    // The whole pixels whose centres lie in [a, b] (either order), within the quad's own
    // edges, which a side reaching them keeps exactly.
    auto centresIn = [](float a, float b, float lo, float hi, float& from, float& to) {
        const float first = std::ceil(std::min(a, b) - 0.5f);
        const float last = std::floor(std::max(a, b) - 0.5f) + 1;
        from = first <= lo ? lo : first;
        to = last >= hi ? hi : last;
    };
    // A line between texture rows, on the pixel line nearest to it: the pixels on either side
    // then have their centres on that side of it, so neighbouring bands meet without a gap.
    auto rowLine = [](float p, float lo, float hi) {
        const float line = std::floor(p + 0.5f);
        return line <= lo ? lo : line >= hi ? hi : line;
    };
    auto boxOf = [&](float u0, float u1, float v0, float v1, bool rowsOnLines) {
        const Vec2 a = land(u0, v0), b = land(u1, v1);
        Box box;
        float *uFrom = vAlongY ? &box.x0 : &box.y0, *uTo = vAlongY ? &box.x1 : &box.y1;
        float *vFrom = vAlongY ? &box.y0 : &box.x0, *vTo = vAlongY ? &box.y1 : &box.x1;
        const float uLo = vAlongY ? quadBox.x0 : quadBox.y0, uHi = vAlongY ? quadBox.x1 : quadBox.y1;
        const float vLo = vAlongY ? quadBox.y0 : quadBox.x0, vHi = vAlongY ? quadBox.y1 : quadBox.x1;
        centresIn(vAlongY ? a.x : a.y, vAlongY ? b.x : b.y, uLo, uHi, *uFrom, *uTo);
        const float va = vAlongY ? a.y : a.x, vb = vAlongY ? b.y : b.x;
        if (rowsOnLines) {
            *vFrom = rowLine(std::min(va, vb), vLo, vHi);
            *vTo = rowLine(std::max(va, vb), vLo, vHi);
        } else {
            centresIn(va, vb, vLo, vHi, *vFrom, *vTo);
        }
        return box;
    };
    auto areaOf = [](const Box& b) { return std::max(0.0f, b.x1 - b.x0) * std::max(0.0f, b.y1 - b.y0); };

    // What can change a pixel: the bands' columns with anything in them, and half a texel
    // more for the filter's reach. Past them a pixel reads only zeros.
    m_pieces.clear();
    float drawn = 0;
    const std::vector<Texture::Band>& bands = texture->getBandsInPixels();
    if (bands.empty()) {
        m_pieces.push_back(quadBox);
        drawn = areaOf(quadBox);
    }
    for (const Texture::Band& band : bands) {
        if (band.left == band.right) {
            continue;
        }
        const Box box = boxOf(float(band.left) - kOpaqueMarginTexels, float(band.right) + kOpaqueMarginTexels,
                              float(band.top), float(band.bottom), true);
        if (box.x1 > box.x0 && box.y1 > box.y0) {
            m_pieces.push_back(box);
            drawn += areaOf(box);
        }
    }
    // The opaque parts, each pixel's filtered texels all inside: drawn unblended.
    m_parts.clear();
    float partsArea = 0;
    if (q.bl.color.a == 255 && replacesWhenOpaque(cmd.blend)) {
        for (const Rect& opaque : texture->getOpaquePartsInPixels()) {
            const Box part = boxOf(opaque.minX() + kOpaqueMarginTexels, opaque.maxX() - kOpaqueMarginTexels,
                                   opaque.minY() + kOpaqueMarginTexels, opaque.maxY() - kOpaqueMarginTexels, false);
            const float area = areaOf(part);
            if (part.x1 > part.x0 && part.y1 > part.y0 && area >= float(kMinPartPixels)) {
                m_parts.push_back(part);
                partsArea += area;
            }
        }
    }
    const float quadArea = areaOf(quadBox);
    if (partsArea < float(kMinSplitPixels) || partsArea * kMinSplitShare < quadArea) {
        m_parts.clear();
    }
    if (m_parts.empty() && quadArea - drawn < float(kMinTrimPixels)) {
        return false;
    }
    // The rim: what the parts leave of the rest, a part at a time while the pieces stay few.
    size_t parts = 0;
    for (; parts < m_parts.size(); ++parts) {
        m_piecesNext.clear();
        for (const Box& b : m_pieces) {
            subtract(b, m_parts[parts], m_piecesNext);
        }
        if (m_piecesNext.size() > kMaxRimPieces) {
            break;
        }
        m_pieces.swap(m_piecesNext);
    }
    m_parts.resize(parts);
    return true;
}

bool DrawPlan::splitSprites(const std::vector<RenderCommand>& commands, const std::vector<Quad>& quads) {
    auto mayBeSplit = [](const RenderCommand& cmd) {
        return cmd.type == CommandType::Quads && cmd.texture &&
               (!cmd.texture->getOpaquePartsInPixels().empty() || !cmd.texture->getBandsInPixels().empty()) &&
               keepsWhatZeroCovers(cmd.blend);
    };
    if (std::none_of(commands.begin(), commands.end(), mayBeSplit)) {
        return false;
    }
    m_workCommands.clear();
    m_workQuads.clear();
    m_opaquePart.clear();
    bool any = false;
    auto push = [this](const RenderCommand& cmd, bool opaquePart) {
        m_workCommands.push_back(cmd);
        m_opaquePart.push_back(opaquePart ? 1 : 0);
    };
    for (const RenderCommand& cmd : commands) {
        if (!mayBeSplit(cmd)) {
            RenderCommand copy = cmd;
            if (cmd.type == CommandType::Quads) {
                copy.firstQuad = uint32_t(m_workQuads.size());
                m_workQuads.insert(m_workQuads.end(), quads.begin() + cmd.firstQuad,
                                   quads.begin() + cmd.firstQuad + cmd.quadCount);
            }
            push(copy, false);
            continue;
        }
        RenderCommand rim = cmd;
        rim.firstQuad = uint32_t(m_workQuads.size());
        rim.quadCount = 0;
        for (uint32_t k = cmd.firstQuad; k < cmd.firstQuad + cmd.quadCount; ++k) {
            const Quad& q = quads[k];
            if (!piecesOf(cmd, q)) {
                m_workQuads.push_back(q);
                ++rim.quadCount;
                continue;
            }
            // The rim and the parts share no pixel, so either order draws the same.
            for (const Box& b : m_pieces) {
                m_workQuads.push_back(pieceOf(q, b));
                ++rim.quadCount;
            }
            ++m_splitQuads;
            any = true;
            if (m_parts.empty()) {
                continue;
            }
            if (rim.quadCount > 0) {
                push(rim, false);
            }
            RenderCommand body = cmd;
            body.firstQuad = uint32_t(m_workQuads.size());
            body.quadCount = uint32_t(m_parts.size());
            for (const Box& part : m_parts) {
                m_workQuads.push_back(pieceOf(q, part));
            }
            push(body, true);
            rim.firstQuad = uint32_t(m_workQuads.size());
            rim.quadCount = 0;
        }
        if (rim.quadCount > 0) {
            push(rim, false);
        }
    }
    return any;
}

Quad DrawPlan::pieceOf(const Quad& q, const Box& box) const {
    const Vec2 bl = toPixels(q.bl.pos), br = toPixels(q.br.pos), tl = toPixels(q.tl.pos);
    const bool sAlongX = axisOf(br - bl) == 0;
    // Where the box's sides fall in the quad's own coordinates; its edges come out as 0 and 1.
    auto param = [](float v, float from, float to) {
        const float p = (v - from) / (to - from);
        return std::fabs(p) < 1e-6f ? 0.0f : std::fabs(p - 1) < 1e-6f ? 1.0f : p;
    };
    float s0, s1, t0, t1;
    if (sAlongX) {
        s0 = param(box.x0, bl.x, br.x);
        s1 = param(box.x1, bl.x, br.x);
        t0 = param(box.y0, bl.y, tl.y);
        t1 = param(box.y1, bl.y, tl.y);
    } else {
        s0 = param(box.y0, bl.y, br.y);
        s1 = param(box.y1, bl.y, br.y);
        t0 = param(box.x0, bl.x, tl.x);
        t1 = param(box.x1, bl.x, tl.x);
    }
    if (s0 > s1) {
        std::swap(s0, s1);
    }
    if (t0 > t1) {
        std::swap(t0, t1);
    }
    auto at = [&q](float s, float t) {
        Vertex v;
        v.pos.x = lerp(lerp(q.bl.pos.x, q.br.pos.x, s), lerp(q.tl.pos.x, q.tr.pos.x, s), t);
        v.pos.y = lerp(lerp(q.bl.pos.y, q.br.pos.y, s), lerp(q.tl.pos.y, q.tr.pos.y, s), t);
        v.u = lerp(lerp(q.bl.u, q.br.u, s), lerp(q.tl.u, q.tr.u, s), t);
        v.v = lerp(lerp(q.bl.v, q.br.v, s), lerp(q.tl.v, q.tr.v, s), t);
        v.color = q.bl.color;
        return v;
    };
    return {at(s0, t0), at(s1, t0), at(s0, t1), at(s1, t1)};
}

void DrawPlan::cutToWhatShows(uint32_t k, const PixelRect& clip, bool trimToClip) {
    const QuadInfo info = m_info[k];
    const PixelRect touched = intersect(touchedPixels(info.minX, info.minY, info.maxX, info.maxY), clip);
    long overlap = 0;
    for (const PixelRect& o : m_occluders) {
        overlap += area(intersect(o, touched));
    }
    const bool cutOccluders = overlap >= kMinCutPixels;
    if (!cutOccluders && !trimToClip) {
        return;
    }
    m_pieces.clear();
    if (trimToClip) {
        // The clip is whole pixels, so every pixel centre inside it is inside the piece as well.
        m_pieces.push_back({std::max(info.minX, float(clip.x)), std::max(info.minY, float(clip.y)),
                            std::min(info.maxX, float(clip.x + clip.w)), std::min(info.maxY, float(clip.y + clip.h))});
    } else {
        m_pieces.push_back({info.minX, info.minY, info.maxX, info.maxY});
    }
    for (const PixelRect& o : m_occluders) {
        if (!cutOccluders || area(intersect(o, touched)) == 0) {
            continue;
        }
        const Box hole{float(o.x), float(o.y), float(o.x + o.w), float(o.y + o.h)};
        m_piecesNext.clear();
        for (const Box& b : m_pieces) {
            subtract(b, hole, m_piecesNext);
        }
        if (m_piecesNext.size() > kMaxPieces) {
            continue;
        }
        m_pieces.swap(m_piecesNext);
    }
    if (m_pieces.empty()) {
        // Opaque quads after it cover it between them.
        m_hidden[k] = 1;
        ++m_hiddenQuads;
        return;
    }
    if (m_pieces.size() == 1 && m_pieces[0].x0 == info.minX && m_pieces[0].y0 == info.minY &&
        m_pieces[0].x1 == info.maxX && m_pieces[0].y1 == info.maxY) {
        return;
    }
    if (m_source != &m_workQuads) {
        m_workQuads = *m_source;
        m_source = &m_workQuads;
    }
    const Quad q = m_workQuads[k];
    m_cutFirst[k] = uint32_t(m_workQuads.size());
    m_cutCount[k] = uint8_t(m_pieces.size());
    for (const Box& b : m_pieces) {
        m_workQuads.push_back(pieceOf(q, b));
        QuadInfo piece = info;
        piece.minX = b.x0;
        piece.minY = b.y0;
        piece.maxX = b.x1;
        piece.maxY = b.y1;
        m_info.push_back(piece);
    }
    ++m_cutQuads;
}

bool DrawPlan::Run::sameDraw(const Run& o) const {
    return !clear && !o.clear && texture == o.texture && blend == o.blend && blended == o.blended &&
           texelForPixel == o.texelForPixel && tinted == o.tinted && clip == o.clip && (!clip || scissor == o.scissor);
}

DrawPlan::PixelRect DrawPlan::clipOf(const Run& run) const {
    return run.clip ? intersect(run.scissor, m_target) : m_target;
}

DrawPlan::PixelRect DrawPlan::cellsOf(size_t shown) const {
    const QuadInfo& info = m_info[m_order[shown]];
    const PixelRect touched =
        intersect(touchedPixels(info.minX, info.minY, info.maxX, info.maxY), clipOf(m_runs[m_quadRun[shown]]));
    if (empty(touched)) {
        return {};
    }
    const int cx0 = touched.x / kCellPixels;
    const int cy0 = touched.y / kCellPixels;
    const int cx1 = (touched.x + touched.w - 1) / kCellPixels;
    const int cy1 = (touched.y + touched.h - 1) / kCellPixels;
    return {cx0, cy0, cx1 - cx0 + 1, cy1 - cy0 + 1};
}

void DrawPlan::startGrid() {
    m_gridOn = true;
    m_gridW = std::max(1, (m_target.w + kCellPixels - 1) / kCellPixels);
    m_gridH = std::max(1, (m_target.h + kCellPixels - 1) / kCellPixels);
    m_cells.assign(size_t(m_gridW) * size_t(m_gridH), 0);
    // What was placed before the first chance to join.
    markCells(0, m_quadRun.size());
}

void DrawPlan::markCells(size_t from, size_t to) {
    for (size_t n = from; n < to; ++n) {
        const PixelRect c = cellsOf(n);
        const uint32_t mark = m_quadRun[n] + 1;
        for (int y = c.y; y < c.y + c.h; ++y) {
            uint32_t* row = &m_cells[size_t(y) * size_t(m_gridW)];
            for (int x = c.x; x < c.x + c.w; ++x) {
                row[x] = std::max(row[x], mark);
            }
        }
    }
}

bool DrawPlan::untouchedSince(size_t firstShown, const PixelRect& clip, uint32_t run) const {
    for (size_t n = firstShown; n < m_order.size(); ++n) {
        // Not placed yet: the command's quads share its clip.
        const QuadInfo& info = m_info[m_order[n]];
        const PixelRect touched = intersect(touchedPixels(info.minX, info.minY, info.maxX, info.maxY), clip);
        if (empty(touched)) {
            continue;
        }
        const int cx1 = (touched.x + touched.w - 1) / kCellPixels;
        const int cy1 = (touched.y + touched.h - 1) / kCellPixels;
        for (int y = touched.y / kCellPixels; y <= cy1; ++y) {
            const uint32_t* row = &m_cells[size_t(y) * size_t(m_gridW)];
            for (int x = touched.x / kCellPixels; x <= cx1; ++x) {
                // Marks are run + 1: a run after `run` has drawn here.
                if (row[x] > run + 1) {
                    return false;
                }
            }
        }
    }
    return true;
}

} // namespace engine
