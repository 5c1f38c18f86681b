#pragma once

#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RenderQueue.h"
#include "engine/RenderTarget.h"
#include "engine/Sprite.h"

#include <memory>
#include <string>

namespace engine {

// An offscreen RGBA8 picture that nodes are drawn into, kept until cleared or drawn over.
// Sizes are in points; the picture has points x content scale pixels. Drawing:
//     rt->beginWithClear(0, 0, 0, 0);   // or begin() to draw over what is there
//     rt->visitNode(node);              // the node with its own position, in the texture's space
//     rt->end();                        // now it is in the texture
// Without a render backend (no GL) nothing is drawn and read-backs are empty.
//
// As a node it shows its picture upright through getSprite(), a child placed at its
// bottom-left corner; content size (w, h), anchor (0.5, 0.5). The sprite covers only the part
// of the picture anything was drawn into since it was last cleared to nothing (plus a pixel
// for linear sampling): the rest holds transparent zeros, which would cost a blended pixel
// each on screen and change none.
class RenderTexture : public Node {
public:
    static RefPtr<RenderTexture> create(int width, int height);
    bool initWithSize(int width, int height);

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void visitNode(Node* node);
    void end();
    [[nodiscard]] bool isDrawing() const { return m_drawing; }

    // Clears the whole picture at once (outside begin/end too).
    void clear(float r, float g, float b, float a);

    [[nodiscard]] Sprite* getSprite() const { return m_sprite.get(); }
    [[nodiscard]] Texture* getTexture() const { return m_target ? m_target->getTexture() : nullptr; }
    [[nodiscard]] RenderTarget* getRenderTarget() const { return m_target.get(); }

    // The picture, top row first, premultiplied; null without a backend.
    [[nodiscard]] std::unique_ptr<Image> newImage();
    bool saveToFile(const std::string& path);

    // Target pixels (bottom-left origin, x1 and y1 past the end) that may hold anything but
    // transparent zeros; empty when x1 <= x0 or y1 <= y0.
    struct PixelBox {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        [[nodiscard]] bool empty() const { return x1 <= x0 || y1 <= y0; }
        constexpr bool operator==(const PixelBox&) const = default;
    };
    [[nodiscard]] const PixelBox& drawnPixels() const { return m_drawn; }

    // The node shows no more than `nodeRect` (its own points, rounded out to whole pixels) of
    // the picture, which stays whole for read-backs and further drawing: for a picture that
    // only differs from what lies under it in that part. showWholePicture() lifts the limit.
    void limitShownArea(const Rect& nodeRect);
    void showWholePicture();

private:
    bool drawInto(const RenderQueue& queue);
    // The target pixels a box of our points touches.
    [[nodiscard]] PixelBox pixelsOf(float minX, float minY, float maxX, float maxY) const;
    void noteDrawn(const RenderQueue& queue);
    void fitSpriteToDrawn();
    RefPtr<RenderTarget> m_target;
    RefPtr<Sprite> m_sprite; // also our child
    RenderQueue m_queue;
    PixelBox m_drawn;
    PixelBox m_shownLimit;
    bool m_drawing = false;
};

} // namespace engine
