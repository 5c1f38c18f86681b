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
    m_target = {0, 0, int(std::lround(targetPixels.width)), int(std::lround(targetPixels.height))};
    const std::vector<RenderCommand>& commands = queue.commands();
    const std::vector<Quad>& quads = queue.quads();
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

    const float kx = viewport.size.width / worldRect.size.width;
    const float ky = viewport.size.height / worldRect.size.height;
    const float ox = viewport.origin.x - worldRect.origin.x * kx;
    const float oy = viewport.origin.y - worldRect.origin.y * ky;
    auto map = [&](Vec2 p) { return Vec2{ox + p.x * kx, oy + p.y * ky}; };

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
    m_info.resize(quads.size());
    for (size_t i = 0; i < commands.size(); ++i) {
        const RenderCommand& cmd = commands[i];
        if (cmd.type != CommandType::Quads) {
            continue;
        }
        const Texture* texture = cmd.texture;
        const bool replaces = cmd.blend == BlendFunc::disable();
        const bool opaqueSource = !texture || texture->isOpaque();
        const bool over = replacesWhenOpaque(cmd.blend);
        const bool checkTexels = texture && texture->isAntiAliased();
        const float texW = texture ? float(texture->getPixelsWide()) : 0;
        const float texH = texture ? float(texture->getPixelsHigh()) : 0;
        for (uint32_t k = cmd.firstQuad; k < cmd.firstQuad + cmd.quadCount; ++k) {
            const Quad& q = quads[k];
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
            info.occluder = opaque && isAxisAlignedRect(c.p);
            info.texelForPixel = checkTexels && mapsTexelForPixel(c, q, texW, texH);
        }
    }

    // Back to front: what opaque quads and clears drawn later cover is hidden.
    m_hidden.assign(quads.size(), 0);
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
            m_commandScissor[i] >= 0 ? intersect(m_scissors[size_t(m_commandScissor[i])], m_target) : m_target;
        // Pixel centres inside the clip, for the quick test of quads off it.
        const float clipX0 = float(clip.x) + 0.5f - kCoverSlack, clipX1 = float(clip.x + clip.w) - 0.5f + kCoverSlack;
        const float clipY0 = float(clip.y) + 0.5f - kCoverSlack, clipY1 = float(clip.y + clip.h) - 0.5f + kCoverSlack;
        for (uint32_t k = cmd.firstQuad + cmd.quadCount; k-- > cmd.firstQuad;) {
            const QuadInfo& info = m_info[k];
            bool hidden = targetCovered || info.invisible || empty(clip) || info.maxX < clipX0 || info.minX > clipX1 ||
                          info.maxY < clipY0 || info.minY > clipY1;
            if (!hidden && !m_occluders.empty()) {
                // Pixels whose centres lie in the box, with the snapping slack.
                const int x0 = ceilToInt(info.minX - 0.5f - kCoverSlack);
                const int y0 = ceilToInt(info.minY - 0.5f - kCoverSlack);
                const PixelRect touched{x0, y0, floorToInt(info.maxX - 0.5f + kCoverSlack) + 1 - x0,
                                        floorToInt(info.maxY - 0.5f + kCoverSlack) + 1 - y0};
                hidden = hiddenByOccluders(intersect(touched, clip));
            }
            if (hidden) {
                m_hidden[k] = 1;
                ++m_hiddenQuads;
                continue;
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

    // Front to back again: the steps, with only the quads that show.
    const bool copy = m_hiddenQuads > 0;
    m_quads = copy ? &m_visible : &quads;
    int clipNow = -1;
    for (size_t i = 0; i < commands.size(); ++i) {
        const RenderCommand& cmd = commands[i];
        if (cmd.type == CommandType::Clear) {
            if (!m_clearHidden[i]) {
                Step clear;
                clear.kind = Step::Kind::Clear;
                clear.clearColor = cmd.clearColor;
                m_steps.push_back(clear);
            }
            continue;
        }
        if (cmd.type != CommandType::Quads) {
            continue;
        }
        // A run is drawn unblended, or sampled nearest, only when every quad of it that shows
        // allows it: splitting the run would cost a draw call.
        const uint32_t first = copy ? uint32_t(m_visible.size()) : cmd.firstQuad;
        uint32_t count = 0;
        bool opaque = true;
        bool texelForPixel = true;
        bool tinted = false;
        for (uint32_t k = cmd.firstQuad; k < cmd.firstQuad + cmd.quadCount; ++k) {
            if (m_hidden[k]) {
                continue;
            }
            if (copy) {
                m_visible.push_back(quads[k]);
            }
            opaque = opaque && m_info[k].opaque;
            texelForPixel = texelForPixel && m_info[k].texelForPixel;
            tinted = tinted || m_info[k].tinted;
            ++count;
        }
        if (count == 0) {
            continue;
        }
        if (m_commandScissor[i] != clipNow) {
            clipNow = m_commandScissor[i];
            Step clip;
            clip.kind = Step::Kind::Scissor;
            clip.clip = clipNow >= 0;
            clip.scissor = clipNow >= 0 ? m_scissors[size_t(clipNow)] : PixelRect{};
            m_steps.push_back(clip);
        }
        // Hidden quads between two runs of one texture let them join into one draw.
        const bool blended = !opaque;
        if (!m_steps.empty()) {
            Step& last = m_steps.back();
            if (last.kind == Step::Kind::Draw && last.texture == cmd.texture && last.blend == cmd.blend &&
                last.blended == blended && last.texelForPixel == texelForPixel && last.tinted == tinted &&
                last.firstQuad + last.quadCount == first) {
                last.quadCount += count;
                continue;
            }
        }
        Step draw;
        draw.kind = Step::Kind::Draw;
        draw.texture = cmd.texture;
        draw.blend = cmd.blend;
        draw.blended = blended;
        draw.texelForPixel = texelForPixel;
        draw.tinted = tinted;
        draw.firstQuad = first;
        draw.quadCount = count;
        m_steps.push_back(draw);
    }
}

} // namespace engine
