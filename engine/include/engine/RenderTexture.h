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
// bottom-left corner; content size (w, h), anchor (0.5, 0.5).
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

private:
    bool drawInto(const RenderQueue& queue);
    RefPtr<RenderTarget> m_target;
    RefPtr<Sprite> m_sprite; // also our child
    RenderQueue m_queue;
    bool m_drawing = false;
};

} // namespace engine
