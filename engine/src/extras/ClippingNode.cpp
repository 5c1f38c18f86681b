/*
 * Limits the drawing of a subtree to a rectangle, given either in the node's own space or in world
 * space. Drawing wraps the subtree in a scissor push and pop, while the static point test applies
 * the same rectangles to a node's ancestors.
 */
#include "engine/ClippingNode.h"

#include "engine/RenderQueue.h"

namespace engine {

RefPtr<ClippingNode> ClippingNode::create() { return createAndInit<ClippingNode>(); }

RefPtr<ClippingNode> ClippingNode::create(const Rect& clipRect) {
    RefPtr<ClippingNode> node = create();
    if (node) {
        node->setClipRect(clipRect);
    }
    return node;
}

void ClippingNode::setClipRect(const Rect& localRect) {
    m_rect = localRect;
    m_world = false;
}

void ClippingNode::setClipRectInWorld(const Rect& worldRect) {
    m_rect = worldRect;
    m_world = true;
}

Rect ClippingNode::worldClipRect() const {
    if (m_world) {
        return m_rect;
    }
    return nodeToWorldTransform().applyToRect(m_rect);
}

// Starts at the node itself and climbs to the root; a single enabled clip that excludes the point
// is enough.
bool ClippingNode::isClippedAway(const Node* node, Vec2 worldPoint) {
    for (const Node* n = node; n; n = n->getParent()) {
        const auto* clip = dynamic_cast<const ClippingNode*>(n);
        if (clip && clip->isClippingEnabled() && !clip->worldClipRect().containsPoint(worldPoint)) {
            return true;
        }
    }
    return false;
}

void ClippingNode::visit(RenderQueue& queue, const AffineTransform& parentToWorld) {
    if (!isVisible()) {
        return;
    }
    if (!m_enabled) {
        Node::visit(queue, parentToWorld);
        return;
    }
    const Rect world = m_world ? m_rect : parentToWorld.concat(nodeToParentTransform()).applyToRect(m_rect);
    queue.pushScissor(world);
    Node::visit(queue, parentToWorld);
    // Must match the push above, or the scissor would stay in force for nodes drawn after this
    // subtree.
    queue.popScissor();
}

} // namespace engine
