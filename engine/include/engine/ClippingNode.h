#pragma once

#include "engine/Node.h"

namespace engine {

// Draws its children only inside a rectangle (the scissor test). The rectangle is given in
// this node's own space, so it moves and scales with the node, or fixed in world
// coordinates. Clipping nodes inside clipping nodes draw in the intersection of both.
class ClippingNode : public Node {
public:
    static RefPtr<ClippingNode> create();
    // `clipRect` in this node's space.
    static RefPtr<ClippingNode> create(const Rect& clipRect);

    void setClipRect(const Rect& localRect);
    // A rectangle in world coordinates, whatever this node's transform.
    void setClipRectInWorld(const Rect& worldRect);
    [[nodiscard]] const Rect& getClipRect() const { return m_rect; }
    [[nodiscard]] bool isClipRectInWorld() const { return m_world; }
    void setClippingEnabled(bool enabled) { m_enabled = enabled; }
    [[nodiscard]] bool isClippingEnabled() const { return m_enabled; }
    // Where this node lets drawing through, in world coordinates, as it stands now.
    [[nodiscard]] Rect worldClipRect() const;
    // Whether a world point lies where nothing is drawn: outside the rectangle of this node
    // or of a clipping node above it. What is not drawn there cannot be touched there either.
    [[nodiscard]] static bool isClippedAway(const Node* node, Vec2 worldPoint);

    void visit(RenderQueue& queue, const AffineTransform& parentToWorld) override;

private:
    Rect m_rect;
    bool m_world = false;
    bool m_enabled = true;
};

} // namespace engine
