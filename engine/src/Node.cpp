/*
 * Implements the scene tree: a parent owns its children through RefPtr, and each child points back
 * with a raw m_parent. m_children stays sorted by z and then arrival, which visit relies on for
 * drawing order. Entering and exiting walk down the tree, switching the running flag and resuming
 * or pausing the timers and actions that the Director's Scheduler and ActionManager keep per node.
 * Opacity and color are pushed down to children when they change, while transforms are only marked
 * dirty and rebuilt on the next request.
 */
#include "engine/Node.h"

#include "engine/Action.h"
#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Touch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
// Arrival order across the whole process: a reordered child goes behind every sibling
// already at its z, whenever those were added.
uint64_t s_nextArrival = 0;

Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
ActionManager* actionManager() { return Director::getInstance()->getActionManager(); }

// Treats both values as fractions of 255 and rounds down: 255 leaves the other value unchanged,
// and 128 with 128 gives 16384 / 255 = 64.
uint8_t multiply(uint8_t a, uint8_t b) { return static_cast<uint8_t>(unsigned(a) * unsigned(b) / 255u); }
} // namespace

RefPtr<Node> Node::create() { return createAndInit<Node>(); }

Node::Node() = default;

Node::~Node() {
    // A child may outlive this node through another reference, so its raw parent pointer must not
    // be left dangling.
    for (auto& child : m_children) {
        child->m_parent = nullptr;
    }
    // scheduleUpdate captures a raw this, so the scheduler has to drop it here even if cleanup
    // never ran.
    scheduler()->unscheduleAllForTarget(this);
    actionManager()->removeAllActionsFromTarget(this);
}

bool Node::init() { return true; }

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) {
        return;
    }
    if (child == this || child->m_parent) {
        log("addChild: the node already has a parent; ignored");
        return;
    }
    // The invalid tag means "not given" and leaves the child's present tag alone.
    if (tag != kNodeTagInvalid) {
        child->m_tag = tag;
    }
    // insertChild reads the z from the child, so it must be set first.
    child->m_zOrder = zOrder;
    insertChild(RefPtr<Node>(child));
    child->m_parent = this;
    // Brings the displayed values in line with the new parent before onEnter can run. 255 and
    // white are neutral in the product.
    child->updateDisplayedOpacity(m_cascadeOpacity ? m_displayedOpacity : 255);
    child->updateDisplayedColor(m_cascadeColor ? m_displayedColor : Color3B::white());
    // This node's own onEnter has already begun or finished, so the child is entered here.
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// Needs a list already sorted by z. upper_bound finds the first sibling with a greater z, so the
// child lands behind its equals: z 1 put into 0, 1, 1, 2 goes to index 3.
void Node::insertChild(RefPtr<Node> child) {
    child->m_orderOfArrival = ++s_nextArrival;
    const int z = child->m_zOrder;
    auto pos = std::upper_bound(m_children.begin(), m_children.end(), z,
                                [](int zz, const RefPtr<Node>& n) { return zz < n->m_zOrder; });
    m_children.insert(pos, std::move(child));
}

// Even an unchanged z moves the child behind its equals, because it is taken out and inserted
// afresh. No enter or exit calls are made.
void Node::reorderChild(Node* child, int zOrder) {
    auto it =
        std::find_if(m_children.begin(), m_children.end(), [&](const RefPtr<Node>& n) { return n.get() == child; });
    if (it == m_children.end()) {
        return;
    }
    // The list may hold the only reference, so it is moved out before the slot is erased.
    RefPtr<Node> keep = std::move(*it);
    m_children.erase(it);
    keep->m_zOrder = zOrder;
    insertChild(std::move(keep));
}

void Node::setZOrder(int z) {
    // Under a parent, writing m_zOrder directly would break the sorting of the parent's list.
    if (m_parent) {
        m_parent->reorderChild(this, z);
    } else {
        m_zOrder = z;
    }
}

// Looks at direct children only; when tags repeat, the first in drawing order wins.
Node* Node::getChildByTag(int tag) const {
    for (const auto& child : m_children) {
        if (child->m_tag == tag) {
            return child.get();
        }
    }
    return nullptr;
}

// The child must belong to this node; both callers check that. It exits and cleans up while still
// linked, and the list is searched only afterwards because those calls may change it. Without
// cleanup, a running child's timers and actions are merely paused and resume when it is next
// entered.
void Node::detachChild(Node* child, bool cleanup) {
    RefPtr<Node> keep(child);
    if (m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    // onExit may already have taken the child out.
    auto it =
        std::find_if(m_children.begin(), m_children.end(), [&](const RefPtr<Node>& n) { return n.get() == child; });
    if (it != m_children.end()) {
        m_children.erase(it);
        child->m_parent = nullptr;
        child->updateDisplayedOpacity(255);
        child->updateDisplayedColor(Color3B::white());
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->m_parent != this) {
        return;
    }
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        detachChild(child, cleanup);
    }
}

void Node::removeAllChildren(bool cleanup) {
    std::vector<RefPtr<Node>> children;
    // The swap leaves m_children empty, so callbacks cannot invalidate this loop, and the local
    // list keeps every child alive until the function ends.
    children.swap(m_children);
    for (auto& child : children) {
        if (m_running) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) {
            child->cleanup();
        }
        child->m_parent = nullptr;
        child->updateDisplayedOpacity(255);
        child->updateDisplayedColor(Color3B::white());
    }
}

void Node::removeFromParent(bool cleanup) {
    if (m_parent) {
        // The parent may hold the last reference, so no member may be touched after this call.
        m_parent->removeChild(this, cleanup);
    }
}

void Node::setPosition(const Vec2& p) {
    m_position = p;
    // Only the matrix to the parent is cached, so descendants need no flag: world transforms are
    // multiplied up the chain on each request.
    m_transformDirty = true;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    m_anchorPoint = anchor;
    m_transformDirty = true;
}

Vec2 Node::getAnchorPointInPoints() const {
    return {m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height};
}

void Node::setContentSize(const Size& size) {
    m_contentSize = size;
    m_transformDirty = true;
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    m_ignoreAnchorPointForPosition = ignore;
    m_transformDirty = true;
}

void Node::setScale(float s) { setScale(s, s); }

void Node::setScale(float sx, float sy) {
    m_scaleX = sx;
    m_scaleY = sy;
    m_transformDirty = true;
}

void Node::setScaleX(float sx) {
    m_scaleX = sx;
    m_transformDirty = true;
}

void Node::setScaleY(float sy) {
    m_scaleY = sy;
    m_transformDirty = true;
}

void Node::setRotation(float degrees) {
    m_rotation = degrees;
    m_transformDirty = true;
}

void Node::setOpacity(uint8_t opacity) {
    m_opacity = opacity;
    // The parent's displayed value already contains the share of its cascading ancestors, so
    // looking one level up is enough.
    updateDisplayedOpacity(m_parent && m_parent->m_cascadeOpacity ? m_parent->m_displayedOpacity : 255);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    m_displayedOpacity = multiply(m_opacity, parentOpacity);
    // Without cascading the children do not depend on this value, so the walk stops here.
    if (m_cascadeOpacity) {
        for (auto& child : m_children) {
            child->updateDisplayedOpacity(m_displayedOpacity);
        }
    }
}

void Node::setColor(const Color3B& color) {
    m_color = color;
    updateDisplayedColor(m_parent && m_parent->m_cascadeColor ? m_parent->m_displayedColor : Color3B::white());
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    m_displayedColor = {multiply(m_color.r, parentColor.r), multiply(m_color.g, parentColor.g),
                        multiply(m_color.b, parentColor.b)};
    if (m_cascadeColor) {
        for (auto& child : m_children) {
            child->updateDisplayedColor(m_displayedColor);
        }
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    m_cascadeOpacity = enabled;
    // Children are refreshed here because updateDisplayedOpacity skips them once the flag is off;
    // 255 then removes this node's share.
    for (auto& child : m_children) {
        child->updateDisplayedOpacity(enabled ? m_displayedOpacity : 255);
    }
}

void Node::setCascadeColorEnabled(bool enabled) {
    m_cascadeColor = enabled;
    for (auto& child : m_children) {
        child->updateDisplayedColor(enabled ? m_displayedColor : Color3B::white());
    }
}

// Rebuilds the matrix only after a setter marked it dirty. The reference is to the cached member,
// so copy it to keep a value across later changes.
const AffineTransform& Node::nodeToParentTransform() const {
    if (m_transformDirty) {
        const float rad = m_rotation * std::numbers::pi_v<float> / 180.0f;
        const float cs = std::cos(rad), sn = std::sin(rad);
        // Clockwise on screen with y up: (1, 0) turns towards (0, -1).
        AffineTransform t{cs * m_scaleX, -sn * m_scaleX, sn * m_scaleY, cs * m_scaleY, 0, 0};
        const Vec2 ap = getAnchorPointInPoints();
        Vec2 origin = m_position;
        // With the flag set, the position places the corner of the unscaled, unrotated node, while
        // scaling and rotation still pivot on the anchor.
        if (m_ignoreAnchorPointForPosition) {
            origin += ap;
        }
        // Chooses the translation that maps the anchor point onto origin. With scale 2, no
        // rotation and both at (50, 25), tx is 50 - 100 = -50 and ty is 25 - 50 = -25.
        t.tx = origin.x - (t.a * ap.x + t.c * ap.y);
        t.ty = origin.y - (t.b * ap.x + t.d * ap.y);
        m_transform = t;
        m_transformDirty = false;
    }
    return m_transform;
}

AffineTransform Node::parentToNodeTransform() const { return nodeToParentTransform().inverted(); }

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = m_parent; p; p = p->m_parent) {
        // Each ancestor goes on the left, so a point passes through this node's matrix first and
        // the root's last.
        t = p->nodeToParentTransform().concat(t);
    }
    return t;
}

AffineTransform Node::worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return worldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

// Measures from the anchor point instead of the corner: a world point lying on the anchor gives
// (0, 0).
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const { return convertToNodeSpaceAR(touch->getLocation()); }

// The result is in the parent's space and covers the content size only, not children that stick
// out.
Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect({0, 0, m_contentSize.width, m_contentSize.height});
}

void Node::onEnter() {
    // Raised before the children are entered, so an addChild made from their onEnter enters the
    // new node itself.
    m_running = true;
    resumeSchedulerAndActions();
    // A child added by an onEnter below enters through addChild; one removed is skipped.
    std::vector<RefPtr<Node>> children = m_children;
    for (auto& child : children) {
        // The running test skips a child that a sibling's onEnter removed and added again, since
        // addChild has already entered it.
        if (child->m_parent == this && !child->m_running) {
            child->onEnter();
        }
    }
}

void Node::onEnterTransitionDidFinish() {
    // The copy keeps the loop valid and the children alive while callbacks edit m_children.
    std::vector<RefPtr<Node>> children = m_children;
    for (auto& child : children) {
        if (child->m_parent == this) {
            child->onEnterTransitionDidFinish();
        }
    }
}

void Node::onExitTransitionDidStart() {
    std::vector<RefPtr<Node>> children = m_children;
    for (auto& child : children) {
        if (child->m_parent == this) {
            child->onExitTransitionDidStart();
        }
    }
}

void Node::onExit() {
    // Cleared first, so a child added during the calls below is not entered and newly scheduled
    // work is passed on as paused.
    m_running = false;
    pauseSchedulerAndActions();
    std::vector<RefPtr<Node>> children = m_children;
    for (auto& child : children) {
        if (child->m_parent == this && child->m_running) {
            child->onExit();
        }
    }
}

// Drops timers and actions in the whole subtree, running or not; entering again does not bring
// them back.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    std::vector<RefPtr<Node>> children = m_children;
    for (auto& child : children) {
        child->cleanup();
    }
}

Action* Node::runAction(RefPtr<Action> action) {
    // Taken before the move empties the reference. The returned pointer owns nothing.
    Action* raw = action.get();
    actionManager()->addAction(std::move(action), this, !m_running);
    return raw;
}

void Node::stopAllActions() { actionManager()->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) { actionManager()->removeAction(action); }

void Node::stopActionByTag(int tag) { actionManager()->removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return actionManager()->getActionByTag(tag, const_cast<Node*>(this)); }

size_t Node::numberOfRunningActions() const {
    return actionManager()->numberOfRunningActionsInTarget(const_cast<Node*>(this));
}

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    // The raw this relies on the destructor unscheduling the target. On a node that is not running
    // the update is passed as paused, and onEnter resumes it.
    scheduler()->scheduleUpdate([this](float dt) { update(dt); }, this, priority, !m_running);
}

void Node::unscheduleUpdate() { scheduler()->unscheduleUpdate(this); }

void Node::schedule(SchedulerFunc fn, const std::string& key, float interval, unsigned repeat, float delay) {
    scheduler()->schedule(std::move(fn), this, key, interval, repeat, delay, !m_running);
}

void Node::scheduleOnce(SchedulerFunc fn, const std::string& key, float delay) {
    // Repeat 0 gives a single call, because the scheduler retires a timer once its calls exceed
    // repeat. Even with no delay the call waits for a later frame.
    schedule(std::move(fn), key, 0, 0, delay);
}

void Node::unschedule(const std::string& key) { scheduler()->unschedule(key, this); }

void Node::unscheduleAllSelectors() { scheduler()->unscheduleAllForTarget(this); }

bool Node::isScheduled(const std::string& key) const { return scheduler()->isScheduled(key, const_cast<Node*>(this)); }

void Node::pauseSchedulerAndActions() {
    scheduler()->pauseTarget(this);
    actionManager()->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    scheduler()->resumeTarget(this);
    actionManager()->resumeTarget(this);
}

void Node::visit(RenderQueue& queue, const AffineTransform& parentToWorld) {
    // Children are reached only through this method, so hiding a node hides its subtree.
    if (!m_visible) {
        return;
    }
    const AffineTransform world = parentToWorld.concat(nodeToParentTransform());
    // Relies on the z sorting: children at -1, 0 and 2 draw as -1, this node, 0, 2. The count is
    // fixed up front and the live list is indexed, so drawing must not remove children.
    const size_t count = m_children.size();
    size_t i = 0;
    for (; i < count && m_children[i]->m_zOrder < 0; ++i) {
        m_children[i]->visit(queue, world);
    }
    draw(queue, world);
    for (; i < count; ++i) {
        m_children[i]->visit(queue, world);
    }
}

} // namespace engine
