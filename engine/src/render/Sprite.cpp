/*
 * Draws a rectangle of a texture as one quad. updateCorners() works out the corner positions, in
 * the sprite's own space, and the texture coordinates, and keeps both in m_corners. draw() reuses
 * them from frame to frame, adds the world transform and the colour, and hands the quad to the
 * render queue. It notices by itself a changed texture serial or content scale, but a change to
 * the rectangle, the flips or the blend has to clear m_corners.valid.
 */
#include "engine/Sprite.h"

#include "engine/Director.h"
#include "engine/RenderQueue.h"
#include "engine/TextureCache.h"

#include <algorithm>

namespace engine {

RefPtr<Sprite> Sprite::create() { return createAndInit<Sprite>(); }

RefPtr<Sprite> Sprite::create(const std::string& filename) {
    auto sprite = RefPtr<Sprite>::adopt(new Sprite());
    return sprite->initWithFile(filename) ? sprite : nullptr;
}

RefPtr<Sprite> Sprite::create(const std::string& filename, const Rect& rect) {
    auto sprite = RefPtr<Sprite>::adopt(new Sprite());
    return sprite->initWithFile(filename, rect) ? sprite : nullptr;
}

RefPtr<Sprite> Sprite::createWithTexture(Texture* texture) {
    auto sprite = RefPtr<Sprite>::adopt(new Sprite());
    return sprite->initWithTexture(texture) ? sprite : nullptr;
}

RefPtr<Sprite> Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    auto sprite = RefPtr<Sprite>::adopt(new Sprite());
    return sprite->initWithTexture(texture, rect) ? sprite : nullptr;
}

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

bool Sprite::init() { return Node::init(); }

bool Sprite::initWithTexture(Texture* texture) {
    if (!texture) {
        return false;
    }
    Size size = texture->getContentSize();
    return initWithTexture(texture, Rect(0, 0, size.width, size.height));
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    if (!texture || !Node::init()) {
        return false;
    }
    // The sprite holds its own reference, so the texture lives at least as long as the sprite uses
    // it.
    m_texture = RefPtr<Texture>(texture);
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    // The cache reports a missing file; saying it again here would double the log line.
    return initWithTexture(TextureCache::getInstance()->addImage(filename));
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    return initWithTexture(TextureCache::getInstance()->addImage(filename), rect);
}

// A new texture is shown whole, whatever rectangle was set before. With null the rectangle and
// content size stay, and draw() does nothing.
void Sprite::setTexture(Texture* texture) {
    m_texture = RefPtr<Texture>(texture);
    m_corners.valid = false;
    if (texture) {
        Size size = texture->getContentSize();
        setTextureRect(Rect(0, 0, size.width, size.height));
    }
}

void Sprite::setTextureRect(const Rect& rect) {
    m_rect = rect;
    m_corners.valid = false;
    setContentSize(rect.size);
}

void Sprite::setDisplayFrame(const DisplayFrame& frame) {
    // A frame without a texture is ignored, and the sprite keeps what it shows.
    if (!frame.texture) {
        return;
    }
    m_texture = RefPtr<Texture>(frame.texture);
    m_corners.valid = false;
    setTextureRect(frame.rect);
}

namespace {

// Where nothing of the texture shows under `blend`: a premultiplied zero texel adds nothing
// and, with these destination factors, keeps the pixel under it.
bool zeroTexelsLeaveNoTrace(BlendFunc blend) {
    return blend.dst == BlendFactor::One || blend.dst == BlendFactor::OneMinusSrcAlpha ||
           blend.dst == BlendFactor::OneMinusSrcColor;
}

} // namespace

Rect Sprite::drawnTextureRect() const {
    // Under other blends even a zero texel can change the pixel beneath it, so the whole rectangle
    // has to be drawn.
    if (!m_texture || !zeroTexelsLeaveNoTrace(m_blend)) {
        return m_rect;
    }
    const Rect& content = m_texture->getContentRectInPixels();
    if (content.size.width <= 0 || content.size.height <= 0) {
        return {};
    }
    const Size points = m_texture->getContentSize();
    // The content rectangle is in pixels, m_rect in points. With 200 pixels over 100 points this
    // is 2, and content starting at pixel 41 gives, with the margin, (41 - 1) / 2 = 20 points.
    const float perPoint = points.width > 0 ? float(m_texture->getPixelsWide()) / points.width : 1;
    // One texel of margin: linear sampling within a texel of the content still reads it.
    const float x0 = std::max(m_rect.minX(), (content.minX() - 1) / perPoint);
    const float y0 = std::max(m_rect.minY(), (content.minY() - 1) / perPoint);
    const float x1 = std::min(m_rect.maxX(), (content.maxX() + 1) / perPoint);
    const float y1 = std::min(m_rect.maxY(), (content.maxY() + 1) / perPoint);
    // The rectangle covers only an empty part of the texture.
    if (x1 <= x0 || y1 <= y0) {
        return {};
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void Sprite::updateCorners() {
    Corners& c = m_corners;
    // Set before the early returns, so that a sprite with nothing to show is remembered as empty
    // and not worked out again on each draw.
    c.valid = true;
    c.empty = true;
    c.serial = m_texture->contentSerial();
    c.scale = Director::getInstance()->getContentScaleFactor();
    Size texPoints = m_texture->getContentSize();
    if (texPoints.width <= 0 || texPoints.height <= 0) {
        return;
    }
    // Only the part of the rectangle the texture has anything in: the pixels around it
    // would be blended with nothing, at full cost.
    const Rect drawn = drawnTextureRect();
    if (drawn.size.width <= 0 || drawn.size.height <= 0) {
        return;
    }
    c.empty = false;
    // The drawn part in the sprite's own space (y up, texture rects count from the top).
    c.left = drawn.minX() - m_rect.minX();
    c.right = drawn.maxX() - m_rect.minX();
    // For a rectangle from y 100 to 150 with 110 to 130 drawn, bottom is 150 - 130 = 20 and top is
    // 150 - 110 = 40.
    c.bottom = m_rect.maxY() - drawn.maxY();
    c.top = m_rect.maxY() - drawn.minY();
    // Mirrors the drawn part within the full width, as it need not be centred. With width 100,
    // left 10 and right 30 become 70 and 90; the swap keeps left below right.
    if (m_flipX) {
        const float w = m_rect.size.width;
        std::swap(c.left, c.right);
        c.left = w - c.left;
        c.right = w - c.right;
    }
    if (m_flipY) {
        const float h = m_rect.size.height;
        std::swap(c.bottom, c.top);
        c.bottom = h - c.bottom;
        c.top = h - c.top;
    }
    c.u0 = drawn.minX() / texPoints.width;
    c.u1 = drawn.maxX() / texPoints.width;
    // v runs the way the texture was stored.
    c.vTop = drawn.minY() / texPoints.height;
    c.vBottom = drawn.maxY() / texPoints.height;
    // Here v counts from the bottom row, so an edge a quarter of the way down has v 0.75 instead
    // of 0.25.
    if (m_texture->isOriginBottomLeft()) {
        c.vTop = 1.0f - c.vTop;
        c.vBottom = 1.0f - c.vBottom;
    }
    // The positions above still run left to right, so the picture itself is mirrored by swapping
    // the coordinates.
    if (m_flipX) {
        std::swap(c.u0, c.u1);
    }
    if (m_flipY) {
        std::swap(c.vTop, c.vBottom);
    }
}

void Sprite::draw(RenderQueue& queue, const AffineTransform& world) {
    if (!m_texture) {
        return;
    }
    // The texture's contents and the scale factor can change without a call to this sprite, so
    // both are compared here.
    if (!m_corners.valid || m_corners.serial != m_texture->contentSerial() ||
        m_corners.scale != Director::getInstance()->getContentScaleFactor()) {
        updateCorners();
    }
    const Corners& k = m_corners;
    if (k.empty) {
        return;
    }

    uint8_t opacity = getDisplayedOpacity();
    const Color3B& c = getDisplayedColor();
    Color4B color;
    if (m_blend.src == BlendFactor::One) {
        // Premultiplied: fading scales the colour too, or a faded sprite would brighten.
        auto scale = [opacity](uint8_t v) { return static_cast<uint8_t>((v * opacity + 127) / 255); };
        // White at opacity 128 becomes 128 in all four channels.
        color = {scale(c.r), scale(c.g), scale(c.b), opacity};
    } else {
        color = {c.r, c.g, c.b, opacity};
    }

    Quad q;
    // Only here does the world transform come in, so moving the sprite leaves the cached corners
    // valid.
    q.bl = {world.apply({k.left, k.bottom}), color, k.u0, k.vBottom};
    q.br = {world.apply({k.right, k.bottom}), color, k.u1, k.vBottom};
    q.tl = {world.apply({k.left, k.top}), color, k.u0, k.vTop};
    q.tr = {world.apply({k.right, k.top}), color, k.u1, k.vTop};
    queue.addQuad(m_texture.get(), m_blend, q);
}

} // namespace engine
