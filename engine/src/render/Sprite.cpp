#include "engine/Sprite.h"

#include "engine/RenderQueue.h"
#include "engine/TextureCache.h"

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

void Sprite::setTexture(Texture* texture) {
    m_texture = RefPtr<Texture>(texture);
    if (texture) {
        Size size = texture->getContentSize();
        setTextureRect(Rect(0, 0, size.width, size.height));
    }
}

void Sprite::setTextureRect(const Rect& rect) {
    m_rect = rect;
    setContentSize(rect.size);
}

void Sprite::setDisplayFrame(const DisplayFrame& frame) {
    if (!frame.texture) {
        return;
    }
    m_texture = RefPtr<Texture>(frame.texture);
    setTextureRect(frame.rect);
}

void Sprite::draw(RenderQueue& queue, const AffineTransform& world) {
    if (!m_texture) {
        return;
    }
    const Size& size = getContentSize();
    Size texPoints = m_texture->getContentSize();
    if (texPoints.width <= 0 || texPoints.height <= 0) {
        return;
    }
    float u0 = m_rect.minX() / texPoints.width;
    float u1 = m_rect.maxX() / texPoints.width;
    // Texture rects count from the picture's top; v runs the way the texture was stored.
    float vTop = m_rect.minY() / texPoints.height;
    float vBottom = m_rect.maxY() / texPoints.height;
    if (m_texture->isOriginBottomLeft()) {
        vTop = 1.0f - vTop;
        vBottom = 1.0f - vBottom;
    }
    if (m_flipX) {
        std::swap(u0, u1);
    }
    if (m_flipY) {
        std::swap(vTop, vBottom);
    }

    uint8_t opacity = getDisplayedOpacity();
    const Color3B& c = getDisplayedColor();
    Color4B color;
    if (m_blend.src == BlendFactor::One) {
        // Premultiplied: fading scales the colour too, or a faded sprite would brighten.
        auto scale = [opacity](uint8_t v) { return static_cast<uint8_t>((v * opacity + 127) / 255); };
        color = {scale(c.r), scale(c.g), scale(c.b), opacity};
    } else {
        color = {c.r, c.g, c.b, opacity};
    }

    Quad q;
    q.bl = {world.apply({0, 0}), color, u0, vBottom};
    q.br = {world.apply({size.width, 0}), color, u1, vBottom};
    q.tl = {world.apply({0, size.height}), color, u0, vTop};
    q.tr = {world.apply({size.width, size.height}), color, u1, vTop};
    queue.addQuad(m_texture.get(), m_blend, q);
}

} // namespace engine
