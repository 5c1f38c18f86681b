#pragma once

#include "engine/Layer.h"

namespace engine {

// A layer filled with one colour: a single untextured quad. Its colour's alpha is the
// layer's opacity.
//
// Its colour and opacity are its fill's, so by default they do not cascade: a see-through
// black layer (a touch catcher, a dimmer whose alpha changes) keeps its children in their
// own colours at their own opacity.
class ColorLayer : public Layer {
public:
    ColorLayer();

    // Sized to the visible size.
    static RefPtr<ColorLayer> create(const Color4B& color);
    static RefPtr<ColorLayer> create(const Color4B& color, float width, float height);

    bool init() override; // opaque black, visible size
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float w);
    void changeHeight(float h);
    void changeWidthAndHeight(float w, float h);

    void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }
    [[nodiscard]] const BlendFunc& getBlendFunc() const { return m_blend; }

    void draw(RenderQueue& queue, const AffineTransform& world) override;

private:
    BlendFunc m_blend = BlendFunc::alphaPremultiplied();
};

} // namespace engine
