#pragma once

#include "engine/Color.h"
#include "engine/Node.h"
#include "engine/Texture.h"

#include <string>

namespace engine {

// A node that shows a texture, or a part of one. Its content size is the texture
// rectangle in points (pixels / content scale), its anchor defaults to the centre, and it
// draws one quad, which the render queue merges with neighbours that share its texture
// and blend function.
class Sprite : public Node {
public:
    // An empty sprite: no texture, no size; it draws nothing until given a texture.
    static RefPtr<Sprite> create();
    // From an image file by asset name. Null, with one log line naming the file, when it is
    // missing or unreadable.
    static RefPtr<Sprite> create(const std::string& filename);
    // Part of an image file; `rect` in points from the picture's top-left corner.
    static RefPtr<Sprite> create(const std::string& filename, const Rect& rect);
    // The whole texture; null when `texture` is null.
    static RefPtr<Sprite> createWithTexture(Texture* texture);
    static RefPtr<Sprite> createWithTexture(Texture* texture, const Rect& rect);

    Sprite();
    bool init() override;
    bool initWithTexture(Texture* texture);
    bool initWithTexture(Texture* texture, const Rect& rect);
    bool initWithFile(const std::string& filename);
    bool initWithFile(const std::string& filename, const Rect& rect);

    // Shows the whole of `texture` (content size follows).
    void setTexture(Texture* texture);
    [[nodiscard]] Texture* getTexture() const { return m_texture.get(); }
    // In points from the texture's top-left corner; sets the content size to the rect's size.
    void setTextureRect(const Rect& rect);
    [[nodiscard]] const Rect& getTextureRect() const { return m_rect; }

    void setDisplayFrame(const DisplayFrame& frame) override;
    [[nodiscard]] DisplayFrame getDisplayFrame() const override { return {m_texture.get(), m_rect}; }
    [[nodiscard]] bool isFrameDisplayed(const DisplayFrame& frame) const { return getDisplayFrame() == frame; }

    // Mirror the picture inside the sprite's box (the box and the children stay put).
    void setFlipX(bool flip) {
        m_flipX = flip;
        m_corners.valid = false;
    }
    void setFlipY(bool flip) {
        m_flipY = flip;
        m_corners.valid = false;
    }
    [[nodiscard]] bool isFlipX() const { return m_flipX; }
    [[nodiscard]] bool isFlipY() const { return m_flipY; }

    // Defaults to premultiplied alpha blending, which is what our textures hold.
    void setBlendFunc(const BlendFunc& blend) {
        m_blend = blend;
        m_corners.valid = false;
    }
    [[nodiscard]] const BlendFunc& getBlendFunc() const { return m_blend; }

    void draw(RenderQueue& queue, const AffineTransform& world) override;

private:
    // The part of the texture rect that is drawn (points, from the texture's top-left).
    [[nodiscard]] Rect drawnTextureRect() const;
    // The drawn part's corners in the sprite's own space and their texture coordinates,
    // which change only with the texture, the rect, the flips, the blend or the content
    // scale, not from frame to frame.
    struct Corners {
        bool valid = false;
        bool empty = true;
        uint64_t serial = 0; // the texture's contentSerial() they were made for
        float scale = 0;     // and the content scale
        float left = 0, right = 0, bottom = 0, top = 0;
        float u0 = 0, u1 = 0, vBottom = 0, vTop = 0;
    };
    void updateCorners();

    RefPtr<Texture> m_texture;
    Rect m_rect;
    BlendFunc m_blend = BlendFunc::alphaPremultiplied();
    bool m_flipX = false;
    bool m_flipY = false;
    Corners m_corners;
};

} // namespace engine
