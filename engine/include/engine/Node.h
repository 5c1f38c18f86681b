#pragma once

#include "engine/Color.h"
#include "engine/DisplayFrame.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Scheduler.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Action;
class RenderQueue;
class Touch;

inline constexpr int kNodeTagInvalid = -1;

// Element of the scene graph. Position is where the anchor point sits in the parent's
// space; rotation is in degrees clockwise about the anchor; scale is about the anchor.
// Children are kept in draw order: by z-order, and among equal z by the order they were
// added (or last reordered). A parent holds a strong reference to each child.
//
// A node is "running" while it is part of the running scene: only then do its timers and
// actions advance. Removing a node with clean-up also stops its actions and timers for good.
class Node : public Ref {
public:
    static RefPtr<Node> create();

    Node();
    ~Node() override;

    // Subclasses set themselves up here; create() deletes the node when it returns false.
    virtual bool init();

    // Tree. Adding a null child is ignored (a missing image gives a null sprite); adding a
    // child that already has a parent logs and is ignored.
    virtual void addChild(Node* child, int zOrder = 0, int tag = kNodeTagInvalid);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeAllChildrenWithCleanup(bool cleanup) { removeAllChildren(cleanup); }
    void removeFromParent(bool cleanup = true);
    void removeFromParentAndCleanup(bool cleanup) { removeFromParent(cleanup); }
    // Moves `child` to `zOrder`, after every sibling already at that z.
    void reorderChild(Node* child, int zOrder);
    // First child with `tag` in draw order, or null.
    [[nodiscard]] Node* getChildByTag(int tag) const;
    [[nodiscard]] const std::vector<RefPtr<Node>>& getChildren() const { return m_children; }
    [[nodiscard]] size_t getChildrenCount() const { return m_children.size(); }
    [[nodiscard]] Node* getParent() const { return m_parent; }

    void setZOrder(int z);
    [[nodiscard]] int getZOrder() const { return m_zOrder; }
    void setTag(int tag) { m_tag = tag; }
    [[nodiscard]] int getTag() const { return m_tag; }

    // Geometry.
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    void setPositionX(float x) { setPosition(Vec2{x, m_position.y}); }
    void setPositionY(float y) { setPosition(Vec2{m_position.x, y}); }
    [[nodiscard]] const Vec2& getPosition() const { return m_position; }
    [[nodiscard]] float getPositionX() const { return m_position.x; }
    [[nodiscard]] float getPositionY() const { return m_position.y; }

    // Normalised: (0, 0) bottom-left, (1, 1) top-right of the content rectangle.
    virtual void setAnchorPoint(const Vec2& anchor);
    [[nodiscard]] const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    [[nodiscard]] Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    [[nodiscard]] const Size& getContentSize() const { return m_contentSize; }
    // When set, the content's bottom-left corner sits at the position whatever the anchor
    // (scale and rotation still turn about the anchor). Layers and scenes set it.
    void setIgnoreAnchorPointForPosition(bool ignore);
    [[nodiscard]] bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }

    virtual void setScale(float s);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    void setScale(float sx, float sy);
    // The x scale; callers that scale unevenly ask for each axis.
    [[nodiscard]] float getScale() const { return m_scaleX; }
    [[nodiscard]] float getScaleX() const { return m_scaleX; }
    [[nodiscard]] float getScaleY() const { return m_scaleY; }
    // Degrees, clockwise on screen.
    virtual void setRotation(float degrees);
    [[nodiscard]] float getRotation() const { return m_rotation; }

    virtual void setVisible(bool visible) { m_visible = visible; }
    [[nodiscard]] bool isVisible() const { return m_visible; }

    // Opacity and colour. The displayed values are this node's own multiplied by its
    // parent's displayed values when the parent cascades (on by default); draw uses those.
    virtual void setOpacity(uint8_t opacity);
    [[nodiscard]] uint8_t getOpacity() const { return m_opacity; }
    [[nodiscard]] uint8_t getDisplayedOpacity() const { return m_displayedOpacity; }
    virtual void setColor(const Color3B& color);
    [[nodiscard]] const Color3B& getColor() const { return m_color; }
    [[nodiscard]] const Color3B& getDisplayedColor() const { return m_displayedColor; }
    void setCascadeOpacityEnabled(bool enabled);
    [[nodiscard]] bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    void setCascadeColorEnabled(bool enabled);
    [[nodiscard]] bool isCascadeColorEnabled() const { return m_cascadeColor; }

    // Frame animation hook: a node that shows a texture (a sprite) switches to `frame`.
    // Plain nodes show nothing and ignore it.
    virtual void setDisplayFrame(const DisplayFrame& frame) {}
    [[nodiscard]] virtual DisplayFrame getDisplayFrame() const { return {}; }

    // Axis-aligned box around the transformed content rectangle, in the parent's space.
    [[nodiscard]] Rect boundingBox() const;
    [[nodiscard]] Rect getBoundingBox() const { return boundingBox(); }

    // Transforms. Node space has its origin at the content's bottom-left corner.
    [[nodiscard]] const AffineTransform& nodeToParentTransform() const;
    [[nodiscard]] AffineTransform parentToNodeTransform() const;
    [[nodiscard]] AffineTransform nodeToWorldTransform() const;
    [[nodiscard]] AffineTransform worldToNodeTransform() const;
    [[nodiscard]] Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    [[nodiscard]] Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, with node-space points measured from the anchor point.
    [[nodiscard]] Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    [[nodiscard]] Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    [[nodiscard]] Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    [[nodiscard]] Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;

    // Stage. onEnter/onExit recurse into the children; overrides must call the base.
    [[nodiscard]] bool isRunning() const { return m_running; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops this node's actions and timers and those of every descendant.
    virtual void cleanup();

    // Actions. The node's actions advance only while it is running.
    Action* runAction(RefPtr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    [[nodiscard]] Action* getActionByTag(int tag) const;
    [[nodiscard]] size_t numberOfRunningActions() const;
    [[nodiscard]] size_t getNumberOfRunningActions() const { return numberOfRunningActions(); }

    // Timers (see Scheduler for how interval, repeat and delay count).
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt) {}
    void schedule(SchedulerFunc fn, const std::string& key, float interval = 0, unsigned repeat = kRepeatForever,
                  float delay = 0);
    void scheduleOnce(SchedulerFunc fn, const std::string& key, float delay);
    void unschedule(const std::string& key);
    void unscheduleAllSelectors();
    [[nodiscard]] bool isScheduled(const std::string& key) const;
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // Drawing. visit skips invisible nodes; it draws the children with z < 0, then the node
    // itself, then the other children. `world` in draw is this node's node-to-world transform.
    virtual void visit(RenderQueue& queue, const AffineTransform& parentToWorld);
    virtual void draw(RenderQueue& queue, const AffineTransform& world) {}

protected:
    // Recomputes displayed opacity/colour from the parent's and passes them on.
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);
    void markTransformDirty() { m_transformDirty = true; }

private:
    void insertChild(RefPtr<Node> child);
    void detachChild(Node* child, bool cleanup);

    Node* m_parent = nullptr; // not owned: the parent owns us
    std::vector<RefPtr<Node>> m_children;
    int m_zOrder = 0;
    uint64_t m_orderOfArrival = 0;
    int m_tag = kNodeTagInvalid;

    Vec2 m_position;
    Vec2 m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1, m_scaleY = 1;
    float m_rotation = 0;
    bool m_ignoreAnchorPointForPosition = false;
    mutable AffineTransform m_transform;
    mutable bool m_transformDirty = true;

    bool m_visible = true;
    bool m_running = false;
    uint8_t m_opacity = 255, m_displayedOpacity = 255;
    Color3B m_color, m_displayedColor;
    bool m_cascadeOpacity = true, m_cascadeColor = true;
};

// Constructs a T, runs its init(args...) and hands it to reference counting; null when
// init fails. The usual body of a subclass's static create().
template <typename T, typename... Args> RefPtr<T> createAndInit(Args&&... args) {
    auto node = RefPtr<T>::adopt(new T());
    if (!node->init(std::forward<Args>(args)...)) {
        return nullptr;
    }
    return node;
}

} // namespace engine
