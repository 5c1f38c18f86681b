/*
 * Draws a rectangle of one colour as a single quad without a texture, as large as the visible area
 * unless a size is given. The colour and alpha passed in are stored as the node's colour and
 * opacity; draw reads the displayed values back, fits them to the blend function and takes the
 * four corners to world space.
 */
#include "engine/ColorLayer.h"

#include "engine/Director.h"
#include "engine/RenderQueue.h"

namespace engine {

ColorLayer::ColorLayer() {
    // Colour and opacity describe this layer's own fill, so children do not inherit them.
    setCascadeOpacityEnabled(false);
    setCascadeColorEnabled(false);
}

RefPtr<ColorLayer> ColorLayer::create(const Color4B& color) {
    auto layer = RefPtr<ColorLayer>::adopt(new ColorLayer());
    // When init fails the adopted reference releases the layer and the caller gets null.
    return layer->initWithColor(color) ? layer : nullptr;
}

RefPtr<ColorLayer> ColorLayer::create(const Color4B& color, float width, float height) {
    auto layer = RefPtr<ColorLayer>::adopt(new ColorLayer());
    return layer->initWithColor(color, width, height) ? layer : nullptr;
}

bool ColorLayer::init() { return initWithColor({0, 0, 0, 255}); }

bool ColorLayer::initWithColor(const Color4B& color) {
    // Read once at init, so this needs the Director's frame or design size to be set before.
    const Size visible = Director::getInstance()->getVisibleSize();
    return initWithColor(color, visible.width, visible.height);
}

bool ColorLayer::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) {
        return false;
    }
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize({width, height});
    return true;
}

void ColorLayer::changeWidth(float w) { setContentSize({w, getContentSize().height}); }
void ColorLayer::changeHeight(float h) { setContentSize({getContentSize().width, h}); }
void ColorLayer::changeWidthAndHeight(float w, float h) { setContentSize({w, h}); }

void ColorLayer::draw(RenderQueue& queue, const AffineTransform& world) {
    const uint8_t a = getDisplayedOpacity();
    // A see-through layer (the usual touch catcher) adds nothing under normal blending.
    if (a == 0 && (m_blend == BlendFunc::alphaPremultiplied() || m_blend == BlendFunc::alphaNonPremultiplied())) {
        return;
    }
    const Color3B c = getDisplayedColor();
    // A source factor of One expects channels already multiplied by alpha: at a = 128, a channel
    // of 200 becomes 200 * 128 / 255 = 100.
    const bool premultiply = m_blend.src == BlendFactor::One;
    auto scale = [&](uint8_t v) { return premultiply ? uint8_t(unsigned(v) * a / 255u) : v; };
    const Color4B color{scale(c.r), scale(c.g), scale(c.b), a};
    const Size s = getContentSize();
    Quad q;
    q.bl = {world.apply({0, 0}), color};
    q.br = {world.apply({s.width, 0}), color};
    q.tl = {world.apply({0, s.height}), color};
    q.tr = {world.apply({s.width, s.height}), color};
    queue.addQuad(nullptr, m_blend, q);
}

} // namespace engine
