/*
 * Runs one picture source at a time and turns what it gives into a backdrop behind the game or a
 * still. Both start and switchToNext go through openAt, which restarts the source's clock and
 * drops the old frame. Both drawUnder and takePicture fetch through currentFrame and cut by
 * visiblePart, so they use the same part of the picture. A new frame marks the texture stale until
 * the next draw uploads it, whichever of the two fetched it.
 */
#include "CameraFeed.h"
#include "PictureFile.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/RenderBackend.h"
#include "engine/RenderQueue.h"

#include <algorithm>
#include <cmath>

using engine::Director;

CameraFeed::CameraFeed(std::vector<std::unique_ptr<CameraSource>> sources) : m_sources(std::move(sources)) {}

CameraFeed::~CameraFeed() { stop(); }

// When the source does not open, the index, clock and last frame stay as they were. Setting m_on
// is left to the callers.
bool CameraFeed::openAt(size_t index) {
    if (index >= m_sources.size() || !m_sources[index]->open()) {
        return false;
    }
    m_current = index;
    m_openedAt = Director::getInstance()->getTotalTime();
    m_frame = engine::Image();
    m_textureStale = true;
    return true;
}

bool CameraFeed::start() {
    stop();
    for (size_t i = 0; i < m_sources.size(); ++i) {
        if (openAt(i)) {
            m_on = true;
            return true;
        }
    }
    return false;
}

void CameraFeed::stop() {
    if (m_on && m_current < m_sources.size()) {
        m_sources[m_current]->close();
    }
    m_on = false;
}

bool CameraFeed::switchToNext() {
    if (!m_on || m_sources.size() < 2) {
        return false;
    }
    const size_t from = m_current;
    // Closed before the others are tried, so the feed holds one source open at a time. With three
    // sources and from = 1, the loop tries 2, then 0.
    m_sources[from]->close();
    for (size_t step = 1; step < m_sources.size(); ++step) {
        if (openAt((from + step) % m_sources.size())) {
            return true;
        }
    }
    // None of the others opens: back to the one that was showing.
    if (!openAt(from)) {
        // The old source was closed above and may refuse to open again; the camera is then off.
        m_on = false;
    }
    return false;
}

std::string CameraFeed::currentName() const {
    return m_current < m_sources.size() ? m_sources[m_current]->name() : std::string();
}

const engine::Image& CameraFeed::currentFrame() {
    if (m_on && m_current < m_sources.size()) {
        const double seconds = Director::getInstance()->getTotalTime() - m_openedAt;
        if (m_sources[m_current]->frame(seconds, m_frame)) {
            m_textureStale = true;
        }
    }
    return m_frame;
}

engine::Rect CameraFeed::visiblePart(int w, int h, engine::Size design) {
    // Turned, the picture is h wide and w high on screen; it is scaled to cover the area.
    const float scale = std::max(design.width / float(h), design.height / float(w));
    // The picture's width stands upright on screen, so the design height limits u and the design
    // width limits v. For a 640 x 480 picture and a 480 x 320 area, scale is max(1, 0.5) = 1,
    // uSpan is 320 / 640 = 0.5 and vSpan is 1: the result is {0.25, 0, 0.5, 1}.
    const float uSpan = std::min(1.0f, design.height / scale / float(w));
    const float vSpan = std::min(1.0f, design.width / scale / float(h));
    return {(1 - uSpan) / 2, (1 - vSpan) / 2, uSpan, vSpan};
}

engine::Image CameraFeed::takePicture(engine::Size design, bool mirrorLeftRight, bool mirrorTopBottom) {
    const engine::Image& frame = currentFrame();
    if (frame.empty()) {
        return {};
    }
    const int w = frame.getWidth(), h = frame.getHeight();
    const engine::Rect part = visiblePart(w, h, design);
    // The cut is made in the unturned picture: the same 640 x 480 example gives x0 = 160, y0 = 0,
    // cw = 320 and ch = 480.
    const int x0 = int(std::lround(part.origin.x * w)), y0 = int(std::lround(part.origin.y * h));
    const int cw = std::max(1, int(std::lround(part.size.width * w)));
    const int ch = std::max(1, int(std::lround(part.size.height * h)));
    std::vector<uint8_t> px(size_t(cw) * ch * 4);
    for (int y = 0; y < ch; ++y) {
        std::copy_n(&frame.getData()[(size_t(y0 + y) * w + x0) * 4], size_t(cw) * 4, &px[size_t(y) * cw * 4]);
    }
    engine::Image cut;
    cut.initWithPixels(std::move(px), cw, ch, frame.isPremultiplied());
    return mirrorLeftRight || mirrorTopBottom ? mirrored(cut, mirrorLeftRight, mirrorTopBottom) : cut;
}

void CameraFeed::drawUnder(engine::RenderBackend& backend, engine::Size design, const engine::Rect& viewportPixels) {
    if (!m_on) {
        return;
    }
    const engine::Image& frame = currentFrame();
    if (frame.empty() || design.width <= 0 || design.height <= 0) {
        return;
    }
    if (!m_texture) {
        m_texture = engine::Texture::createWithImage(frame);
    } else if (m_textureStale) {
        m_texture->updateWithImage(frame);
    }
    m_textureStale = false;
    if (!m_texture) {
        return;
    }
    const engine::Rect part = visiblePart(frame.getWidth(), frame.getHeight(), design);
    const float u0 = part.minX(), u1 = part.maxX(), v0 = part.minY(), v1 = part.maxY();
    const engine::Color4B white{255, 255, 255, 255};
    // Turned anticlockwise: the picture's top edge runs up the left side of the screen.
    engine::Quad quad;
    quad.bl = {{0, 0}, white, u0, v0};
    quad.tl = {{0, design.height}, white, u1, v0};
    quad.tr = {{design.width, design.height}, white, u1, v1};
    quad.br = {{design.width, 0}, white, u0, v1};
    engine::RenderQueue queue;
    queue.addQuad(m_texture.get(), engine::BlendFunc::alphaPremultiplied(), quad);
    backend.drawQueue(queue, {0, 0, design.width, design.height}, viewportPixels);
}
