#include "DesktopBackend.h"

#include "AppSelection.h"
#include "DesktopHost.h"

#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/Texture.h"

#include <algorithm>
#include <cmath>

using engine::Color4B;
using engine::Color4F;
using engine::CommandType;
using engine::Quad;
using engine::Rect;
using engine::RenderCommand;
using engine::RenderQueue;

namespace {

// Above this share of the frame a clipped redraw saves too little to be worth its clear.
constexpr float kFullRedrawShare = 0.6f;

uint64_t serialOf(const RenderCommand& c) { return c.texture ? c.texture->contentSerial() : 0; }

bool sameVertex(const engine::Vertex& a, const engine::Vertex& b) {
    return a.pos == b.pos && a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b &&
           a.color.a == b.color.a && a.u == b.u && a.v == b.v;
}

bool sameQuad(const Quad& a, const Quad& b) {
    return sameVertex(a.bl, b.bl) && sameVertex(a.br, b.br) && sameVertex(a.tl, b.tl) && sameVertex(a.tr, b.tr);
}

bool sameRect(const Rect& a, const Rect& b) { return a.origin == b.origin && a.size == b.size; }

bool sameColour(const Color4F& a, const Color4F& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

struct Bounds {
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    void add(const Quad& q) {
        for (const engine::Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
            x0 = std::min(x0, v->pos.x);
            y0 = std::min(y0, v->pos.y);
            x1 = std::max(x1, v->pos.x);
            y1 = std::max(y1, v->pos.y);
        }
    }
    void add(const std::vector<Quad>& quads, uint32_t first, uint32_t count) {
        for (uint32_t i = first; i < first + count && i < quads.size(); ++i) {
            add(quads[i]);
        }
    }
    [[nodiscard]] bool empty() const { return x1 < x0 || y1 < y0; }
};

Quad rectQuad(const Rect& r, Color4B colour) {
    auto corner = [&](float x, float y) { return engine::Vertex{{x, y}, colour, 0.5f, 0.5f}; };
    return {corner(r.minX(), r.minY()), corner(r.maxX(), r.minY()), corner(r.minX(), r.maxY()),
            corner(r.maxX(), r.maxY())};
}

} // namespace

void DesktopBackend::setPartialRedraw(bool on) {
    if (on == m_partial) {
        return;
    }
    m_partial = on;
    m_drawn.valid = false;
    if (m_frameBound) {
        bindTarget(nullptr);
    }
}

bool DesktopBackend::ensureKeptFrame() {
    engine::Size frame = m_context.framePixels();
    int w = int(frame.width), h = int(frame.height);
    if (m_context.keepsFrameAcrossSwaps()) {
        // The frame keeps its own pixels: no copy of ours, and none to show. A new size
        // keeps nothing.
        m_cache = nullptr;
        if (w != m_keptWidth || h != m_keptHeight) {
            m_keptWidth = w;
            m_keptHeight = h;
            m_drawn.valid = false;
        }
        return w > 0 && h > 0;
    }
    if (m_cache && m_cache->getPixelsWide() == w && m_cache->getPixelsHigh() == h) {
        return true;
    }
    m_cache = w > 0 && h > 0 ? engine::RenderTarget::create(w, h) : nullptr;
    m_drawn.valid = false;
    if (m_cache) {
        // Copied pixel for pixel: nearest sampling gives the same and costs far less.
        m_cache->getTexture()->setAliasTexParameters();
    }
    if (m_cache && m_frameBound) {
        GLES2Backend::bindTarget(m_cache.get());
    }
    return m_cache != nullptr;
}

void DesktopBackend::bindTarget(engine::RenderTarget* target) {
    m_frameBound = target == nullptr;
    if (target) {
        // Drawn into (or read from) a render texture: what it shows may be new anywhere.
        m_offscreenDrawn = true;
    }
    if (m_partial && !target && ensureKeptFrame()) {
        GLES2Backend::bindTarget(m_cache.get());
        return;
    }
    GLES2Backend::bindTarget(target);
}

engine::RenderTarget* DesktopBackend::boundTarget() const {
    // Our cache is the frame, as far as anyone drawing is concerned.
    return m_frameBound ? nullptr : GLES2Backend::boundTarget();
}

bool DesktopBackend::cameraShowing() const {
    DesktopHost* host = desktopHost();
    return host && host->camera().isOn();
}

void DesktopBackend::drawCameraUnder() {
    DesktopHost* host = desktopHost();
    if (!host) {
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    bool through = m_passThrough;
    m_passThrough = true;
    host->camera().drawUnder(*this, director->getWinSize(), director->getViewportRect());
    m_passThrough = through;
}

void DesktopBackend::clearTarget(const Color4F& color) {
    if (frameBound() && !m_passThrough) {
        // Cleared where the next queue draws, and only there.
        m_clear = color;
        return;
    }
    GLES2Backend::clearTarget(color);
    if (!boundTarget() && !m_passThrough) {
        drawCameraUnder();
    }
}

bool DesktopBackend::damage(const RenderQueue& queue, const Rect& world, const Rect& viewport, Rect& out,
                            bool& full) const {
    full = true;
    const Drawn& d = m_drawn;
    const auto& commands = queue.commands();
    const auto& quads = queue.quads();
    if (!d.valid || m_offscreenDrawn || !sameRect(world, d.world) || !sameRect(viewport, d.viewport) ||
        !sameColour(m_clear, d.clear) || commands.size() != d.commands.size()) {
        return true;
    }
    Bounds changed;
    for (size_t i = 0; i < commands.size(); ++i) {
        const RenderCommand& now = commands[i];
        const RenderCommand& then = d.commands[i];
        if (now.type != then.type) {
            return true;
        }
        switch (now.type) {
        case CommandType::Quads:
            if (now.texture != then.texture || serialOf(now) != d.serials[i] || !(now.blend == then.blend) ||
                now.quadCount != then.quadCount) {
                changed.add(quads, now.firstQuad, now.quadCount);
                changed.add(d.quads, then.firstQuad, then.quadCount);
                break;
            }
            for (uint32_t q = 0; q < now.quadCount; ++q) {
                const Quad& a = quads[now.firstQuad + q];
                const Quad& b = d.quads[then.firstQuad + q];
                if (!sameQuad(a, b)) {
                    changed.add(a);
                    changed.add(b);
                }
            }
            break;
        case CommandType::PushScissor:
            if (!sameRect(now.rect, then.rect)) {
                return true;
            }
            break;
        case CommandType::PopScissor: break;
        case CommandType::Clear: return true;
        }
    }
    full = false;
    if (changed.empty()) {
        return false;
    }
    // A point short of a pixel's edge still lights it; a pixel's worth more on each side.
    float px = world.size.width / std::max(1.0f, viewport.size.width);
    float py = world.size.height / std::max(1.0f, viewport.size.height);
    float x0 = std::max(world.minX(), changed.x0 - px), y0 = std::max(world.minY(), changed.y0 - py);
    float x1 = std::min(world.maxX(), changed.x1 + px), y1 = std::min(world.maxY(), changed.y1 + py);
    if (x1 <= x0 || y1 <= y0) {
        return false; // all of it outside the picture
    }
    out = Rect(x0, y0, x1 - x0, y1 - y0);
    float share = (out.size.width * out.size.height) / (world.size.width * world.size.height);
    full = share > kFullRedrawShare;
    return true;
}

void DesktopBackend::remember(const RenderQueue& queue, const Rect& world, const Rect& viewport) {
    m_drawn.commands = queue.commands();
    m_drawn.quads = queue.quads();
    m_drawn.serials.clear();
    for (const RenderCommand& c : m_drawn.commands) {
        m_drawn.serials.push_back(serialOf(c));
    }
    m_drawn.world = world;
    m_drawn.viewport = viewport;
    m_drawn.clear = m_clear;
    m_drawn.valid = true;
}

void DesktopBackend::drawQueue(const RenderQueue& queue, const Rect& worldRect, const Rect& viewportPixels) {
    if (!frameBound() || m_passThrough || !ensureKeptFrame()) {
        GLES2Backend::drawQueue(queue, worldRect, viewportPixels);
        return;
    }
    // Bound again: binding is the GL context's, and others may have used it since.
    GLES2Backend::bindTarget(m_cache.get());
    Rect region;
    bool full = true;
    bool draw = damage(queue, worldRect, viewportPixels, region, full) || cameraShowing() || m_cameraShown;
    // The live camera is no part of the queue and new every frame; once it goes, what it
    // left in the kept frame goes with a full redraw too.
    bool camera = cameraShowing();
    full = full || camera || m_cameraShown;
    m_cameraShown = camera;
    m_offscreenDrawn = false;
    m_passThrough = true;
    if (full) {
        GLES2Backend::clearTarget(m_clear);
        if (camera) {
            drawCameraUnder();
        }
        GLES2Backend::drawQueue(queue, worldRect, viewportPixels);
        m_lastShare = 1;
    } else if (draw) {
        // The clear and the whole queue, clipped to what changed; the rest of the kept frame
        // is already what the queue would draw there.
        RenderQueue clipped;
        clipped.pushScissor(region);
        Color4B clear{uint8_t(std::lround(m_clear.r * m_clear.a * 255)),
                      uint8_t(std::lround(m_clear.g * m_clear.a * 255)),
                      uint8_t(std::lround(m_clear.b * m_clear.a * 255)), uint8_t(std::lround(m_clear.a * 255))};
        clipped.addQuad(nullptr, engine::BlendFunc::disable(), rectQuad(region, clear));
        const auto& quads = queue.quads();
        for (const RenderCommand& c : queue.commands()) {
            switch (c.type) {
            case CommandType::Quads:
                for (uint32_t q = 0; q < c.quadCount; ++q) {
                    clipped.addQuad(c.texture, c.blend, quads[c.firstQuad + q]);
                }
                break;
            case CommandType::PushScissor: clipped.pushScissor(c.rect); break;
            case CommandType::PopScissor: clipped.popScissor(); break;
            case CommandType::Clear: break; // never here: a clear in the queue redraws all
            }
        }
        clipped.popScissor();
        GLES2Backend::drawQueue(clipped, worldRect, viewportPixels);
        m_lastShare = (region.size.width * region.size.height) / (worldRect.size.width * worldRect.size.height);
    } else {
        m_lastShare = 0;
    }
    m_passThrough = false;
    remember(queue, worldRect, viewportPixels);
}

void DesktopBackend::showCache() {
    // One opaque copy of the kept frame onto the window's own.
    engine::Size frame = m_context.framePixels();
    GLES2Backend::bindTarget(nullptr);
    RenderQueue copy;
    Rect all(0, 0, frame.width, frame.height);
    Color4B white{255, 255, 255, 255};
    // The cache's rows go bottom up, like the frame's.
    Quad q{{{0, 0}, white, 0, 0},
           {{frame.width, 0}, white, 1, 0},
           {{0, frame.height}, white, 0, 1},
           {{frame.width, frame.height}, white, 1, 1}};
    copy.addQuad(m_cache->getTexture(), engine::BlendFunc::disable(), q);
    m_passThrough = true;
    GLES2Backend::drawQueue(copy, all, all);
    m_passThrough = false;
}

void DesktopBackend::present() {
    if (m_capture) {
        bindTarget(nullptr);
        readPixels(*m_capture);
        m_capture = nullptr;
    }
    // Nothing changed: the window already shows this frame, unless it lost the picture.
    m_shown = !m_partial || m_lastShare > 0 || m_showNext;
    m_showNext = false;
    if (m_shown && m_partial && m_cache) {
        showCache();
    }
    endFrame(m_shown);
    if (m_partial) {
        bindTarget(nullptr);
        // A present is no draw into a render texture.
        m_offscreenDrawn = false;
    }
}
